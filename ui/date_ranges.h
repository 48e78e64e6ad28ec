#pragma once
// The date-range presets shared by the query screens: 今天, 昨天, 前天,
// 最近七天 (today - 7 to today), 最近一月 (first day of the previous month to
// today), 本月 (first of this month to today), 上月 (first to last day of the
// previous month), 所有时间 ("2000-01-01" to "9999-12-31").
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

enum class DatePreset { Today, Yesterday, DayBefore, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, AllTime };

// A period is half-open: from the start of its first day to the start of the
// day after its last, so whatever is stamped in the last minute of the last
// day (a log entry at 23:59:30) is inside. Queries compare
// "col >= from and col < endExclusive()".
struct DateRange {
    QString from; // "yyyy-MM-dd"
    QString to;   // "yyyy-MM-dd", the last day of the period
    QString endExclusive() const { return dayAfter(to); }
    // "yyyy-MM-dd" of the day after date (the date's first ten characters);
    // a text that is no date gives "9999-12-32", after every stored date.
    static QString dayAfter(const QString &date);
};

// The captions in list order.
QStringList datePresetNames();
DateRange datePresetRange(DatePreset p, const QDate &today);
// By caption; false when the caption is not a preset.
bool datePresetRange(const QString &name, const QDate &today, DateRange *out);
// Fills a drop-down with the captions.
void fillDatePresets(QComboBox *combo);
// Sets two date editors to the preset of the combo's current caption (today from the program clock).
void applyDatePreset(const QComboBox *combo, QDateEdit *from, QDateEdit *to);
// Sets two date editors to the preset of a caption, with or without its
// access key ("上月" or "上月(&Z)"); false (nothing set) when it is no preset.
bool applyDatePreset(const QString &caption, QDateEdit *from, QDateEdit *to);
// The preset menu of the query screens: "今天(&T)" .. "所有时间(&A)", in list
// order; choosing one sets the two editors and runs `run`.
QMenu *datePresetMenu(QWidget *parent, QDateEdit *from, QDateEdit *to, const std::function<void()> &run);
// The same menu on a button.
void attachDateMenu(QPushButton *button, QDateEdit *from, QDateEdit *to, const std::function<void()> &run);
void attachDateMenu(QToolButton *button, QDateEdit *from, QDateEdit *to, const std::function<void()> &run);

// A period on a row of filters: the two date editors (widget_kit.h's, set to
// `from` and `to` when given) with "至" between them and the preset button
// (`presetsText`, "..." or "▼") whose menu sets both and runs `run` (no menu
// when `run` is empty); added to `row` in that order.
struct PeriodControls {
    QDateEdit *from, *to;
    QToolButton *presets;
};
PeriodControls addPeriodControls(QWidget *parent, QBoxLayout *row, const char *fromName, const char *toName,
                                 const char *presetsName, const QString &presetsText, const std::function<void()> &run,
                                 const QDate &from = QDate(), const QDate &to = QDate());
