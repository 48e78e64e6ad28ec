#pragma once
// A group of the main window drawn as a flow diagram: function buttons on a
// grid, the current stock in the middle, arrows between them painted by a
// background (groups with two working modes have one background per mode).
#include "shell/main_entries.h"

#include <QIcon>
#include <QWidget>

class QGridLayout;
class QToolButton;

// Our own icon of a function: a rounded tile in the group's colour with the
// first character of its name.
QIcon functionIcon(const QString &caption, const QColor &color, int size = 48);
QColor groupColor(int group);

class FlowBackground : public QWidget {
    Q_OBJECT
public:
    FlowBackground(const QString &name, std::vector<FlowArrow> arrows, QWidget *panel);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::vector<FlowArrow> m_arrows;
};

class FlowPanel : public QWidget {
    Q_OBJECT
public:
    FlowPanel(int group, const QString &title, QWidget *parent = nullptr);
    QToolButton *addEntry(const MainEntry &e);
    FlowBackground *addBackground(const QString &name, const std::vector<FlowArrow> &arrows);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *) override;

private:
    int m_group;
    QString m_title;
    QGridLayout *m_grid;
    QList<FlowBackground *> m_backgrounds;
};
