#pragma once
// The chart pane of the query and statistics windows: a bar, line or pie
// chart of one value column over a label column of a result, painted with
// QPainter. A title above, the axis title beside the bars or the line, the
// value on every bar and slice, one colour per point, a legend with the pie
// only. Put beside a page's grid
// with QueryForm::setSidePane; it renders offscreen like any widget.
#include "base/sql_conn.h"

#include <QColor>
#include <QWidget>

class QPainter;

class QueryChart : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bar, Line, Pie };
    explicit QueryChart(QWidget *parent = nullptr);

    // The points: one per row, labelled by `labelField`, sized by `valueField`.
    void setPoints(const ResultSet &rows, const QString &labelField, const QString &valueField);
    void clear();
    void setKind(Kind k);
    Kind kind() const { return m_kind; }
    void setTitle(const QString &t);
    void setAxisTitle(const QString &t);
    QString title() const { return m_title; }
    QString axisTitle() const { return m_axis; }
    int pointCount() const { return int(m_labels.size()); }
    const QStringList &labels() const { return m_labels; }
    const QVector<double> &values() const { return m_values; }

    // The degrees of each point's pie slice: a share of the positive values;
    // a value of 0 or below has no slice (a pie cannot show less than nothing:
    // the legend shows its value instead).
    QVector<double> pieSweeps() const;

    // The colour of point i (the same in bars, slices and legend).
    static QColor pointColor(int i);
    // Where the parts go in a widget of this size (empty when not drawn).
    QRect plotRect() const;
    QRect legendRect() const;
    // Draws the chart into a painter over `area` (the widget paints itself with it).
    void paint(QPainter &p, const QRect &area) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QStringList m_labels;
    QVector<double> m_values;
    Kind m_kind = Kind::Bar;
    QString m_title, m_axis;
};
