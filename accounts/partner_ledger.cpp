#include "accounts/partner_ledger.h"
#include "engine/balances.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "base/text_safe.h"
#include "ui/dataset.h"
#include "ui/date_ranges.h"

#include <QRegularExpression>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

struct SideFacts {
    const char *kind, *table, *key, *forbid;
    const char *partnerCols;             // the partner's columns every list carries
    const char *opening, *previous, *closing; // 期初应收, 上期应收, 期末应收
    const char *regDjlx, *moneyDjlx, *regText, *moneyText;
    const char *goods1, *goods2, *goods1Text, *goods2Text;
    // The outstanding amount of a document by prefix.
    const char *prefix1, *outstanding1, *prefix2, *outstanding2;
    const char *wrongDoc, *nothingOwed, *outside, *settleForm;
};

const SideFacts kReceivable = {
    "kh", "jxc_khxx", "kh_sn", "kh_forbid", "b.kh_name,b.kh_tele,b.kh_address",
    "期初应收", "上期应收", "期末应收", "YS", "SK", "应收款", "收款", "xs", "xt", "商品销售", "顾客退货",
    "XS", "select ls_yfje-ls_sfje-ls_yhje-ls_hkje from jxc_lsxsd where gl_djh=?",
    "XT", "select th_yfje-th_sfje-th_hkje from jxc_xsthd where gl_djh=?",
    "只能对销售单或退货单进行收款！", "该单据不欠款，不需要收款！", "收款只能在“单据表”进行！", "TF_Yskgl_Sk"};
const SideFacts kPayable = {
    "ghs", "jxc_ghsxx", "ghs_sn", "ghs_forbid", "b.ghs_name",
    "期初应付", "上期应付", "期末应付", "YF", "FK", "应付款", "付款", "cj", "ct", "采购进货", "采购退货",
    "CJ", "select j_yfje-j_sfje-j_yhje-j_hkje from jxc_jhd where gl_djh=?",
    "CT", "select th_yfje-th_sfje-th_hkje from jxc_thd where gl_djh=?",
    "只能对采购单或采购退货单进行付款！", "该单据不欠款，不需要付款！", "付款只能在“单据表”进行！", "TF_Yfkgl_Fk"};

const SideFacts &facts(LedgerSide side) { return side == LedgerSide::Receivable ? kReceivable : kPayable; }

// The statements number their values: ?1 kind, ?2 from, ?3 the day after the period,
// ?4 partner, ?5 handler, ?6 key pattern, ?7 the operator (warehouse
// restriction), ?8 .. ?19 the side's labels and kinds, ?20 the handler's name,
// ?21 and ?22 the prefixes of the side's documents (XS/XT, CJ/CT).
Params ledgerParams(const SideFacts &s, const LedgerFilter &f)
{
    const QString key = sqlSafe(f.key.trimmed());
    // The period is half-open: up to the start of the day after its last day.
    const QString end = DateRange::dayAfter(f.to);
    return {u(s.kind), f.from, end, f.partner, f.staff,
            QLatin1Char('%') + key + QLatin1Char('%'), adminSn.trimmed(), u(s.opening), u(s.previous), u(s.closing),
            f.to + QStringLiteral(" 23:59"), u(s.goods1), u(s.goods2), u(s.regDjlx), u(s.moneyDjlx), u(s.regText),
            u(s.moneyText), u(s.goods1Text), u(s.goods2Text), f.staffName, u(s.prefix1), u(s.prefix2)};
}

// Runs the statement with as many of the numbered values as it names.
void openNumbered(Dataset &q, QString sql, Params p, const SideFacts &s)
{
    sql.replace(QLatin1String("$T"), u(s.table)).replace(QLatin1String("$K"), u(s.key));
    sql.replace(QLatin1String("$F"), u(s.forbid)).replace(QLatin1String("$P"), u(s.partnerCols));
    int highest = 0;
    static const QRegularExpression number(QStringLiteral("\\?(\\d+)"));
    for (auto it = number.globalMatch(sql); it.hasNext();) highest = std::max(highest, it.next().captured(1).toInt());
    p.resize(highest);
    q.open(sql, p);
}

// The partners of the side as the operator may see them, named b.
QString source()
{
    if (!warehouseRestricted()) return QStringLiteral("$T b");
    QString listed = operatorListedIn();
    listed.replace(QLatin1Char('?'), QStringLiteral("?7"));
    return QStringLiteral("(select * from $T where ck_sn='-1' or ck_sn in (select ck_sn from jxc_ckxx where %1)) b").arg(listed);
}

// The id of the partner's latest row before (op "<") or up to ("<=") the
// moment ?N, among the handler's rows when byStaff.
QString latestId(const QString &partnerExpr, const char *op, const char *moment, bool byStaff = false)
{
    return QStringLiteral("(select x.id from jxc_ysyfk x where x.k_type=?1 and x.k_ghskh=%1 and x.k_rq%2%3%4 "
                          "order by x.k_rq desc,x.id desc limit 1)")
        .arg(partnerExpr, QLatin1String(op), QLatin1String(moment),
             byStaff ? QStringLiteral(" and x.u_sn=?5") : QString());
}

// The partner's balance at the end of the period is not 0.
QString closingNotZero(const QString &partnerExpr)
{
    return QStringLiteral(" and ifnull((select y.k_ljje from jxc_ysyfk y where y.id=%1),0)<>0")
        .arg(latestId(partnerExpr, "<", "?3"));
}

QString partnerTerm(const LedgerFilter &f, const char *column)
{
    return f.partner.isEmpty() ? QString() : QStringLiteral(" and %1=?4").arg(QLatin1String(column));
}

// The same for the partner of ledger rows (ghs_sn), through the index on
// lower(ghs_sn): equal to the column's comparison without case (ASCII).
QString goodsPartnerTerm(const LedgerFilter &f, const char *column)
{
    return f.partner.isEmpty() ? QString() : QStringLiteral(" and lower(%1)=lower(?4)").arg(QLatin1String(column));
}

QString keyTerm(const LedgerFilter &f, const char *number, const char *note)
{
    if (sqlSafe(f.key.trimmed()).isEmpty()) return QString();
    return QStringLiteral(" and (%1 like ?6 or %2 like ?6)").arg(QLatin1String(number), QLatin1String(note));
}

bool allStaff(const LedgerFilter &f) { return f.staff.isEmpty() || f.staff == QLatin1String("-1"); }

} // namespace

QString partnerNameField(LedgerSide side) { return side == LedgerSide::Receivable ? u("kh_name") : u("ghs_name"); }

void openLedgerRows(Dataset &q, LedgerSide side, const LedgerFilter &f)
{
    const SideFacts &s = facts(side);
    const QString zero = f.hideZero ? closingNotZero(QStringLiteral("b.$K")) : QString();
    QString sql = QStringLiteral("select * from (");
    if (allStaff(f))
        sql += QStringLiteral("select a.id,a.k_ghskh,'' as a_name,'' as u_sn,'' as u_name,?8 as k_fkfs,0 as k_sfje,"
                              "0 as k_yhje,a.k_ljje as k_qcje,a.k_ljje as k_ljje,0 as k_yfje,'' as k_type,?8 as k_djlx,"
                              "?8 as k_djtxt,'' as k_note,'' as k_flag,?2 as k_rq,'' as gl_djh,$P,1 as dsort from ") +
               source() + QStringLiteral(" join jxc_ysyfk a on a.id=") + latestId(QStringLiteral("b.$K"), "<", "?2") +
               QStringLiteral(" where b.$F=0") + partnerTerm(f, "b.$K") + zero + QStringLiteral(" union all ");
    sql += QStringLiteral("select a.id,a.k_ghskh,a.a_name,a.u_sn,c.u_name,a.k_fkfs,a.k_sfje,a.k_yhje,a.k_qcje,a.k_ljje,"
                          "a.k_yfje,a.k_type,a.k_djlx,a.k_djtxt,a.k_note,a.k_flag,a.k_rq,a.gl_djh,$P,2 as dsort "
                          "from jxc_ysyfk a join ") +
           source() +
           QStringLiteral(" on b.$K=a.k_ghskh left join jxc_user c on c.u_sn=a.u_sn "
                          "where a.k_type=?1 and a.k_rq>=?2 and a.k_rq<?3 and b.$F=0") +
           (allStaff(f) ? QString() : QStringLiteral(" and a.u_sn=?5")) + partnerTerm(f, "a.k_ghskh") +
           keyTerm(f, "a.gl_djh", "a.k_note") + zero +
           QStringLiteral(") order by k_ghskh,k_rq,dsort,id");
    openNumbered(q, sql, ledgerParams(s, f), s);
}

void openLedgerSummary(Dataset &q, LedgerSide side, const LedgerFilter &f)
{
    const SideFacts &s = facts(side);
    QString sql =
        QStringLiteral("with m as (select k_ghskh,sum(ifnull(k_yfje,0)) as yfje,sum(ifnull(k_sfje,0)) as sfje from jxc_ysyfk "
                       "where k_type=?1 and k_rq>=?2 and k_rq<?3") +
        (allStaff(f) ? QString() : QStringLiteral(" and u_sn=?5")) + partnerTerm(f, "k_ghskh") +
        keyTerm(f, "gl_djh", "k_note") +
        QStringLiteral(" group by k_ghskh) select * from (select $P,b.$K as k_ghskh,m.yfje,m.sfje,"
                       "ifnull(o.k_ljje,0) as qcje,ifnull(o.k_ljje,0)+m.yfje-m.sfje as wfje from m join ") +
        source() + QStringLiteral(" on b.$K=m.k_ghskh left join jxc_ysyfk o on o.id=") +
        latestId(QStringLiteral("m.k_ghskh"), "<", "?2", !allStaff(f)) + QStringLiteral(" where b.$F=0");
    if (allStaff(f) && f.allPartners)
        sql += QStringLiteral(" union all select $P,b.$K,0,0,o.k_ljje,o.k_ljje from ") + source() +
               QStringLiteral(" join jxc_ysyfk o on o.id=") + latestId(QStringLiteral("b.$K"), "<", "?2") +
               QStringLiteral(" where b.$F=0") + partnerTerm(f, "b.$K") +
               QStringLiteral(" and not exists (select 1 from jxc_ysyfk z where z.k_type=?1 and z.k_ghskh=b.$K "
                              "and z.k_rq>=?2 and z.k_rq<?3)");
    sql += QStringLiteral(")") + (f.hideZero ? QStringLiteral(" where round(wfje,6)<>0") : QString()) +
           QStringLiteral(" order by k_ghskh");
    openNumbered(q, sql, ledgerParams(s, f), s);
}

void openLedgerDetail(Dataset &q, LedgerSide side, const LedgerFilter &f)
{
    const SideFacts &s = facts(side);
    const QString staffRows = allStaff(f) ? QString() : QStringLiteral(" and a.u_sn=?5");
    const QString ledgerPart =
        QStringLiteral(" union all select a.id,a.k_ghskh,'' as g_sn,'' as g_name,'' as dw_name,'' as gg_name,"
                       "'' as color_name,a.k_note as gl_bz,0 as gl_sl,0 as gl_taxdj,%1 as gl_zje,0 as gl_dzl,0 as gl_tax,"
                       "0 as gl_dj,0 as gl_taxje,0 as gl_je,%2 as djlx,a.k_rq,a.gl_djh,a.a_name,c.u_name,$P,2 as dsort "
                       "from jxc_ysyfk a join pb b on b.$K=a.k_ghskh left join jxc_user c on c.u_sn=a.u_sn "
                       "where a.k_type=?1 and a.k_djlx=%3 and a.k_rq>=?2 and a.k_rq<?3%4") +
        partnerTerm(f, "a.k_ghskh") + staffRows + keyTerm(f, "a.gl_djh", "a.k_note");
    // A collection's or payment's write-off is a registration row and a goods
    // line of the pseudo product under the same number: the statement lists
    // it once, as the goods line, so that the closing balance is the opening
    // plus the lines.
    const QString writeOffOnce =
        QStringLiteral(" and not exists (select 1 from jxc_goodslist w where w.gl_djh=a.gl_djh and w.gl_flag in (?12,?13))");
    // The goods lines come by date, or by the partner's index when one
    // partner is asked for ("+" keeps the join from going partner by partner).
    const QString goodsPart =
        QStringLiteral(" union all select g.id,g.ghs_sn,g.g_sn,g.g_name,g.dw_name,g.gg_name,g.color_name,g.gl_bz,g.gl_sl,"
                       "g.gl_taxdj,g.gl_zje,g.gl_dzl,g.gl_tax,g.gl_dj,g.gl_taxje,g.gl_je,%1 as djlx,g.gl_kdrq,g.gl_djh,"
                       "g.a_name,g.u_name,$P,2 as dsort from jxc_goodslist g join pb b on b.$K=+g.ghs_sn "
                       "where g.gl_flag=%2 and g.gl_kdrq>=?2 and g.gl_kdrq<?3") +
        goodsPartnerTerm(f, "g.ghs_sn") + (allStaff(f) ? QString() : QStringLiteral(" and g.u_name=?20")) + keyTerm(f, "g.gl_djh", "g.gl_bz");
    // What was settled with a sale, a return or a receipt (paid at once,
    // refunded, or let go at a settlement on the spot): the document's
    // movement of the balance less its goods lines, as a row of its own after
    // them, so that the lines add up from the opening to the closing balance.
    const QString settledPart =
        QStringLiteral(" union all select * from (select a.id,a.k_ghskh,'' as g_sn,'' as g_name,'' as dw_name,"
                       "'' as gg_name,'' as color_name,a.k_note as gl_bz,0 as gl_sl,0 as gl_taxdj,"
                       "round(ifnull(a.k_yfje,0)-ifnull(a.k_sfje,0)-ifnull((select sum(w.gl_zje) from jxc_goodslist w "
                       "where w.gl_djh=a.gl_djh and w.gl_flag in (?12,?13)),0),6) as gl_zje,0 as gl_dzl,0 as gl_tax,"
                       "0 as gl_dj,0 as gl_taxje,0 as gl_je,?17 as djlx,a.k_rq,a.gl_djh,a.a_name,c.u_name,$P,2 as dsort "
                       "from jxc_ysyfk a join pb b on b.$K=a.k_ghskh left join jxc_user c on c.u_sn=a.u_sn "
                       "where a.k_type=?1 and a.k_djlx in (?21,?22) and a.k_rq>=?2 and a.k_rq<?3") +
        partnerTerm(f, "a.k_ghskh") + staffRows + keyTerm(f, "a.gl_djh", "a.k_note") +
        QStringLiteral(") where gl_zje<>0");
    const QString balancePart =
        QStringLiteral("select 0 as id,b.$K as k_ghskh,'' as g_sn,'' as g_name,'' as dw_name,'' as gg_name,"
                       "'' as color_name,'' as gl_bz,0 as gl_sl,0 as gl_taxdj,a.k_ljje as gl_zje,0 as gl_dzl,0 as gl_tax,"
                       "0 as gl_dj,0 as gl_taxje,0 as gl_je,%1 as djlx,%2 as k_rq,'' as gl_djh,'' as a_name,"
                       "'' as u_name,$P,%3 as dsort from pb b join jxc_ysyfk a on a.id=%4");
    QString sql =
        QStringLiteral("with act(p) as (select ghs_sn from jxc_goodslist where (gl_flag=?12 or gl_flag=?13) "
                       "and gl_kdrq>=?2 and gl_kdrq<?3") +
        goodsPartnerTerm(f, "ghs_sn") +
        QStringLiteral(" union select k_ghskh from jxc_ysyfk where k_type=?1 and (k_djlx=?14 or k_djlx=?15) "
                       "and k_rq>=?2 and k_rq<?3") +
        partnerTerm(f, "k_ghskh") + QStringLiteral("), pb as (select b.* from ") + source() +
        QStringLiteral(" join act on act.p=b.$K) select * from (") +
        balancePart.arg(QStringLiteral("?9"), QStringLiteral("?2"), QStringLiteral("1"),
                        latestId(QStringLiteral("b.$K"), "<", "?2")) +
        ledgerPart.arg(QStringLiteral("ifnull(a.k_yfje,0)"), QStringLiteral("?16"), QStringLiteral("?14"), writeOffOnce) +
        ledgerPart.arg(QStringLiteral("-ifnull(a.k_sfje,0)"), QStringLiteral("?17"), QStringLiteral("?15"), QString()) +
        goodsPart.arg(QStringLiteral("?18"), QStringLiteral("?12")) + goodsPart.arg(QStringLiteral("?19"), QStringLiteral("?13")) +
        settledPart + QStringLiteral(" union all ") +
        balancePart.arg(QStringLiteral("?10"), QStringLiteral("?11"), QStringLiteral("3"),
                        latestId(QStringLiteral("b.$K"), "<", "?3")) +
        keyTerm(f, "a.gl_djh", "a.k_note") +
        // A document's rows together, its goods lines before what was settled with it.
        QStringLiteral(") order by k_ghskh,k_rq,dsort,gl_djh,g_sn='',id");
    openNumbered(q, sql, ledgerParams(s, f), s);
}

QString settleRefusal(LedgerSide side, const QString &djh, double yfje, double sfje)
{
    const SideFacts &s = facts(side);
    const bool first = djh.startsWith(QLatin1String(s.prefix1));
    if (!first && !djh.startsWith(QLatin1String(s.prefix2))) return u(s.wrongDoc);
    const auto outstanding = [&](const char *sql) { return queryScalar(u(sql), {djh}).toDouble(); };
    // A sale or receipt owes while less was paid than is due; a return while
    // more was paid back than is due (both read on the ledger row first).
    const bool owes = first ? sfje < yfje && outstanding(s.outstanding1) > 0 : sfje > yfje && outstanding(s.outstanding2) > 0;
    return owes ? QString() : u(s.nothingOwed);
}

QString settleOutsideRowsRefusal(LedgerSide side) { return u(facts(side).outside); }

QString settleFormName(LedgerSide side) { return u(facts(side).settleForm); }

void recalcPartners(LedgerSide side, const QString &partner, const QString &from)
{
    const SideFacts &s = facts(side);
    QString sql = QStringLiteral("select %1 from %2").arg(u(s.key), u(s.table));
    Params p;
    if (!partner.isEmpty()) {
        sql += QStringLiteral(" where %1=?").arg(u(s.key));
        p << partner;
    }
    const ResultSet rs = openSelect(sql + QStringLiteral(" order by id"), p);
    Transaction tx(db());
    for (int r = 0; r < rs.rowCount(); ++r) recalcYsyfk(rs.text(r, 0), u(s.kind), from);
    tx.commit();
}
