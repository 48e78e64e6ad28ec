/*
 * Paints a chart of label/value points held in two parallel lists that setPoints fills from a
 * result set. Each setter stores its value and calls update, so paintEvent redraws through paint.
 * paint draws the title, then places everything in the regions plotRect and legendRect derive from
 * the widget's own size. Bars and the line share one vertical scale running from the smallest
 * value (never above 0) to the largest (never below 0). The pie takes its angles from pieSweeps
 * and adds a legend on the right.
 */
#include "ui/query_form/query_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
// Pixel sizes of the layout: title strip height, outer margin, the turned axis-title strip, legend
// width, and the height of one legend row or label line.
const int kTitleH = 28, kMargin = 8, kAxisW = 22, kLegendW = 150, kLegendRow = 18;

// Two decimals with trailing zeros and a bare point removed: 12.50 gives "12.5", 3.00 gives "3",
// 100.00 gives "100".
QString valueText(double v) { return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }
} // namespace

QueryChart::QueryChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("queryChart"));
    setMinimumSize(240, 180);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void QueryChart::setPoints(const ResultSet &rows, const QString &labelField, const QString &valueField)
{
    m_labels.clear();
    m_values.clear();
    // A column not found gives a negative index, and then the chart stays empty instead of reading
    // a wrong column.
    const int lc = rows.col(labelField), vc = rows.col(valueField);
    if (lc >= 0 && vc >= 0)
        for (int r = 0; r < rows.rowCount(); ++r) {
            m_labels << rows.text(r, lc);
            m_values << rows.num(r, vc);
        }
    update();
}

void QueryChart::clear()
{
    m_labels.clear();
    m_values.clear();
    update();
}

void QueryChart::setKind(Kind k)
{
    m_kind = k;
    update();
}

void QueryChart::setTitle(const QString &t)
{
    m_title = t;
    update();
}

void QueryChart::setAxisTitle(const QString &t)
{
    m_axis = t;
    update();
}

QColor QueryChart::pointColor(int i)
{
    // Hues around the circle by the golden angle: neighbours never look alike.
    return QColor::fromHsv(int(std::fmod(i * 137.508, 360.0)), 170, 225);
}

QVector<double> QueryChart::pieSweeps() const
{
    // Only positive values count toward the total, so values 30, -5 and 10 give sweeps of 270, 0
    // and 90 degrees. With no positive value, every sweep is 0.
    double total = 0;
    for (double v : m_values)
        if (v > 0) total += v;
    QVector<double> out;
    out.reserve(m_values.size());
    for (double v : m_values) out << (total > 0 && v > 0 ? 360.0 * v / total : 0.0);
    return out;
}

QRect QueryChart::legendRect() const
{
    if (m_kind != Kind::Pie || m_labels.isEmpty()) return {};
    // One row per label plus a margin, capped by the room below the title: 5 labels need 98
    // pixels. A widget too short gives a height of 0.
    const int h = std::min(int(m_labels.size()) * kLegendRow + kMargin, height() - kTitleH - kMargin);
    return QRect(width() - kLegendW - kMargin, kTitleH, kLegendW, std::max(h, 0));
}

QRect QueryChart::plotRect() const
{
    if (m_labels.isEmpty()) return {};
    QRect r(kMargin, kTitleH, width() - 2 * kMargin, height() - kTitleH - kMargin);
    // Bar and line charts give up kAxisW on the left for the turned axis title and one row at the
    // bottom for the labels. The pie stops one margin short of the legend.
    if (m_kind != Kind::Pie) r.adjust(kAxisW, 0, 0, -kLegendRow); // axis title left, labels below
    else r.setRight(legendRect().left() - kMargin);
    return r;
}

void QueryChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, rect());
}

void QueryChart::paint(QPainter &p, const QRect &area) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(area.left(), area.top(), area.width(), kTitleH), Qt::AlignCenter, m_title);
    f.setBold(false);
    p.setFont(f);
    const QRect plot = plotRect();
    // With no points only the title is drawn; restore must run before this return to balance the
    // save above.
    if (plot.isEmpty()) {
        p.restore();
        return;
    }
    const int n = int(m_values.size());
    if (m_kind != Kind::Pie) {
        // The axis title, turned, left of the bars.
        p.save();
        p.translate(area.left() + kMargin + kAxisW / 2, plot.center().y());
        p.rotate(-90);
        p.drawText(QRect(-plot.height() / 2, -kAxisW / 2, plot.height(), kAxisW), Qt::AlignCenter, m_axis);
        p.restore();
        // Both bounds start at 0, so the scale always includes zero: values 50 and -10 give a span
        // of 60.
        double top = 0, bottom = 0;
        for (double v : m_values) top = std::max(top, v), bottom = std::min(bottom, v);
        // When every value is 0 the span falls back to 1, so the divisions below stay finite.
        const double span = top - bottom > 0 ? top - bottom : 1;
        const int valueH = p.fontMetrics().height();
        // One text line is kept above and below the bars for the value marks.
        const QRect bars = plot.adjusted(0, valueH, 0, -valueH);
        // Zero sits top/span of the way down the bars: 50/60 of their height in the example above.
        const double zeroY = bars.top() + bars.height() * (top / span);
        p.setPen(Qt::gray);
        p.drawLine(bars.left(), int(zeroY), bars.right(), int(zeroY));
        // n is at least 1 here, because a non-empty plot means there are labels, and setPoints
        // fills both lists together.
        const double slot = double(bars.width()) / n;
        if (m_kind == Kind::Line) {
            // One line through the points, a dot on each, the labels below.
            QPolygonF line;
            // Each point sits at the centre of its slot, raised from zeroY by its share of the
            // span.
            for (int i = 0; i < n; ++i) line << QPointF(bars.left() + (i + 0.5) * slot, zeroY - bars.height() * (m_values[i] / span));
            p.setPen(QPen(pointColor(0), 2));
            p.drawPolyline(line);
            for (int i = 0; i < n; ++i) {
                p.setBrush(pointColor(0));
                p.drawEllipse(line[i], 2.5, 2.5);
                p.setPen(Qt::black);
                // Labels are drawn only when a slot is at least 12 pixels wide, and are elided to
                // the slot.
                if (slot >= 12)
                    p.drawText(QRectF(bars.left() + i * slot, plot.bottom() + 2, slot, kLegendRow), Qt::AlignCenter,
                               p.fontMetrics().elidedText(m_labels[i], Qt::ElideRight, int(slot)));
                p.setPen(QPen(pointColor(0), 2));
            }
            p.restore();
            return;
        }
        for (int i = 0; i < n; ++i) {
            const double h = bars.height() * (m_values[i] / span);
            // A bar fills the middle 70% of its slot and is at least 1 pixel wide. A negative
            // value hangs below zeroY with height |h|.
            const QRectF bar(bars.left() + i * slot + slot * 0.15, h >= 0 ? zeroY - h : zeroY, std::max(slot * 0.7, 1.0), std::abs(h));
            p.fillRect(bar, pointColor(i));
            p.setPen(Qt::black);
            if (slot >= 12) {
                // The value sits above a positive bar and under a negative one, centred on the
                // whole slot.
                const QRectF mark(bar.left() - slot * 0.15, h >= 0 ? bar.top() - valueH : bar.bottom(), slot, valueH);
                p.drawText(mark, Qt::AlignCenter, valueText(m_values[i]));
                p.drawText(QRectF(bars.left() + i * slot, plot.bottom() + 2, slot, kLegendRow), Qt::AlignCenter,
                           p.fontMetrics().elidedText(m_labels[i], Qt::ElideRight, int(slot)));
            }
        }
    } else {
        const QVector<double> sweeps = pieSweeps();
        // The diameter leaves two text lines of room for the values drawn outside the rim.
        const int d = std::min(plot.width(), plot.height()) - 2 * p.fontMetrics().height();
        const QRect pie(plot.center().x() - d / 2, plot.center().y() - d / 2, d, d);
        p.setPen(Qt::lightGray);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(pie);
        // Slices start at 12 o'clock and run clockwise. Qt takes angles in sixteenths of a degree,
        // and a negative span turns clockwise.
        double start = 90;
        for (int i = 0; i < n; ++i) {
            const double sweep = sweeps[i];
            // Points without a slice are skipped here; the legend shows their values.
            if (sweep <= 0) continue;
            p.setBrush(pointColor(i));
            p.setPen(Qt::white);
            p.drawPie(pie, int(start * 16), int(-sweep * 16));
            // The value at the middle of its slice, outside the rim.
            const double mid = qDegreesToRadians(start - sweep / 2);
            // The point lies 10 pixels past the rim on the slice's middle angle. y is subtracted
            // because screen y grows downward.
            const QPointF at(pie.center().x() + std::cos(mid) * (d / 2 + 10), pie.center().y() - std::sin(mid) * (d / 2 + 10));
            p.setPen(Qt::black);
            // Slices narrower than 4 degrees get no value text.
            if (sweep >= 4) p.drawText(QRectF(at.x() - 30, at.y() - 8, 60, 16), Qt::AlignCenter, valueText(m_values[i]));
            start -= sweep;
        }
        const QRect legend = legendRect();
        p.setPen(Qt::gray);
        p.setBrush(Qt::NoBrush);
        p.drawRect(legend);
        // Rows stop once the next one would overflow the legend's height, so a long list is cut.
        for (int i = 0; i < n && (i + 1) * kLegendRow <= legend.height(); ++i) {
            const QRect box(legend.left() + 4, legend.top() + 4 + i * kLegendRow, 12, 12);
            p.fillRect(box, pointColor(i));
            p.setPen(Qt::black);
            // A point without a slice tells its value in the legend.
            const QString text = sweeps[i] > 0 ? m_labels[i] : m_labels[i] + QStringLiteral("：") + valueText(m_values[i]);
            p.drawText(QRect(box.right() + 4, box.top() - 2, legend.width() - 24, kLegendRow), Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(text, Qt::ElideRight, legend.width() - 24));
        }
    }
    p.restore();
}
