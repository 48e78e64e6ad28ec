/*
 * Runs the gift picker. Its lists show only products flagged as gifts in the target warehouse,
 * with one product selectable at a time and no quantity entry. A quick add checks a stock of 1
 * unit, asks the expiry question for each batch share, and then writes one gift row per share. New
 * and existing rows are edited in the gift editor against the target's customer.
 */
#include "sales/tf_spxs_add2.h"
#include "base/clock.h"
#include "base/prompter.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "sales/sales_docs.h"
#include "sales/tf_spxs_sele2.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTabWidget>

namespace {
// A gift is added through the gift editor, without the duplicate question.
PickerStyle giftStyle()
{
    PickerStyle s{"F_Spxs_Add2", "增加商品(商品赠送)", cart::Rounding::TwoStep, true, "XS", false};
    // Adding the same gift twice does not ask the duplicate question.
    s.duplicateQuestion = false;
    return s;
}
const PickerStyle kStyle = giftStyle();
}

TF_Spxs_Add2::TF_Spxs_Add2(QWidget *parent) : ClassTreePicker(*docKind(sale::kPrefix), kStyle, parent)
{
    chkGhs->hide();
    chkCk->hide();
    // One gift at a time: no multi-select, nor its hint and default quantity.
    for (const char *w : {"tsl", "lSl", "lStep2"}) findChild<QWidget *>(QLatin1String(w))->hide();
    for (DataGrid *list : {cxGridView, cxGridGoods2View}) list->setMultiSelect(false);
}

void TF_Spxs_Add2::FormActivate()
{
    DocGoodsPicker::FormActivate();
    // These are hidden again after the base activation, so they stay hidden whatever it sets.
    chkGhs->hide();
    chkCk->hide();
}

QString TF_Spxs_Add2::goodsSql(bool, bool, bool byClass, Params &ps)
{
    // The customer and warehouse flags are ignored. Only the class filter applies, and a product
    // needs a stock row in the warehouse even when csKc drops the positive-stock condition.
    ps = {target().ckSn};
    return QStringLiteral("select a.*,b.kc_sl from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 and a.g_iszp<>0 "
                          "and b.ck_sn=? %1%2order by a.g_xspl desc")
        .arg(isTrue(csKc) ? QString() : QStringLiteral("and b.kc_sl>0 "), byClass ? QStringLiteral("and a.gc_sn=? ") : QString());
}

qint64 TF_Spxs_Add2::addToCart(const QString &gSn)
{
    // The quick add: one at once, its stock and its batch's expiry asked.
    const double stock = queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"), {gSn, target().ckSn}).toDouble();
    Msg::BoxPrompter ask;
    bool declined = false;
    // The stock question is asked for 1 unit. A refusal is shown, and declining stops the add
    // without a message.
    const QString refusal = sale::giftRefusal(1, stock, ask, &declined);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return 0;
    }
    if (declined) return 0;
    // The first-expiring batch that still holds the unit after the cart and
    // the document's lines.
    sale::CartAdd a;
    a.gSn = gSn;
    a.ckSn = target().ckSn;
    a.docNo = target().docNo;
    const QVector<BatchShare> shares = sale::cartShares(a);
    // Every share's batch must pass the expiry question before any row is written, so a decline
    // leaves no partial gift.
    try {
        for (const BatchShare &b : shares)
            if (!salesExpiryAllows(b.ph, b.yxq, sysToday(), ask)) return 0;
    } catch (const Refusal &r) {
        Msg::info(r.text());
        return 0;
    }
    qint64 first = 0;
    // Writes one gift row per batch share with that share's quantity and batch data. For example,
    // two shares give two rows, and the first row's id is returned; no shares give 0.
    for (const BatchShare &b : shares) {
        sale::GiftLine g;
        g.gSn = gSn;
        g.ckSn = target().ckSn;
        g.date = target().date;
        g.handler = target().inspector;
        g.qty = b.qty;
        g.ph = b.ph;
        g.yxq = b.yxq;
        g.scrq = b.scrq;
        g.mjph = b.mjph;
        g.docNo = target().docNo;
        g.proposed = true;
        sale::writeGift(g);
        if (!first) first = db().lastInsertId();
    }
    return first;
}

void TF_Spxs_Add2::editNewLine(const QString &gSn)
{
    sale::GiftLine g;
    g.target = sale::GiftTarget::CartAdd;
    g.gSn = gSn;
    g.ckSn = target().ckSn;
    g.date = target().date;
    g.handler = target().inspector;
    g.docNo = target().docNo;
    // The target's customer goes to the editor with no pending number, unlike the form's pending
    // path.
    TF_Spxs_Sele2 dlg(g, target().ghsSn, QString(), this);
    dlg.showModal();
}

void TF_Spxs_Add2::editCartLine(qint64 id, const QString &gSn)
{
    sale::GiftLine g;
    g.target = sale::GiftTarget::CartModi;
    g.rowId = id;
    g.gSn = gSn;
    g.ckSn = target().ckSn;
    g.date = target().date;
    g.handler = target().inspector;
    g.docNo = target().docNo;
    TF_Spxs_Sele2 dlg(g, target().ghsSn, QString(), this);
    dlg.showModal();
}

