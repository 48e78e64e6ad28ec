#include "pos/returns.h"
#include "books/card_numbers.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/unsaved_lines.h"
#include "books/line_owner.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/sale_line_left.h"
#include "books/serials.h"
#include "engine/audit.h"
#include "engine/member_postings.h"
#include "engine/post_docs.h"
#include "ui/date_ranges.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace pos {
namespace {
constexpr double kEps = 0.000001;

const DocKind &xs() { return *docKind(QStringLiteral("XS")); }

// What is left of the sale line `a` (an alias of jxc_lsxssp) in the line's
// unit: audited sales returns of either road count (books/sale_line_left.h;
// a return line may be in another unit: counted in base units).
QString returnedOf(const QString &a, Params &ps)
{
    return QStringLiteral("%1*1.0/%2").arg(saleleft::takenSql(a, {}, ps), lineFactorSql(xs(), a + QLatin1Char('.')));
}

// What the customer paid for `qty` (in the line's unit; its values in
// qtyParams) of the sale line `s` (an alias of jxc_lsxssp), at whole cents;
// the values are appended to `ps`. A bill paid other than its lines keeps
// the difference on its discount line (the lines spread keep their own
// shares and there is none): a line's paid share is its amount in the
// proportion of what was paid to the goods' total; what is left of a line
// takes what is left of what was paid for it (books/sale_line_left.h).
QString paidShare(const QString &s, const QString &qty, const Params &qtyParams, Params &ps)
{
    const QString pieces = QStringLiteral("(%1)*%2").arg(qty, lineFactorSql(xs(), s + QLatin1Char('.')));
    return QStringLiteral("round(%1+0.000000001,2)").arg(saleleft::paidForSql(s, pieces, qtyParams, {}, ps));
}

// A stored sum as plain decimal text, 8 decimals at most.
QString plain(const QString &stored)
{
    if (stored.trimmed().isEmpty()) return QStringLiteral("0");
    QString t = QString::number(roundN(stored.toDouble(), 8), 'f', 8);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

const DocKind &xt() { return *docKind(QStringLiteral("XT")); }

// True when something is left to return of one of the lines.
bool anyLeft(const QVector<saleleft::SaleLine> &lines)
{
    return std::any_of(lines.cbegin(), lines.cend(), [](const saleleft::SaleLine &l) { return l.left() > kEps; });
}

// The till's own return lines: its operator's, carrying the till's mark. A
// sales return form of the same operator, here or on another workstation,
// keeps lines of its own under its own number.
QString mine(const QString &alias = QString())
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral("%1a_name=? and %1a_owner=?").arg(a);
}
Params mineParams() { return {adminName, tillOwner()}; }

// The warehouse the goods of the bill `a` (jxc_posxsd) now leave from: its
// audited sale's, the bill's own where there is none (a return bill).
QString saleCkSql(const QString &a)
{
    return QStringLiteral("coalesce((select y.ck_sn from jxc_lsxsd y where y.gl_djh=%1.gl_djh and y.ls_status=1 limit 1),%1.ck_sn)")
        .arg(a);
}

// The paid bill a return takes back (a held one is none). The sale it
// stands for may have been edited since (moved to another warehouse, booked
// at another amount): where its goods left from and what was paid are the
// audited sale's (sale_ck, sale_paid), the bill's where there is none.
ResultSet saleBill(const QString &saleNo)
{
    return openSelect(QStringLiteral("select a.*,b.hy_bh,%1 as sale_ck,coalesce((select y.ls_sfje from jxc_lsxsd y "
                                     "where y.gl_djh=a.gl_djh and y.ls_status=1 limit 1),a.pos_sfje) as sale_paid "
                                     "from jxc_posxsd a left outer join jxc_hyxx b on "
                                     "a.hy_sn=b.hy_sn where ifnull(a.pos_note,'')<>'gd' and a.gl_djh=? "
                                     "and a.gl_djh like 'XS%' limit 1")
                          .arg(saleCkSql(QStringLiteral("a"))),
                      {saleNo});
}

ReturnSale returnSale(const ResultSet &bill)
{
    ReturnSale sale;
    if (bill.isEmpty()) return sale;
    sale.saleNo = bill.text(0, "gl_djh");
    sale.hySn = bill.text(0, "hy_sn");
    sale.khSn = bill.text(0, "kh_sn");
    sale.ckSn = bill.text(0, "sale_ck");
    sale.uSn = bill.text(0, "u_sn");
    sale.cardNo = bill.text(0, "hy_bh");
    sale.date = bill.text(0, "pos_xsrq");
    return sale;
}
} // namespace

QString newReturnNo() { return freeDocNumber(xt(), todayText(), tillOwner()); }

OpenReturn openReturn()
{
    OpenReturn out;
    out.thDjh = ownUnsavedNo(xt(), tillOwner());
    if (!out.thDjh.isEmpty()) {
        const QString saleNo = queryScalar(QStringLiteral("select gl_djh2 from jxc_xsthsp where gl_djh=? and ") + mine() +
                                               QStringLiteral(" order by id limit 1"),
                                           Params{out.thDjh} + mineParams());
        out.sale = returnSale(saleBill(saleNo));
    }
    if (!out.sale.loaded()) {
        if (!out.thDjh.isEmpty()) clearReturnLines(out.thDjh);
        out.thDjh = newReturnNo();
        clearReturnLines(out.thDjh);
    }
    return out;
}

void clearReturnLines(const QString &thDjh)
{
    execSql(QStringLiteral("delete from jxc_xsthsp where gl_djh=? and ") + mine(), Params{thDjh} + mineParams());
}

LoadedSale loadSale(const QString &saleNo, const QString &thDjh)
{
    LoadedSale out;
    out.thDjh = thDjh;
    const QString key = saleNo.trimmed();
    const ResultSet bill = saleBill(key);
    if (bill.isEmpty()) {
        out.refusal = kNoSale;
        return out;
    }
    if (bill.text(0, "pos_zftype") == QLatin1String("1")) {
        out.refusal = kBonusSale;
        return out;
    }
    const QVector<saleleft::SaleLine> lines = saleleft::saleLines(key, {});
    if (!anyLeft(lines)) {
        out.refusal = lines.isEmpty() ? kNoSale : kAllReturned;
        return out;
    }
    out.sale = returnSale(bill);
    Transaction tx(db());
    // A number a saved return or another window's lines hold gives way to
    // the next one neither holds.
    if (docNumberHeld(xt(), out.thDjh, tillOwner())) out.thDjh = freeDocNumber(xt(), todayText(), tillOwner());
    clearReturnLines(out.thDjh);
    Params back, paid;
    const QString backSql = returnedOf(QStringLiteral("a"), back);
    const QString paidSql = paidShare(QStringLiteral("a"), QStringLiteral("a.ls_sl-a.back"), {}, paid);
    // Each line with what is left of it: a line returned in part keeps its
    // price and rate; its amounts are what was paid for the quantity left.
    execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,th_dj,th_sl,th_zje,th_dzl,th_zhje,g_sn,a_name,a_owner,th_je,th_tax,"
                           "th_taxdj,th_taxje,th_lsj,th_cbj,th_zcb,th_zsl,t_yxq,t_ph,t_scrq,t_mjph,dw_name,g_sptm,g_zhxs,gl_djh2,"
                           "idck) "
                           "select ?,ls_dj,left_sl,paid,ls_dzl,ls_sl,g_sn,?,?,paid,ls_tax,ls_taxdj,ls_taxje,ls_lsj,ls_cbj,"
                           "case when back=0 then ls_zcb else ls_cbj*left_sl end,left_sl*fz,t_yxq,t_ph,t_scrq,t_mjph,dw_name,"
                           "g_sptm,fz,gl_djh,id2 from (select a.*,a.ls_sl-a.back as left_sl,%2 as paid from (select a.*,%1 as back,"
                           "%3 as fz from jxc_lsxssp a where a.gl_djh=? and ifnull(a.id2,0)<>0) a) where left_sl>0.000001 order by id")
                .arg(backSql, paidSql, lineFactorSql(xs(), QStringLiteral("a."))),
            Params{out.thDjh, adminName, tillOwner()} + paid + back + Params{key});
    tx.commit();
    return out;
}

Query saleBills(const QString &from, const QString &to, const QString &key)
{
    const QString end = DateRange::dayAfter(to);
    // The warehouse shown and bound is the sale's as it now stands.
    Query q{QStringLiteral("select e.*,f.hy_bh,f.hy_name from (select a.*,b.u_name,c.ck_name,c.ck_sn as sale_ck from jxc_posxsd a "
                           "left join jxc_user b on a.u_sn=b.u_sn left join jxc_ckxx c on c.ck_sn=%1 where a.pos_xsrq>=? and "
                           "a.pos_xsrq<?")
                .arg(saleCkSql(QStringLiteral("a"))),
            {from, end}};
    if (csCgyh == QLatin1String("1") && roleSn != kAdminRole) {
        q.sql += QStringLiteral(" and instr(ifnull(c.ck_asn,''),?)>0");
        q.params.append(adminSn);
    }
    q.sql += QStringLiteral(") e left outer join jxc_hyxx f on e.hy_sn=f.hy_sn");
    // A member's name or card number, in the form they are stored in.
    const QString k = members::cardKey(key);
    if (!k.isEmpty()) {
        q.sql += QStringLiteral(" where (e.gl_djh like ? or f.hy_name like ? or f.hy_bh like ? or f.hy_sn like ?)");
        const QString like = QLatin1Char('%') + k + QLatin1Char('%');
        q.params << like << like << like << like;
    }
    q.sql += QStringLiteral(" order by e.gl_djh desc");
    return q;
}

Query returnLines(const QString &thDjh)
{
    return {QStringLiteral("select a.*,b.g_name,b.gg_name,b.g_jm,b.color_name from jxc_xsthsp a,jxc_goods b where "
                           "a.g_sn=b.g_sn and a.gl_djh=? and ") +
                mine(QStringLiteral("a")) + QStringLiteral(" order by a.id"),
            Params{thDjh} + mineParams()};
}

QString quantityRefusal(double current, double n)
{
    if (!lineQtyValid(n)) return kQtyNotPositive;
    if (n > current + kEps) return kQtyAboveSold;
    return {};
}

void setReturnQuantity(qint64 id, double typed)
{
    const double n = lineQty(typed);
    // What was paid for the quantity (the price and rate times it for a
    // line whose sale line is gone).
    Params paidParams;
    const QString share = paidShare(QStringLiteral("s"), QStringLiteral("?"), {n}, paidParams);
    paidParams << n;
    const QString paid = QStringLiteral("coalesce((select %1 from jxc_lsxssp s where s.id=jxc_xsthsp.idck and "
                                        "s.gl_djh=jxc_xsthsp.gl_djh2),th_dj*th_dzl*?)")
                             .arg(share);
    execSql(QStringLiteral("update jxc_xsthsp set th_sl=?,th_zje=%3,th_je=%3,th_zsl=?*%4,"
                           "th_zcb=%1 where id=? and %2")
                .arg(tillLineCostSql(QStringLiteral("?"), QStringLiteral("th_cbj")), mine(), paid, lineFactorSql(xt())),
            Params{n} + paidParams + paidParams + Params{n, n, id} + mineParams());
}

void deleteReturnLine(qint64 id)
{
    execSql(QStringLiteral("delete from jxc_xsthsp where id=? and ") + mine(), Params{id} + mineParams());
}

QString returnTotal(const QString &thDjh)
{
    return plain(queryScalar(QStringLiteral("select sum(th_zje) from jxc_xsthsp where gl_djh=? and ") + mine(),
                             Params{thDjh} + mineParams()));
}

QString refundOf(const QString &total, const QString &fkws)
{
    const QString t = total.trimmed();
    const int dot = int(t.indexOf(QLatin1Char('.')));
    const int p = dot < 0 ? int(t.size()) : dot;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (fkws.trimmed() == QLatin1String("0") || fkws.trimmed().isEmpty()) {
        const QString whole = t.left(p);
        if (!negative && whole.toDouble() < t.toDouble()) return QString::number(qint64(whole.toDouble()) + 1);
        return t;
    }
    const int d = std::clamp(intOfText(fkws), 1, 9);
    const QString c = dot < 0 ? t : t.left(p + 1 + d);
    if (negative || !(t.toDouble() > c.toDouble())) return t;
    // One unit of the last decimal kept, counted in whole units of it.
    const qint64 units = qint64(std::llround(c.toDouble() * std::pow(10.0, d))) + 1;
    QString r = QString::number(double(units) / std::pow(10.0, d), 'f', d);
    return r;
}

double refundLeft(const QString &saleNo)
{
    // What the sale now says was paid (the header editor may have booked
    // it at another amount than the bill).
    const ResultSet bill = saleBill(saleNo);
    const double paid = bill.isEmpty() ? 0 : bill.num(0, "sale_paid");
    // What the audited returns of it gave back, at the till or on the sales
    // road (refunded, or owed to the customer), for this bill's lines.
    const double refunded = saleleft::refundedOf(saleNo);
    // At cents, as the refund is typed, capped and told.
    return std::max(0.0, roundN(paid - refunded, 2));
}

QString refundDue(const QString &thDjh, const QString &saleNo, const QString &fkws)
{
    const double left = refundLeft(saleNo);
    // Taking back everything left of the sale, the refund is what is left
    // of what it was paid (the cents its lines rounded apart from it
    // included; what earlier returns gave back below what was paid is not
    // this return's to give).
    const std::optional<double> last =
        saleleft::lastReturnOf(saleNo, QStringLiteral("gl_djh=? and ") + mine(), Params{thDjh} + mineParams(), {});
    const QString due = refundOf(last ? plain(numText(roundN(*last, 2))) : returnTotal(thDjh), fkws);
    return due.toDouble() > left + kEps ? plain(numText(left)) : due;
}

QString refundRefusal(const Refund &r)
{
    if (r.cash < 0 || r.card < 0 || r.bank < 0 || r.voucher < 0 || r.wechat < 0 || r.alipay < 0) return kRefundNegative;
    if (r.change() < -kEps) return kRefundShort;
    if (r.card + r.bank + r.voucher + r.wechat + r.alipay > r.due + kEps) return kRefundNonCashAbove;
    return {};
}

QString postReturn(const QString &thDjhIn, const ReturnSale &sale, const Refund &typed)
{
    // Stored in whole cents, as every amount of the till.
    Refund r = typed;
    for (double *v : {&r.due, &r.cash, &r.card, &r.bank, &r.voucher, &r.wechat, &r.alipay}) *v = roundN(*v, 2);
    if (const QString bad = refundRefusal(r); !bad.isEmpty()) throw PostingRefused(bad);
    const QString now = nowText();
    Transaction tx(db());
    const QString djh = refitDocNo(xt(), thDjhIn, todayText(), tillOwner());
    const Params scope = Params{djh} + mineParams();
    // Only the till's own lines go into the return; none left (another
    // window took the number's lines meanwhile): nothing to write.
    if (db().scalar(QStringLiteral("select 1 from jxc_xsthsp where gl_djh=? and ") + mine() + QStringLiteral(" limit 1"), scope)
            .isEmpty())
        throw PostingRefused(kSaveLinesGone);
    // The sale renumbered by the header editor meanwhile: its lines here
    // follow it, the window's number no longer names it.
    const ResultSet bill = saleBill(sale.saleNo);
    if (bill.isEmpty()) {
        const QString moved = db().scalar(QStringLiteral("select gl_djh2 from jxc_xsthsp where gl_djh=? and ") + mine() +
                                              QStringLiteral(" and gl_djh2<>? order by id limit 1"),
                                          scope + Params{sale.saleNo});
        throw PostingRefused(moved.isEmpty() ? kNoSale : kSaleRenumbered.arg(sale.saleNo, moved));
    }
    // Read again under the write lock: another till, or the sales road, may
    // have returned the same sale since it was loaded.
    // The goods go back where the sale now has them leave from.
    const QString ckSn = bill.text(0, "sale_ck");
    if (saleleft::firstExcess(djh, QStringLiteral(" and ") + mine(), mineParams(), {}))
        throw PostingRefused(anyLeft(saleleft::saleLines(sale.saleNo, {})) ? kQtyAboveSold : kAllReturned);
    if (const double cap = refundLeft(sale.saleNo); r.due > cap + kEps)
        throw PostingRefused(kRefundAboveLeft.arg(QString::number(cap, 'f', 2)));
    const double discount =
        -db().scalar(QStringLiteral("select sum(th_dj*th_sl-th_zje) from jxc_xsthsp where gl_djh=? and ") + mine(), scope)
             .toDouble();
    // What is refunded is what the lines say: the rounding of the refund to
    // cs_posfkws (and a refund held to what is left of the sale) is taken
    // as a sale's settlement is (spread over the lines, or the discount line).
    const double lines = roundN(
        db().scalar(QStringLiteral("select sum(th_zje) from jxc_xsthsp where gl_djh=? and ") + mine(), scope).toDouble(), 2);
    if (std::abs(lines - r.due) > kEps) balanceXtLines(djh, r.due, lines);
    db().exec(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name,t_yxq,t_ph,"
                             "t_scrq,t_mjph,pos_cbj,pos_zcb,pos_lsj,pos_zsl,dw_name,g_sptm,g_zhxs,t_zp,g_tmbz,gl_djh2,idck) "
                             "select gl_djh,g_sn,th_dj,-th_sl,-th_zje,th_dzl,-th_zje,a_name,t_yxq,t_ph,t_scrq,t_mjph,th_cbj,"
                             "-th_zcb,th_lsj,-th_zsl,dw_name,g_sptm,g_zhxs,'','',gl_djh2,idck from jxc_xsthsp where gl_djh=? "
                             "and ") +
                  mine() + QStringLiteral(" order by id"),
              scope);
    const QString note = r.note.trimmed().left(32);
    db().exec(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,kh_sn,ck_sn,pos_yfje,pos_sfje,pos_mlje,a_name,u_sn,"
                             "pos_note,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_yhje,pos_yhzkje,pos_wxje,pos_zfbje,pos_zftype,"
                             "pos_transactionid,pos_rjid,pos_bcjf,pos_jfye,pos_zlje,pos_zjf) values "
                             "(?,?,?,?,?,?,?,0,?,?,?,1,?,?,?,?,0,?,?,?,'','','',0,0,?,0)"),
              {djh, sale.hySn, now, sale.khSn, ckSn, -r.due, -r.due, adminName, sale.uSn, note, -r.cash, -r.card, -r.bank,
               -r.voucher, roundN(discount + (r.due - lines), 2), -r.wechat, -r.alipay, std::max(0.0, roundN(r.change(), 2))});
    // The split goes with the return as with the sale: its posting books only
    // what is not refunded to the card as cash given back.
    db().exec(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,th_hkje,u_sn,th_note,th_status,"
                             "th_checker,th_chkrq,th_jsfs,th_kmmc,th_fpno,th_fpje,a_name,th_qk,hy_sn,pos_zffs,pos_xj,pos_czk,"
                             "pos_yhk,pos_djq) values "
                             "(?,?,?,?,?,?,0,?,'',1,?,?,1,'现金','',?,?,1,?,1,?,?,?,?)"),
              {djh, sale.khSn, ckSn, now.left(16), -r.due, -r.due, sale.uSn, adminName, todayText(), -r.due, adminName,
               sale.hySn, -r.cash, -r.card, -r.bank, -r.voucher});
    if (!sale.hySn.isEmpty()) member::updateHyXf(djh, sale.hySn, QStringLiteral("XT"));
    if (std::abs(r.card) > kEps)
        db().exec(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,2) where hy_sn=?"), {r.card, sale.hySn});
    // The return's lines name the batches its goods come back to.
    postDoc(djh, ProposedBatches::AsTheyStand);
    db().exec(QStringLiteral("update jxc_goodslist set gl_fdmc='99' where gl_djh=?"), {djh});
    releaseSavedLines(xt(), djh, tillOwner());
    tx.commit();
    return djh;
}

} // namespace pos
