/*
 * The cash and bank window. Tab 1 lists pending vouchers and opens the out, in and transfer
 * dialogs; it also modifies, deletes and audits vouchers and opens the account setup. Tab 2 shows
 * the audited journal as detail or as per-account sums, recalculates balances and cancels audits.
 * Both tabs build a FilterBar, and filterOf turns it into a JournalFilter. Grid layouts are saved
 * and loaded under the keys "xjyh" and "xjyhtj". m_activating keeps the tab switch in FormActivate
 * from querying before the filters are reset.
 */
#include "accounts/tf_xjyh.h"
#include "accounts/cash_journal_queries.h"
#include "accounts/form_kit.h"
#include "ui/date_ranges.h"
#include "ui/widget_kit.h"
#include "accounts/tf_xjyh_ck.h"
#include "accounts/tf_xjyh_jk.h"
#include "accounts/tf_xjyh_zz.h"
#include "accounts/tf_yhzh.h"
#include "accounts/voucher_print.h"
#include "accounts/vouchers.h"
#include "engine/cash_kinds.h"
#include "engine/cash_vouchers.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "base/clock.h"
#include "ui/data_grid.h"
#include "ui/grid_layouts.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

TF_Xjyh *F_Xjyh = nullptr;

namespace {

// qDetail backs cxGrid3 on the detail panel and qSummary backs cxGrid1 on the summary panel.
Dataset &qPending() { return dmSet(QStringLiteral("Q_Xjyh2")); }
Dataset &qDetail() { return dmSet(QStringLiteral("Q_Dhxssp")); }
Dataset &qSummary() { return dmSet(QStringLiteral("Q_Xjyh1")); }

using C = GridCol;
// The pending list carries xj_ljje but hides it; the detail list shows it as "期末余额" in Balance
// style.
const GridCol kPendingCols[] = {
    {"xj_rq", "日期", 120, C::Text, "记录数："}, {"gl_djh", "单据号", 110}, {"xj_dlx", "单据类型", 100},
    {"xj_je", "发生金额", 90, C::Amount},      {"xj_ljje", "累计余额", 90, C::Hidden}, {"xj_kmmc", "账户名称", 90},
    {"ghs_name", "往来单位", 120},             {"u_name", "经办人", 70},        {"a_name", "操作员", 70},
    {"xj_note", "备注", 160},                  {"id", "id", 80, C::Hidden},      {"ck_name", "ck_name", 80, C::Hidden},
};
const GridCol kDetailCols[] = {
    {"xj_rq", "日期", 120, C::Text, "记录数："}, {"gl_djh", "单据号", 110}, {"xj_dlx", "单据类型", 100},
    {"xj_je", "发生金额", 90, C::Amount},      {"xj_ljje", "期末余额", 90, C::Balance}, {"xj_kmmc", "账户名称", 90},
    {"ghs_name", "往来单位", 120},             {"u_name", "经办人", 70},         {"a_name", "操作员", 70},
    {"xj_note", "备注", 160},                  {"id", "id", 80, C::Hidden},       {"ck_name", "ck_name", 80, C::Hidden},
    {"ghs_sn", "ghs_sn", 80, C::Hidden},       {"xj_chk", "xj_chk", 80, C::Hidden},
};
// Summary rows are per account: the amount and the running balance under their own column names
// sfje and ljje.
const GridCol kSummaryCols[] = {
    {"xj_kmmc", "账户名称", 160, C::Text, "记录数："},
    {"sfje", "发生金额", 120, C::Amount},
    {"ljje", "累计余额", 120, C::Amount},
};

DataGrid *grid(QWidget *parent, const char *name, Dataset &ds)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setDataset(&ds);
    return g;
}

// Holds one tab's filter widgets so the constructor can copy them into its members.
struct FilterBar {
    QDateEdit *from, *to;
    QPushButton *date;
    KeyedCombo *account;
    QLineEdit *key;
    QPushButton *search;
};

// n (1 or 2) only chooses the object names; the form argument is not used. The key box searches
// number, voucher type, partner and note, as its tooltip says.
FilterBar filterBar(HvForm *form, QWidget *tab, QBoxLayout *lay, int n)
{
    auto *row = new QHBoxLayout;
    FilterBar b;
    row->addWidget(new QLabel(QStringLiteral("查询日期："), tab));
    b.from = dateEdit(tab, n == 1 ? "dateBegin1" : "dateBegin2", sysToday());
    row->addWidget(b.from);
    row->addWidget(new QLabel(QStringLiteral("至"), tab));
    b.to = dateEdit(tab, n == 1 ? "dateEnd1" : "dateEnd2", sysToday());
    row->addWidget(b.to);
    b.date = addButton(tab, row, n == 1 ? "btnDate1" : "btnDate2", QStringLiteral("..."));
    row->addWidget(new QLabel(QStringLiteral("账户名称："), tab));
    b.account = new KeyedCombo(tab);
    b.account->setObjectName(n == 1 ? QStringLiteral("comZh1") : QStringLiteral("comZh2"));
    row->addWidget(b.account);
    row->addWidget(new QLabel(QStringLiteral("单号/单据类型等："), tab));
    b.key = new QLineEdit(tab);
    b.key->setObjectName(n == 1 ? QStringLiteral("tkey1") : QStringLiteral("tkey2"));
    b.key->setToolTip(QStringLiteral("单据号、单据类型、往来单位、备注信息进行查询"));
    row->addWidget(b.key);
    b.search = addButton(tab, row, n == 1 ? "btnSearch1" : "btnSearch2", QStringLiteral("查询(F2)"));
    lay->addLayout(row);
    Q_UNUSED(form);
    return b;
}

// The account is passed as the combo's display text, not as a key; the dates are in "yyyy-MM-dd".
JournalFilter filterOf(QDateEdit *from, QDateEdit *to, KeyedCombo *account, QLineEdit *key)
{
    return {from->date().toString(QStringLiteral("yyyy-MM-dd")), to->date().toString(QStringLiteral("yyyy-MM-dd")),
            account->currentText(), key->text()};
}

} // namespace

TF_Xjyh::TF_Xjyh(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Xjyh"));
    setWindowTitle(QStringLiteral("现金银行"));
    resize(1000, 600);
    auto *lay = new QVBoxLayout(this);
    cxPageControl = new QTabWidget(this);
    cxPageControl->setObjectName(QStringLiteral("cxPageControl"));
    lay->addWidget(cxPageControl);

    // Tab 1: pending vouchers.
    cxTab1 = new QWidget;
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    auto *l1 = new QVBoxLayout(cxTab1);
    auto *bar1 = new QHBoxLayout;
    btnView = addButton(cxTab1, bar1, "btnView", QStringLiteral("查看单据"));
    btnCk = addButton(cxTab1, bar1, "btnCk", QStringLiteral("出款"));
    btnJk = addButton(cxTab1, bar1, "btnJk", QStringLiteral("进款"));
    btnZz = addButton(cxTab1, bar1, "btnZz", QStringLiteral("银行转账"));
    btnModi = addButton(cxTab1, bar1, "btnModi", QStringLiteral("修改"));
    btnDele = addButton(cxTab1, bar1, "btnDele", QStringLiteral("删除"));
    btnCheck = addButton(cxTab1, bar1, "btnCheck", QStringLiteral("审核"));
    btnQcjz = addButton(cxTab1, bar1, "btnQcjz", QStringLiteral("期初建账"));
    btnExport1 = addButton(cxTab1, bar1, "btnExport1", QStringLiteral("导出"));
    btnPrint1 = addButton(cxTab1, bar1, "btnPrint1", QStringLiteral("打印"));
    btnExit1 = addButton(cxTab1, bar1, "btnExit1", QStringLiteral("退出"));
    l1->addLayout(bar1);
    const FilterBar f1 = filterBar(this, cxTab1, l1, 1);
    // Comma expressions copy the bar's widgets into tab 1's members.
    dateBegin1 = f1.from, dateEnd1 = f1.to, btnDate1 = f1.date, comZh1 = f1.account, tkey1 = f1.key, btnSearch1 = f1.search;
    cxGrid2 = grid(cxTab1, "cxGrid2", qPending());
    addColumns(cxGrid2, kPendingCols);
    l1->addWidget(cxGrid2);
    cxPageControl->addTab(cxTab1, QStringLiteral("现金银行"));

    // Tab 2: audited journal.
    cxTab2 = new QWidget;
    cxTab2->setObjectName(QStringLiteral("cxTab2"));
    auto *l2 = new QVBoxLayout(cxTab2);
    auto *bar2 = new QHBoxLayout;
    rbMx = new QRadioButton(QStringLiteral("明细表"), cxTab2);
    rbMx->setObjectName(QStringLiteral("rbMx"));
    rbHz = new QRadioButton(QStringLiteral("汇总表"), cxTab2);
    rbHz->setObjectName(QStringLiteral("rbHz"));
    bar2->addWidget(rbMx);
    bar2->addWidget(rbHz);
    btnRecalc = addButton(cxTab2, bar2, "btnRecalc", QStringLiteral("重新计算"));
    btnUnCheck = addButton(cxTab2, bar2, "btnUnCheck", QStringLiteral("取消审核"));
    btnExport2 = addButton(cxTab2, bar2, "btnExport2", QStringLiteral("导出"));
    btnPrint2 = addButton(cxTab2, bar2, "btnPrint2", QStringLiteral("打印"));
    btnExit2 = addButton(cxTab2, bar2, "btnExit2", QStringLiteral("退出"));
    l2->addLayout(bar2);
    const FilterBar f2 = filterBar(this, cxTab2, l2, 2);
    // The same copy for tab 2's members.
    dateBegin2 = f2.from, dateEnd2 = f2.to, btnDate2 = f2.date, comZh2 = f2.account, tkey2 = f2.key, btnSearch2 = f2.search;
    RzPanel_Mx = new QWidget(cxTab2);
    RzPanel_Mx->setObjectName(QStringLiteral("RzPanel_Mx"));
    auto *lm = new QVBoxLayout(RzPanel_Mx);
    lm->setContentsMargins(0, 0, 0, 0);
    cxGrid3 = grid(RzPanel_Mx, "cxGrid3", qDetail());
    addColumns(cxGrid3, kDetailCols);
    lm->addWidget(cxGrid3);
    RzPanel_Hz = new QWidget(cxTab2);
    RzPanel_Hz->setObjectName(QStringLiteral("RzPanel_Hz"));
    auto *lh = new QVBoxLayout(RzPanel_Hz);
    lh->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = grid(RzPanel_Hz, "cxGrid1", qSummary());
    addColumns(cxGrid1, kSummaryCols);
    lh->addWidget(cxGrid1);
    l2->addWidget(RzPanel_Mx);
    l2->addWidget(RzPanel_Hz);
    cxPageControl->addTab(cxTab2, QStringLiteral("现金银行统计"));

    // Popups.
    actCheck = cxGrid2->popupMenu()->addAction(QStringLiteral("审核(&Z)"), this, &TF_Xjyh::btnCheckClick);
    // The layout command is registered under the same keys that FormActivate loads.
    addGridLayoutCommand(cxGrid2, QStringLiteral("xjyh"));
    actUnCheck = cxGrid3->popupMenu()->addAction(QStringLiteral("取消审核(&Z)"), this, &TF_Xjyh::btnUnCheckClick);
    addGridLayoutCommand(cxGrid3, QStringLiteral("xjyhtj"));

    auto click = [this](QPushButton *b, void (TF_Xjyh::*fn)()) { connect(b, &QPushButton::clicked, this, fn); };
    click(btnSearch1, &TF_Xjyh::query1);
    click(btnSearch2, &TF_Xjyh::query2);
    click(btnView, &TF_Xjyh::btnViewClick);
    click(btnCk, &TF_Xjyh::btnCkClick);
    click(btnJk, &TF_Xjyh::btnJkClick);
    click(btnZz, &TF_Xjyh::btnZzClick);
    click(btnModi, &TF_Xjyh::btnModiClick);
    click(btnDele, &TF_Xjyh::btnDeleClick);
    click(btnCheck, &TF_Xjyh::btnCheckClick);
    click(btnQcjz, &TF_Xjyh::btnQcjzClick);
    click(btnExport1, &TF_Xjyh::btnExport1Click);
    click(btnPrint1, &TF_Xjyh::btnPrint1Click);
    click(btnRecalc, &TF_Xjyh::btnRecalcClick);
    click(btnUnCheck, &TF_Xjyh::btnUnCheckClick);
    click(btnExport2, &TF_Xjyh::btnExport2Click);
    click(btnPrint2, &TF_Xjyh::btnPrint2Click);
    connect(btnExit1, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking a pending row does the same as "修改".
    connect(cxGrid2, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    connect(rbMx, &QRadioButton::clicked, this, [this] { showPanel(true); query2(); });
    connect(rbHz, &QRadioButton::clicked, this, [this] { showPanel(false); query2(); });
    // While m_activating is set, FormActivate's own switch to tab 2 does not query; it calls
    // query2 once at its end.
    connect(cxPageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (!m_activating) runQuery();
    });
    attachDateMenu(btnDate1, dateBegin1, dateEnd1, [this] { query1(); });
    attachDateMenu(btnDate2, dateBegin2, dateEnd2, [this] { query2(); });
    applyFontSize();
}

// Resets both tabs to the current month, clears the keys, loads the saved grid layouts, refills
// the account combos with kAllAccounts at index 0, and opens tab 2's detail list.
void TF_Xjyh::FormActivate()
{
    m_activating = true;
    const QDate today = sysToday(), first(today.year(), today.month(), 1);
    dateBegin1->setDate(first);
    dateBegin2->setDate(first);
    dateEnd1->setDate(today);
    dateEnd2->setDate(today);
    cxPageControl->setCurrentWidget(cxTab2);
    rbMx->setChecked(true);
    showPanel(true);
    tkey1->clear();
    tkey2->clear();
    loadGridLayout(QStringLiteral("xjyh"), cxGrid2);
    loadGridLayout(QStringLiteral("xjyhtj"), cxGrid3);
    fillAccounts(*comZh1, kAllAccounts);
    fillAccounts(*comZh2, kAllAccounts);
    comZh1->setCurrentIndex(0);
    comZh2->setCurrentIndex(0);
    query2();
    // Right 15 of "wlzk" gates auditing and cancelling; the handlers check isEnabled again.
    const bool audit = hasRight(QStringLiteral("wlzk"), 15);
    btnCheck->setEnabled(audit);
    btnUnCheck->setEnabled(audit);
    actCheck->setEnabled(audit);
    actUnCheck->setEnabled(audit);
    m_activating = false;
}

void TF_Xjyh::FormClose()
{
    qPending().close();
    qDetail().close();
    qSummary().close();
}

void TF_Xjyh::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // F2 searches on the tab shown (both tabs name it on their button).
    if (key == Qt::Key_F2) {
        // Setting key to 0 consumes F2.
        runQuery();
        key = 0;
    }
}

void TF_Xjyh::showPanel(bool detail)
{
    RzPanel_Mx->setVisible(detail);
    RzPanel_Hz->setVisible(!detail);
}

void TF_Xjyh::runQuery()
{
    if (cxPageControl->currentWidget() == cxTab1)
        query1();
    else
        query2();
}

void TF_Xjyh::query1() { openPendingVouchers(qPending(), filterOf(dateBegin1, dateEnd1, comZh1, tkey1)); }

void TF_Xjyh::query2()
{
    const JournalFilter f = filterOf(dateBegin2, dateEnd2, comZh2, tkey2);
    if (rbHz->isChecked())
        openJournalSummary(qSummary(), f);
    else
        openJournalDetail(qDetail(), f);
}

// guarded reports a failed audit, so callers requery either way.
void TF_Xjyh::checkDj(const QString &djh) { guarded([&] { auditCashVoucher(djh); }); }

void TF_Xjyh::btnCheckClick()
{
    Dataset &q = qPending();
    // Repeats the right check on the button, because the popup action also calls this handler.
    if (q.currentRow() < 0 || !btnCheck->isEnabled()) return;
    if (!Msg::yesNo(QStringLiteral("您确定要审核当前信息吗！"))) return;
    checkDj(q.text(QStringLiteral("gl_djh")));
    query1();
}

void TF_Xjyh::btnViewClick()
{
    Dataset &q = qPending();
    if (q.currentRow() < 0) return;
    const qlonglong id = q.idAt(q.currentRow());
    guarded([&] { printJournalRow(id, this); });
}

// A newly saved voucher is audited at once when the csShdj setting is true. An empty number means
// nothing was saved and only the requery runs.
void TF_Xjyh::afterNewVoucher(const QString &djh)
{
    if (!djh.isEmpty() && isTrue(csShdj)) checkDj(djh);
    query1();
}

void TF_Xjyh::btnCkClick()
{
    TF_Xjyh_Ck dlg(DialogMode::Add, 0, this);
    dlg.showModal();
    afterNewVoucher(dlg.savedNumber());
}

void TF_Xjyh::btnJkClick()
{
    TF_Xjyh_Jk dlg(DialogMode::Add, 0, this);
    dlg.showModal();
    afterNewVoucher(dlg.savedNumber());
}

void TF_Xjyh::btnZzClick()
{
    // The transfer dialog takes no mode or row id, so it only adds.
    TF_Xjyh_Zz dlg(this);
    dlg.showModal();
    afterNewVoucher(dlg.savedNumber());
}

void TF_Xjyh::btnModiClick()
{
    Dataset &q = qPending();
    if (q.currentRow() < 0) return;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    const qlonglong id = q.idAt(q.currentRow());
    // The number's prefix chooses the dialog: "XC" opens out and "XJ" opens in. Any other voucher,
    // such as a transfer, gets kModifyInOutOnly and no requery.
    if (djh.startsWith(QLatin1String("XC"))) {
        TF_Xjyh_Ck dlg(DialogMode::Modify, id, this);
        dlg.showModal();
    } else if (djh.startsWith(QLatin1String("XJ"))) {
        TF_Xjyh_Jk dlg(DialogMode::Modify, id, this);
        dlg.showModal();
    } else {
        Msg::info(kModifyInOutOnly);
        return;
    }
    query1();
}

void TF_Xjyh::btnDeleClick()
{
    Dataset &q = qPending();
    if (q.currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除该信息吗！"))) return;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    // Deletion is by number; a refusal is reported through guarded, and the list is requeried
    // either way.
    guarded([&] { deletePendingVoucher(djh); });
    query1();
}

void TF_Xjyh::btnQcjzClick()
{
    {
        TF_Yhzh accounts(this);
        accounts.showModal();
    }
    // Accounts may have been added, renamed or deleted: the filter lists follow.
    for (KeyedCombo *c : {comZh1, comZh2}) {
        const QString chosen = c->currentText();
        fillAccounts(*c, kAllAccounts);
        // The previous choice is restored by text. If that account is gone, a negative index falls
        // back to 0, the all-accounts entry.
        c->setCurrentIndex(std::max(0, c->indexOfText(chosen)));
    }
    query1();
}

void TF_Xjyh::btnExport1Click()
{
    if (qPending().isEmpty()) return;
    exportGridAs(cxGrid2, false);
}

void TF_Xjyh::btnPrint1Click()
{
    if (qPending().isEmpty()) return;
    guarded([&] {
        printList(QStringLiteral("xjyhdsh.fr3"), qPending(), dateBegin1->date().toString(QStringLiteral("yyyy-MM-dd")),
                  dateEnd1->date().toString(QStringLiteral("yyyy-MM-dd")), this);
    });
}

void TF_Xjyh::btnRecalcClick()
{
    const QString account = comZh2->currentText();
    const QString from = dateBegin2->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The confirmation shows the account and start date, because the recalculation can change
    // closing balances and cannot be undone.
    if (!Msg::yesNo(QStringLiteral("当前账户：") + account + QStringLiteral("，") + QStringLiteral("开始计算日期：") + from +
                    QStringLiteral("\r\n\r\n") + QStringLiteral("重新计算可能会修改期末金额，") + QStringLiteral("\r\n\r\n") +
                    QStringLiteral("并且不可恢复。现在是否重新计算？")))
        return;
    // The all-accounts entry or an empty text becomes an empty list; any other text becomes a
    // one-account list.
    const QStringList accounts = account == kAllAccounts || account.isEmpty() ? QStringList() : QStringList{account};
    // If recalculation fails, guarded has already reported it, and neither the success message nor
    // the requery follows.
    if (!guarded([&] { recalcAccounts(accounts, from); })) return;
    Msg::info(QStringLiteral("重新计算完成！"));
    query2();
}

void TF_Xjyh::btnUnCheckClick()
{
    Dataset &q = qDetail();
    // Only the detail panel has single vouchers to cancel.
    if (!rbMx->isChecked() || q.currentRow() < 0 || !btnUnCheck->isEnabled()) return;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    // Only numbers that isCashVoucherNo accepts can be cancelled here; others get
    // kCancelVoucherOnly.
    if (!isCashVoucherNo(djh)) {
        Msg::info(kCancelVoucherOnly);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要取消审核当前信息吗！"))) return;
    guarded([&] { cancelCashVoucher(djh); });
    query2();
}

void TF_Xjyh::btnExport2Click()
{
    const bool detail = rbMx->isChecked();
    if ((detail ? qDetail() : qSummary()).isEmpty()) return;
    // Exports the panel that is showing, cxGrid3 for detail or cxGrid1 for summary, and does
    // nothing if its dataset is empty.
    exportGridAs(detail ? cxGrid3 : cxGrid1, true);
}

void TF_Xjyh::btnPrint2Click()
{
    const bool detail = rbMx->isChecked();
    Dataset &q = detail ? qDetail() : qSummary();
    if (q.isEmpty()) return;
    guarded([&] {
        // The template follows the panel, with the tab-2 dates.
        printList(detail ? QStringLiteral("xjyhmxb.fr3") : QStringLiteral("xjyhhzb.fr3"), q,
                  dateBegin2->date().toString(QStringLiteral("yyyy-MM-dd")),
                  dateEnd2->date().toString(QStringLiteral("yyyy-MM-dd")), this);
    });
}
