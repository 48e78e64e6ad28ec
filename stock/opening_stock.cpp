#include "stock/opening_stock.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/settlement.h"
#include "engine/post_env.h"
#include "engine/stock_ledger.h"
#include "engine/stock_rows.h"
#include "engine/un_check_common.h"
#include "masterdata/products.h"

#include <cmath>

namespace openingstock {

namespace {

// The opening row the entry writes. A settlement's carry-forward rows are
// "qc" rows without a number too, but they carry the stock of the business
// settled (ghs_name kCarryForward, as the repairs tell them apart): they
// count as business, never as opening stock.
const QString kOpening = QStringLiteral("gl_flag='qc' and ifnull(gl_djh,'')='' and ifnull(ghs_name,'')<>? and g_sn=? and ck_sn=?");

// The product's opening row in the warehouse: its id and the average that
// stood before it (gl_cbj); id 0 when there is none.
struct OpeningRow {
    qint64 id = 0;
    QVariant before;
};
OpeningRow openingRow(const QString &gSn, const QString &ckSn)
{
    const ResultSet rs = openSelect(QStringLiteral("select id,gl_cbj from jxc_goodslist where %1 limit 1").arg(kOpening),
                                    {kCarryForward, gSn, ckSn});
    if (rs.isEmpty()) return {};
    return {rs.value(0, 0).toLongLong(), rs.value(0, 1)};
}

double stockRow(const QString &gSn, const QString &ckSn)
{
    return queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"), {gSn, ckSn}).toDouble();
}

QString numberRefusal(const Batch &b)
{
    if (!isStorableNumber(b.sl)) return QStringLiteral("期初数量不是有效的数值，不能保存！");
    if (!isStorableNumber(b.cbj)) return QStringLiteral("期初成本价不是有效的数值，不能保存！");
    if (b.sl < 0) return QStringLiteral("期初数量不能小于0，不能保存！");
    if (b.cbj < 0) return QStringLiteral("期初成本价不能小于0，不能保存！");
    return QString();
}

Batch cleaned(Batch b)
{
    b.ph = b.ph.trimmed();
    b.mjph = b.mjph.trimmed();
    if (b.ph.isEmpty()) {
        b.scrq.clear();
        b.yxq.clear();
        b.mjph.clear();
    }
    return b;
}

void insertOpeningRow(const QString &gSn, const QString &ckSn, const Batch &b, double q, double v, double p)
{
    const ResultSet g = openSelect(QStringLiteral("select g_name,g_jm,dw_name,gg_name,color_name,g_bz from jxc_goods where g_sn=?"), {gSn});
    StockLedgerRow r;
    r.flag = QStringLiteral("qc");
    r.djh = QLatin1String("");
    r.kdrq = openingDate();
    r.gSn = gSn;
    if (!g.isEmpty()) {
        r.gName = g.text(0, 0);
        r.gJm = g.text(0, 1);
        r.dwName = g.text(0, 2);
        r.ggName = g.text(0, 3);
        r.colorName = g.text(0, 4);
        r.note = g.text(0, 5);
    }
    r.dj = r.pjjj = r.taxdj = p;
    // The average that stood before it, as every posting that sets the average keeps it.
    r.cbj = queryScalar(QStringLiteral("select ifnull(g_pjjj,0) from jxc_goods where g_sn=?"), {gSn}).toDouble();
    r.sl = r.sysl = r.kc = q;
    r.zje = r.je = r.kczje = v;
    r.lr = r.dqkc = r.sqsl = r.sqje = r.tax = r.taxje = r.lsj = 0;
    r.dzl = 1;
    r.uName = defaultUserName();
    r.aName = r.checker = adminName;
    r.chkrq = todayText();
    r.ckSn = ckSn;
    r.ckName = queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {ckSn});
    r.ghsSn = QLatin1String("");
    r.ghsName = kOpeningStockName;
    r.fdmc = QLatin1String("");
    r.idck = -1;
    r.ph = b.ph;
    r.scrq = b.scrq;
    r.yxq = b.yxq;
    r.mjph = b.mjph;
    insertStockLedgerRow(r);
}

// The batch `b` into the opening row (created when there is none), less
// what a changed batch held (oldSl at oldCbj); then the stock row, the
// product's stock by the stock row's change and its prices.
void post(const QString &gSn, const QString &ckSn, const Batch &b, double oldSl, double oldCbj)
{
    const double before = stockRow(gSn, ckSn);
    const double c = roundN(b.cbj, csXsws);
    const int total = postenv::stockValueDecimals(); // the opening row holds a stock value
    insertTkc(gSn, ckSn, numText(b.sl), b.yxq, b.ph, b.mjph, b.scrq);
    const ResultSet row =
        openSelect(QStringLiteral("select id,gl_sl,gl_zje from jxc_goodslist where %1 limit 1").arg(kOpening), {kCarryForward, gSn, ckSn});
    double q = b.sl, v = roundN(c * b.sl, total);
    // The batches the row holds besides this one: none when it is the only
    // batch changed, whose row then stands as entering the batch writes it
    // (the rounding the old value carried is no stock).
    // Within the quantity places: 0.3 - 0.1 - 0.2 holds nothing, not a float's dust.
    const double rest = row.isEmpty() ? 0 : roundN(std::abs(row.num(0, 1)) - oldSl, cbjsNum);
    if (rest != 0) {
        q = roundN(rest + b.sl, cbjsNum);
        v = roundN(std::abs(row.num(0, 2)) + b.sl * c - oldSl * oldCbj, total);
    }
    if (q == 0) v = 0;
    const double p = row.isEmpty() ? c : q == 0 ? 0 : rest == 0 ? c : roundN(std::abs(v / q), csXsws);
    if (row.isEmpty())
        insertOpeningRow(gSn, ckSn, b, q, v, p);
    else
        execSql(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_taxdj=?,gl_pjjj=?,gl_sl=?,gl_kc=?,gl_zje=?,gl_je=?,gl_kczje=?,"
                               "t_ph=?,t_scrq=?,t_yxq=?,t_mjph=? where id=?"),
                {p, p, p, q, q, v, v, v, b.ph, b.scrq, b.yxq, b.mjph, row.value(0, 0)});
    rebuildKcspFromQc(gSn, ckSn);
    const double after = stockRow(gSn, ckSn);
    uncheck::averageAfterOpening(gSn, openingRow(gSn, ckSn).id, false, {}, p,
                                 QStringLiteral("g_kc=ifnull(g_kc,0)+(?),g_jj=?,g_scjj=?"), {after - before, p, p});
}

} // namespace

QString openingDate() { return QString::number(sysToday().year() - 5) + QStringLiteral("-01-01"); }

QString addRefusal(const QString &gSn, const QString &ckSn)
{
    if (!queryScalar(QStringLiteral("select id from jxc_goodslist where (gl_flag<>'qc' or ghs_name=?) and g_sn=? and ck_sn=? limit 1"),
                     {kCarryForward, gSn, ckSn})
             .isEmpty())
        return QStringLiteral("该商品已经发生业务，不能重复建账！");
    return QString();
}

QString changeBlockingRow(const QString &alias)
{
    return QStringLiteral("(ifnull(%1gl_djh,'')<>'' or %1ghs_name=?)").arg(alias);
}

QString changeRefusal(const QString &gSn, const QString &ckSn)
{
    if (!queryScalar(QStringLiteral("select id from jxc_goodslist where %1 and g_sn=? and ck_sn=? limit 1").arg(changeBlockingRow()),
                     {kCarryForward, gSn, ckSn})
             .isEmpty())
        return QStringLiteral("该商品发生过业务，不能修改建账信息！");
    return QString();
}

QString addBatch(const QString &gSn, const QString &ckSn, const Batch &b)
{
    if (const QString r = numberRefusal(b); !r.isEmpty()) return r;
    // Asked under the write lock: another workstation may have posted the
    // product meanwhile.
    Transaction tx(db());
    if (const QString r = addRefusal(gSn, ckSn); !r.isEmpty()) return r;
    ensureYhspKcsp(sysToday().toString(QStringLiteral("yyyy-MM")));
    post(gSn, ckSn, cleaned(b), 0, 0);
    tx.commit();
    return QString();
}

QString changeBatch(const QString &gSn, const QString &ckSn, qint64 batchId, const Batch &b)
{
    if (const QString r = numberRefusal(b); !r.isEmpty()) return r;
    // Asked under the write lock: another workstation may have posted the
    // product meanwhile.
    Transaction tx(db());
    if (const QString r = changeRefusal(gSn, ckSn); !r.isEmpty()) return r;
    ensureYhspKcsp(sysToday().toString(QStringLiteral("yyyy-MM")));
    const double oldSl = queryScalar(QStringLiteral("select t_sl from jxc_tkc where id=? and g_sn=? and ck_sn=?"), {batchId, gSn, ckSn})
                             .toDouble();
    const double oldCbj = queryScalar(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"), {gSn, ckSn}).toDouble();
    execSql(QStringLiteral("delete from jxc_tkc where id=? and g_sn=? and ck_sn=?"), {batchId, gSn, ckSn});
    post(gSn, ckSn, cleaned(b), oldSl, oldCbj);
    tx.commit();
    return QString();
}

Deleted deleteBatches(const QString &ckSn, const QVector<qint64> &batchIds)
{
    Deleted d;
    const int total = postenv::stockValueDecimals(); // the opening row holds a stock value
    // One transaction for the whole selection: a commit per row made a
    // long selection wait on the disk once per row. The in-use checks run
    // inside it, so a document another workstation audits meanwhile counts.
    Transaction all(db());
    for (qint64 id : batchIds) {
        const ResultSet t = openSelect(QStringLiteral("select a.g_sn,b.g_name,a.t_sl from jxc_tkc a join jxc_goods b on a.g_sn=b.g_sn "
                                                      "where a.id=? and a.ck_sn=?"),
                                       {id, ckSn});
        if (t.isEmpty()) continue;
        const QString gSn = t.text(0, 0), name = t.text(0, 1);
        const double sl = t.num(0, 2);
        QString inUse;
        bool used = false;
        // A carry-forward row is named by its mark: it has no number.
        struct Use {
            const char *sql;
            bool carry;
        };
        for (const Use &u : {Use{"select a.gl_djh from jxc_jhsp a,jxc_jhd b where a.gl_djh=b.gl_djh and a.g_sn=? and b.ck_sn=? "
                                 "order by a.id limit 1", false},
                             Use{"select a.gl_djh from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and a.g_sn=? and b.ck_sn=? "
                                 "order by a.id limit 1", false},
                             Use{"select case when gl_flag='qc' then ghs_name else gl_djh end from jxc_goodslist "
                                 "where (gl_flag<>'qc' or ghs_name=?) and g_sn=? and ck_sn=? order by id limit 1", true}}) {
            const ResultSet r = openSelect(QLatin1String(u.sql), u.carry ? Params{kCarryForward, gSn, ckSn} : Params{gSn, ckSn});
            if (!r.isEmpty()) {
                inUse = r.text(0, 0);
                used = true;
                break;
            }
        }
        if (used) {
            // a carry-forward has no number: the stock came from a settlement
            d.inUse << (inUse == kCarryForward
                            ? QStringLiteral("商品编号：%1 商品名称：%2  ").arg(gSn, name) + kGoodsCarriedForward
                            : QStringLiteral("商品编号：%1 商品名称：%2  已发生过业务，单据号：%3 不能删除！").arg(gSn, name, inUse));
            continue;
        }
        writeLog(QStringLiteral("删除期初建账商品数据商品编号：%1，商品名称：%2，操作员：%3，仓库编号：%4，库存数量：%5")
                     .arg(gSn, name, adminName, ckSn, numText(sl)));
        const double before = stockRow(gSn, ckSn);
        const OpeningRow opening = openingRow(gSn, ckSn);
        execSql(QStringLiteral("delete from jxc_tkc where id=?"), {id});
        const double rest = queryScalar(QStringLiteral("select sum(t_sl) from jxc_tkc where g_sn=? and ck_sn=? and t_sl<>0"), {gSn, ckSn})
                                .toDouble();
        const bool others = !queryScalar(QStringLiteral("select id from jxc_tkc where g_sn=? and ck_sn=? and t_sl<>0 limit 1"), {gSn, ckSn})
                                 .isEmpty();
        if (others) {
            const double cbj = queryScalar(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"), {gSn, ckSn}).toDouble();
            const double v = roundN(rest * cbj, total);
            execSql(QStringLiteral("update jxc_goodslist set gl_sl=?,gl_kc=?,gl_zje=?,gl_je=?,gl_kczje=? where %1").arg(kOpening),
                    {rest, rest, v, v, v, kCarryForward, gSn, ckSn});
            rebuildKcspFromQc(gSn, ckSn);
        } else {
            execSql(QStringLiteral("delete from jxc_kcsp where g_sn=? and ck_sn=?"), {gSn, ckSn});
            ensureYhspKcsp(sysToday().toString(QStringLiteral("yyyy-MM")));
            execSql(QStringLiteral("delete from jxc_goodslist where g_sn=? and ck_sn=?"), {gSn, ckSn});
            execSql(QStringLiteral("delete from jxc_tkc where g_sn=? and ck_sn=?"), {gSn, ckSn});
        }
        const double after = stockRow(gSn, ckSn);
        const double p = queryScalar(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {gSn}).toDouble();
        if (opening.id != 0)
            uncheck::averageAfterOpening(gSn, opening.id, !others, opening.before, p, QStringLiteral("g_kc=ifnull(g_kc,0)+(?)"),
                                         {after - before});
        else
            setAverage(gSn, p, QStringLiteral("g_kc=ifnull(g_kc,0)+(?)"), {after - before});
        ++d.count;
    }
    all.commit();
    return d;
}

int fill(const QString &ckSn, const QString &classSn, const Batch &b)
{
    Batch batch = cleaned(b);
    if (!numberRefusal(batch).isEmpty()) return 0;
    Transaction tx(db());
    ensureYhspKcsp(sysToday().toString(QStringLiteral("yyyy-MM")));
    Params ps{ckSn};
    QString sql = QStringLiteral("select g_sn,g_jj from jxc_goods where g_sn<>'00000000' and g_sn not in "
                                 "(select g_sn from jxc_kcsp where ck_sn=?)");
    if (!classSn.isEmpty()) {
        sql += QStringLiteral(" and gc_sn=?");
        ps << classSn;
    }
    const ResultSet goods = openSelect(sql + QStringLiteral(" order by g_sn"), ps);
    for (int i = 0; i < goods.rowCount(); ++i) {
        batch.cbj = std::max(0.0, goods.num(i, 1));
        post(goods.text(i, 0), ckSn, batch, 0, 0);
    }
    tx.commit();
    return goods.rowCount();
}

} // namespace openingstock
