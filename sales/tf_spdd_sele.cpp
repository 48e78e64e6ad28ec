/*
 * Extends the sales line editor for order lines. A tab added before the batches page lists the
 * customer's last ten quotations for the product, and a double click on one sets its price.
 * confirmChecks runs sale::checkLine before accepting. completeValues copies the quantity into
 * ls_cksl outside the cart, and writeRefusal guards edits of pending lines.
 */
#include "sales/tf_spdd_sele.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "sales/orders.h"
#include "sales/sales_docs.h"
#include "ui/data_grid.h"
#include "ui/doc_form/batch_page.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>

namespace {
const LineEditorStyle kStyle{"F_Spdd_Sele", "商品信息(销售订单)", false, "jxc_jhsp", "jxc_jhd", true};
}

TF_Spdd_Sele::TF_Spdd_Sele(const LineTarget &target, QWidget *parent)
    : TF_Spxs_Sele(*docKind(sorder::kPrefix), kStyle, target, 1, parent)
{
    quoteGrid = new DataGrid;
    quoteGrid->setObjectName(QStringLiteral("cxGridBjView"));
    quoteGrid->setDataset(&qKhbj);
    NumberFormat je;
    setJeColumnFormat(je);
    quoteGrid->addColumn(QStringLiteral("kb_bjrq"), QStringLiteral("报价日期"), 90);
    applyColumnFormat(quoteGrid->addColumn(QStringLiteral("kb_bj"), QStringLiteral("报价"), 80), je);
    applyColumnFormat(quoteGrid->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80), je);
    // g_jj is read but not shown.
    quoteGrid->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80).visible = false;
    quoteGrid->addColumn(QStringLiteral("u_name"), QStringLiteral("报价人"), 70);
    quoteGrid->addColumn(QStringLiteral("kb_note"), QStringLiteral("备注"), 150);
    quoteGrid->columnsChanged();
    // The quotation grid is placed just before the batches page.
    cxPage->insertTab(cxPage->indexOf(batches), quoteGrid, QStringLiteral("报价记录"));
    // A quotation double-clicked: its price in the base unit.
    connect(quoteGrid, &DataGrid::rowDoubleClicked, this, [this](int) {
        if (qKhbj.isEmpty()) return;
        // The unit goes back to index 0 before the price is set, and showCalc then redraws the
        // computed fields.
        comDw->setCurrentIndex(0);
        calc.setPrice(qKhbj.num(QStringLiteral("kb_bj")));
        showCalc();
    });
}

void TF_Spdd_Sele::FormActivate()
{
    TF_Spxs_Sele::FormActivate();
    // The acceptance box is hidden for orders, and the g_sj column follows showSj.
    acceptanceBox->setVisible(false);
    quoteGrid->setColumnVisible(QStringLiteral("g_sj"), showSj);
    // The ten newest quotations by id for this product, with the target's ghsSn as the customer.
    qKhbj.open(QStringLiteral("select a.g_jj,a.g_sj,b.kb_bjrq,b.kb_bj,b.kb_note,c.u_name from jxc_goods a,jxc_khbj b,jxc_user c "
                              "where a.g_sn=b.g_sn and b.u_sn=c.u_sn and b.g_sn=? and b.kh_sn=? order by b.id desc limit 10"),
               {target().gSn, target().ghsSn});
}

bool TF_Spdd_Sele::confirmChecks()
{
    sale::LineCheck c;
    c.gSn = target().gSn;
    c.discount = calc.discount;
    c.qty = calc.qty;
    c.factor = factor();
    c.price = calc.price;
    c.costPerBase = strToFloatDef(tcbj->text(), 0);
    c.goodsLeave = false;
    Msg::BoxPrompter ask;
    bool declined = false;
    // A refusal is shown and blocks the confirm. Otherwise the line passes unless a question was
    // declined.
    const QString refusal = sale::checkLine(c, ask, &declined);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return false;
    }
    return !declined;
}

void TF_Spdd_Sele::completeValues(LineValues &v)
{
    TF_Spxs_Sele::completeValues(v);
    const LineEditMode m = target().mode;
    // Cart lines keep the values the base editor completed.
    if (m == LineEditMode::CartAdd || m == LineEditMode::CartModi) return;
    // An order line's delivered quantity is its quantity until the audit.
    for (auto &e : v.extra)
        if (e.first == QLatin1String("ls_cksl")) e.second = v.sl;
}

QString TF_Spdd_Sele::writeRefusal() const
{
    // Only pending-line edits are checked here; every other mode returns no refusal.
    if (target().mode != LineEditMode::PendingModi) return QString();
    return docs::pendingLineRefusal(sorder::xd(), target().docNo, target().rowId);
}
