/*
 * Builds the department return form on the shared department document frame, with the return goods
 * picker TF_Bmth_Add and the line editor TF_Bmth_Sele. A fourth tab lists audited requisitions
 * that still have open quantity. Selecting one there shows its open lines, and it can be copied
 * whole into the entry document or have its remainder written off. Before each pick, the
 * department, entry number and date are passed into the picker, and a whole-requisition pick
 * replaces the entry number with the one it returns.
 */
#include "production/tf_bmth.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "production/tf_bmth_add.h"
#include "production/tf_bmth_sele.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/goods_picker.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/query_tab.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TF_Bmth *F_Bmth = nullptr;

namespace {
// One grid column: jj marks a cost column shown only with showJj, and sum puts a sum in its
// footer.
struct Col {
    const char *field, *caption;
    int width;
    bool jj, sum;
};
// Upper grid, one row per requisition; zsl, hhsl and dtsl are computed in btnSearch4Click.
const Col kDocs[] = {
    {"gl_djh", "单据号", 110, false, false},  {"ly_rq", "领用日期", 110, false, false}, {"zsl", "领用数量", 70, false, true},
    {"hhsl", "已退回数量", 80, false, true},  {"dtsl", "剩余数量", 70, false, true},    {"ck_name", "仓库名称", 90, false, false},
    {"de_name", "部门名称", 90, false, false}, {"u_name", "经办人", 70, false, false},   {"a_name", "操作员", 70, false, false},
    {"ly_checker", "审核人", 70, false, false}, {"ly_chkrq", "审核日期", 80, false, false}, {"ly_note", "备注", 120, false, false},
};
// Lower grid, the open lines of the selected requisition.
const Col kLines[] = {
    {"gl_djh", "单据号", 110, false, false},   {"g_sn", "商品编号", 80, false, false},   {"g_name", "商品名称", 140, false, false},
    {"dw_name", "单位", 50, false, false},      {"gg_name", "规格型号", 90, false, false}, {"color_name", "注册证号", 90, false, false},
    {"ly_sl", "领用数量", 70, false, true},     {"ly_hhsl", "退回数量", 70, false, true},  {"ly_dj", "单价", 70, true, false},
    {"ly_zje", "总金额", 80, true, true},       {"t_scrq", "生产日期", 80, false, false},  {"t_ph2", "批号", 90, false, false},
    {"t_yxq", "有效期", 80, false, false},      {"t_mjph", "灭菌批号", 90, false, false},  {"t_ph", "备注", 100, false, false},
};

// Adds the columns in array order with sums where marked, then makes the document number column
// the record count; both arrays passed here contain gl_djh.
template <size_t N> void columns(DataGrid *g, const Col (&cols)[N])
{
    for (const Col &c : cols) {
        auto &col = g->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        if (c.sum) col.footer = GridColumn::Summary::Sum;
    }
    g->column(QStringLiteral("gl_djh"))->footer = GridColumn::Summary::Count;
    g->column(QStringLiteral("gl_djh"))->footerPrefix = QStringLiteral("记录数：");
    g->columnsChanged();
}
} // namespace

TF_Bmth::TF_Bmth(QWidget *parent) : DeptDocForm(deptdocs::returnKind(), 10, parent)
{
    setObjectName(QStringLiteral("F_Bmth"));
    setTabCaptions(QStringLiteral("部门退回单"), QStringLiteral("待审核退回单"), QStringLiteral("部门退回查询"));
    setWindowTitle(QStringLiteral("部门退回"));
    queryTab->setDocumentsTitle(QStringLiteral("部门退回单据表"));

    auto *l4 = addSearchTab({"待退回单据查询", "领用日期：", "部门名称：", "单据号/单据备注查询：", false});
    auto *split = new QSplitter(Qt::Vertical, cxTab4);
    cxGrid41View = new DataGrid(split);
    cxGrid41View->setObjectName(QStringLiteral("cxGrid41View"));
    cxGrid41View->setDataset(&qBmlycx1);
    columns(cxGrid41View, kDocs);
    cxGrid42View = new DataGrid(split);
    cxGrid42View->setObjectName(QStringLiteral("cxGrid42View"));
    cxGrid42View->setDataset(&qBmlycx2);
    columns(cxGrid42View, kLines);
    l4->addWidget(split, 1);
    auto *b4 = new QHBoxLayout;
    b4->addStretch();
    btn_Zdrk4 = addButton(cxTab4, b4, "btn_Zdrk4", QStringLiteral("整单退回"));
    btn_Qxck = addButton(cxTab4, b4, "btn_Qxck", QStringLiteral("取消退回"));
    btn_Export4 = addButton(cxTab4, b4, "btn_Export4", QStringLiteral("导出"));
    btn_Exit4 = addButton(cxTab4, b4, "btn_Exit4", QStringLiteral("退出"));
    l4->addLayout(b4);
    // Moving through the requisitions reloads the lower grid with the current one's open lines.
    connect(&qBmlycx1, &Dataset::currentChanged, this, [this] { showOpenLines(); });
    connect(btn_Zdrk4, &QPushButton::clicked, this, &TF_Bmth::btnZdrk4Click);
    connect(btn_Qxck, &QPushButton::clicked, this, &TF_Bmth::btnQxckClick);
    connect(btn_Export4, &QPushButton::clicked, this, [this] {
        if (cxGrid41View->rowCount() > 0) exportGridAs(cxGrid41View);
    });
    connect(btn_Exit4, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Bmth::~TF_Bmth() = default;

DocGoodsPicker *TF_Bmth::makePicker() { return new TF_Bmth_Add(this); }

void TF_Bmth::activated()
{
    resetSearchTab();
    // Only ly_dj and ly_zje are marked jj; their visibility follows showJj on each activation.
    for (const Col &c : kLines)
        if (c.jj) cxGrid42View->column(QLatin1String(c.field))->visible = showJj;
    cxGrid42View->columnsChanged();
}

void TF_Bmth::FormClose()
{
    qBmlycx1.close();
    qBmlycx2.close();
    DeptDocForm::FormClose();
}

QString TF_Bmth::pickReturns(DocGoodsPicker &picker, const QString &deSn, const PickTarget &t, QString &wholeNo)
{
    // The picker comes from makePicker, which creates a TF_Bmth_Add. wholeNo is cleared before
    // each pick, so that a whole requisition from an earlier pick is not reported again.
    auto &p = static_cast<TF_Bmth_Add &>(picker);
    p.deSn = deSn;
    p.entryNo = docNo();
    p.entryDate = docDate();
    p.wholeNo.clear();
    const QString no = p.pick(t);
    wholeNo = p.wholeNo;
    return no;
}

QString TF_Bmth::runPicker(DocGoodsPicker &picker, const PickTarget &t)
{
    QString wholeNo;
    const QString no = pickReturns(picker, deptSn(), t, wholeNo);
    // A whole-requisition number takes precedence over the number the single lines went under.
    return wholeNo.isEmpty() ? no : wholeNo;
}

void TF_Bmth::btnModiClick()
{
    if (qBmlysp.isEmpty() || qBmlysp.currentRow() < 0) return;
    const qint64 id = qBmlysp.integer(QStringLiteral("id"));
    // Passes the line's id together with its id2. For pending lines, modifyPendingLine reads id2
    // from jxc_bmlysp.
    TF_Bmth_Sele dlg({deptdocs::LineMode::Line, id, qBmlysp.integer(QStringLiteral("id2")), docNo(), comCk->currentKey(), docDate()},
                     this);
    dlg.showModal();
    openGridViewData(docNo());
    qBmlysp.locateId(id);
}

bool TF_Bmth::addPendingLines(const PendingDoc &d)
{
    QString wholeNo;
    // In a pending document, the partner is the department the returns come from.
    const bool added = !pickReturns(picker(), d.partner, pendingPickTarget(d), wholeNo).isEmpty();
    // A whole requisition always goes to the entry document.
    if (!wholeNo.isEmpty()) {
        setDocNo(wholeNo);
        openGridViewData(docNo());
    }
    return added;
}

bool TF_Bmth::modifyPendingLine(const PendingDoc &d, qint64 lineId)
{
    // Pending lines are not in qBmlysp, so id2 is read from the table by the line's id.
    const qint64 ly = queryScalar(QStringLiteral("select id2 from jxc_bmlysp where id=?"), {lineId}).toLongLong();
    TF_Bmth_Sele dlg({deptdocs::LineMode::PendingLine, lineId, ly, d.no, d.ckSn, d.date}, this);
    return dlg.showModal() == QDialog::Accepted;
}

void TF_Bmth::formTabShown() { btnSearch4Click(); }

void TF_Bmth::f2OnFormTab(int) { btnSearch4Click(); }

void TF_Bmth::btnSearch4Click()
{
    // Lists audited requisitions (ly_status 1, ly_flag 1) in the period. The subquery sums only
    // lines with ly_sl above returned plus consumed, so a document appears only while some line is
    // open. Example: lines of 10 (2 returned) and of 5 (5 returned) give zsl 10, hhsl 2 and dtsl
    // 8. The left join keeps documents without a matching user.
    QString sql = QStringLiteral(
        "select a.*,c.de_name,e.ck_name,f.u_name,b.zsl,b.hhsl,b.zsl-b.hhsl as dtsl,a.ly_zje as zje from jxc_bmlyd a "
        "join (select m.gl_djh,sum(m.ly_sl) as zsl,sum(ifnull(m.ly_hhsl,0)) as hhsl from jxc_bmlysp m join jxc_bmlyd n on "
        "n.gl_djh=m.gl_djh and n.ly_status=1 and n.ly_flag=1 where m.ly_sl>ifnull(m.ly_hhsl,0)+ifnull(m.ly_qxsl,0) "
        "group by m.gl_djh) b on b.gl_djh=a.gl_djh join jxc_dept c on c.de_sn=a.de_sn join jxc_ckxx e on e.ck_sn=a.ck_sn "
        "left join jxc_user f on f.u_sn=a.u_sn where a.ly_status=1 and a.ly_flag=1 and a.ly_rq>=? and a.ly_rq<? "
        "and (a.gl_djh like ? or a.ly_note like ?)");
    Params ps = searchParams(2);
    // narrowSearch may append clauses and values, so the order by comes after it.
    narrowSearch(sql, ps);
    sql += QStringLiteral(" order by a.id desc");
    qBmlycx1.open(sql, ps);
    // The lower grid is refreshed right away for the row now current.
    showOpenLines();
}

void TF_Bmth::showOpenLines()
{
    // With no current requisition, the lower grid is closed rather than left showing the previous
    // lines.
    if (qBmlycx1.isEmpty() || qBmlycx1.currentRow() < 0) {
        qBmlycx2.close();
        return;
    }
    qBmlycx2.open(QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name from jxc_bmlysp a,jxc_goods b where a.g_sn=b.g_sn "
                                 "and a.gl_djh=? and a.ly_sl>ifnull(a.ly_hhsl,0)+ifnull(a.ly_qxsl,0) order by a.id"),
                  {qBmlycx1.text(QStringLiteral("gl_djh"))});
}

void TF_Bmth::btnZdrk4Click()
{
    if (qBmlycx1.isEmpty() || qBmlycx1.currentRow() < 0) return;
    const QString lyNo = qBmlycx1.text(QStringLiteral("gl_djh"));
    // The entry document starts afresh with the requisition; lines already there are the operator's to keep or drop.
    if (operatorLineCount() > 0 && !Msg::yesNo(QStringLiteral("当前退回单中已有商品，整单退回将删除这些商品，确认吗？"))) return;
    // The copy's number becomes the entry's; the department, warehouse and handler then come from
    // the requisition's head, and the warehouse combo is re-enabled before it is selected by name.
    setDocNo(deptdocs::copyWholeRequisition(lyNo, docNo(), docDate(), true));
    const deptdocs::RequisitionHead h = deptdocs::requisitionHead(lyNo);
    partner->setPartner(h.deSn, h.deName);
    comCk->setEnabled(true);
    comCk->selectText(h.ckName);
    comUser->selectText(h.uName);
    openGridViewData(docNo());
    // Switches to the entry tab, so the copied lines are what the operator sees.
    showTab(0);
}

void TF_Bmth::btnQxckClick()
{
    if (qBmlycx1.isEmpty() || qBmlycx1.currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将取消当前单据所有未退回的商品，\r\n\r\n将当前单据未退回的商品作为消耗品处理，\r\n\r\n"
                                   "无需退回，确认吗？")))
        return;
    // Runs only after confirmation; the search is rerun so that the list reflects the write-off.
    deptdocs::writeOff(qBmlycx1.text(QStringLiteral("gl_djh")));
    btnSearch4Click();
}
