#include "printing/report_text.h"
#include "printing/report_template.h"
#include "base/text_safe.h"

#include <QDateTime>
#include <QImage>
#include <QTextLayout>
#include <cmath>

namespace {

QDateTime readStoredDate(const QString &v)
{
    static const char *patterns[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss"};
    for (const char *p : patterns) {
        QDateTime d = QDateTime::fromString(v.trimmed(), QString::fromLatin1(p));
        if (d.isValid()) return d;
    }
    return {};
}

const QImage &measureDevice()
{
    static QImage img = [] {
        QImage i(8, 8, QImage::Format_ARGB32);
        i.setDotsPerMeterX(23622); // 600 dpi
        i.setDotsPerMeterY(23622);
        return i;
    }();
    return img;
}

} // namespace

QString formatReportValue(const QString &value, const QString &mask)
{
    if (mask.isEmpty() || value.isEmpty()) return value;
    if (mask.startsWith(QLatin1String("date:"))) {
        const QDateTime d = readStoredDate(value);
        return d.isValid() ? d.toString(mask.mid(5)) : value;
    }
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok) return value;
    return formatFloat(mask, v);
}

QFont reportFont(const QString &family, double sizePt, bool bold, bool italic, bool underline)
{
    QFont f;
    QStringList families;
    if (!family.isEmpty()) families << family;
    else families << kReportLatinFont;
    if (!families.contains(kReportDefaultFont)) families << kReportDefaultFont;
    f.setFamilies(families);
    f.setPointSizeF(sizePt > 0 ? sizePt : 9);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Same line breaks on the screen, the printer and in PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double layOutReportText(QTextLayout &tl, const QString &text, bool wrap, Qt::Alignment align, double width)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    tl.setText(t);
    QTextOption opt;
    opt.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    opt.setAlignment(align & Qt::AlignHorizontal_Mask);
    tl.setTextOption(opt);
    double h = 0;
    tl.beginLayout();
    for (;;) {
        QTextLine line = tl.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(qMax(1.0, width));
        line.setPosition(QPointF(0, h));
        h += line.height();
    }
    tl.endLayout();
    return h;
}

double reportTextHeight(const QString &text, const QFont &font, double widthMm, bool wrap)
{
    const QImage &dev = measureDevice();
    const double pxPerMm = dev.dotsPerMeterX() / 1000.0;
    QTextLayout tl(QString(), font, &dev);
    const double h = layOutReportText(tl, text, wrap, Qt::AlignLeft, (widthMm - 2 * kTextPadX) * pxPerMm);
    return h / pxPerMm + 2 * kTextPadY;
}
