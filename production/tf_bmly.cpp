/*
 * Builds the department requisition form on the shared department document frame. It adds the
 * barcode scan rule, the workbook import button and a fourth, comprehensive search tab over
 * audited requisition lines. The single instance lives in F_Bmly. Each activation resets the
 * search tab, applies showJj to the cost columns and to printing, and copies the purchase receipt
 * named in passDjh if one was set beforehand. Line edits, in the entry document and in pending
 * documents alike, go through TF_Bmly_Sele, with a LineMode telling it which row to read and how
 * to write it.
 */
#include "production/tf_bmly.h"
#include "base/clock.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "production/tf_bmly_add.h"
#include "production/tf_bmly_sele.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/goods_picker.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Bmly *F_Bmly = nullptr;

namespace {
// One column of the comprehensive grid: jj marks a cost column that is shown only with showJj, and
// sum puts a sum in its footer.
struct Col {
    const char *field, *caption;
    int width;
    LineFmt fmt;
    bool jj, sum;
};
// The array order is the grid's column order; each field must match a column alias selected in
// btnSearch4Click.
const Col kCx[] = {
    {"gl_djh", "单据号", 110, LineFmt::Text, false, false},   {"ly_rq", "领用日期", 110, LineFmt::Text, false, false},
    {"g_sn", "商品编号", 80, LineFmt::Text, false, false},    {"g_name", "商品名称", 140, LineFmt::Text, false, false},
    {"dw_name", "单位", 50, LineFmt::Text, false, false},     {"gg_name", "规格型号", 90, LineFmt::Text, false, false},
    {"ly_dj", "单价", 70, LineFmt::Amount, true, false},      {"ly_sl", "领用数量", 70, LineFmt::Qty, false, true},
    {"ly_hhsl", "退回数量", 70, LineFmt::Qty, false, true},   {"ly_qxsl", "消耗数量", 70, LineFmt::Qty, false, true},
    {"ly_zje", "总金额", 80, LineFmt::Amount, true, true},    {"u_name", "经办人", 70, LineFmt::Text, false, false},
    {"de_name", "领用部门", 90, LineFmt::Text, false, false}, {"ck_name", "仓库名称", 90, LineFmt::Text, false, false},
    {"color_name", "注册证号", 90, LineFmt::Text, false, false}, {"t_ph", "说明", 100, LineFmt::Text, false, false},
    {"gl_djh2", "领用单号", 110, LineFmt::Text, false, false}, {"a_name", "操作员", 70, LineFmt::Text, false, false},
    {"ly_checker", "审核人", 70, LineFmt::Text, false, false}, {"ly_chkrq", "审核日期", 80, LineFmt::Text, false, false},
    {"ly_note", "单据备注", 120, LineFmt::Text, false, false},
};
} // namespace

TF_Bmly::TF_Bmly(QWidget *parent) : DeptDocForm(deptdocs::requisitionKind(), 7, parent)
{
    setObjectName(QStringLiteral("F_Bmly"));
    setTabCaptions(QStringLiteral("部门领用单"), QStringLiteral("待审核领用单"), QStringLiteral("部门领用查询"));
    setWindowTitle(QStringLiteral("部门领用"));
    queryTab->setDocumentsTitle(QStringLiteral("部门领用单据表"));
    queryTab->addPartnersView(QStringLiteral("部门表"), QStringLiteral("领用单位"), QStringLiteral("总成本"),
                              QStringLiteral("bmlyhzbbm"));

    // The document number, date and warehouse key are read when a code is scanned, not when the
    // form is built; any question is asked through a message box.
    entry->scanRule = [this](const QString &code, bool noDup) {
        Msg::BoxPrompter ask;
        return deptdocs::scanRequisition(docNo(), docDate(), comCk->currentKey(), code, noDup, ask);
    };
    // The lines are reopened first so that the newly written line is present before it is located
    // by id.
    entry->scanned = [this](qint64 lineId) {
        openGridViewData(docNo());
        qBmlysp.locateId(lineId);
    };
    btnImport = entry->addButton("btnImport", QStringLiteral("导入商品"));
    connect(btnImport, &QPushButton::clicked, this, [this] {
        // The click does nothing if the import form is not registered; activated also disables the
        // button in that case.
        if (!formRegistered(QStringLiteral("TF_Bmly_Import"))) return;
        // The wizard receives the number, date and warehouse key in that order. A non-empty number
        // it returns becomes the entry's number, because that is where the lines went. The grid is
        // reopened either way.
        const QVariant no = openForm(QStringLiteral("TF_Bmly_Import"), this,
                                     QStringList{docNo(), docDate(), comCk->currentKey()});
        if (no.isValid() && !no.toString().isEmpty()) setDocNo(no.toString());
        openGridViewData(docNo());
    });

    // The comprehensive tab: audited requisition lines with what came back and what was used up.
    auto *l4 = addSearchTab({"综合查询", "开单日期：", "领用部门：", "单据号/商品信息/备注：", true});
    cxGrid42View = new DataGrid(cxTab4);
    cxGrid42View->setObjectName(QStringLiteral("cxGrid42View"));
    cxGrid42View->setDataset(&qBmlycx2);
    for (const Col &c : kCx) {
        auto &col = cxGrid42View->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        if (c.sum) col.footer = GridColumn::Summary::Sum;
    }
    // After the loop, the document number column's footer shows the row count under its own
    // prefix; that column has no sum to lose.
    cxGrid42View->column(QStringLiteral("gl_djh"))->footer = GridColumn::Summary::Count;
    cxGrid42View->column(QStringLiteral("gl_djh"))->footerPrefix = QStringLiteral("记录数：");
    cxGrid42View->columnsChanged();
    l4->addWidget(cxGrid42View, 1);
    auto *b4 = new QHBoxLayout;
    b4->addStretch();
    btn_ChaKan4 = addButton(cxTab4, b4, "btn_ChaKan4", QStringLiteral("查看单据"));
    btn_Prin4 = addButton(cxTab4, b4, "btn_Prin4", QStringLiteral("打印"));
    btn_Export4 = addButton(cxTab4, b4, "btn_Export4", QStringLiteral("导出"));
    btn_Exit4 = addButton(cxTab4, b4, "btn_Exit4", QStringLiteral("退出"));
    l4->addLayout(b4);
    const auto view = [this] {
        // Viewing needs a current row; a double click on an empty grid does nothing.
        if (qBmlycx2.isEmpty() || qBmlycx2.currentRow() < 0) return;
        previewStored(qBmlycx2.text(QStringLiteral("gl_djh")));
    };
    connect(btn_ChaKan4, &QPushButton::clicked, this, view);
    connect(cxGrid42View, &DataGrid::rowDoubleClicked, this, view);
    connect(btn_Export4, &QPushButton::clicked, this, [this] {
        if (cxGrid42View->rowCount() > 0) exportGridAs(cxGrid42View);
    });
    connect(btn_Prin4, &QPushButton::clicked, this, [this] {
        // Printing, like exporting, does nothing when the grid is empty.
        if (cxGrid42View->rowCount() == 0) return;
        Report rep;
        // A report file that cannot be loaded is reported to the operator, and printing stops
        // there.
        try {
            rep.load(QStringLiteral("bmlycx.fr3"));
        } catch (const ReportError &e) {
            Msg::info(e.message());
            return;
        }
        setCompanyVars(rep);
        // The period bounds come from the tab's date edits and are passed to the report as quoted
        // yyyy-MM-dd text.
        rep.setVariable(QStringLiteral("date1"), QLatin1Char('\'') + tdate41->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\''));
        rep.setVariable(QStringLiteral("date2"), QLatin1Char('\'') + tdate42->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\''));
        // The report prints the grid's own result set, so it shows the rows as they were last
        // searched.
        rep.setDataset(QStringLiteral("bmlycx"), cxGrid42View->rows()->result());
        rep.preview(this);
    });
    connect(btn_Exit4, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Bmly::~TF_Bmly() = default;

DocGoodsPicker *TF_Bmly::makePicker() { return new TF_Bmly_Add(this); }

void TF_Bmly::activated()
{
    resetSearchTab();
    // Printing is enabled only with showJj, the same right that shows the jj columns below.
    btn_Prin4->setEnabled(showJj);
    btnImport->setEnabled(formRegistered(QStringLiteral("TF_Bmly_Import")));
    for (const Col &c : kCx)
        if (c.jj) cxGrid42View->column(QLatin1String(c.field))->visible = showJj;
    cxGrid42View->columnsChanged();
    // passDjh is used once: copied if it is set, then cleared so that the next activation does not
    // copy it again.
    if (!passDjh.isEmpty()) takeReceipt();
    passDjh.clear();
}

void TF_Bmly::takeReceipt()
{
    // On success the copy's number becomes the entry's, and the warehouse and handler are selected
    // by their display text. Any message is shown after the grid is reopened, whether or not
    // anything was copied.
    const deptdocs::ReceiptCopy c = deptdocs::copyReceipt(passDjh, docNo(), docDate());
    if (!c.djh.isEmpty()) {
        setDocNo(c.djh);
        tnote->setText(c.note);
        comCk->selectText(c.ckName);
        comUser->selectText(c.uName);
    }
    openGridViewData(docNo());
    if (!c.message.isEmpty()) Msg::info(c.message);
}

void TF_Bmly::FormClose()
{
    // The comprehensive query's dataset is closed before the frame's own close runs.
    qBmlycx2.close();
    DeptDocForm::FormClose();
}

void TF_Bmly::btnModiClick()
{
    // Editing needs a current line; the grid is reopened and the same line id located again
    // whatever the dialog's outcome.
    if (qBmlysp.isEmpty() || qBmlysp.currentRow() < 0) return;
    const qint64 id = qBmlysp.integer(QStringLiteral("id"));
    TF_Bmly_Sele dlg({deptdocs::LineMode::Line, id, qBmlysp.text(QStringLiteral("g_sn")), comCk->currentKey(), docDate(), docNo()},
                     this);
    dlg.showModal();
    openGridViewData(docNo());
    qBmlysp.locateId(id);
}

bool TF_Bmly::modifyPendingLine(const PendingDoc &d, qint64 lineId)
{
    // Pending lines are not in qBmlysp, so the product is read from jxc_bmlysp by id. The
    // warehouse and date come from the pending document, and no number is passed.
    const QString gSn = queryScalar(QStringLiteral("select g_sn from jxc_bmlysp where id=?"), {lineId});
    TF_Bmly_Sele dlg({deptdocs::LineMode::PendingLine, lineId, gSn, d.ckSn, d.date}, this);
    return dlg.showModal() == QDialog::Accepted;
}

void TF_Bmly::formTabShown() { btnSearch4Click(); }

void TF_Bmly::f2OnFormTab(int) { btnSearch4Click(); }

// Lists the lines of audited (ly_status 1) requisition (ly_flag 1) documents in the period whose
// number, note, or product code, short code or name matches. ifnull turns a line with no returns
// or consumption into 0 rather than null.
void TF_Bmly::btnSearch4Click()
{
    QString sql = QStringLiteral(
        "select a.ly_rq,a.ly_checker,a.ly_chkrq,a.ly_note,c.de_name,e.ck_name,f.u_name,b.gl_djh,b.g_sn,b.ly_sl,"
        "ifnull(b.ly_hhsl,0) as ly_hhsl,ifnull(b.ly_qxsl,0) as ly_qxsl,b.ly_dj,b.ly_zje,b.gl_djh2,b.a_name,b.t_ph,b.id,"
        "a.id as rid,d.g_name,b.dw_name,d.color_name,d.gg_name from jxc_bmlyd a,jxc_bmlysp b,jxc_dept c,jxc_goods d,"
        "jxc_ckxx e,jxc_user f where a.de_sn=c.de_sn and a.gl_djh=b.gl_djh and a.ck_sn=e.ck_sn and a.u_sn=f.u_sn and "
        "b.g_sn=d.g_sn and a.ly_flag=1 and a.ly_status=1 and a.ly_rq>=? and a.ly_rq<? and (a.gl_djh like ? or "
        "a.ly_note like ? or d.g_sn like ? or d.g_jm like ? or d.g_name like ?)");
    Params ps = searchParams(5);
    // narrowSearch may append further clauses and values, so the order by is added only after it.
    narrowSearch(sql, ps);
    sql += QStringLiteral(" order by a.ly_rq desc,b.gl_djh desc,b.id");
    qBmlycx2.open(sql, ps);
}
