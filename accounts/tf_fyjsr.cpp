/*
 * The expense and income window. Tab 1 lists the pending jxc_yyfy records and drives adding,
 * modifying, deleting and auditing them. Tab 2 lists the audited records either as detail or as
 * sums per type and department, and can cancel an audit. Each query function reads its own tab's
 * filter widgets into a RecordFilter and reopens the matching named dataset. m_activating blocks
 * the tab-change query while FormActivate resets the filters. Every write goes through guarded and
 * is followed by a requery of the tab it affects.
 */
#include "accounts/tf_fyjsr.h"
#include "accounts/form_kit.h"
#include "ui/date_ranges.h"
#include "ui/widget_kit.h"
#include "accounts/record_queries.h"
#include "accounts/tf_fyjsr_add.h"
#include "accounts/tf_fyjsr_add1.h"
#include "accounts/voucher_print.h"
#include "engine/cash_kinds.h"
#include "engine/expense_audit.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "base/clock.h"
#include "ui/data_grid.h"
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

TF_Fyjsr *F_Fyjsr = nullptr;

namespace {

// Named datasets: pending backs tab 1's grid; detail and summary back the two panels of tab 2.
Dataset &qPending() { return dmSet(QStringLiteral("Q_Fysr2")); }
Dataset &qDetail() { return dmSet(QStringLiteral("Q_Fysr1")); }
Dataset &qSummary() { return dmSet(QStringLiteral("Q_DhxsHZ")); }

using C = GridCol;
// The first column of each set carries the "记录数：" caption. Columns marked Hidden are added to the
// grid but not shown.
const GridCol kPendingCols[] = {
    {"gl_djh", "单据号", 110, C::Text, "记录数："}, {"fy_rq", "日期", 120}, {"fy_je", "金额", 90, C::Amount},
    {"de_name", "部门", 90},  {"fy_kmmc", "账户名称", 90}, {"fy_lx", "费用类型", 90}, {"u_name", "经办人", 70},
    {"a_name", "操作员", 70}, {"fy_note", "备注", 200},    {"id", "id", 80, C::Hidden}, {"u_sn", "u_sn", 80, C::Hidden},
    {"fy_sc", "fy_sc", 80, C::Hidden},
};
const GridCol kDetailCols[] = {
    {"gl_djh", "单据号", 110, C::Text, "记录数："}, {"fy_rq", "日期", 120}, {"fy_je", "金额", 90, C::Amount},
    {"de_name", "部门名称", 90}, {"fy_kmmc", "账户名称", 90}, {"fy_lx", "费用类型", 90}, {"u_name", "经办人", 70},
    {"a_name", "操作员", 70},    {"fy_note", "备注", 200},    {"id", "id", 80, C::Hidden}, {"u_sn", "u_sn", 80, C::Hidden},
    {"fy_sc", "fy_sc", 80, C::Hidden}, {"fy_flag", "fy_flag", 80, C::Hidden}, {"fy_chk", "fy_chk", 80, C::Hidden},
};
const GridCol kSummaryCols[] = {
    {"de_name", "部门名称", 120, C::Text, "记录数："},
    {"fy_lx", "项目名称", 120},
    {"fyje", "总金额", 120, C::Amount},
    {"fy_note", "附加说明", 200},
};

// Creates a grid with its object name and binds it to the dataset it displays.
DataGrid *grid(QWidget *parent, const char *name, Dataset &ds)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setDataset(&ds);
    return g;
}

KeyedCombo *combo(QWidget *parent, const QString &name)
{
    auto *c = new KeyedCombo(parent);
    c->setObjectName(name);
    return c;
}

} // namespace

TF_Fyjsr::TF_Fyjsr(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Fyjsr"));
    setWindowTitle(QStringLiteral("费用及收入"));
    resize(1000, 600);
    auto *lay = new QVBoxLayout(this);
    cxPageControl = new QTabWidget(this);
    cxPageControl->setObjectName(QStringLiteral("cxPageControl"));
    lay->addWidget(cxPageControl);

    // Builds the filter row for tab n (1 or 2). Only tab 2 gets the key box tkey2. The created
    // widgets are stored in the numbered members, so this must run for both tabs before the
    // connects below use those members.
    auto filters = [this](QWidget *tab, QBoxLayout *l, int n) {
        auto *row = new QHBoxLayout;
        const QString s = QString::number(n);
        row->addWidget(new QLabel(QStringLiteral("查询日期："), tab));
        QDateEdit *from = dateEdit(tab, n == 1 ? "dateBegin1" : "dateBegin2", sysToday());
        QDateEdit *to = dateEdit(tab, n == 1 ? "dateEnd1" : "dateEnd2", sysToday());
        row->addWidget(from);
        row->addWidget(new QLabel(QStringLiteral("至"), tab));
        row->addWidget(to);
        QPushButton *date = addButton(tab, row, n == 1 ? "btnDate1" : "btnDate2", QStringLiteral("..."));
        row->addWidget(new QLabel(QStringLiteral("项目类型："), tab));
        KeyedCombo *lx = combo(tab, QStringLiteral("comLx") + s);
        row->addWidget(lx);
        row->addWidget(new QLabel(QStringLiteral("部门名称："), tab));
        KeyedCombo *dept = combo(tab, QStringLiteral("comDept") + s);
        row->addWidget(dept);
        if (n == 2) {
            row->addWidget(new QLabel(QStringLiteral("明细表可以查询经办人"), tab));
            tkey2 = new QLineEdit(tab);
            tkey2->setObjectName(QStringLiteral("tkey2"));
            row->addWidget(tkey2);
        }
        QPushButton *search = addButton(tab, row, n == 1 ? "btnSearch1" : "btnSearch2", QStringLiteral("查询(F2)"));
        l->addLayout(row);
        if (n == 1) {
            // Comma expressions: all six members are assigned in one statement.
            dateBegin1 = from, dateEnd1 = to, btnDate1 = date, comLx1 = lx, comDept1 = dept, btnSearch1 = search;
        } else {
            dateBegin2 = from, dateEnd2 = to, btnDate2 = date, comLx2 = lx, comDept2 = dept, btnSearch2 = search;
        }
    };

    cxTab1 = new QWidget;
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    auto *l1 = new QVBoxLayout(cxTab1);
    auto *bar1 = new QHBoxLayout;
    btnAddFy = addButton(cxTab1, bar1, "btnAddFy", QStringLiteral("增加费用"));
    btnAddSr = addButton(cxTab1, bar1, "btnAddSr", QStringLiteral("增加收入"));
    btnModi = addButton(cxTab1, bar1, "btnModi", QStringLiteral("修改"));
    btnDele = addButton(cxTab1, bar1, "btnDele", QStringLiteral("删除"));
    btnCheckAll = addButton(cxTab1, bar1, "btnCheckAll", QStringLiteral("审核全部"));
    btnView1 = addButton(cxTab1, bar1, "btnView1", QStringLiteral("查看单据"));
    btnExport1 = addButton(cxTab1, bar1, "btnExport1", QStringLiteral("导出"));
    btnPrint1 = addButton(cxTab1, bar1, "btnPrint1", QStringLiteral("打印"));
    btnExit1 = addButton(cxTab1, bar1, "btnExit1", QStringLiteral("退出"));
    l1->addLayout(bar1);
    filters(cxTab1, l1, 1);
    cxGrid2 = grid(cxTab1, "cxGrid2", qPending());
    addColumns(cxGrid2, kPendingCols);
    l1->addWidget(cxGrid2);
    cxPageControl->addTab(cxTab1, QStringLiteral("费用及收入"));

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
    btnUnCheck = addButton(cxTab2, bar2, "btnUnCheck", QStringLiteral("取消审核"));
    btnView2 = addButton(cxTab2, bar2, "btnView2", QStringLiteral("查看单据"));
    btnExport2 = addButton(cxTab2, bar2, "btnExport2", QStringLiteral("导出"));
    btnPrint2 = addButton(cxTab2, bar2, "btnPrint2", QStringLiteral("打印"));
    btnExit2 = addButton(cxTab2, bar2, "btnExit2", QStringLiteral("退出"));
    l2->addLayout(bar2);
    filters(cxTab2, l2, 2);
    RzPanel_Mx = new QWidget(cxTab2);
    RzPanel_Mx->setObjectName(QStringLiteral("RzPanel_Mx"));
    auto *lm = new QVBoxLayout(RzPanel_Mx);
    lm->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = grid(RzPanel_Mx, "cxGrid1", qDetail());
    addColumns(cxGrid1, kDetailCols);
    lm->addWidget(cxGrid1);
    RzPanel_Hz = new QWidget(cxTab2);
    RzPanel_Hz->setObjectName(QStringLiteral("RzPanel_Hz"));
    auto *lh = new QVBoxLayout(RzPanel_Hz);
    lh->setContentsMargins(0, 0, 0, 0);
    cxGrid3 = grid(RzPanel_Hz, "cxGrid3", qSummary());
    addColumns(cxGrid3, kSummaryCols);
    lh->addWidget(cxGrid3);
    l2->addWidget(RzPanel_Mx);
    l2->addWidget(RzPanel_Hz);
    cxPageControl->addTab(cxTab2, QStringLiteral("费用及收入统计"));

    // Right-click actions: audit one record on the pending grid and cancel an audit on the detail
    // grid. FormActivate enables or disables them by the user's right.
    actCheck = cxGrid2->popupMenu()->addAction(QStringLiteral("审核(&Z)"), this, &TF_Fyjsr::checkOneClick);
    actUnCheck = cxGrid1->popupMenu()->addAction(QStringLiteral("取消审核(&Z)"), this, &TF_Fyjsr::btnUnCheckClick);

    auto click = [this](QPushButton *b, void (TF_Fyjsr::*fn)()) { connect(b, &QPushButton::clicked, this, fn); };
    click(btnSearch1, &TF_Fyjsr::query1);
    click(btnSearch2, &TF_Fyjsr::query2);
    click(btnAddFy, &TF_Fyjsr::btnAddFyClick);
    click(btnAddSr, &TF_Fyjsr::btnAddSrClick);
    click(btnModi, &TF_Fyjsr::btnModiClick);
    click(btnDele, &TF_Fyjsr::btnDeleClick);
    click(btnCheckAll, &TF_Fyjsr::btnCheckAllClick);
    click(btnView1, &TF_Fyjsr::btnView1Click);
    click(btnExport1, &TF_Fyjsr::btnExport1Click);
    click(btnPrint1, &TF_Fyjsr::btnPrint1Click);
    click(btnUnCheck, &TF_Fyjsr::btnUnCheckClick);
    click(btnView2, &TF_Fyjsr::btnView2Click);
    click(btnExport2, &TF_Fyjsr::btnExport2Click);
    click(btnPrint2, &TF_Fyjsr::btnPrint2Click);
    // Both exit buttons reject the form.
    connect(btnExit1, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking a pending row does the same as "修改".
    connect(cxGrid2, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    // Switching between detail and summary shows the matching panel and requeries it, so the
    // visible grid is current.
    connect(rbMx, &QRadioButton::clicked, this, [this] { showPanel(true); query2(); });
    connect(rbHz, &QRadioButton::clicked, this, [this] { showPanel(false); query2(); });
    connect(cxPageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (!m_activating) runQuery();
    });
    // A date chosen from a range menu requeries the tab that the button belongs to.
    attachDateMenu(btnDate1, dateBegin1, dateEnd1, [this] { query1(); });
    attachDateMenu(btnDate2, dateBegin2, dateEnd2, [this] { query2(); });
    applyFontSize();
}

// Resets both tabs to the current month, from its first day to today, and clears the key. It
// refills the type and department combos with their "all" entry at index 0, then opens tab 2 on
// the detail panel. m_activating is set first, so the tab switch below does not fire its own query
// and only the explicit query2 runs.
void TF_Fyjsr::FormActivate()
{
    m_activating = true;
    const QDate today = sysToday(), first(today.year(), today.month(), 1);
    for (QDateEdit *d : {dateBegin1, dateBegin2}) d->setDate(first);
    for (QDateEdit *d : {dateEnd1, dateEnd2}) d->setDate(today);
    tkey2->clear();
    for (KeyedCombo *c : {comLx1, comLx2}) {
        // The type list is filled first, and kAllTypes is then inserted at index 0. The query
        // treats that text as "no type filter", so selecting index 0 lists every type.
        fillComboText(*c, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"), QStringLiteral("id"), QString(), QString());
        c->insertItem(0, kAllTypes);
        c->setCurrentIndex(0);
    }
    for (KeyedCombo *c : {comDept1, comDept2}) {
        fillCombo(*c, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"), QStringLiteral("id"),
                  kAllDepts);
        c->setCurrentIndex(0);
    }
    cxPageControl->setCurrentWidget(cxTab2);
    rbMx->setChecked(true);
    showPanel(true);
    query2();
    // Right 14 of "wlzk" gates auditing and cancelling. The handlers check isEnabled again, so a
    // disabled button or action does not act even when the handler is reached another way.
    const bool audit = hasRight(QStringLiteral("wlzk"), 14);
    btnCheckAll->setEnabled(audit);
    btnUnCheck->setEnabled(audit);
    actCheck->setEnabled(audit);
    actUnCheck->setEnabled(audit);
    m_activating = false;
}

void TF_Fyjsr::FormClose()
{
    // Closes the three datasets when the form closes.
    qSummary().close();
    qDetail().close();
    qPending().close();
}

void TF_Fyjsr::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // F2 searches on the tab shown (both tabs name it on their button).
    if (key == Qt::Key_F2) {
        // Setting key to 0 consumes F2 so it goes no further.
        runQuery();
        key = 0;
    }
}

void TF_Fyjsr::showPanel(bool detail)
{
    RzPanel_Mx->setVisible(detail);
    RzPanel_Hz->setVisible(!detail);
}

void TF_Fyjsr::runQuery()
{
    if (cxPageControl->currentWidget() == cxTab1)
        query1();
    else
        query2();
}

void TF_Fyjsr::query1()
{
    // Tab 1 has no key box, so the key is empty. The type is passed as combo text, so kAllTypes
    // disables that filter; the department is passed as the combo key.
    openPendingRecords(qPending(), {dateBegin1->date().toString(QStringLiteral("yyyy-MM-dd")),
                                    dateEnd1->date().toString(QStringLiteral("yyyy-MM-dd")), comLx1->currentText(),
                                    comDept1->currentKey(), QString()});
}

void TF_Fyjsr::query2()
{
    const RecordFilter f{dateBegin2->date().toString(QStringLiteral("yyyy-MM-dd")),
                         dateEnd2->date().toString(QStringLiteral("yyyy-MM-dd")), comLx2->currentText(),
                         comDept2->currentKey(), tkey2->text()};
    // The radio button chooses the query; only the visible panel's dataset is reopened.
    if (rbHz->isChecked())
        openRecordSummary(qSummary(), f);
    else
        openRecordDetail(qDetail(), f);
}

// guarded absorbs a thrown failure and reports it. A failed audit therefore does not stop a batch
// in btnCheckAllClick.
void TF_Fyjsr::checkDj(const QString &djh) { guarded([&] { auditExpenseRecord(djh); }); }

// Shared tail after a record dialog. If audit is requested, a number was saved and the csShdj
// setting is true, the new record is audited at once. A nonzero printId (set by "打印(F4)") prints
// that record. Tab 1 is then requeried. Modify callers pass an empty number and false, so a
// modified record is not auto-audited.
void TF_Fyjsr::afterDialog(const QString &saved, qlonglong printId, bool audit)
{
    if (audit && !saved.isEmpty() && isTrue(csShdj)) checkDj(saved);
    if (printId) guarded([&] { printExpenseRecord(printId, this); });
    query1();
}

void TF_Fyjsr::btnAddFyClick()
{
    // rowId 0 with DialogMode::Add opens an empty expense record.
    TF_Fyjsr_Add dlg(DialogMode::Add, 0, this);
    dlg.showModal();
    afterDialog(dlg.savedNumber(), dlg.printId(), true);
}

void TF_Fyjsr::btnAddSrClick()
{
    TF_Fyjsr_Add1 dlg(DialogMode::Add, 0, this);
    dlg.showModal();
    afterDialog(dlg.savedNumber(), dlg.printId(), true);
}

void TF_Fyjsr::btnModiClick()
{
    Dataset &q = qPending();
    if (q.currentRow() < 0) return;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    // Only numbers that isExpenseRecordNo accepts can be modified here; other records get
    // kOnlyOwnRecords.
    if (!isExpenseRecordNo(djh)) {
        Msg::info(kOnlyOwnRecords);
        return;
    }
    const qlonglong id = q.idAt(q.currentRow());
    // fy_flag chooses the dialog: '1' opens the expense dialog and '2' the income dialog. Any
    // other flag opens nothing and does not requery.
    const QString flag = q.text(QStringLiteral("fy_flag"));
    if (flag == QLatin1String("1")) {
        TF_Fyjsr_Add dlg(DialogMode::Modify, id, this);
        dlg.showModal();
        afterDialog(QString(), dlg.printId(), false);
    } else if (flag == QLatin1String("2")) {
        TF_Fyjsr_Add1 dlg(DialogMode::Modify, id, this);
        dlg.showModal();
        afterDialog(QString(), dlg.printId(), false);
    }
}

void TF_Fyjsr::btnDeleClick()
{
    Dataset &q = qPending();
    // Rows with an empty fy_flag are ignored. Deletion is by record number, not by row id.
    if (q.currentRow() < 0 || q.text(QStringLiteral("fy_flag")).isEmpty()) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除该信息吗！"))) return;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    guarded([&] { deletePendingRecord(djh); });
    query1();
}

void TF_Fyjsr::btnCheckAllClick()
{
    Dataset &q = qPending();
    if (q.isEmpty() || !btnCheckAll->isEnabled()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
        return;
    QStringList numbers;
    // All numbers are read first, in the dataset's order() sequence, before any audit runs.
    // Numbers that isExpenseRecordNo rejects are then skipped without a message.
    for (int i = 0; i < q.recordCount(); ++i) numbers << q.textAt(q.order()[i], QStringLiteral("gl_djh"));
    for (const QString &djh : numbers)
        if (isExpenseRecordNo(djh)) checkDj(djh);
    query1();
}

void TF_Fyjsr::checkOneClick()
{
    Dataset &q = qPending();
    // Repeats the right check that FormActivate applied to the action.
    if (q.currentRow() < 0 || !actCheck->isEnabled()) return;
    if (!Msg::yesNo(QStringLiteral("您确定要审核当前信息吗！"))) return;
    checkDj(q.text(QStringLiteral("gl_djh")));
    query1();
}

void TF_Fyjsr::btnUnCheckClick()
{
    Dataset &q = qDetail();
    // Cancelling works only on the detail panel, whose rows are single records; summary rows are
    // sums.
    if (!rbMx->isChecked() || q.currentRow() < 0 || !btnUnCheck->isEnabled()) return;
    const QString flag = q.text(QStringLiteral("fy_flag"));
    // Only expense ('1') and income ('2') rows can be cancelled; other flags return without a
    // message.
    if (flag != QLatin1String("1") && flag != QLatin1String("2")) return;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    if (!isExpenseRecordNo(djh)) {
        Msg::info(kOnlyOwnRecords);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要取消审核当前信息吗！"))) return;
    // The list is requeried even when cancelling fails, after guarded has reported the failure.
    guarded([&] { cancelExpenseRecord(djh); });
    query2();
}

void TF_Fyjsr::btnView1Click()
{
    Dataset &q = qPending();
    if (q.currentRow() < 0) return;
    const qlonglong id = q.idAt(q.currentRow());
    // Prints or shows the current pending record by its row id.
    guarded([&] { printExpenseRecord(id, this); });
}

void TF_Fyjsr::btnView2Click()
{
    Dataset &q = qDetail();
    // Viewing needs a single record, so it is limited to the detail panel.
    if (!rbMx->isChecked() || q.currentRow() < 0) return;
    const qlonglong id = q.idAt(q.currentRow());
    guarded([&] { printExpenseRecord(id, this); });
}

void TF_Fyjsr::btnExport1Click() { exportGridAs(cxGrid2, false); }

void TF_Fyjsr::btnPrint1Click()
{
    if (qPending().isEmpty()) return;
    guarded([&] {
        // The pending list prints with its template and the tab-1 date range.
        printList(QStringLiteral("fyjsrdsh.fr3"), qPending(), dateBegin1->date().toString(QStringLiteral("yyyy-MM-dd")),
                  dateEnd1->date().toString(QStringLiteral("yyyy-MM-dd")), this);
    });
}

void TF_Fyjsr::btnExport2Click()
{
    const bool detail = rbMx->isChecked();
    // Exports whichever panel is showing, and does nothing when its dataset is empty.
    if ((detail ? qDetail() : qSummary()).isEmpty()) return;
    exportGridAs(detail ? cxGrid1 : cxGrid3, false);
}

void TF_Fyjsr::btnPrint2Click()
{
    const bool detail = rbMx->isChecked();
    Dataset &q = detail ? qDetail() : qSummary();
    if (q.isEmpty()) return;
    guarded([&] {
        // The template follows the panel: one for detail and one for summary, both with the tab-2
        // dates.
        printList(detail ? QStringLiteral("fyjsrmxb.fr3") : QStringLiteral("fyjsrhzb.fr3"), q,
                  dateBegin2->date().toString(QStringLiteral("yyyy-MM-dd")),
                  dateEnd2->date().toString(QStringLiteral("yyyy-MM-dd")), this);
    });
}
