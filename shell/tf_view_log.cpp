/*
 * Shows the operation log for a date range and a search text in a grid bound to the dataset named
 * Q_Log. Activation sets the range from the first of the current month to today, clears the text
 * and searches. Every search builds the query with logSearch and reopens the dataset on it. The
 * date button pops a preset menu whose items set both dates and search again. Clearing needs
 * position 11 of the qtcz rights, a non-empty result and a confirmation; it then empties the log
 * and searches again.
 */
#include "shell/tf_view_log.h"
#include "base/clock.h"
#include "books/log_search.h"
#include "books/rights.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/date_ranges.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Every use looks the dataset up by this name, so the grid, the search and FormClose all work on
// the same dataset.
Dataset &qLog() { return dmSet(QStringLiteral("Q_Log")); }

// Dates reach logSearch as text: a four-digit year, then a two-digit month and day, joined by
// hyphens.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

TF_ViewLog::TF_ViewLog(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_ViewLog"));
    setWindowTitle(QStringLiteral("查看日志"));
    resize(760, 520);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日志记录的时间段："), this));
    date1 = dateEdit(this, "date1");
    date2 = dateEdit(this, "date2");
    for (QDateEdit *d : {date1, date2}) d->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    top->addWidget(date1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(date2);
    btnDate = addButton(this, top, "btnDate", QStringLiteral("▼"));
    btnSearch = addButton(this, top, "btnSearch", QStringLiteral("查询(F2)"));
    top->addStretch();
    lay->addLayout(top);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入日志记录的相关内容进行查询："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    keyRow->addWidget(tkey);
    lay->addLayout(keyRow);

    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qLog());
    auto &c = grid->addColumn(QStringLiteral("log_time"), QStringLiteral("日志日期"), 150);
    // The count footer on the first column shows how many rows the last search returned.
    c.footer = GridColumn::Summary::Count;
    c.footerPrefix = QStringLiteral("记录数：");
    grid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 100);
    grid->addColumn(QStringLiteral("log_note"), QStringLiteral("日志内容"), 440);
    grid->addColumn(QStringLiteral("id"), QStringLiteral("id")).visible = false;
    grid->columnsChanged();
    lay->addWidget(grid);

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnClear = addButton(this, bar, "btnClear", QStringLiteral("清空"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);

    // The menu writes both date editors and runs the search through the callback, so a preset
    // needs no separate search click.
    PopupMenu1 = datePresetMenu(this, date1, date2, [this] { btnSearchClick(); });
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    bindKey(Qt::Key_Escape, btnExit);
    // The menu opens 26 pixels below the top-left corner of the button, so it appears under the
    // button.
    connect(btnDate, &QPushButton::clicked, this, [this] { PopupMenu1->popup(btnDate->mapToGlobal(QPoint(0, 26))); });
    connect(btnSearch, &QPushButton::clicked, this, &TF_ViewLog::btnSearchClick);
    connect(btnClear, &QPushButton::clicked, this, &TF_ViewLog::btnClearClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_ViewLog::FormActivate()
{
    // The button is only visible with qtcz right 11, and btnClearClick checks the same right again
    // before clearing.
    btnClear->setVisible(hasRight(QStringLiteral("qtcz"), 11));
    const QDate today = sysToday();
    date1->setDate(QDate(today.year(), today.month(), 1));
    date2->setDate(today);
    tkey->clear();
    // Searching here fills the grid as soon as the form opens.
    btnSearchClick();
}

void TF_ViewLog::FormClose() { qLog().close(); }

void TF_ViewLog::btnSearchClick()
{
    // The dataset is reopened on the new SQL and parameters, which replaces the rows it showed
    // before.
    const LogSearch s =
        logSearch(date1->date().toString(kDateFormat), date2->date().toString(kDateFormat), tkey->text());
    qLog().open(s.sql, s.params);
}

void TF_ViewLog::rangeClick(const QString &caption)
{
    // The search runs only when applyDatePreset recognises the caption and sets the dates; an
    // unknown caption changes nothing.
    if (applyDatePreset(caption, date1, date2)) btnSearchClick();
}

void TF_ViewLog::btnClearClick()
{
    if (!hasRight(QStringLiteral("qtcz"), 11)) {
        Msg::info(QStringLiteral("您没有权限进行") + QStringLiteral("清除日志！"));
        return;
    }
    // The count is that of the current search, so a search that found nothing stops the clear,
    // even when other log rows exist.
    if (qLog().recordCount() == 0) return;
    if (!Msg::yesNo(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？"))) return;
    // The dataset is closed and searched again, so the grid shows what the log holds after
    // clearing.
    clearLog();
    qLog().close();
    btnSearchClick();
}
