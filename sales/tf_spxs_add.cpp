/*
 * Runs the sales product picker. goodsSql chooses the product list from the csKc setting and the
 * customer and warehouse boxes. A quick add first has sale::cartShares split the quantity into
 * batches, asks the expiry question for each one, and only then writes the cart row at the
 * customer's price. New and existing cart rows are edited through the virtual editLine, which
 * opens the sales line editor with the document discount set by setDocDiscount. The protected
 * constructor lets a subclass reuse all of this with its own kind and style.
 */
#include "sales/tf_spxs_add.h"
#include "base/clock.h"
#include "base/refusal.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "sales/sales_docs.h"
#include "sales/tf_spxs_sele.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTabWidget>

namespace {
const PickerStyle kStyle{"F_Spxs_Add", "增加商品(商品销售)", cart::Rounding::TwoStep, true, "XS", false};
}

TF_Spxs_Add::TF_Spxs_Add(QWidget *parent) : TF_Spxs_Add(*docKind(sale::kPrefix), kStyle, parent) {}

TF_Spxs_Add::TF_Spxs_Add(const DocKind &kind, const PickerStyle &style, QWidget *parent) : ClassTreePicker(kind, style, parent)
{
    // The kit's partner checkbox doubles as the customer box under a new name.
    chkKh = chkGhs;
    chkKh->setObjectName(QStringLiteral("chkKh"));
    chkKh->setText(QStringLiteral("显示当前客户的商品"));
    chkCk->setText(QStringLiteral("显示当前仓库的商品"));
}

void TF_Spxs_Add::FormActivate()
{
    DocGoodsPicker::FormActivate();
    // The warehouse box is shown only when csKc allows selling below zero, because otherwise every
    // list is already limited to the warehouse's positive stock.
    chkCk->setVisible(isTrue(csKc));
}

QString TF_Spxs_Add::goodsSql(bool byCustomer, bool byWarehouse, bool byClass, Params &ps)
{
    const QString W = target().ckSn, K = target().ghsSn;
    const QString cls = byClass ? QStringLiteral("and a.gc_sn=? ") : QString();
    const QString order = QStringLiteral("order by a.g_xspl desc,a.g_sn");
    const QString bought = QStringLiteral("select distinct x.g_sn from jxc_lsxssp x,jxc_lsxsd y where x.gl_djh=y.gl_djh and y.ls_status=1 "
                                          "and y.kh_sn=?");
    // With csKc on, the ticked warehouse box uses an inner join that keeps only products with a
    // stock row, and otherwise a left join that shows missing stock as 0. The customer filter
    // covers audited sales from any warehouse.
    if (isTrue(csKc)) {
        // Selling below zero: every product, its stock 0 without a row
        // (only those with a row when the warehouse box is ticked).
        const QString join = byWarehouse ? QStringLiteral("inner join") : QStringLiteral("left outer join");
        const QString goods = byCustomer ? QStringLiteral("(select m.* from jxc_goods m inner join (%1) n on m.g_sn=n.g_sn)").arg(bought)
                                         : QStringLiteral("jxc_goods");
        ps.clear();
        // The parameters follow the order of the placeholders in the query text: the customer
        // subquery comes first, then the warehouse.
        if (byCustomer) ps << K;
        ps << W;
        return QStringLiteral("select a.*,ifnull(b.kc_sl,0) as kc_sl from %1 a %2 (select g_sn,kc_sl from jxc_kcsp where ck_sn=?) b "
                              "on a.g_sn=b.g_sn where a.g_jy=0 and a.g_sn<>'00000000' %3%4")
            .arg(goods, join, cls, order);
    }
    // Only what the warehouse holds.
    if (byCustomer) {
        // The customer's earlier sales from this warehouse.
        ps = {W, K, W};
        return QStringLiteral("select a.*,b.kc_sl from jxc_goods a,(select distinct x.g_sn from jxc_lsxssp x,jxc_lsxsd y "
                              "where x.gl_djh=y.gl_djh and y.ls_status=1 and y.ck_sn=? and y.kh_sn=?) d,jxc_kcsp b "
                              "where a.g_sn=d.g_sn and a.g_sn=b.g_sn and a.g_jy=0 and a.g_sn<>'00000000' and b.ck_sn=? %1"
                              "and b.kc_sl>0 %2")
            .arg(cls, order);
    }
    ps = {W};
    return QStringLiteral("select a.*,b.kc_sl from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 and a.g_sn<>'00000000' "
                          "and b.ck_sn=? %1and b.kc_sl>0 %2")
        .arg(cls, order);
}

double TF_Spxs_Add::cartPrice(const QString &gSn) { return sale::customerPrice(target().ghsSn, gSn); }

bool TF_Spxs_Add::admitStock(const QString &gSn)
{
    // The stock is read for the target warehouse only.
    const double stock = queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"), {gSn, target().ckSn}).toDouble();
    Msg::BoxPrompter ask;
    bool declined = false;
    const QString refusal = sale::pickStockRefusal(tsl->value(), stock, ask, &declined);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return false;
    }
    // A refusal is shown and blocks the add; otherwise the add is blocked only if the user
    // declined the stock question.
    return !declined;
}

qint64 TF_Spxs_Add::addToCart(const QString &gSn)
{
    sale::CartAdd a;
    a.gSn = gSn;
    a.ckSn = target().ckSn;
    a.khSn = target().ghsSn;
    a.date = target().date;
    a.handler = target().inspector;
    a.qty = tsl->value();
    a.discount = m_docDiscount;
    a.docNo = target().docNo;
    // The expiry of each batch the rows will take.
    Msg::BoxPrompter ask;
    try {
        // cartShares may throw a Refusal, which is shown. Declining the expiry question for any
        // one batch cancels the whole add, and 0 means no row was added.
        for (const BatchShare &b : sale::cartShares(a))
            if (!salesExpiryAllows(b.ph, b.yxq, sysToday(), ask)) return 0;
    } catch (const Refusal &r) {
        Msg::info(r.text());
        return 0;
    }
    return sale::addCartRow(a);
}

void TF_Spxs_Add::editNewLine(const QString &gSn)
{
    LineTarget t = cartLineTarget(LineEditMode::CartAdd, gSn);
    // The new line starts with the quantity from the picker's quantity box.
    t.qty = tsl->value();
    editLine(t);
}

void TF_Spxs_Add::editCartLine(qint64 id, const QString &gSn) { editLine(cartLineTarget(LineEditMode::CartModi, gSn, id)); }

void TF_Spxs_Add::editLine(const LineTarget &t)
{
    // A subclass overrides this to open its own editor; this one passes the document discount.
    TF_Spxs_Sele dlg(t, m_docDiscount, this);
    dlg.showModal();
}

