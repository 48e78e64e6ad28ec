/*
 * Formats values for text objects, builds report fonts, writes the too-long refusal, and breaks
 * text into lines for both measuring and painting. Measuring lays the text out on a private 600
 * dpi image, so every text is measured at the same resolution whatever the screen. It then
 * converts the device pixels back to millimetres. Before Qt wraps a text, any long run without a
 * break opportunity gets zero-width spaces inserted into it.
 */
#include "printing/report_text.h"
#include "printing/report_template.h"
#include "base/text_safe.h"

#include <QDateTime>
#include <QImage>
#include <QTextLayout>
#include <cmath>

namespace {

// Tries the patterns in order on the trimmed value and returns the first valid parse. A value with
// seconds matches the first pattern, and one with a T between date and time matches only the last.
// When nothing fits, the result is an invalid QDateTime, and formatReportValue then returns the
// value as typed.
QDateTime readStoredDate(const QString &v)
{
    static const char *patterns[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss"};
    for (const char *p : patterns) {
        QDateTime d = QDateTime::fromString(v.trimmed(), QString::fromLatin1(p));
        if (d.isValid()) return d;
    }
    return {};
}

// The image is built once, on the first call. Both resolutions are equal, so one pixels-per-mm
// factor serves widths and heights.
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

// The order of checks matters. An empty mask or value returns first. A "date:" prefix then picks
// the date branch, with the pattern after its five characters. Only otherwise is the value read as
// a number. Trimming lets " 12.5" format, while "12a" fails the conversion and comes back
// unchanged.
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

// The CJK family is appended only when it is not already listed, so naming it does not add it
// twice. A size of 0 or less falls back to 9 points, the same as the template's default size.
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

// Shows at most 40 characters of the template text and adds the ellipsis only when the text was
// cut. The length given is the filled-in size, and the limit is the fixed budget.
QString reportTextTooLong(const QString &templateText, qsizetype length)
{
    QString shown = templateText.left(40);
    if (templateText.size() > 40) shown += QStringLiteral("…");
    return QStringLiteral("报表项目“%1”的文字太长（%2个字符，最多%3个），不能打印！").arg(shown).arg(length).arg(kReportTextBudget);
}

namespace {
// A zero-width break opportunity every kRunStep characters of a run longer
// than kLongRun without blanks: Qt's word-boundary wrapping otherwise
// searches each line back to the run's start (quadratic in its length).
constexpr int kLongRun = 64, kRunStep = 8;

// Blanks and CJK characters already give Qt a break opportunity.
bool breaksAlready(QChar c) { return c.isSpace() || (c.unicode() >= 0x2E80 && c.unicode() <= 0xFFEF); }

// The first pass only looks for a run longer than kLongRun and returns the text untouched when
// there is none, so ordinary text is not copied. Once one long run exists, the second pass gives
// every run a zero-width space before each kRunStep-th character. For example, a 20-letter run
// gets one before characters 9 and 17. A low surrogate never gets one, so no break lands inside a
// surrogate pair.
QString breakLongRuns(const QString &text)
{
    int run = 0;
    bool longRun = false;
    for (const QChar c : text) {
        run = breaksAlready(c) ? 0 : run + 1;
        if (run > kLongRun) {
            longRun = true;
            break;
        }
    }
    if (!longRun) return text;
    QString out;
    out.reserve(text.size() + text.size() / kRunStep);
    run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (breaksAlready(c)) {
            run = 0;
        } else {
            if (run > 0 && run % kRunStep == 0 && !c.isLowSurrogate()) out += QChar(0x200B);
            ++run;
        }
        out += c;
    }
    return out;
}
} // namespace

// Line feeds become line separators, so they break lines inside the one paragraph. Only the
// horizontal alignment bits reach the layout, and lines are always stacked from y = 0. The line
// width is kept at 1 pixel or more, so a zero or negative width still gives a positive width.
double layOutReportText(QTextLayout &tl, const QString &text, bool wrap, Qt::Alignment align, double width)
{
    QString t = wrap ? breakLongRuns(text) : text;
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

// Subtracts both horizontal paddings from the width, converts it to pixels at 23.622 px per mm,
// lays the text out left-aligned, converts the height back and adds both vertical paddings. For
// example, a 50 mm object gives (50 − 1.2) × 23.622 ≈ 1152.8 px of line width.
double reportTextHeight(const QString &text, const QFont &font, double widthMm, bool wrap)
{
    const QImage &dev = measureDevice();
    const double pxPerMm = dev.dotsPerMeterX() / 1000.0;
    QTextLayout tl(QString(), font, &dev);
    const double h = layOutReportText(tl, text, wrap, Qt::AlignLeft, (widthMm - 2 * kTextPadX) * pxPerMm);
    return h / pxPerMm + 2 * kTextPadY;
}
