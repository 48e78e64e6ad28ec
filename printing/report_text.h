#pragma once
// Text helpers shared by the layout and the painter of reports.
#include <QFont>
#include <QString>

class QTextLayout;

// Formats a value put into a text object by the object's mask:
//   number masks  pictures as formatFloat reads them: "0.00", "#,##0.00",
//                 "#.00", "0.##", with any literal text before or after
//                 ("￥#,##0.00", "0.00元") and ";" sections for negative and
//                 zero values; rounds half away from zero; a value that is
//                 not a number stays as it is;
//   date masks    "date:yyyy-MM-dd" (Qt's date-time pattern) for values
//                 stored as "yyyy-MM-dd[ HH:mm[:ss]]".
// An empty value stays empty; an empty mask returns the value.
QString formatReportValue(const QString &value, const QString &mask);

// The font of a report item (points): the named family, or the Latin report
// font when none is named; the CJK family is always a fallback.
QFont reportFont(const QString &family, double sizePt, bool bold, bool italic, bool underline);

// Inner padding of text objects, mm.
inline constexpr double kTextPadX = 0.6;
inline constexpr double kTextPadY = 0.3;

// What one text object may hold once its fields are filled in: past that
// the report is refused (reportTextTooLong), never laid out for minutes.
inline constexpr int kReportTextBudget = 1'000'000;
// "报表项目“[goods.g_note]”的文字太长（1200000个字符，最多1000000个），不能打印！"
// naming the object by the start of its template text.
QString reportTextTooLong(const QString &templateText, qsizetype length);

// Puts the text (line feeds as line breaks) into the layout and breaks it
// into lines of the given width (device pixels), wrapped or not, aligned,
// one under the other from the top; returns their total height. Measuring
// and painting both use it, so they break the lines alike. A long run
// without a break opportunity (a code, a line of dashes) gets one every few
// characters, so the layout stays linear in the text's length.
double layOutReportText(QTextLayout &tl, const QString &text, bool wrap, Qt::Alignment align, double width);

// Height in mm that the text needs at the given width (mm), padding included.
double reportTextHeight(const QString &text, const QFont &font, double widthMm, bool wrap);
