#include "pos/open_bill.h"
#include "books/card_numbers.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/text_safe.h"
#include "books/batch_expiry.h"
#include "books/card_passwords.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/unsaved_lines.h"
#include "books/line_owner.h"
#include "books/line_cost.h"
#include "books/unit_pieces.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/serials.h"
#include "engine/stock_rows.h"
#include "pos/held_bills.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace pos {
namespace {

const QString kGoodsCols = QStringLiteral("a.*,c.t_yxq,c.t_ph,c.t_scrq,c.t_mjph,c.t_sl");

// A LIKE pattern that finds the key as typed: % _ and \ stand for themselves.
QString containsPattern(const QString &key)
{
    QString k = key;
    k.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    k.replace(QLatin1Char('%'), QLatin1String("\\%"));
    k.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + k + QLatin1Char('%');
}

QString stockCond() { return isTrue(csKc) ? QString() : QStringLiteral(" and c.t_sl>0"); }

double numOf(const QString &s, double def = 0) { return strToFloatDef(s.trimmed(), def); }

// What the operator's lines of the bill (but line `except`) take of each batch.
DocLinesTaking billTaking(const QString &djh, qint64 except = 0)
{
    return {QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_zsl"), QStringLiteral("gl_djh=? and a_name=? and a_owner=? and id<>?"),
            {djh, adminName, tillOwner(), except}};
}

// The member on the bill (hy_sn), "" for a walk-in customer.
QString memberOf(const Till &till)
{
    if (!till.hasMember()) return QString();
    return db().scalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=? limit 1"), {till.cardNo});
}

bool specialActive(const ResultSet &g)
{
    if (g.num(0, "g_tjsp") == 0) return false;
    if (g.num(0, "g_tjqx") == 0) return true;
    const QString now = nowText();
    return g.text(0, "g_ks") <= now && now <= g.text(0, "g_js");
}

// A unit's price at the line's rate, at the line places: what one unit
// comes to, sold whole or in pieces.
double unitAmount(double price, double rate) { return roundN(price * rate, linePlaces()); }

// The operator's lines in pieces of a unit (t_zhxs), product by product at
// one price and rate: the unit's price at the rate for as many units as
// the pieces make, parted over the lines by their quantities, as the scan
// parted it (pieceAmounts).
void pricePieces(const Params &scope)
{
    const ResultSet rows = db().select(QStringLiteral("select id,g_sn,t_zhxs,ls_dj,ls_dzl,ls_sl from jxc_lsxssp where gl_djh=? and "
                                                      "a_name=? and a_owner=? and ifnull(t_zhxs,1)>1 and ifnull(t_zp,'')='' "
                                                      "order by g_sn,t_zhxs,ls_dj,ls_dzl,id"),
                                       scope);
    for (int from = 0, to = 0; from < rows.rowCount(); from = to) {
        QVector<double> pieces;
        for (to = from; to < rows.rowCount(); ++to) {
            bool same = true;
            for (int c = 1; c <= 4; ++c) same = same && rows.text(to, c) == rows.text(from, c);
            if (!same) break;
            pieces << rows.num(to, 5);
        }
        const double factor = rows.num(from, 2), price = rows.num(from, 3), rate = rows.num(from, 4);
        const QVector<double> amounts = pieceAmounts(unitAmount(unitOfPieces(price, factor), rate), pieces, factor);
        for (int i = from; i < to; ++i)
            db().exec(QStringLiteral("update jxc_lsxssp set ls_dhdj=ls_dj*ls_dzl,ls_zje=?,ls_zhje=?,ls_je=? where id=?"),
                      {amounts[i - from], amounts[i - from], amounts[i - from], rows.value(i, 0)});
    }
}

} // namespace

QString newBillNo() { return freeDocNumber(*docKind(QStringLiteral("XS")), todayText(), tillOwner()); }

OpenBill openBill()
{
    OpenBill b;
    const QString djh = ownUnsavedNo(*docKind(QStringLiteral("XS")), tillOwner());
    if (djh.isEmpty()) return b;
    const ResultSet r = db().select(QStringLiteral("select gl_djh,ifnull(ls_hysn,'') from jxc_lsxssp where gl_djh=? and "
                                                   "a_name=? and a_owner=? order by id desc limit 1"),
                                    {djh, adminName, tillOwner()});
    if (r.isEmpty()) return b;
    b.djh = r.text(0, 0);
    b.hySn = r.text(0, 1);
    // A member no longer on file leaves the bill a walk-in customer's.
    if (!b.hySn.isEmpty() && db().scalar(QStringLiteral("select 1 from jxc_hyxx where hy_sn=?"), {b.hySn}).isEmpty())
        b.hySn.clear();
    return b;
}

QString billLineFactorSql() { return lineFactorSql(*docKind(QStringLiteral("XS"))); }

bool billSaved(const QString &djh)
{
    return !db().scalar(QStringLiteral("select 1 from jxc_lsxsd where gl_djh=? and a_name=? limit 1"), {djh, adminName})
                .isEmpty();
}

int lineCount(const QString &djh)
{
    return db().scalar(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and a_name=? and a_owner=?"),
                       {djh, adminName, tillOwner()})
        .toInt();
}

QString billTotal(const QString &djh)
{
    if (isTrue(csZjews)) {
        const int n = std::clamp(intOfText(csJews), 0, 8);
        db().exec(QStringLiteral("update jxc_lsxssp set ls_zje=round(ls_zje,?),ls_je=round(ls_je,?),ls_zcb=round(ls_zcb,?) "
                                 "where gl_djh=? and a_name=? and a_owner=?"),
                  {n, n, n, djh, adminName, tillOwner()});
    }
    return db().scalar(QStringLiteral("select round(sum(ls_zje),2) from jxc_lsxssp where gl_djh=? and a_name=? and a_owner=?"),
                       {djh, adminName, tillOwner()});
}

QString plainTotal(const QString &djh)
{
    const QString t = db().scalar(
        QStringLiteral("select sum(ls_zje) from jxc_lsxssp where g_sn<>'00000000' and gl_djh=? and a_name=? and a_owner=?"),
        {djh, adminName, tillOwner()});
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString billGridSql()
{
    return QStringLiteral("select a.*,(b.g_name||ifnull(a.g_tmbz,'')||ifnull(a.t_zp,'')) as g_name,b.gg_name,b.g_jj,b.g_sj,"
                          "b.g_sccs,b.hj_name,b.color_name from jxc_lsxssp a,jxc_goods b where a.g_sn=b.g_sn and "
                          "a.gl_djh=? and a.a_name=? and a.a_owner=? order by a.id");
}

Lookup lookupGoods(const QString &key, const QString &ckSn)
{
    Lookup out;
    const QString base = QStringLiteral(" from jxc_goods a,jxc_tkc c");
    const QString where = QStringLiteral(" where a.g_sn=c.g_sn and a.g_sn<>'00000000' and a.g_jy=0 and c.ck_sn=?");
    // Within a product, its batches in the order an outbound line takes them.
    const BatchOrder batches = batchProposalOrder(QStringLiteral("c."), sysToday());
    const QString order = QLatin1Char(' ') + QString(batches.sql).replace(QStringLiteral("order by "), QStringLiteral("order by a.g_sn,"));
    if (isTrue(csFzdw)) {
        out.rows = db().select(QStringLiteral("select ") + kGoodsCols + QStringLiteral(",d.dw_name as dwname,d.g_sptm as sptm") +
                                   base + QStringLiteral(",jxc_goodsdw d") + where +
                                   QStringLiteral(" and a.g_sn=d.g_sn and d.g_sptm=?") + stockCond() + order +
                                   QStringLiteral(" limit 1"),
                               Params{ckSn, key} + batches.params);
        if (out.rows.isEmpty())
            out.rows = db().select(QStringLiteral("select ") + kGoodsCols +
                                       QStringLiteral(",a.dw_name as dwname,d.g_sptm as sptm") + base +
                                       QStringLiteral(",jxc_goodstm d") + where +
                                       QStringLiteral(" and a.g_sn=d.g_sn and d.g_sptm=?") + stockCond() + order +
                                       QStringLiteral(" limit 1"),
                                   Params{ckSn, key} + batches.params);
    }
    const QString plain = QStringLiteral("select distinct ") + kGoodsCols +
                          QStringLiteral(",a.dw_name as dwname,a.g_sptm as sptm") + base + where;
    if (out.rows.isEmpty())
    if (out.rows.isEmpty()) {
        out.sql = plain + QStringLiteral(" and a.g_sptm=?") + stockCond() + order;
        out.params = Params{ckSn, key} + batches.params;
        out.rows = db().select(out.sql, out.params);
    }
    out.barcode = !out.rows.isEmpty();
    if (out.rows.isEmpty()) {
        const QString p = containsPattern(key);
        out.sql = plain +
                  QStringLiteral(" and (a.g_sn like ? escape '\\' or a.g_name like ? escape '\\' or "
                                 "a.g_jm like ? escape '\\' or a.g_sptm like ? escape '\\')") +
                  stockCond() + order;
        out.params = Params{ckSn, p, p, p, p} + batches.params;
        out.rows = db().select(out.sql, out.params);
    }
    return out;
}

bool batchExpired(const ResultSet &rows, int r) { return batchExpired(rows.text(r, "t_ph"), rows.text(r, "t_yxq")); }

bool batchExpired(const QString &ph, const QString &expiry)
{
    // The rule of every outbound road: the month decides.
    return outboundBatchExpired(ph, expiry.trimmed(), sysToday());
}

QVector<BatchShare> scanShares(const Till &till, const ResultSet &rows, int r, bool propose, bool *inBase)
{
    QVector<BatchShare> shares;
    if (inBase) *inBase = false;
    if (propose) {
        const QString gSn = rows.text(r, "g_sn");
        const double factor = isTrue(csFzdw) ? dwFactor(gSn, rows.text(r, "dwname")) : 1.0;
        const UnitShares u = allocateOutboundInUnits(gSn, till.ckSn, 1, factor, {billTaking(till.djh)});
        shares = u.shares;
        if (inBase) *inBase = u.inBase;
    }
    if (shares.isEmpty())
        shares = {BatchShare{rows.text(r, "t_ph"), rows.text(r, "t_yxq"), rows.text(r, "t_scrq"), rows.text(r, "t_mjph"), 1}};
    return shares;
}

Priced priceRow(const ResultSet &rows, int r, const Till &till, bool baseUnit)
{
    Priced p;
    const QString gSn = rows.text(r, "g_sn");
    p.unit = rows.text(r, "dwname");
    p.barcode = rows.text(r, "sptm");
    if (baseUnit) {
        const ResultSet g = db().select(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {gSn});
        if (!g.isEmpty()) {
            p.unit = g.text(0, 0);
            p.barcode = g.text(0, 1);
        }
    } else if (isTrue(csFzdw)) {
        p.factor = dwFactor(gSn, p.unit);
        if (p.factor == 1) {
            const QString bz = db().scalar(QStringLiteral("select g_tmbz from jxc_goodstm where g_sn=? and g_sptm=?"),
                                           {gSn, p.barcode});
            if (!bz.isEmpty()) p.remark = QLatin1Char(' ') + bz;
        }
    }
    p.price = rows.num(r, "g_sj");
    p.retail = rows.num(r, "g_lsj");
    if (csXsdj == QLatin1String("1")) {
        const QString last = khSalePrice(QStringLiteral("100001"), gSn);
        if (!last.isEmpty()) p.price = numOf(last);
    }
    if (p.factor != 1) {
        p.retail = numOf(db().scalar(QStringLiteral("select g_lsj from jxc_goodsdw where dw_name=? and g_sn=?"), {p.unit, gSn}));
        p.price = numOf(khSalePriceDw(QStringLiteral("100001"), gSn, p.unit));
    }
    if (hyrToday == QLatin1String("1")) {
        if (till.hasMember()) p.rate = numOf(jfHyrzk, 1);
    } else {
        const ResultSet g = db().select(QStringLiteral("select g_tjsp,g_tjqx,g_ks,g_js,g_tj,g_hyj,g_dzll from jxc_goods "
                                                       "where g_sn=?"),
                                        {gSn});
        const bool active = !g.isEmpty() && specialActive(g);
        const double special = active ? g.num(0, "g_tj") : 0;
        const double memberPrice = active ? g.num(0, "g_hyj") : 0;
        const ResultSet dx =
            till.hasMember()
                ? db().select(QStringLiteral("select a.hl_dxzk from jxc_dxdz a,jxc_hyxx b where a.hl_sn=b.hl_sn and "
                                             "b.hy_bh=? and a.g_sn=? limit 1"),
                              {till.cardNo, gSn})
                : db().select(QStringLiteral("select hl_dxzk from jxc_dxdz where hl_sn='' and g_sn=? limit 1"), {gSn});
        if (till.hasMember()) p.rate = numOf(till.hlZk, 1);
        const double dzll = g.isEmpty() ? 1 : g.num(0, "g_dzll");
        if (dzll != 1 && p.rate == 1) p.rate = dzll;
        if (!dx.isEmpty()) p.rate = dx.num(0, 0);
        if (active && dx.isEmpty()) {
            if (till.hasMember() && memberPrice != 0) {
                p.price = memberPrice;
                p.rate = 1;
            } else if (!till.hasMember() && special != 0) {
                p.price = special;
                p.rate = 1;
            }
        }
    }
    p.cost = costPrice(gSn, till.ckSn, todayText());
    if (p.rate <= 0) p.rate = 1;
    return p;
}

qint64 addLine(Till &till, const ResultSet &rows, int r, bool propose)
{
    Priced p = priceRow(rows, r, till);
    const QString gSn = rows.text(r, "g_sn");
    Transaction tx(db());
    // A paid number is never refitted: that would move the sale's lines.
    if (billSaved(till.djh)) till.djh = newBillNo();
    till.djh = refitDocNo(*docKind(QStringLiteral("XS")), till.djh, todayText(), tillOwner());
    // The batch of the one unit scanned: the row picked from a list, or the
    // first-expiring batch that still holds it after the bill's lines.
    bool inBase = false;
    const QVector<BatchShare> shares = scanShares(till, rows, r, propose, &inBase);
    // Pieces of a unit keep its factor: they are priced by the unit.
    const double unitFactor = p.factor;
    // What each share comes to: its quantity at the price.
    QVector<double> amounts;
    for (const BatchShare &b : shares) amounts << p.price * p.rate * b.qty;
    if (inBase) {
        // A unit its batches cannot give whole goes in base units, sold for
        // the unit's price spread over its pieces (pieceAmounts), as every
        // repricing of the bill spreads it again.
        const Priced unit = p;
        p = priceRow(rows, r, till, true);
        p.rate = unit.rate;
        p.price = piecePrice(unit.price, unit.factor);
        p.retail = piecePrice(unit.retail, unit.factor);
        QVector<double> pieces;
        for (const BatchShare &b : shares) pieces << b.qty;
        amounts = pieceAmounts(unitAmount(unit.price, unit.rate), pieces, unit.factor);
    }
    // Whether the allocation chose the batch: a picked row keeps its batch
    // where the goods leave, a proposed one is allocated again there.
    const int proposed = propose ? 1 : 0;
    if (isTrue(csPossk) && shares.size() == 1 && !inBase) {
        const BatchShare &b = shares.first();
        const QString id = db().scalar(QStringLiteral("select id from jxc_lsxssp where gl_djh=? and g_sn=? and g_sptm=? and "
                                                      "a_name=? and a_owner=? and ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? and "
                                                      "ifnull(t_scrq,'')=? and ifnull(t_mjph,'')=? and "
                                                      "ifnull(t_phfp,0)=? and ifnull(t_zhxs,1)<=1 order by id desc limit 1"),
                                       {till.djh, gSn, p.barcode, adminName, tillOwner(), b.ph, b.yxq, b.scrq, b.mjph, proposed});
        if (!id.isEmpty()) {
            // A repeated scan adds one to the line it scanned before, while
            // that line's batch holds it (never to the pieces of a unit,
            // priced by the unit).
            db().exec(QStringLiteral("update jxc_lsxssp set ls_sl=ls_sl+1,ls_cksl=ls_sl+1,ls_zsl=(ls_sl+1)*%2,"
                                     "ls_zje=ls_dhdj*(ls_sl+1),ls_je=ls_dhdj*(ls_sl+1),ls_zhje=ls_dhdj*(ls_sl+1),"
                                     "ls_zcb=%1 where id=?")
                          .arg(tillLineCostSql(QStringLiteral("ls_sl+1"), QStringLiteral("ls_cbj")), billLineFactorSql()),
                      {id});
            tx.commit();
            return id.toLongLong();
        }
    }
    const double cbj = lineUnitCost(p.cost, p.factor);
    qint64 id = 0;
    for (int i = 0; i < shares.size(); ++i) {
        const BatchShare &b = shares[i];
        const double amount = amounts[i];
        db().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_taxdj,ls_dzl,ls_dhdj,ls_zje,ls_zhje,ls_je,ls_sl,"
                                 "ls_cksl,ls_tax,ls_taxje,ls_lsj,ls_zsl,g_zhxs,dw_name,g_sptm,ls_cbj2,ls_cbj,ls_zcb,g_tmbz,t_zp,"
                                 "t_yxq,t_ph,t_scrq,t_mjph,a_name,gl_djh3,idck,a_owner,ls_hysn,t_phfp,t_zhxs) values "
                                 "(?,?,?,?,?,?,?,?,?,?,?,0,0,?,?,?,?,?,?,?,?,?,'',?,?,?,?,?,'',0,?,?,?,?)"),
                  {till.djh, gSn, p.price, p.price, p.rate, p.price * p.rate, amount, amount, amount, b.qty, b.qty,
                   p.retail, baseQty(b.qty, p.factor), p.factor, p.unit, p.barcode, p.cost, cbj, tillLineCost(b.qty, cbj),
                   p.remark, b.yxq, b.ph, b.scrq, b.mjph, adminName, tillOwner(), memberOf(till), proposed,
                   inBase ? QVariant(unitFactor) : QVariant()});
        if (!id) id = db().lastInsertId();
    }
    tx.commit();
    return id;
}

double priceOfRate(double spyj, double rate) { return roundN(rate * spyj + 0.000000001, 2); }

double rateOfPrice(double spyj, double spdj) { return spyj > 0 ? roundN(spdj / spyj + 0.000000001, 4) : 1; }

namespace {

// The batches a new quantity of the line takes, as the write takes them
// (inside its transaction: the part a picked batch keeps is written to the
// line first). A batch the allocation proposed: the whole quantity is
// allocated again over the warehouse's batches. A batch the cashier picked:
// it keeps what it holds after the bill's other lines, and only the rest is
// spread; holding nothing, it keeps the whole quantity (and the payment's
// stock check tests it). Empty: the quantity is unchanged or the line is
// not the operator's.
QVector<BatchShare> panelShares(const QString &djh, const PanelInput &in)
{
    const ResultSet line = db().select(QStringLiteral("select ls_sl,%1,ifnull(t_phfp,0),ifnull(t_ph,''),ifnull(t_yxq,''),"
                                                      "ifnull(t_scrq,''),ifnull(t_mjph,'') from jxc_lsxssp where id=? and "
                                                      "a_name=? and a_owner=?")
                                           .arg(billLineFactorSql()),
                                       {in.id, adminName, tillOwner()});
    if (in.ckSn.isEmpty() || line.isEmpty() || lineQty(line.num(0, 0)) == in.xsl) return {};
    const double factor = line.num(0, 1);
    const BatchShare own{line.text(0, 3), line.text(0, 4), line.text(0, 5), line.text(0, 6), in.xsl};
    if (line.num(0, 2) != 0 || own.ph.trimmed().isEmpty())
        return allocateOutbound(in.gSn, in.ckSn, in.xsl, factor, {billTaking(djh, in.id)});
    const double held = db().scalar(QStringLiteral("select coalesce(sum(t_sl),0) from jxc_tkc where g_sn=? and ck_sn=? and "
                                                   "ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and "
                                                   "ifnull(t_mjph,'')=?"),
                                    {in.gSn, in.ckSn, own.ph, own.yxq, own.scrq, own.mjph})
                            .toDouble();
    const double others = db().scalar(QStringLiteral("select coalesce(sum(ls_zsl),0) from jxc_lsxssp where gl_djh=? and "
                                                     "a_name=? and a_owner=? and id<>? and g_sn=? and ifnull(t_ph,'')=? and "
                                                     "ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and ifnull(t_mjph,'')=?"),
                                      {djh, adminName, tillOwner(), in.id, in.gSn, own.ph, own.yxq, own.scrq, own.mjph})
                              .toDouble();
    const double fits = unitsThatFit(held - others, factor, in.xsl).units;
    if (fits >= in.xsl || fits <= 0) return {own};
    db().exec(QStringLiteral("update jxc_lsxssp set ls_sl=?,ls_zsl=? where id=? and a_name=? and a_owner=?"),
              {fits, baseQty(fits, factor), in.id, adminName, tillOwner()});
    BatchShare kept = own;
    kept.qty = fits;
    QVector<BatchShare> out{kept};
    const double rest = lineQty(in.xsl - fits);
    for (const BatchShare &b : allocateOutbound(in.gSn, in.ckSn, rest, factor, {billTaking(djh)})) {
        // The rest beyond every batch may come back to the picked one.
        auto same = std::find_if(out.begin(), out.end(), [&](const BatchShare &o) { return batchKey(o) == batchKey(b); });
        if (same != out.end()) same->qty = lineQty(same->qty + b.qty);
        else out << b;
    }
    if (out.size() == 1) out.first().qty = in.xsl;
    return out;
}

} // namespace

QString confirmPanel(const QString &djh, PanelInput in, Prompter *ask, bool *declined, QSet<QString> *answered)
{
    if (declined) *declined = false;
    if (in.spdj < 0) return QStringLiteral("单价不能为负数，请重新输入！");
    // The new quantity as a line keeps it: to the quantity decimals.
    if (const QString r = lineQtyRefusal(in.xsl, kPanelQtyNotAbove0); !r.isEmpty()) return r;
    in.xsl = lineQty(in.xsl);
    if (in.tdzl < numOf(csZdzk, 0))
        return QStringLiteral("商品的最低折扣为：“") + (csZdzk.isEmpty() ? QStringLiteral("0") : csZdzk) +
               QStringLiteral("”，\r\n\r\n打折率不能低于最低折扣！");
    if (in.spyj == 0) in.spyj = in.spdj;
    if (in.tdzl == 0) in.spyj = in.spdj;
    // A unit's piece line raised at its price: the pieces beyond go on a
    // copy of the line at the product's price by the piece, the line
    // keeps its pieces. The copy is made again inside the write.
    const ResultSet line = db().select(QStringLiteral("select ifnull(t_zhxs,1),ls_sl,ls_dj,ls_dhdj from jxc_lsxssp where id=? and "
                                                      "a_name=? and a_owner=?"),
                                       {in.id, adminName, tillOwner()});
    const bool morePieces = !line.isEmpty() && line.num(0, 0) > 1 && in.xsl > lineQty(line.num(0, 1)) && !in.wholeBill &&
                            !in.keepPrice && std::fabs(in.spyj - line.num(0, 2)) < 1e-9 &&
                            std::fabs(in.spdj - line.num(0, 3)) < 1e-9;
    Priced piece;
    if (morePieces) {
        const ResultSet g = db().select(QStringLiteral("select a.*,a.dw_name as dwname,a.g_sptm as sptm from jxc_goods a where g_sn=?"),
                                        {in.gSn});
        piece = priceRow(g, 0, Till{djh, in.ckSn, in.cardNo, in.hlZk}, true);
    }
    const auto extraPieces = [&](PanelInput &to) {
        if (!morePieces) return;
        const qint64 copy = copyRow(QStringLiteral("jxc_lsxssp"), in.id);
        db().exec(QStringLiteral("update jxc_lsxssp set t_zhxs=null,ls_sl=0,dw_name=?,g_sptm=?,g_tmbz=?,ls_lsj=? where id=?"),
                  {piece.unit, piece.barcode, piece.remark, piece.retail, copy});
        to.id = copy;
        to.xsl = lineQty(in.xsl - line.num(0, 1));
        to.spyj = piece.price;
        to.spdj = piece.price * piece.rate;
        to.tdzl = piece.rate;
    };
    // Questions first: the batches the write will take, found in a trial
    // that is undone; an expired one is refused (cs_cs017) or asked about.
    QVector<BatchShare> trial;
    {
        Transaction t(db());
        PanelInput tried = in;
        extraPieces(tried);
        trial = panelShares(djh, tried);
    }
    QSet<QString> expired;
    for (const BatchShare &b : trial)
        if (batchExpired(b.ph, b.yxq)) expired.insert(productBatchKey(in.gSn, b));
    QSet<QString> allowed = answered ? *answered : QSet<QString>();
    if (!expired.isEmpty()) {
        if (sysParams.refuseExpiredSale) return kExpiredRefused;
        if (!allowed.contains(expired) && !(ask && ask->yesNo(kExpiredAsk, kQuestionCaption))) {
            if (declined) *declined = true;
            return {};
        }
        allowed += expired;
    }
    Transaction tx(db());
    extraPieces(in);
    // A new quantity is spread over the batches as a scan's is: the line
    // keeps the first share, each further batch gets a copy of it.
    const QVector<BatchShare> shares = panelShares(djh, in);
    // The stock moved since the question: an expired batch not asked about is not sold.
    for (const BatchShare &b : shares)
        if (batchExpired(b.ph, b.yxq) && !allowed.contains(productBatchKey(in.gSn, b))) return kExpiredRefused;
    const auto write = [&](qint64 id, double qty, const BatchShare *b) {
        const double amount = in.spdj * qty;
        db().exec(QStringLiteral("update jxc_lsxssp set ls_dhdj=?,ls_sl=?,ls_cksl=?,ls_dj=?,ls_dzl=?,ls_zje=?,ls_taxdj=?,"
                                 "ls_je=?,ls_zcb=%1,ls_zhje=?,ls_zsl=?*%2 where id=? and a_name=? and a_owner=?")
                      .arg(tillLineCostSql(QStringLiteral("?"), QStringLiteral("ls_cbj")), billLineFactorSql()),
                  {in.spdj, qty, qty, in.spyj, in.tdzl, amount, in.spyj, amount, qty, amount, qty, id, adminName, tillOwner()});
        if (b)
            db().exec(QStringLiteral("update jxc_lsxssp set t_ph=?,t_yxq=?,t_scrq=?,t_mjph=? where id=? and a_name=? and a_owner=?"),
                      {b->ph, b->yxq, b->scrq, b->mjph, id, adminName, tillOwner()});
    };
    write(in.id, shares.isEmpty() ? in.xsl : shares.first().qty, shares.isEmpty() ? nullptr : &shares.first());
    if (in.wholeBill)
        db().exec(QStringLiteral("update jxc_lsxssp set ls_dhdj=ls_dj*?,ls_je=ls_dj*ls_sl*?,ls_zje=ls_taxdj*ls_sl*?,"
                                 "ls_zhje=ls_taxdj*ls_sl*?,ls_dzl=? where gl_djh=? and a_name=? and a_owner=? and id<>?"),
                  {in.tdzl, in.tdzl, in.tdzl, in.tdzl, in.tdzl, djh, adminName, tillOwner(), in.id});
    else if (in.keepPrice)
        db().exec(QStringLiteral("update jxc_goods set g_sj=? where g_sn=?"), {in.spdj, in.gSn});
    for (int i = 1; i < shares.size(); ++i) {
        // The further batches are the allocation's.
        const qint64 copy = copyRow(QStringLiteral("jxc_lsxssp"), in.id);
        db().exec(QStringLiteral("update jxc_lsxssp set t_phfp=1 where id=?"), {copy});
        write(copy, shares[i].qty, &shares[i]);
    }
    pricePieces({djh, adminName, tillOwner()});
    tx.commit();
    if (answered) *answered = allowed;
    return {};
}

void makeGift(qint64 id)
{
    db().exec(QStringLiteral("update jxc_lsxssp set t_zp='(赠品)',ls_dj=0,ls_taxdj=0,ls_zje=0,ls_zhje=0,ls_je=0,ls_dhdj=0 "
                             "where id=? and a_name=? and a_owner=?"),
              {id, adminName, tillOwner()});
}

void deleteLine(qint64 id)
{
    db().exec(QStringLiteral("delete from jxc_lsxssp where id=? and a_name=? and a_owner=?") + kOpenLinesOnly,
              {id, adminName, tillOwner()});
}

void deleteAll(const QString &djh)
{
    db().exec(QStringLiteral("delete from jxc_lsxssp where gl_djh=? and a_name=? and a_owner=?") + kOpenLinesOnly,
              {djh, adminName, tillOwner()});
}

QSet<QString> answersOfLines(const QString &djh, const QSet<QString> &answered)
{
    QSet<QString> kept;
    if (answered.isEmpty()) return kept;
    const ResultSet rows = db().select(QStringLiteral("select distinct g_sn,ifnull(t_ph,''),ifnull(t_yxq,''),ifnull(t_scrq,''),"
                                                      "ifnull(t_mjph,'') from jxc_lsxssp where gl_djh=? and a_name=? and a_owner=?"),
                                       {djh, adminName, tillOwner()});
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString key =
            productBatchKey(rows.text(r, 0), BatchShare{rows.text(r, 1), rows.text(r, 2), rows.text(r, 3), rows.text(r, 4), 0});
        if (answered.contains(key)) kept.insert(key);
    }
    return kept;
}

MemberFound findMember(const QString &key, const QString &password)
{
    MemberFound m;
    // The card number is matched as enrolment stored it.
    const QString k = members::cardKey(key);
    // The member the key names is found first: by card number, else by
    // mobile or telephone number, else by initials, else by name (the first
    // of several by id). Only that member's password is checked: a check is
    // slow by design.
    QString hySn = db().scalar(
        QStringLiteral("select hy_sn from jxc_hyxx where hy_status<>0 and (hy_bh=? or hy_tele=? or hy_mobile=? or hy_jm=? "
                       "or hy_name=?) order by case when hy_bh=? then 0 when hy_mobile=? or hy_tele=? then 1 "
                       "when hy_jm=? then 2 else 3 end,id limit 1"),
        {k, k, k, k, k, k, k, k, k});
    if (!hySn.isEmpty() && !members::checkCardPassword(hySn, password)) hySn.clear();
    if (hySn.isEmpty()) {
        m.refusal = kNoMember;
        return m;
    }
    const MemberPanel panel = memberPanel(hySn);
    if (panel.cardNo.isEmpty()) {
        m.refusal = kNoMember;
        return m;
    }
    const QString dqrq = db().scalar(QStringLiteral("select hy_dqrq from jxc_hyxx where hy_sn=?"), {hySn}).trimmed();
    if (!dqrq.isEmpty() && todayText() > dqrq) {
        m.refusal = kMemberExpired;
        return m;
    }
    m.hySn = hySn;
    m.cardNo = panel.cardNo;
    m.name = panel.name;
    m.level = panel.level;
    m.levelName = panel.levelName;
    m.hlZk = panel.hlZk;
    m.points = panel.points;
    m.balance = cardBalance(hySn);
    return m;
}

double cardBalance(const QString &hySn)
{
    const double stored = numOf(db().scalar(QStringLiteral("select coalesce(hy_zhje,0) from jxc_hyxx where hy_sn=?"), {hySn}));
    double due = numOf(db().scalar(QStringLiteral("select hs_myje from jxc_hyxf where hs_zsfs=2 and hs_zsje>=hs_myje and "
                                                  "datediff('m',xf_zsrq,?)>=1 and hy_sn=? limit 1"),
                                   {todayText(), hySn}));
    if (due == 0)
        due = numOf(db().scalar(QStringLiteral("select hs_myje from jxc_hyxf where hs_zsfs=4 and hs_zsje>=hs_myje and "
                                               "datediff('d',xf_zsrq,?)>=1 and hy_sn=? limit 1"),
                                {todayText(), hySn}));
    return stored + due;
}

void repriceBill(const Till &till, const QString &level)
{
    Transaction tx(db());
    const Params scope = {till.djh, adminName, tillOwner()};
    // The member goes with the bill's lines: a till started again takes it back.
    db().exec(QStringLiteral("update jxc_lsxssp set ls_hysn=? where gl_djh=? and a_name=? and a_owner=?"),
              Params{memberOf(till)} + scope);
    if (till.hasMember()) {
        const double rate = hyrToday == QLatin1String("1") ? numOf(jfHyrzk, 1) : numOf(till.hlZk, 1);
        db().exec(QStringLiteral("update jxc_lsxssp set ls_dzl=?,ls_dhdj=ls_dj*?,ls_zje=ls_sl*ls_dj*?,ls_zhje=ls_sl*ls_dj*? "
                                 "where gl_djh=? and a_name=? and a_owner=?"),
                  {rate, rate, rate, rate, till.djh, adminName, tillOwner()});
    } else {
        db().exec(QStringLiteral("update jxc_lsxssp set ls_dzl=1,ls_zje=ls_sl*ls_dj,ls_zhje=ls_sl*ls_dj,ls_dhdj=ls_dj "
                                 "where ifnull(t_zp,'')='' and gl_djh=? and a_name=? and a_owner=?"),
                  scope);
    }
    if (hyrToday != QLatin1String("1")) {
        // A line's unit is told by the factor rule of the bill's lines: a line
        // that lost its factor is in the product's own unit.
        const QString factor = billLineFactorSql();
        const ResultSet prods = db().select(QStringLiteral("select distinct a.g_sn,b.g_sj,b.g_dzll,b.g_dxdz,b.g_tjsp,b.g_tjqx,"
                                                           "b.g_ks,b.g_js,b.g_tj,b.g_hyj from jxc_lsxssp a,jxc_goods b "
                                                           "where a.g_sn=b.g_sn and a.gl_djh=? and a.a_name=? and a.a_owner=? and "
                                                           "ifnull(a.t_zp,'')<>'(赠品)'"),
                                            scope);
        for (int r = 0; r < prods.rowCount(); ++r) {
            const QString gSn = prods.text(r, "g_sn");
            double price = prods.num(r, "g_sj");
            double rate = till.hasMember() ? numOf(till.hlZk, 1) : 1;
            if (prods.num(r, "g_dzll") != 1 && rate == 1) rate = prods.num(r, "g_dzll");
            if (rate <= 0) rate = 1;
            ResultSet one;
            one.columns = prods.columns;
            one.rows << prods.rows[r];
            const bool active = specialActive(one);
            bool dxFound = false;
            if (prods.num(r, "g_dxdz") != 0) {
                const QString dx = db().scalar(QStringLiteral("select hl_dxzk from jxc_dxdz where g_sn=? and hl_sn=? limit 1"),
                                               {gSn, till.hasMember() ? level : QString()});
                if (!dx.isEmpty()) {
                    rate = numOf(dx, 1);
                    dxFound = true;
                }
            }
            if (active && !dxFound) {
                if (till.hasMember() && prods.num(r, "g_hyj") != 0) {
                    price = prods.num(r, "g_hyj");
                    rate = 1;
                } else if (!till.hasMember() && prods.num(r, "g_tj") != 0) {
                    price = prods.num(r, "g_tj");
                    rate = 1;
                }
            }
            // A line in pieces of a unit keeps the unit's price by the piece, as
            // a unit's line keeps its price: only the rate is the member's.
            db().exec(QStringLiteral("update jxc_lsxssp set ls_dj=?,ls_taxdj=?,ls_dzl=?,ls_dhdj=?*?,ls_zje=ls_sl*?*?,"
                                     "ls_zhje=ls_sl*?*? where %1=1 and ifnull(t_zhxs,1)<=1 and g_sn=? and gl_djh=? and "
                                     "a_name=? and a_owner=? and ifnull(t_zp,'')=''")
                          .arg(factor),
                      {price, price, rate, price, rate, price, rate, price, rate, gSn, till.djh, adminName, tillOwner()});
            db().exec(QStringLiteral("update jxc_lsxssp set ls_dzl=?,ls_dhdj=ls_dj*?,ls_zje=ls_sl*ls_dj*?,ls_zhje=ls_sl*ls_dj*? "
                                     "where (%1>1 or ifnull(t_zhxs,1)>1) and g_sn=? and gl_djh=? and a_name=? and a_owner=? and "
                                     "ifnull(t_zp,'')=''")
                          .arg(factor),
                      {rate, rate, rate, rate, gSn, till.djh, adminName, tillOwner()});
        }
    }
    // Pieces of a unit keep its price to the cent at the new rate.
    pricePieces(scope);
    tx.commit();
}

} // namespace pos
