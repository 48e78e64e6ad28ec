/*
 * Formats a double through a spreadsheet-style display format. formatFloat splits the format on
 * ';' into sections for positive, negative and zero values, and applySection renders one section.
 * applySection finds the run of '0', '#', '.' and ',' as the number pattern, keeps the text around
 * it as literals with their quotes removed, rounds to the pattern's decimals and pads or trims the
 * digits. decimalsFormat builds such a pattern from a decimal count and a thousands flag.
 */
#include "platform/forms/displayformat.h"

#include <QStringList>
#include <cmath>

namespace {
// '0' is a digit always shown and '#' is a digit shown only when needed.
bool isDigitChar(QChar c) { return c == u'0' || c == u'#'; }

// One section of a format, applied to a non-negative value.
QString applySection(const QString &fmt, double v)
{
    // Find the numeric part: from the first digit char to the last digit char,
    // including '.', ',' between them.
    int first = -1, last = -1;
    bool inQuote = false;
    for (int i = 0; i < fmt.size(); ++i) {
        QChar c = fmt[i];
        // Quoted text is skipped when looking for the number pattern, so digits inside quotes stay
        // literal.
        if (c == u'"' || c == u'\'') { inQuote = !inQuote; continue; }
        if (inQuote) continue;
        if (isDigitChar(c) || ((c == u'.' || c == u',') && first >= 0)) {
            if (first < 0) first = i;
            last = i;
        } else if (first >= 0 && (c == u'.' || c == u',')) {
            last = i;
        } else if (c == u',' && first < 0) {
            // a leading ',' (as in "￥,0.00") asks for thousands separators
            if (first < 0) first = i;
            last = i;
        }
    }
    auto literal = [](const QString &s) {
        QString out;
        bool q = false;
        QChar qc;
        for (QChar c : s) {
            if (!q && (c == u'"' || c == u'\'')) { q = true; qc = c; continue; }
            if (q && c == qc) { q = false; continue; }
            out += c;
        }
        return out;
    };
    // A section with no digit pattern prints only its literal text.
    if (first < 0) return literal(fmt);
    const QString prefix = literal(fmt.left(first));
    const QString suffix = literal(fmt.mid(last + 1));
    const QString num = fmt.mid(first, last - first + 1);

    const int dot = num.indexOf(u'.');
    const QString intPart = dot >= 0 ? num.left(dot) : num;
    const QString fracPart = dot >= 0 ? num.mid(dot + 1) : QString();
    // For example, "#,##0.00" yields intPart "#,##0" with thousands on and minInt 1, and fracPart
    // "00" with minFrac and maxFrac both 2.
    const bool thousands = intPart.contains(u',');
    int minInt = 0;
    for (QChar c : intPart)
        if (c == u'0') ++minInt;
    int minFrac = 0, maxFrac = 0;
    for (QChar c : fracPart) {
        if (c == u'0') { ++minFrac; ++maxFrac; }
        else if (c == u'#') ++maxFrac;
    }
    // Round half away from zero to maxFrac decimals.
    const double scale = std::pow(10.0, maxFrac);
    // The 1e-9 nudges values like 2.675 (scale 100) past their binary error. With "#,##0.00",
    // 1234.5 becomes 1234.50, and the separator loop below gives "1,234.50".
    double r = std::floor(v * scale + 0.5 + 1e-9) / scale;
    QString digits = QString::number(r, 'f', maxFrac);
    QString ip = digits, fp;
    int d = digits.indexOf(u'.');
    if (d >= 0) { ip = digits.left(d); fp = digits.mid(d + 1); }
    while (fp.size() > minFrac && fp.endsWith(u'0')) fp.chop(1);
    // With no '0' before the point, a zero integer part vanishes. For example, "#.##" shows 0.5 as
    // ".5".
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(u'0');
    if (thousands && ip.size() > 3) {
        QString t;
        int n = 0;
        for (int i = ip.size() - 1; i >= 0; --i) {
            t.prepend(ip[i]);
            if (++n % 3 == 0 && i > 0) t.prepend(u',');
        }
        ip = t;
    }
    QString out = ip;
    if (!fp.isEmpty()) out += u'.' + fp;
    // If nothing at all is left, "0" is shown.
    if (out.isEmpty()) out = QStringLiteral("0");
    return prefix + out + suffix;
}
} // namespace

QString formatFloat(const QString &format, double value)
{
    // NaN and infinities print as zero.
    if (std::isnan(value) || std::isinf(value)) value = 0;
    if (format.isEmpty()) {
        // General format: up to 15 significant digits, no exponent.
        QString s = QString::number(value, 'f', 8);
        if (s.contains(u'.')) {
            while (s.endsWith(u'0')) s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
        }
        // A tiny negative can trim to "-0", which is shown as "0".
        if (s == QLatin1String("-0")) s = QStringLiteral("0");
        return s;
    }
    const QStringList sections = format.split(u';');
    if (value < 0 && sections.size() >= 2) {
        // The negative section carries its own sign when it has one.
        const QString &neg = sections[1];
        // The negative section gets the absolute value, and no sign is added, so any '-' must come
        // from the section's own text.
        QString r = applySection(neg, -value);
        return r;
    }
    // A third section applies only to an exact zero. With two sections, zero uses the first.
    if (value == 0 && sections.size() >= 3) return applySection(sections[2], 0);
    QString r = applySection(sections[0], std::fabs(value));
    // A value that rounds to zero shows without a sign.
    bool allZero = true;
    for (QChar c : r)
        if (c.isDigit() && c != u'0') { allZero = false; break; }
    // A '-' is prepended only when a nonzero digit remains. For example, -0.004 with "0.00" shows
    // "0.00".
    if (value < 0 && !allZero) r.prepend(u'-');
    return r;
}

QString decimalsFormat(int decimals, bool thousands)
{
    // For example, decimals 2 with thousands gives "#,##0.00", and decimals 0 without thousands
    // gives "0".
    QString f = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0) f += u'.' + QString(decimals, u'0');
    return f;
}
