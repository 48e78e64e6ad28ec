/*
 * Turns stored report values into display text and measures how tall a block of text comes out in
 * a report cell. formatReportValue chooses between a date mask and a numeric mask, and returns the
 * raw value whenever it does not parse. reportFont builds the font that both measuring and drawing
 * use. reportTextHeight lays the text out on a fixed 600 dpi image, so the height in millimetres
 * does not depend on the screen.
 */
#include "platform/report/reportText.h"
#include "platform/report/reportTemplate.h"

#include <QDateTime>
#include <QImage>
#include <QTextLayout>
#include <cmath>

namespace {

QString formatNumber(double v, const QString &mask)
{
    int first = -1, last = -1;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (first < 0) first = i;
            last = i;
        }
    }
    // A mask with none of those characters is returned as literal text, whatever the value.
    if (first < 0) return mask;
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last + 1);
    const QString core = mask.mid(first, last - first + 1);
    const int dot = core.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? core : core.left(dot);
    const QString decPart = dot < 0 ? QString() : core.mid(dot + 1);
    const int minDec = int(decPart.count(QLatin1Char('0')));
    const int maxDec = minDec + int(decPart.count(QLatin1Char('#')));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const bool grouping = intPart.contains(QLatin1Char(','));

    // Half away from zero, as amounts are rounded everywhere else.
    const double a = std::fabs(v) + 0.000000001;
    QString s = QString::number(a, 'f', maxDec);
    QString ip = s, dp;
    if (const int d = s.indexOf(QLatin1Char('.')); d >= 0) {
        ip = s.left(d);
        dp = s.mid(d + 1);
    }
    while (dp.size() > minDec && dp.endsWith(QLatin1Char('0'))) dp.chop(1);
    // The sign is decided from the rounded text, so -0.001 under "0.00" shows "0.00", not "-0.00".
    const bool zero = ip.toLongLong() == 0 && dp.count(QLatin1Char('0')) == dp.size();
    // With no 0 in the integer part, a zero integer disappears: 0.5 under "#.00" gives ".50".
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(QLatin1Char('0'));
    if (grouping)
        for (int i = int(ip.size()) - 3; i > 0; i -= 3) ip.insert(i, QLatin1Char(','));
    QString out = ip;
    if (!dp.isEmpty()) out += QLatin1Char('.') + dp;
    if (v < 0 && !zero) out.prepend(QLatin1Char('-'));
    return prefix + out + suffix;
}

// Trims the value and tries the stored layouts in order, returning the first that parses; if none
// parses, the result is an invalid QDateTime.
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
    // Whatever follows "date:" is used as a Qt date format; anything that parses neither as a date
    // nor as a number is returned unchanged.
    if (mask.isEmpty() || value.isEmpty()) return value;
    if (mask.startsWith(QLatin1String("date:"))) {
        const QDateTime d = readStoredDate(value);
        return d.isValid() ? d.toString(mask.mid(5)) : value;
    }
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok) return value;
    return formatNumber(v, mask);
}

QFont reportFont(const QString &family, double sizePt, bool bold, bool italic, bool underline)
{
    QFont f;
    QStringList families;
    if (!family.isEmpty()) families << family;
    else families << kReportLatinFont;
    // The default family is appended as a fallback unless already listed, so characters missing
    // from the chosen family can still come from it; a size of zero or less becomes 9 points.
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

double layOutLines(QTextLayout &tl, double width)
{
    // Stacks lines top to bottom at the given pixel width until the layout runs out of text, and
    // returns their summed height in device pixels.
    double h = 0;
    tl.beginLayout();
    for (;;) {
        QTextLine line = tl.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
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
    QString t = text;
    // QTextLayout does not break at a plain newline; the line separator forces the break inside
    // the single layout.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout tl(t, font, &dev);
    QTextOption opt;
    opt.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    tl.setTextOption(opt);
    // The width loses the horizontal padding on both sides and is clamped to at least one pixel
    // (23.622 pixels per millimetre at 600 dpi). The pixel height is then turned back into
    // millimetres, with the vertical padding added.
    const double h = layOutLines(tl, qMax(1.0, (widthMm - 2 * kTextPadX) * pxPerMm));
    return h / pxPerMm + 2 * kTextPadY;
}
