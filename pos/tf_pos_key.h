#pragma once
// Function keys of the till ("快捷键设置"): one editor per function; a key
// released in an enabled editor is stored at once.
#include "ui/form.h"

#include <QHash>

class QLineEdit;

class TF_PosKey : public HvForm {
    Q_OBJECT
public:
    explicit TF_PosKey(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnStartClick();
    // A key released in the function's editor (the stored key code).
    void saveValue(QLineEdit *editor, const QString &function, int code);
    // True after "确定": the till refreshes its key legend.
    bool refreshLegend() const { return m_refresh; }

    QHash<QString, QLineEdit *> editors; // by function name

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool m_refresh = false;
};
