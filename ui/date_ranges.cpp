/*
 * Maps named date presets to from/to date texts and applies them to a pair of date edits, either
 * from a combo box's text or from a menu whose actions call back once the dates are set.
 * datePresetNames lists the captions in the order of the DatePreset values, so an index into that
 * list converts straight to a preset. addPeriodControls lays the from and to boxes and a preset
 * button out on one row.
 */
#include "ui/date_ranges.h"
#include "base/clock.h"
#include "ui/widget_kit.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

// This order must match DatePreset, because datePresetRange(name, ...) casts the list index to the
// enum.
QStringList datePresetNames()
{
    return {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("前天"), QStringLiteral("最近七天"),
            QStringLiteral("最近一月"), QStringLiteral("本月"), QStringLiteral("上月"), QStringLiteral("所有时间")};
}

DateRange datePresetRange(DatePreset p, const QDate &today)
{
    auto t = [](const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const QDate firstOfPrev = firstOfMonth.addMonths(-1);
    switch (p) {
    case DatePreset::Today: return {t(today), t(today)};
    case DatePreset::Yesterday: return {t(today.addDays(-1)), t(today.addDays(-1))};
    case DatePreset::DayBefore: return {t(today.addDays(-2)), t(today.addDays(-2))};
    // This spans eight days including today: on the 10th of a month it starts on the 3rd.
    case DatePreset::LastSevenDays: return {t(today.addDays(-7)), t(today)};
    // This starts on the first of the previous month, not one month back from today; on the 20th
    // of March it runs from the 1st of February.
    case DatePreset::LastMonth: return {t(firstOfPrev), t(today)};
    case DatePreset::ThisMonth: return {t(firstOfMonth), t(today)};
    // The day before the first of this month is the last day of the previous month, whatever that
    // month's length.
    case DatePreset::PreviousMonth: return {t(firstOfPrev), t(firstOfMonth.addDays(-1))};
    case DatePreset::AllTime: return {QStringLiteral("2000-01-01"), QStringLiteral("9999-12-31")};
    }
    // Only a value outside the enum gets here, and it gets an empty range.
    return {};
}

bool datePresetRange(const QString &name, const QDate &today, DateRange *out)
{
    const int i = datePresetNames().indexOf(name);
    if (i < 0) return false;
    *out = datePresetRange(DatePreset(i), today);
    return true;
}

void fillDatePresets(QComboBox *combo)
{
    combo->clear();
    combo->addItems(datePresetNames());
}

void applyDatePreset(const QComboBox *combo, QDateEdit *from, QDateEdit *to)
{
    applyDatePreset(combo->currentText(), from, to);
}

bool applyDatePreset(const QString &caption, QDateEdit *from, QDateEdit *to)
{
    // Menu captions end in an access key such as "(&T)", which is removed so the caption matches a
    // preset name.
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)$"));
    QString name = caption;
    name.remove(accessKey);
    DateRange r;
    // An unknown caption leaves both boxes unchanged.
    if (!datePresetRange(name, sysToday(), &r)) return false;
    from->setDate(QDate::fromString(r.from, QStringLiteral("yyyy-MM-dd")));
    to->setDate(QDate::fromString(r.to, QStringLiteral("yyyy-MM-dd")));
    return true;
}

QMenu *datePresetMenu(QWidget *parent, QDateEdit *from, QDateEdit *to, const std::function<void()> &run)
{
    auto *menu = new QMenu(parent);
    const QStringList names = datePresetNames();
    // The modulo in the loop wraps back to the first letter if there are more presets than
    // letters.
    const QString keys = QStringLiteral("TUVWXYZA"); // the access keys, in the presets' order
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        QAction *a = menu->addAction(name + QStringLiteral("(&") + keys.at(i % keys.size()) + QLatin1Char(')'));
        // The action is connected with the menu as context, so the connection ends when the menu
        // is destroyed.
        QObject::connect(a, &QAction::triggered, menu, [name, from, to, run] {
            if (applyDatePreset(name, from, to) && run) run();
        });
    }
    return menu;
}

void attachDateMenu(QPushButton *button, QDateEdit *from, QDateEdit *to, const std::function<void()> &run)
{
    button->setMenu(datePresetMenu(button, from, to, run));
}

void attachDateMenu(QToolButton *button, QDateEdit *from, QDateEdit *to, const std::function<void()> &run)
{
    button->setMenu(datePresetMenu(button, from, to, run));
}

QString DateRange::dayAfter(const QString &date)
{
    const QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    const QDate next = d.isValid() ? d.addDays(1) : QDate();
    // Text that does not parse, or the day after "9999-12-31", gives "9999-12-32". That string
    // still sorts after every valid yyyy-MM-dd text.
    if (!next.isValid() || next.year() > 9999) return QStringLiteral("9999-12-32");
    return next.toString(QStringLiteral("yyyy-MM-dd"));
}

PeriodControls addPeriodControls(QWidget *parent, QBoxLayout *row, const char *fromName, const char *toName,
                                 const char *presetsName, const QString &presetsText, const std::function<void()> &run,
                                 const QDate &from, const QDate &to)
{
    PeriodControls p;
    p.from = dateEdit(parent, fromName, from);
    p.to = dateEdit(parent, toName, to);
    p.presets = new QToolButton(parent);
    p.presets->setObjectName(QLatin1String(presetsName));
    p.presets->setText(presetsText);
    p.presets->setPopupMode(QToolButton::InstantPopup);
    // Without run, the button gets no menu, so pressing it pops nothing up.
    if (run) attachDateMenu(p.presets, p.from, p.to, run);
    row->addWidget(p.from);
    row->addWidget(new QLabel(QStringLiteral("至"), parent));
    row->addWidget(p.to);
    row->addWidget(p.presets);
    return p;
}
