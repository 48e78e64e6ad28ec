/*
 * Lists the vouchers of one partner voucher kind in a grid bound to the shared Q_Yskdj dataset and
 * drives adding, changing, deleting, auditing, cancelling, printing and exporting them. The
 * constructor takes captions and columns from the kFacts entry whose prefix matches the kind, then
 * builds the button bar, filter row, partner panel and grid. search() reopens the list from the
 * two dates, the chosen partner code and the keyword, and the actions that change vouchers call it
 * afterwards so the grid shows the database again. m_partner is set by the partner panel's
 * callback and cleared on activation or when the partner box is emptied by hand, and adding needs
 * it. Changing and deleting need a current row that is not audited and that openingVoucherRefusal
 * lets through.
 */
#include "accounts/voucher_window.h"
#include "accounts/form_kit.h"
#include "ui/date_ranges.h"
#include "ui/widget_kit.h"
#include "accounts/partner_panel.h"
#include "accounts/tf_yskdj_sele.h"
#include "accounts/tf_ysksk_sele.h"
#include "engine/collections.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "base/clock.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The tables below hold plain UTF-8 C strings, so every caption and noun from them is turned into
// a QString here before it reaches Qt.
QString u(const char *s) { return QString::fromUtf8(s); }

// One dataset serves the grid and every action of the window; FormClose closes it and search()
// reopens it.
Dataset &qList() { return dmSet(QStringLiteral("Q_Yskdj")); }

using C = GridCol;
// The first column carries the record-count footer text; the Amount columns are the ones shown as
// money.
const GridCol kYsCols[] = {
    {"gl_djh", "单据编号", 120, C::Text, "记录数："}, {"k_rq", "开单日期", 120}, {"kh_name", "客户名称", 160},
    {"k_yfje", "应收金额", 100, C::Amount}, {"k_check", "审核", 50}, {"u_name", "经办人", 70},
    {"a_name", "操作员", 70}, {"k_note", "备注", 200}};
const GridCol kYfCols[] = {
    {"gl_djh", "单据编号", 120, C::Text, "记录数："}, {"k_rq", "开单日期", 120}, {"ghs_name", "供货商名称", 160},
    {"k_yfje", "应付金额", 100, C::Amount}, {"k_check", "审核", 50}, {"u_name", "经办人", 70},
    {"a_name", "操作员", 70}, {"k_note", "备注", 200}};
// Collections and payments add the rounding-off amount (k_mlje) and the payment method (k_fkfs) to
// the registration columns.
const GridCol kSkCols[] = {
    {"gl_djh", "单据编号", 120, C::Text, "记录数："}, {"k_rq", "开单日期", 120}, {"kh_name", "客户名称", 160},
    {"k_sfje", "收款金额", 100, C::Amount}, {"k_mlje", "抹零金额", 90, C::Amount}, {"k_fkfs", "收款方式", 90},
    {"k_check", "审核", 50}, {"u_name", "经办人", 70}, {"a_name", "操作员", 70}, {"k_note", "备注", 200}};
const GridCol kFkCols[] = {
    {"gl_djh", "单据编号", 120, C::Text, "记录数："}, {"k_rq", "开单日期", 120}, {"ghs_name", "供货商名称", 160},
    {"k_sfje", "付款金额", 100, C::Amount}, {"k_mlje", "抹零金额", 90, C::Amount}, {"k_fkfs", "付款方式", 90},
    {"k_check", "审核", 50}, {"u_name", "经办人", 70}, {"a_name", "操作员", 70}, {"k_note", "备注", 200}};

// Per-kind window text and grid columns, looked up by the kind's prefix.
struct WindowFacts {
    const char *prefix, *objectName, *caption, *deleteNoun;
    const GridCol *cols;
    int colCount;
};
const WindowFacts kFacts[] = {
    {"YS", "F_Yskdj", "应收款登记", "应收款", kYsCols, int(std::size(kYsCols))},
    {"YF", "F_Yfkdj", "应付款登记", "应付款", kYfCols, int(std::size(kYfCols))},
    {"SK", "F_Ysksk", "收款登记", "应收款", kSkCols, int(std::size(kSkCols))},
    {"FK", "F_Yfkfk", "付款登记", "付款", kFkCols, int(std::size(kFkCols))},
};

// Linear search comparing C strings with qstrcmp; a prefix found in no entry falls back to the
// first (YS) entry.
const WindowFacts &factsOf(const PartnerVoucherKind &k)
{
    for (const WindowFacts &f : kFacts)
        if (qstrcmp(f.prefix, k.prefix) == 0) return f;
    return kFacts[0];
}

} // namespace

// m_kind is a reference member, so the kind object passed in must outlive the window.
VoucherWindow::VoucherWindow(const PartnerVoucherKind &kind, LedgerSide side, QWidget *parent)
    : HvForm(parent), m_kind(kind), m_side(side)
{
    const WindowFacts &f = factsOf(kind);
    setObjectName(u(f.objectName));
    setWindowTitle(u(f.caption));
    resize(1000, 600);
    auto *lay = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    btn_Add = addButton(this, bar, "btn_Add", QStringLiteral("增加"));
    btn_Modi = addButton(this, bar, "btn_Modi", QStringLiteral("修改"));
    btn_Dele = addButton(this, bar, "btn_Dele", QStringLiteral("删除"));
    btn_Check = addButton(this, bar, "btn_Check", QStringLiteral("审核全部"));
    btn_ChaKan = addButton(this, bar, "btn_ChaKan", QStringLiteral("查看单据"));
    btn_Prin = addButton(this, bar, "btn_Prin", QStringLiteral("打印"));
    btn_Export = addButton(this, bar, "btn_Export", QStringLiteral("导出"));
    btn_Exit = addButton(this, bar, "btn_Exit", QStringLiteral("退出"));
    bar->addStretch();
    lay->addLayout(bar);

    auto *filters = new QHBoxLayout;
    const PartnerFilterRow fr = partnerFilterRow(this, filters, side);
    tdate11 = fr.from, tdate12 = fr.to, btnMenu1 = fr.presets, btnGhsSele = fr.panelButton;
    partnerBox = fr.partnerBox, keyBox = fr.keyBox;
    btnSearch1 = addButton(this, filters, "btnSearch1", QStringLiteral("查询(F2)"));
    filters->addStretch();
    lay->addLayout(filters);

    panel = new PartnerPanel(side, this);
    lay->addWidget(panel);
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataset(&qList());
    addColumns(cxGrid1, f.cols, f.colCount);
    // k_check is drawn as a check box; columnsChanged() must follow so the grid applies it.
    cxGrid1->column(QStringLiteral("k_check"))->check = true;
    cxGrid1->columnsChanged();
    lay->addWidget(cxGrid1, 1);

    QMenu *menu = cxGrid1->popupMenu();
    btnRAdd = menu->addAction(QStringLiteral("增加(&W)"), this, &VoucherWindow::btnAddClick);
    btnRModi = menu->addAction(QStringLiteral("修改(&X)"), this, &VoucherWindow::btnModiClick);
    btnRDele = menu->addAction(QStringLiteral("删除(&Y)"), this, &VoucherWindow::btnDeleClick);
    btnRCheck = menu->addAction(QStringLiteral("审核(&Z)"), this, &VoucherWindow::btnRCheckClick);
    btnRAdd->setObjectName(QStringLiteral("btnRAdd"));
    btnRModi->setObjectName(QStringLiteral("btnRModi"));
    btnRDele->setObjectName(QStringLiteral("btnRDele"));
    btnRCheck->setObjectName(QStringLiteral("btnRCheck"));
    connect(cxGrid1, &DataGrid::popupAboutToShow, this, &VoucherWindow::popupAboutToShow);

    // Connects a push button's click to a member function with no arguments.
    auto click = [this](QPushButton *b, void (VoucherWindow::*fn)()) { connect(b, &QPushButton::clicked, this, fn); };
    click(btnSearch1, &VoucherWindow::search);
    click(btn_Add, &VoucherWindow::btnAddClick);
    click(btn_Modi, &VoucherWindow::btnModiClick);
    click(btn_Dele, &VoucherWindow::btnDeleClick);
    click(btn_Check, &VoucherWindow::btnCheckClick);
    click(btn_ChaKan, &VoucherWindow::btnChaKanClick);
    click(btn_Prin, &VoucherWindow::btnPrinClick);
    click(btn_Export, &VoucherWindow::btnExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through btnModiClick, so an audited row is refused there as it would be
    // from the button.
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    // Picking a partner in the panel stores its code and lists that partner's vouchers at once.
    panel->attach(partnerBox, btnGhsSele, [this](const QString &code) {
        m_partner = code;
        search();
    });
    attachDateMenu(btnMenu1, tdate11, tdate12, [this] { search(); });
    applyFontSize();
}

// Resets the filters and reopens the list each time the window is activated: the dates run from
// the first of the current month to today, e.g. today 2024-05-17 gives 2024-05-01 to 2024-05-17.
void VoucherWindow::FormActivate()
{
    m_partner.clear();
    panel->hide();
    const QDate today = sysToday();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    partnerBox->clear();
    keyBox->clear();
    panel->reload();
    search();
    // The audit button follows the operator's audit right for this kind; the right-button audit
    // entry and btnRCheckClick also test this button's enabled state.
    btn_Check->setEnabled(hasRight(QStringLiteral("wlzk"), docKind(u(m_kind.prefix))->auditRight));
}

void VoucherWindow::FormClose()
{
    qList().close();
    panel->closeData();
}

void VoucherWindow::FormKeyDown(int &key, Qt::KeyboardModifiers) { panel->windowKey(this, key, [this] { search(); }); }

// Dates are passed as yyyy-MM-dd text together with the partner code and the keyword box text.
void VoucherWindow::search()
{
    // A partner box emptied by hand lists every partner again.
    if (partnerBox->text().trimmed().isEmpty()) m_partner.clear();
    openVoucherList(qList(), m_kind,
                    {tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                     tdate12->date().toString(QStringLiteral("yyyy-MM-dd")), m_partner, keyBox->text()});
}

// True only when there is a current row and its k_check flag is false.
bool VoucherWindow::pendingRow() const
{
    Dataset &q = qList();
    return q.currentRow() >= 0 && !q.flag(QStringLiteral("k_check"));
}

// Money kinds (collections and payments) open TF_Ysksk_Sele, registrations TF_Yskdj_Sele; both get
// the side, mode, current partner and row id.
std::unique_ptr<VoucherDialog> VoucherWindow::dialog(DialogMode mode, qlonglong id)
{
    if (m_kind.money) return std::make_unique<TF_Ysksk_Sele>(m_side, mode, m_partner, id, this);
    return std::make_unique<TF_Yskdj_Sele>(m_side, mode, m_partner, id, this);
}

void VoucherWindow::btnAddClick()
{
    if (m_partner.isEmpty()) {
        Msg::info(m_side == LedgerSide::Receivable ? QStringLiteral("请选择客户！") : QStringLiteral("请选择供货商！"));
        return;
    }
    QString saved;
    bool print = false;
    {
        const std::unique_ptr<VoucherDialog> dlg = dialog(DialogMode::Add, 0);
        dlg->showModal();
        saved = dlg->savedNumber();
        print = dlg->printAfter();
    }
    // An empty saved number means the dialog closed without saving, so nothing is audited or
    // printed; the list is still reopened.
    if (!saved.isEmpty()) {
        // The saved number itself is audited, whatever the list shows now.
        if (isTrue(csShdj)) checkDJ(saved);
        if (print) prinDj(saved);
    }
    search();
}

void VoucherWindow::btnModiClick()
{
    Dataset &q = qList();
    if (q.currentRow() < 0) return;
    if (const QString opening = openingVoucherRefusal(m_kind, q.text(QStringLiteral("k_djtxt"))); !opening.isEmpty()) {
        Msg::info(opening);
        return;
    }
    if (!pendingRow()) {
        Msg::info(kAuditedNoModify);
        return;
    }
    // The number and id are read before the dialog runs, so printing afterwards uses the number of
    // the row that was opened.
    const QString djh = q.text(QStringLiteral("gl_djh"));
    const qlonglong id = q.idAt(q.currentRow());
    bool print = false;
    {
        const std::unique_ptr<VoucherDialog> dlg = dialog(DialogMode::Modify, id);
        dlg->showModal();
        print = dlg->printAfter();
    }
    if (print) prinDj(djh);
    search();
}

void VoucherWindow::btnDeleClick()
{
    Dataset &q = qList();
    if (q.currentRow() < 0) return;
    if (const QString opening = openingVoucherRefusal(m_kind, q.text(QStringLiteral("k_djtxt"))); !opening.isEmpty()) {
        Msg::info(opening);
        return;
    }
    if (!pendingRow()) {
        Msg::info(kAuditedNoDelete);
        return;
    }
    // The noun in the question comes from the kFacts entry of this kind.
    if (!Msg::yesNo(QStringLiteral("您确定要删除该") + u(factsOf(m_kind).deleteNoun) + QStringLiteral("信息吗！"))) return;
    const qlonglong id = q.idAt(q.currentRow());
    guarded([&] { deletePartnerVoucher(m_kind, id); });
    search();
}

// Registrations go to checkRegistration, money kinds of kind "kh" to checkSk and any other money
// kind to checkFk; posted stays false unless the chosen check returns true.
bool VoucherWindow::checkDJ(const QString &djh)
{
    bool posted = false;
    guarded([&] {
        if (!m_kind.money)
            posted = checkRegistration(djh);
        else if (m_kind.kind == QLatin1String("kh"))
            posted = checkSk(djh);
        else
            posted = checkFk(djh);
    });
    return posted;
}

// Cancels the audit of the current row, with questions asked through a message-box prompter; a
// Refusal is shown, and the list is reopened either way.
void VoucherWindow::unCheck()
{
    Dataset &q = qList();
    if (q.currentRow() < 0) return;
    Msg::BoxPrompter ask;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    try {
        unCheckPartnerVoucher(djh, ask);
    } catch (const Refusal &r) {
        Msg::refused(r);
    }
    search();
}

// Audits every row of the current list whose k_check text is not exactly "True", after one
// confirmation.
void VoucherWindow::btnCheckClick()
{
    Dataset &q = qList();
    if (q.isEmpty() || !btn_Check->isEnabled()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n如需审核某个单据，请按右键！")))
        return;
    // The numbers are collected first and audited afterwards; total counts every listed row, done
    // only those posted now, e.g. 5 rows with 2 already audited and 2 of the other 3 posted
    // reports 5 and 2.
    const int total = q.recordCount();
    QStringList pending;
    for (int r = 0; r < total; ++r)
        if (q.textAt(r, QStringLiteral("k_check")) != QLatin1String("True")) pending << q.textAt(r, QStringLiteral("gl_djh"));
    int done = 0;
    for (const QString &djh : pending)
        if (checkDJ(djh)) ++done;
    search();
    Msg::info(QStringLiteral("审核完成，共 ") + QString::number(total) + QStringLiteral(" 个单据，") + QStringLiteral("\r\n\r\n") +
              QStringLiteral("审核成功 ") + QString::number(done) + QStringLiteral(" 个单据。"));
}

// Set just before the grid's right-button menu opens: change and delete only on a pending row,
// audit only on a row with the audit right, and the audit entry turns into cancel-audit on an
// audited row.
void VoucherWindow::popupAboutToShow()
{
    const bool rows = qList().currentRow() >= 0;
    const bool pending = pendingRow();
    btnRModi->setEnabled(pending);
    btnRDele->setEnabled(pending);
    btnRCheck->setEnabled(rows && btn_Check->isEnabled());
    btnRCheck->setText(rows && !pending ? QStringLiteral("取消审核(&Z)") : QStringLiteral("审核(&Z)"));
}

// An audited row is sent to unCheck without the confirmation that auditing asks for.
void VoucherWindow::btnRCheckClick()
{
    Dataset &q = qList();
    if (q.currentRow() < 0 || !btn_Check->isEnabled()) return;
    if (!pendingRow()) {
        unCheck();
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要审核该") + u(m_kind.noun) + QStringLiteral("信息吗！"))) return;
    checkDJ(q.text(QStringLiteral("gl_djh")));
    search();
}

void VoucherWindow::prinDj(const QString &djh) { guarded([&] { printPartnerVoucher(m_kind, djh, this); }); }

void VoucherWindow::btnChaKanClick()
{
    Dataset &q = qList();
    if (q.currentRow() < 0) return;
    prinDj(q.text(QStringLiteral("gl_djh")));
}

// Prints the shown list with the current date range as its period.
void VoucherWindow::btnPrinClick()
{
    if (qList().isEmpty()) return;
    guarded([&] {
        printVoucherList(m_kind, qList(), tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                         tdate12->date().toString(QStringLiteral("yyyy-MM-dd")), this);
    });
}

// Exports the grid itself, so the export has the grid's columns.
void VoucherWindow::btnExportClick()
{
    if (qList().isEmpty()) return;
    exportGridAs(cxGrid1, false);
}
