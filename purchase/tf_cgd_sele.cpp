/*
 * Fits the kit's line editor to purchase orders. The constructor relabels the history tab and
 * builds a quotation grid on qZjbj. FormActivate loads up to ten of the document supplier's
 * quotations for the product and shows or removes their tab. A double click on a quotation passes
 * its price to takeBaseUnitPrice, and writeRefusal applies the pending-line rule only when a
 * pending order's line is being edited.
 */
#include "purchase/tf_cgd_sele.h"
#include "books/doc_rules.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "purchase/orders.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {
const LineEditorStyle kStyle{"F_Cgd_Sele", "商品信息(采购订单)", false, "jxc_cgsp", "jxc_cgd", false};
} // namespace

TF_Cgd_Sele::TF_Cgd_Sele(const LineTarget &target, QWidget *parent) : DocLineEditor(porder::kind(), kStyle, target, parent)
{
    // Hidden here, and F4 is swallowed in FormKeyDown, so the editor offers no picture by button
    // or key.
    btnPic->hide();
    cxPage->setTabText(0, QStringLiteral("该商品订货记录"));
    historyGrid->column(QStringLiteral("j_jhrq"))->caption = QStringLiteral("订货日期");
    historyGrid->column(QStringLiteral("jh_dj"))->caption = QStringLiteral("单价");
    historyGrid->columnsChanged();
    cxGrid1View = new DataGrid;
    cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
    cxGrid1View->setDataset(&qZjbj);
    NumberFormat je;
    setJeColumnFormat(je);
    // The quotation and preset price columns are shown only when showJj is set.
    const bool jj = showJj;
    cxGrid1View->addColumn(QStringLiteral("gb_bjrq"), QStringLiteral("报价日期"), 100);
    for (const auto &c : {std::pair{"gb_bj", "报价"}, std::pair{"g_jj", "预设进价"}, std::pair{"g_sj", "预设售价"}}) {
        GridColumn &col = cxGrid1View->addColumn(QString::fromLatin1(c.first), QString::fromUtf8(c.second), 80);
        applyColumnFormat(col, je);
        col.visible = jj;
    }
    cxGrid1View->addColumn(QStringLiteral("u_name"), QStringLiteral("报价人"), 80);
    cxGrid1View->addColumn(QStringLiteral("gb_note"), QStringLiteral("备注"), 160);
    cxGrid1View->columnsChanged();
    // quotesTab keeps the grid so that FormActivate can find, drop or re-add its tab on each
    // activation.
    quotesTab = cxGrid1View;
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this](int) { takeQuotation(); });
}

void TF_Cgd_Sele::FormActivate()
{
    DocLineEditor::FormActivate();
    qZjbj.open(QStringLiteral("select a.gb_bjrq,a.gb_bj,a.gb_note,b.g_jj,b.g_sj,c.u_name from jxc_ghsbj a join jxc_goods b "
                              "on a.g_sn=b.g_sn left join jxc_user c on a.u_sn=c.u_sn where a.g_sn=? and a.ghs_sn=? "
                              "order by a.id limit 10"),
               {target().gSn, target().ghsSn});
    // indexOf gives -1 when the tab is not in cxPage, for instance after an earlier activation
    // removed it.
    const int at = cxPage->indexOf(quotesTab);
    if (qZjbj.isEmpty()) {
        if (at >= 0) cxPage->removeTab(at);
    } else {
        // The tab is re-added only if absent, so repeated activations never add it twice.
        if (at < 0) cxPage->addTab(quotesTab, QStringLiteral("报价记录"));
        cxPage->setCurrentWidget(quotesTab);
    }
}

void TF_Cgd_Sele::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F4) return; // no picture here
    DocLineEditor::FormKeyDown(key, shift);
}

void TF_Cgd_Sele::takeQuotation()
{
    // With no current row there is no quotation to take, so nothing changes.
    if (qZjbj.isEmpty() || qZjbj.currentRow() < 0) return;
    takeBaseUnitPrice(qZjbj.num(QStringLiteral("gb_bj")));
}

QString TF_Cgd_Sele::writeRefusal() const
{
    // Cart edits get no refusal; only a line of a stored pending order is checked against the
    // document number and row id.
    if (target().mode != LineEditMode::PendingModi) return QString();
    return docs::pendingLineRefusal(porder::kind(), target().docNo, target().rowId);
}
