/*
 * Looks up a product's unit cost and warehouse stock, moves batch stock (jxc_tkc), and keeps the
 * warehouse stock rows (jxc_kcsp) and the product average (g_pjjj) in step. A cost lookup tries,
 * in order, a fixed cost set on the product, then the ledger (jxc_goodslist) average at or before
 * a date, then the warehouse stock row, then the product's own average, and rounds the result to
 * csXsws places. The three batch routines share one helper that updates the matching batch row or
 * inserts one when none matched. setAverage builds its statement from averageSql, so
 * averageSqlPlaces' two places are bound ahead of the product number.
 */
#include "engine/stock_rows.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "base/numbers.h"

namespace {

double roundedCost(const QString &v) { return roundN(v.isEmpty() ? 0.0 : v.toDouble(), csXsws); }

bool fixedCost(const QString &gSn, QString *jj)
{
    const ResultSet rs = openSelect(QStringLiteral("select g_gdcbj,g_jj from jxc_goods where g_sn=?"), {gSn});
    // True only when the product exists and its g_gdcbj passes isTrue; otherwise *jj is left
    // untouched.
    if (rs.isEmpty() || !isTrue(rs.text(0, 0))) return false;
    *jj = rs.text(0, 1);
    return true;
}

QString stockRowOrProduct(const QString &gSn, const QString &ckSn)
{
    QString v = queryScalar(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=? limit 1"), {gSn, ckSn});
    // The product's g_pjjj is used only when the warehouse row gives empty text.
    if (v.isEmpty()) v = queryScalar(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {gSn});
    return v;
}

} // namespace

double costPrice(const QString &gSn, const QString &ckSn, const QString &date)
{
    QString when = date;
    // A bare "yyyy-MM-dd" gets the current time appended, so rows written earlier that day still
    // compare <= it.
    if (when.size() <= 10) when += QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm:ss"));
    QString jj;
    if (fixedCost(gSn, &jj)) return roundedCost(jj);
    QString v;
    // With costFromStock on, the ledger is skipped and the stock row or product cost is used.
    if (!sysParams.costFromStock)
        v = queryScalar(QStringLiteral("select gl_pjjj from jxc_goodslist where ck_sn=? and g_sn=? and gl_kdrq<=? "
                                       "order by gl_kdrq desc,id desc limit 1"),
                        {ckSn, gSn, when});
    if (v.isEmpty()) v = stockRowOrProduct(gSn, ckSn);
    return roundedCost(v);
}

double costPriceBefore(const QString &gSn, const QString &ckSn, const QString &date, const QString &id)
{
    QString jj;
    if (fixedCost(gSn, &jj)) return roundedCost(jj);
    const QString base = QStringLiteral("select gl_pjjj from jxc_goodslist where ck_sn=? and g_sn=? and ");
    const QString order = QStringLiteral(" order by gl_kdrq desc,id desc limit 1");
    // The fallbacks run in order, each only when the one before found nothing: same date before
    // row id without opening rows, earlier dates without them, earlier dates with them, then
    // anything up to the date.
    QString v = queryScalar(base + QStringLiteral("gl_flag<>'qc' and gl_kdrq=? and id<?") + order,
                            {ckSn, gSn, date, id.trimmed().toLongLong()});
    if (v.isEmpty()) v = queryScalar(base + QStringLiteral("gl_flag<>'qc' and gl_kdrq<?") + order, {ckSn, gSn, date});
    if (v.isEmpty()) v = queryScalar(base + QStringLiteral("gl_kdrq<?") + order, {ckSn, gSn, date});
    if (v.isEmpty()) v = queryScalar(base + QStringLiteral("gl_kdrq<=?") + order, {ckSn, gSn, date});
    if (v.isEmpty()) v = stockRowOrProduct(gSn, ckSn);
    return roundedCost(v);
}

QString getKcsl(const QString &ckSn, const QString &gSn)
{
    const QString v = queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where ck_sn=? and g_sn=? limit 1"), {ckSn, gSn});
    // A missing row gives "0", so callers can parse the result.
    return v.isEmpty() ? QStringLiteral("0") : v;
}

// ---------------------------------------------------------------- batches

namespace {

enum class TkcMode { Add, Sub, Insert };

void moveTkc(TkcMode mode, const QString &gSn, const QString &ckSn, const QString &sl, QString yxq, const QString &ph,
             QString mjph, QString scrq)
{
    // Only the exact text "0" is skipped; Insert still writes a row for it.
    if (mode != TkcMode::Insert && sl == QLatin1String("0")) return;
    // Without a batch number the other batch texts are cleared, so all such stock matches one row.
    if (ph.isEmpty()) {
        yxq.clear();
        scrq.clear();
        mjph.clear();
    }
    const double qty = sl.trimmed().toDouble();
    const Params key = {ckSn, gSn, yxq, ph, scrq, mjph};
    const QString where =
        QStringLiteral(" where ck_sn=? and g_sn=? and ifnull(t_yxq,'')=? and ifnull(t_ph,'')=? and ifnull(t_scrq,'')=? "
                       "and ifnull(t_mjph,'')=?");
    if (mode != TkcMode::Insert) {
        const QString sql = mode == TkcMode::Add ? QStringLiteral("update jxc_tkc set t_sl=round(ifnull(t_sl,0)+(?),8)")
                                                 : QStringLiteral("update jxc_tkc set t_sl=round(ifnull(t_sl,0)-(?),8)");
        Params p = {qty};
        p += key;
        // When no row matched, it falls through to insert; Sub inserts the negated quantity, e.g.
        // sl "5" with no row gives t_sl -5.
        if (execSql(sql + where, p) > 0) return;
    }
    execSql(QStringLiteral("insert into jxc_tkc (g_sn,t_jhrq,t_ph,t_yxq,t_sl,ck_sn,t_scrq,t_mjph) values (?,?,?,?,?,?,?,?)"),
            {gSn, todayText(), ph, yxq, mode == TkcMode::Sub ? -1 * qty : qty, ckSn, scrq, mjph});
}

} // namespace

void addTkcsl(const QString &gSn, const QString &ckSn, const QString &sl, const QString &yxq, const QString &ph,
              const QString &mjph, const QString &scrq)
{
    moveTkc(TkcMode::Add, gSn, ckSn, sl, yxq, ph, mjph, scrq);
}

void subTkcsl(const QString &gSn, const QString &ckSn, const QString &sl, const QString &yxq, const QString &ph,
              const QString &mjph, const QString &scrq)
{
    moveTkc(TkcMode::Sub, gSn, ckSn, sl, yxq, ph, mjph, scrq);
}

void insertTkc(const QString &gSn, const QString &ckSn, const QString &sl, const QString &yxq, const QString &ph,
               const QString &mjph, const QString &scrq)
{
    moveTkc(TkcMode::Insert, gSn, ckSn, sl, yxq, ph, mjph, scrq);
}

void ensureYhspKcsp(const QString &)
{
    // The month argument is not used.
    execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,ck_sn,g_sn,kc_zsl) "
                           "select 0,0,0,ck_sn,'00000000',0 from jxc_ckxx "
                           "where ck_sn not in (select ck_sn from jxc_kcsp where g_sn='00000000' and ck_sn is not null)"));
}

void rebuildKcspFromQc(const QString &gSn, const QString &ckSn)
{
    // The delete and the insert commit together; with no qc row the pair is left without a stock
    // row.
    Transaction tx(db());
    execSql(QStringLiteral("delete from jxc_kcsp where g_sn=? and ck_sn=?"), {gSn, ckSn});
    execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,ck_sn,g_sn,kc_zsl,kc_zcb) "
                           "select gl_sl,gl_dj,0,ck_sn,g_sn,gl_sl,gl_zje from jxc_goodslist "
                           "where gl_flag='qc' and g_sn=? and ck_sn=? limit 1"),
            {gSn, ckSn});
    tx.commit();
}

void stockMonthHook(const QString &, const QString &) {}

void monthHooks(const QString &ckSn, const QString &date)
{
    // left(7) keeps "yyyy-MM".
    const QString month = date.left(7);
    ensureYhspKcsp(month);
    stockMonthHook(ckSn, month);
}

QString averageSql(const QString &qty, const QString &cost)
{
    // The stock held: each warehouse that holds the product weighs by its
    // quantity; one short of it holds nothing to cost and adds nothing.
    // Without shortages this is the plain quantity-weighted average.
    return QStringLiteral("case when round(sum(max(%1,0)),?)<>0 then "
                          "abs(round(sum(%2*max(%1,0))*1.0/sum(max(%1,0))+0.000000001,?)) else -1 end")
        .arg(qty, cost);
}

// The order matches the two placeholders in averageSql: quantity places, then amount places.
Params averageSqlPlaces() { return {cbjsNum, csXsws}; }

void setAverage(const QString &gSn, double rowPrice, const QString &assignments, const Params &values)
{
    Params p0 = averageSqlPlaces();
    p0 << gSn;
    const QString c = queryScalar(
        QStringLiteral("select %1 from jxc_kcsp where g_sn=?").arg(averageSql(QStringLiteral("kc_zsl"), QStringLiteral("kc_cbj"))),
        p0);
    // An empty result or -1 (no stock held) falls back to rowPrice.
    const double avg = (c.isEmpty() || c.toDouble() == -1) ? rowPrice : c.toDouble();
    Params p = values;
    // The values of the assignments are bound first, then the average, then the product.
    p << avg << gSn;
    execSql(QStringLiteral("update jxc_goods set %1,g_pjjj=? where g_sn=?").arg(assignments), p);
    // Any negative average left on the product is replaced with rowPrice.
    execSql(QStringLiteral("update jxc_goods set g_pjjj=? where g_pjjj<0 and g_sn=?"), {rowPrice, gSn});
}
