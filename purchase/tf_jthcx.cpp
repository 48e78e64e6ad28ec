/*
 * Configures the shared pair query window for purchase receipts and returns: spec fills its lists,
 * export and filter captions, cancel rights, payment and header-edit hooks and the advanced
 * search. Every instance shares one static memory, so state kept between openings and the showing
 * flag live there. pickWholeReturn runs the query modally and returns the receipt chosen for a
 * whole return.
 */
#include "purchase/tf_jthcx.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "purchase/tf_cgth_zdth_search.h"

namespace {
// One memory for every instance of the window; isShowing reads its showing flag.
PairQueryMemory g_memory;

PairQuerySpec spec()
{
    PairQuerySpec s;
    s.pair = &pquery::pair();
    s.memory = &g_memory;
    s.objectName = "F_Jthcx";
    s.title = "进退货查询";
    s.documentsTitle = QStringLiteral("采购进退货单据表");
    s.lists[0] = QStringLiteral("jthcxdjb");
    s.lists[1] = QStringLiteral("jthcxhzb");
    s.lists[2] = QStringLiteral("jthmxb");
    s.exportMenus[0] = QStringLiteral("采购单据表(&Y)");
    s.exportMenus[1] = QStringLiteral("单据的详细信息(&Z)");
    s.exportMenus[2] = QStringLiteral("汇总表(&Y)");
    s.exportMenus[3] = QStringLiteral("商品采购明细表(&Z)");
    s.filterCaptions[0] = QStringLiteral("所有单据(&W)");
    s.filterCaptions[1] = QStringLiteral("进货单(&X)");
    s.filterCaptions[2] = QStringLiteral("退货单(&Y)");
    s.filterCaptions[3] = QStringLiteral("欠款单据查询(&Z)");
    s.keepAdvanced = true;
    s.module = "cggl";
    s.cancelRights = {10, 11};
    s.payCaption = QStringLiteral("采购付款");
    s.payPopup = QStringLiteral("单据付款(&Y)");
    s.payWrongView = QStringLiteral("付款只能在“单据表”进行！");
    s.payForm = QStringLiteral("TF_Yfkgl_Fk");
    // Payment is offered only when csBarunique is true and the user holds right 5 of wlzk.
    s.payAllowed = [] { return isTrue(csBarunique) && hasRight(QStringLiteral("wlzk"), 5); };
    s.payRefusal = pquery::paymentRefusal;
    s.modiForm = QStringLiteral("TF_ModiDateJh");
    s.wholeRefusal = pquery::wholeReturnRefusal;
    // The advanced filter is the supplier search dialog, whose result is returned as is.
    s.search = [](QWidget *parent) { return TF_Cgth_Zdth_Search::ask(parent); };
    return s;
}
} // namespace

TF_Jthcx::TF_Jthcx(QWidget *parent) : DocPairQueryForm(spec(), parent) {}

std::optional<QString> TF_Jthcx::pickWholeReturn(QWidget *parent)
{
    TF_Jthcx dlg(parent);
    dlg.showModal();
    return dlg.wholeReturn();
}

bool TF_Jthcx::isShowing() { return g_memory.showing; }
