/*
 * Shows the documents of a period in an upper grid and the lines of the current one in a panel
 * below. query() opens Q_Djcx1 from documentQuerySelect over the period and key. loadLines() then
 * fills Q_Djcx2 from the current document number, and any row change in the upper grid reloads the
 * lines unless the form is held. The view button and a double click both preview the current
 * document. resizeEvent keeps the lower panel at a fixed height that grows with the window.
 */
#include "reports/tf_djcx.h"
#include "reports/doc_query.h"
#include "ui/data_grid.h"
#include "ui/query_form/stored_preview.h"

#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

const QueryColumn kDocCols[] = {
    {"djh", "单据号", 110, F::Text, S::Caption, "单据合计："},
    {"rq", "开单日期", 130, F::Text, S::Count},
    {"zflx", "单据类型", 90},
    {"ghskh", "供货商/客户", 150},
    {"ck_name", "仓库名称", 90},
    {"yfje", "应付金额", 90, F::Amount},
    {"sfje", "实付金额", 90, F::Amount},
    {"u_name", "经办人", 70},
    {"djh2", "原始单号", 100},
    {"dnote", "备注", 160},
    {"a_name", "a_name", 60, F::Text, S::None, nullptr, R::Always, true},
    {"dsort", "dsort", 40, F::Text, S::None, nullptr, R::Always, true},
};

// The lines grid is a DataGrid created directly in the constructor rather than through addPage, so
// its columns are added here by hand.
void addLineColumns(DataGrid *g)
{
    const QueryColumn cols[] = {
        {"g_sn", "商品编号", 90, F::Text, S::Count, "记录数："},
        {"g_name", "商品名称", 160},
        {"dw_name", "单位", 50},
        {"gg_name", "规格型号", 90},
        {"color_name", "注册证号", 110},
        {"sl", "数量", 80, F::Quantity, S::Sum},
    };
    addQueryColumns(g, cols);
}
} // namespace

TF_Djcx::TF_Djcx(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Djcx"));
    setWindowTitle(QStringLiteral("单据查询"));
    resize(1000, 640);
    Page &p = addPage("cxTab1", QStringLiteral("单据查询"), "cxGrid1", Q_Djcx1, kDocCols);
    cxGrid1 = p.grid;
    period = addPeriod(p, "tdate1", "tdate2", "btnDate", QStringLiteral("查询日期："));
    tkey = addKeyBox(p, "tkey", QStringLiteral("输入单据号、原始单号或备注信息进行查询："));
    disconnect(tkey, &QLineEdit::returnPressed, this, nullptr); // Enter does nothing there
    p.filters->addStretch();
    p.search = [this] { query(); };
    btnSearch = addPageButton(p, "btnSearch", QStringLiteral("查询(F2)"), [this] { searchShown(); });
    btnView = addPageButton(p, "btnView", QStringLiteral("查看单据"), [this] { btnViewClick(); });
    btnExit = addPageButton(p, "btnExit", QStringLiteral("退出"), [this] { reject(); });
    auto *note = new QLabel(QStringLiteral("说明：单据查询可以查询系统中的所有有关库存操作的单据，包括：\n"
                                           "采购进货单、采购退货单、销售单、销售退货单、库存调拨单、库存报损单、库存报溢单等。"),
                            p.widget);
    note->setObjectName(QStringLiteral("lnote"));
    // The note goes first in the button row with stretch 1, so it takes the room left beside the
    // buttons.
    p.buttons->insertWidget(0, note, 1);

    panelBottom = new QWidget(this);
    panelBottom->setObjectName(QStringLiteral("panelBottom"));
    auto *bl = new QVBoxLayout(panelBottom);
    bl->setContentsMargins(0, 0, 0, 0);
    lmx = new QLabel(QStringLiteral("单据的详细内容："), panelBottom);
    lmx->setObjectName(QStringLiteral("lmx"));
    bl->addWidget(lmx);
    cxGrid2 = new DataGrid(panelBottom);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setDataset(&Q_Djcx2);
    addLineColumns(cxGrid2);
    bl->addWidget(cxGrid2, 1);
    m_lay->addWidget(panelBottom);
    panelBottom->setFixedHeight(245);

    connect(cxGrid1, &DataGrid::currentRowChanged, this, [this](int) {
        // While held() is true, row changes leave the lines as they are; query() also calls
        // loadLines() itself after opening, so the lines follow a new list even when no row change
        // is reported.
        if (!held()) loadLines();
    });
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { btnViewClick(); });
}

void TF_Djcx::activate()
{
    period.resetToThisMonth();
    tkey->clear();
}

void TF_Djcx::resizeEvent(QResizeEvent *e)
{
    QueryForm::resizeEvent(e);
    const int h = e->size().height();
    // Up to 650 pixels the panel stays 245 high; above that it takes (h-260)/2, so a height of 900
    // gives 320 and a lines grid 36 less, 284.
    panelBottom->setFixedHeight(h <= 650 ? 245 : (h - 260) / 2);
    cxGrid2->setFixedHeight(panelBottom->height() - 36);
}

void TF_Djcx::query()
{
    // The grid's row filter is cleared so the new list shows in full.
    cxGrid1->setFilter(RowFilter());
    const DateRange r = period.range();
    const DocQuerySelect s = documentQuerySelect(r.from, r.endExclusive(), tkey->text());
    Q_Djcx1.open(s.sql, s.params);
    loadLines();
    cxGrid1->setFocus();
}

void TF_Djcx::loadLines()
{
    // With no rows or no current row the lines close and the caption empties, so no earlier
    // document stays shown below.
    if (Q_Djcx1.recordCount() == 0 || Q_Djcx1.currentRow() < 0) {
        Q_Djcx2.close();
        lmx->clear();
        return;
    }
    const QString djh = Q_Djcx1.text(QStringLiteral("djh"));
    lmx->setText(QStringLiteral("单据") + djh + QStringLiteral("的详细内容："));
    const DocQuerySelect s = documentLinesSelect(djh);
    // An empty statement from documentLinesSelect leaves Q_Djcx2 as it was.
    if (!s.sql.isEmpty()) Q_Djcx2.open(s.sql, s.params);
}

void TF_Djcx::btnViewClick()
{
    // Nothing happens without a listed, current document, and previewStoredDocument gets only its
    // number.
    if (cxGrid1->rowCount() == 0 || Q_Djcx1.currentRow() < 0) return;
    previewStoredDocument(Q_Djcx1.text(QStringLiteral("djh")), this);
}
