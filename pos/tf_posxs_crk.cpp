/*
 * A list of POS cash-in and cash-out records from jxc_crk for a date period, with an optional
 * cashier filter, plus the dialog that adds one record. btnSearchClick builds the query that
 * splits each row's amount into an in column and an out column and opens it into Q_Poscrk, which
 * feeds the grid, printing and export. addRecord runs TF_Posxs_Crk_Add modally and searches again
 * only when the dialog's saved() is non-empty. The dialog draws a number from pos::newCashNo,
 * checks the amount against zero and pos::cashRefusal, asks for confirmation and stores the record
 * through pos::saveCash.
 */
#include "pos/tf_posxs_crk.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "pos/cash_records.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// The field names match the aliases in btnSearchClick (rkje, ckje, dnote). The number column
// footer counts the rows and both amount columns are summed.
const QueryColumn kCols[] = {
    {"id", "id", 40, F::Text, S::None, nullptr, R::Always, true},
    {"gl_djh", "单据号", 120, F::Text, S::Count, "记录数："},
    {"crk_rq", "开单日期", 140},
    {"rkje", "入款金额", 100, F::Amount, S::Sum},
    {"ckje", "出款金额", 100, F::Amount, S::Sum},
    {"dnote", "单据类型", 90},
    {"a_name", "收银员", 80},
    {"a_name2", "操作员", 80},
};
} // namespace

TF_Posxs_Crk::TF_Posxs_Crk(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Crk"));
    setWindowTitle(QStringLiteral("POS 出入款管理"));
    resize(900, 560);
    // The grid is kept so that printing and export work on the rows the search loaded.
    Page &p = addPage("cxTab1", windowTitle(), "cxGrid1View", Q_Poscrk, kCols);
    cxGrid1View = p.grid;
    period = addPeriod(p, "tdate1", "tdate2", "btnMenu", QStringLiteral("查询日期："));
    p.filters->addWidget(new QLabel(QStringLiteral("收银员："), p.widget));
    comAdmin = keyedCombo(p.widget, "comAdmin");
    p.filters->addWidget(comAdmin);
    p.filters->addStretch();
    p.search = [this] { btnSearchClick(); };
    addPageButton(p, "btnSearch", QStringLiteral("查询(F2)"), [this] { search(0); });
    addPageButton(p, "btn_Rk", QStringLiteral("入款"), [this] { addRecord(true); });
    addPageButton(p, "btn_Ck", QStringLiteral("出款"), [this] { addRecord(false); });
    addPageButton(p, "btn_Prin", QStringLiteral("打印"), [this] { btn_PrinClick(); });
    addPageButton(p, "btn_Export", QStringLiteral("导出"), [this] { exportGrid(cxGrid1View, true); });
    addPageButton(p, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });
}

void TF_Posxs_Crk::activate()
{
    // Each activation resets the period to the current month and refills the cashier list, with
    // its all-cashiers entry selected first.
    period.resetToThisMonth();
    fillAdminCombo(*comAdmin, QStringLiteral("所有收银员"));
    comAdmin->setCurrentIndex(comAdmin->count() ? 0 : -1);
}

void TF_Posxs_Crk::btnSearchClick()
{
    const DateRange r = period.range();
    // Each row fills exactly one amount column. A flag 'r' of 50 gives rkje 50 and ckje 0, and 'c'
    // does the reverse. Rows with any other flag are left out by the where clause.
    QString sql = QStringLiteral("select id,gl_djh,crk_rq,case when crk_flag='r' then crk_je else 0 end as rkje,"
                                 "case when crk_flag='c' then crk_je else 0 end as ckje,"
                                 "case when crk_flag='r' then 'POS 入款' else 'POS 出款' end as dnote,a_name,a_name2 "
                                 "from jxc_crk where crk_flag in ('r','c') and crk_rq>=? and crk_rq<?");
    // The period is half-open: crk_rq must be at least r.from and strictly before
    // r.endExclusive().
    Params params{r.from, r.endExclusive()};
    // The cashier matches exactly: "A" never brings "AB".
    if (comAdmin->currentIndex() >= 0 && comAdmin->currentKey() != QLatin1String("-1")) {
        sql += QStringLiteral(" and a_name=?");
        params << comAdmin->currentText();
    }
    // The newest records come first.
    Q_Poscrk.open(sql + QStringLiteral(" order by id desc"), params);
}

void TF_Posxs_Crk::addRecord(bool in)
{
    TF_Posxs_Crk_Add dlg(in, this);
    dlg.showModal();
    // A cancelled or refused dialog leaves saved() empty, so the list is not searched again.
    if (!dlg.saved().isEmpty()) search(0);
}

void TF_Posxs_Crk::btn_PrinClick()
{
    ListPrint p;
    p.templateFile = QStringLiteral("poscrk.fr3");
    p.datasets = {{QStringLiteral("frxDBDataset1"), cxGrid1View}};
    p.period = &period;
    printList(p);
}

// ---------------------------------------------------------------- the record

TF_Posxs_Crk_Add::TF_Posxs_Crk_Add(bool in, QWidget *parent) : HvForm(parent), m_in(in)
{
    setObjectName(QStringLiteral("F_Posxs_Crk_Add"));
    setWindowTitle(in ? QStringLiteral("入款") : QStringLiteral("出款"));
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    // As large as its fields, never resized: a resizable window gets the
    // window manager's resize bar under its buttons.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    auto *form = new QFormLayout;
    gldjh = labelNamed(this, "gldjh");
    tje = lineEdit(this, "tje");
    tje->setMaxLength(9);
    // The amount accepts at most two decimals and must use a '.' point whatever the system locale.
    // Together with the nine-character limit, this bounds what strToFloatDef sees in btnOKClick.
    auto *v = new QDoubleValidator(-99999999, 999999999, 2, tje);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    tje->setValidator(v);
    comAdmin = keyedCombo(this, "comAdmin");
    form->addRow(QStringLiteral("单据号："), gldjh);
    form->addRow(QStringLiteral("金额："), tje);
    form->addRow(QStringLiteral("收银员："), comAdmin);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Posxs_Crk_Add::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Posxs_Crk_Add::FormActivate()
{
    // The number the record will most likely get; the one stored is drawn with it.
    gldjh->setText(pos::newCashNo(m_in));
    // This list has no all-cashiers entry, so a record always names one listed cashier when any
    // exist.
    fillAdminCombo(*comAdmin, QString());
    comAdmin->setCurrentIndex(comAdmin->count() ? 0 : -1);
    tje->setText(QStringLiteral("0"));
    tje->setFocus();
    tje->selectAll();
}

void TF_Posxs_Crk_Add::btnOKClick()
{
    // Text that does not parse becomes 0 and is rejected just below. The checks then run in order:
    // zero, then pos::cashRefusal, then the question, and only then the save.
    const double amount = strToFloatDef(tje->text().trimmed(), 0);
    if (amount == 0) {
        Msg::info(QStringLiteral("金额不能为0，请重新输入！"), QStringLiteral("系统提示"));
        return;
    }
    if (const QString refused = pos::cashRefusal(amount); !refused.isEmpty()) {
        Msg::info(refused, QStringLiteral("系统提示"));
        return;
    }
    // The question shows the number displayed on activation.
    const QString question = m_in ? QStringLiteral("您确认生成入款单吗 %1？") : QStringLiteral("您确认生成出款单 %1 吗？");
    if (!Msg::yesNo(question.arg(gldjh->text()), QStringLiteral("信息提醒"))) return;
    // saveCash's result becomes saved(), which addRecord reads to decide whether to search again.
    m_saved = pos::saveCash(m_in, amount, comAdmin->currentText());
    accept();
}
