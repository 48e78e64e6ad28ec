#include "books/ledger_reports.h"
#include "books/movement_kinds.h"
#include "base/text_safe.h"

#include <QMap>
#include <QStringList>

namespace {

// The search key on the code, short code, name and model columns of alias t.
QString keyCondition(BoundSql &b, const LedgerFilter &f, const QString &t)
{
    const QString key = sqlSafe(f.key.trimmed());
    if (key.isEmpty()) return QString();
    QStringList parts;
    const QString v = f.exact ? b.bind(key) : b.bind(QLatin1Char('%') + key + QLatin1Char('%'));
    for (const char *col : {"g_sn", "g_jm", "g_name", "gg_name"})
        parts << t + QLatin1String(col) + (f.exact ? QStringLiteral("=") : QStringLiteral(" like ")) + v;
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

// The search as the products it finds, on the product record: a ledger
// row keeps the name as it was written, with the remark of a gift
// ("(赠品)") or of an extra barcode, which an exact search would miss.
// The ledger is then read product by product on its (g_sn, ck_sn,
// gl_kdrq) index instead of over the period.
QString productsOfKey(BoundSql &b, const LedgerFilter &f, const QString &t = QStringLiteral("x."))
{
    const QString key = keyCondition(b, f, QString());
    return key.isEmpty() ? QString()
                         : QStringLiteral(" and ") + t + QStringLiteral("g_sn in (select g_sn from jxc_goods where 1=1") + key +
                               QStringLiteral(") ");
}

// The chosen warehouse, or the operator's own while bound.
QString warehouseCondition(BoundSql &b, const LedgerFilter &f, const QString &t)
{
    if (!f.warehouse.isEmpty()) return QStringLiteral(" and ") + t + QStringLiteral("ck_sn=") + b.bind(f.warehouse) + QLatin1Char(' ');
    return ownWarehousesCondition(b, t + QStringLiteral("ck_sn"));
}

QString classCondition(BoundSql &b, const LedgerFilter &f, const QString &t)
{
    if (f.classCode.isEmpty()) return QString();
    return QStringLiteral(" and ") + t + QStringLiteral("gc_sn like ") + b.bind(f.classCode + QLatin1Char('%')) + QLatin1Char(' ');
}

// ---------------------------------------------------------------- summary sums

QString pseudoTest(bool counted, const QString &t)
{
    return counted ? QString() : QStringLiteral(" and ") + t + QStringLiteral("g_sn<>'") + kPseudoProduct + QLatin1Char('\'');
}

// sum(case ...) of the quantity or amount of the rows that count on `side`.
QString sideSum(MoveSide side, bool amount, bool costView, const QString &t)
{
    QString whens;
    for (const MovementKind &k : movementKinds()) {
        for (int i = 0; i < k.caseCount; ++i) {
            const MoveCase &c = k.cases[i];
            if (c.summary != side) continue;
            const QString col = t + QLatin1String(amount ? (costView ? c.costAmount : c.priceAmount) : "gl_sl");
            whens += QStringLiteral(" when ") + moveCaseCondition(k, c, t) +
                     pseudoTest(costView ? c.pseudoInCostView : c.pseudoInPriceView, t) + QStringLiteral(" then ") +
                     (c.summedSigned ? col : QStringLiteral("abs(") + col + QLatin1Char(')'));
        }
    }
    return QStringLiteral("sum(case") + whens + QStringLiteral(" else 0 end)");
}

// The discount pseudo-product's own amounts: its purchase rows raise the
// inbound and the closing amount; in the price view its sales rows raise
// the outbound amount and the closing amount by their absolute value.
QString pseudoSum(const QString &flag, const QString &expr, const QString &t)
{
    return QStringLiteral("sum(case when %1g_sn='%2' and %1gl_flag='%3' then %4 else 0 end)").arg(t, kPseudoProduct, flag, expr);
}

} // namespace

BoundSql stockSummarySql(const StockSummaryQuery &q)
{
    BoundSql b;
    const QString from = b.bind(q.from), until = b.bind(q.until);

    // Movements of the period per product and warehouse.
    const QString a = QStringLiteral("a.");
    const QString pseudoIn = pseudoSum(QStringLiteral("cj"), QStringLiteral("a.gl_je"), a);
    QString closingAmount = pseudoIn;
    QString outAmount = sideSum(MoveSide::Out, true, q.costView, a);
    if (!q.costView) {
        outAmount += QLatin1Char('+') + pseudoSum(QStringLiteral("xs"), QStringLiteral("a.gl_je"), a);
        closingAmount += QLatin1Char('+') + pseudoSum(QStringLiteral("xs"), QStringLiteral("abs(a.gl_je)"), a);
    }
    const QString rowFilterA = warehouseCondition(b, q, a) + productsOfKey(b, q, a);
    const QString moves = QStringLiteral("select a.g_sn,0 as qk,0 as qj,%1 as rksl,%2 as rkzje,%3 as cksl,%4 as ckzje,0 as zk,%5 as zj "
                                         "from jxc_goodslist a where a.gl_kdrq>=%6 and a.gl_kdrq<%7 %8 group by a.g_sn,a.ck_sn")
                              .arg(sideSum(MoveSide::In, false, q.costView, a),
                                   sideSum(MoveSide::In, true, q.costView, a) + QLatin1Char('+') + pseudoIn,
                                   sideSum(MoveSide::Out, false, q.costView, a), outAmount, closingAmount, from, until,
                                   rowFilterA);

    // The last row of each product and warehouse (the larger id among rows
    // of one time) before a bound: its running figures are the stock there.
    const QString keyX = productsOfKey(b, q);
    auto pairs = [&](const QString &lower, const QString &upper) {
        return QStringLiteral("select distinct a.g_sn,a.ck_sn from jxc_goodslist a where a.g_sn<>'%1' %2 and a.gl_kdrq<%3 %4")
            .arg(kPseudoProduct, lower.isEmpty() ? QString() : QStringLiteral(" and a.gl_kdrq>=") + lower, upper, rowFilterA);
    };
    auto lastRows = [&](const QString &pairList, const QString &lower, const QString &upper, bool opening) {
        const QString last = QStringLiteral("select (select x.id from jxc_goodslist x where x.g_sn=p.g_sn and x.ck_sn=p.ck_sn "
                                            "%1 and x.gl_kdrq<%2 %3 order by x.gl_kdrq desc,x.id desc limit 1) from (%4) p")
                                 .arg(lower.isEmpty() ? QString() : QStringLiteral(" and x.gl_kdrq>=") + lower, upper, keyX,
                                      pairList);
        return QStringLiteral("select l.g_sn,%1,0,0,0,0,%2 from jxc_goodslist l where l.id in (%3)")
            .arg(opening ? QStringLiteral("l.gl_kc,l.gl_kczje") : QStringLiteral("0,0"),
                 opening ? QStringLiteral("0,0") : QStringLiteral("l.gl_kc,l.gl_kczje"), last);
    };
    // Closing: the last row up to the end (with 统计本期, within the period).
    // Opening: the last row before the start, of every product and warehouse
    // with one (with 统计本期, only of those moved in the period).
    const QString lower = q.periodOnly ? from : QString();
    const QString closing = lastRows(pairs(lower, until), lower, until, false);
    const QString opening = lastRows(q.periodOnly ? pairs(from, until) : pairs(QString(), from), QString(), from, true);

    const QString b_ = QStringLiteral("b.");
    QString sql = QStringLiteral("select s.g_sn,c.gc_name,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sccs,"
                                 "s.gl_kc,s.gl_kczje,s.rksl,s.rkzje,s.cksl,s.ckzje,s.glkc,s.glkczje");
    if (q.costView)
        sql += QStringLiteral(",round(s.gl_kc+s.rksl-s.cksl-s.glkc,8)+0.0 as cesl,"
                              "round(s.gl_kczje+s.rkzje-s.ckzje-s.glkczje,8)+0.0 as ceje");
    sql += QStringLiteral(" from (select g_sn,sum(qk) as gl_kc,sum(qj) as gl_kczje,sum(rksl) as rksl,sum(rkzje) as rkzje,"
                          "sum(cksl) as cksl,sum(ckzje) as ckzje,sum(zk) as glkc,sum(zj) as glkczje from (");
    sql += moves + QStringLiteral(" union all ") + closing + QStringLiteral(" union all ") + opening;
    sql += QStringLiteral(") group by g_sn) s,jxc_goods b,jxc_goodsclass c where b.g_sn=s.g_sn and c.gc_sn=b.gc_sn ");
    sql += keyCondition(b, q, b_) + classCondition(b, q, b_) + QStringLiteral(" order by b.g_sn");
    b.sql = sql;
    return b;
}

namespace {

QString shownAmount(const MoveCase &c, const QString &t)
{
    const QString col = t + QLatin1String(c.amount);
    switch (c.shown) {
    case ShownAmount::Negated: return QLatin1Char('-') + col;
    case ShownAmount::Absolute: return QStringLiteral("abs(") + col + QLatin1Char(')');
    case ShownAmount::Plain: break;
    }
    return col;
}

// The label and the two sides of each listed row, and the condition that a
// row is listed at all.
struct DetailColumns {
    QString select, listed;
};

// The condition within its kind that a row falls under case `c` and is
// listed ("" when every row of the kind does).
QString rowsCondition(const MoveCase &c, const QString &t)
{
    QStringList parts;
    if (c.rows == MoveRows::Positive) parts << t + QStringLiteral("gl_sl>0");
    if (c.rows == MoveRows::Negative) parts << t + QStringLiteral("gl_sl<0");
    if (!c.listsZero) parts << t + QStringLiteral("gl_sl<>0");
    return parts.join(QStringLiteral(" and "));
}

// The kind is told by one look at gl_flag ("case x.gl_flag when 'xs' then
// ..."), and only the kinds of two cases test the quantity's sign: a detail
// of years of one product evaluates these expressions for every row.
DetailColumns detailColumns(const QString &t)
{
    enum Col { Label, PriceIn, QtyIn, AmountIn, PriceOut, QtyOut, AmountOut, Cols };
    const QString none[Cols] = {QStringLiteral("''"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    QString whens[Cols];
    QStringList listedAll;               // kinds whose every row is listed
    QMap<QString, QStringList> listedIf; // the other kinds, by their condition
    for (const MovementKind &k : movementKinds()) {
        QList<QPair<QString, QString>> inner[Cols]; // (condition, value) per column
        QStringList kindListed;
        bool everyRow = false;
        for (int i = 0; i < k.caseCount; ++i) {
            const MoveCase &c = k.cases[i];
            if (!c.label) continue;
            const QString cond = rowsCondition(c, t);
            everyRow = everyRow || cond.isEmpty();
            kindListed << cond;
            const int s = c.side == MoveSide::In ? 0 : 3;
            inner[Label] << qMakePair(cond, QLatin1Char('\'') + QString::fromUtf8(c.label) + QLatin1Char('\''));
            inner[PriceIn + s] << qMakePair(cond, t + QLatin1String(c.price));
            inner[QtyIn + s] << qMakePair(cond, (c.qtySign < 0 ? QLatin1Char('-') + t : t) + QStringLiteral("gl_sl"));
            inner[AmountIn + s] << qMakePair(cond, shownAmount(c, t));
        }
        if (kindListed.isEmpty()) continue;
        for (int col = 0; col < Cols; ++col) {
            if (inner[col].isEmpty()) continue;
            QString v;
            if (inner[col].size() == 1 && inner[col].front().first.isEmpty()) {
                v = inner[col].front().second;
            } else {
                v = QStringLiteral("case");
                for (const auto &[cond, value] : inner[col])
                    v += (cond.isEmpty() ? QStringLiteral(" when 1") : QStringLiteral(" when ") + cond) + QStringLiteral(" then ") + value;
                v += QStringLiteral(" else ") + none[col] + QStringLiteral(" end");
            }
            whens[col] += QStringLiteral(" when '") + QLatin1String(k.flag) + QStringLiteral("' then ") + v;
        }
        const QString flag = QLatin1Char('\'') + QLatin1String(k.flag) + QLatin1Char('\'');
        if (everyRow)
            listedAll << flag;
        else
            listedIf[QLatin1Char('(') + kindListed.join(QStringLiteral(") or (")) + QLatin1Char(')')] << flag;
    }
    auto cased = [&](Col col, const char *alias) {
        return QStringLiteral("case ") + t + QStringLiteral("gl_flag") + whens[col] + QStringLiteral(" else ") + none[col] +
               QStringLiteral(" end as ") + QLatin1String(alias);
    };
    DetailColumns d;
    d.select = cased(Label, "dnote") + QLatin1Char(',') + t + QStringLiteral("gl_sqsl,") + t + QStringLiteral("gl_sqje,") +
               cased(PriceIn, "rkdj") + QLatin1Char(',') + cased(QtyIn, "rksl") + QLatin1Char(',') + cased(AmountIn, "rkje") +
               QLatin1Char(',') + cased(PriceOut, "ckdj") + QLatin1Char(',') + cased(QtyOut, "cksl") + QLatin1Char(',') +
               cased(AmountOut, "ckje");
    QStringList listed;
    if (!listedAll.isEmpty()) listed << t + QStringLiteral("gl_flag in (") + listedAll.join(QLatin1Char(',')) + QLatin1Char(')');
    for (auto it = listedIf.cbegin(); it != listedIf.cend(); ++it)
        listed << QStringLiteral("(") + t + QStringLiteral("gl_flag in (") + it.value().join(QLatin1Char(',')) +
                      QStringLiteral(") and (") + it.key() + QStringLiteral("))");
    d.listed = QLatin1Char('(') + listed.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return d;
}

const DetailColumns &detail()
{
    static const DetailColumns d = detailColumns(QStringLiteral("x."));
    return d;
}

} // namespace

BoundSql stockMovesSql(const LedgerFilter &f)
{
    BoundSql b;
    const QString x = QStringLiteral("x."), y = QStringLiteral("y.");
    b.sql = QStringLiteral("select x.id,x.gl_flag,x.gl_djh,x.gl_kdrq,x.g_sn,z.gc_name,y.g_name,y.dw_name,y.gg_name,y.color_name,"
                           "y.g_sccs,x.ghs_name,x.ck_name,") +
            detail().select +
            QStringLiteral(",x.gl_kc,x.gl_pjjj,x.gl_kczje,x.gl_checker,x.gl_chkrq,x.a_name,x.gl_note "
                           "from jxc_goodslist x,jxc_goods y,jxc_goodsclass z where x.g_sn=y.g_sn and y.gc_sn=z.gc_sn and ") +
            detail().listed + QStringLiteral(" and x.gl_kdrq>=") + b.bind(f.from) + QStringLiteral(" and x.gl_kdrq<") +
            b.bind(f.until) + productsOfKey(b, f) + classCondition(b, f, y) + warehouseCondition(b, f, x) +
            QStringLiteral(" order by x.ck_name,x.g_sn,x.gl_kdrq,x.id");
    return b;
}

BoundSql openingEntriesSql(const LedgerFilter &f, bool nonZeroOnly)
{
    BoundSql b;
    const QString x = QStringLiteral("x."), y = QStringLiteral("y.");
    b.sql = QStringLiteral("select x.id,x.gl_flag,x.gl_djh,x.gl_kdrq,x.g_sn,z.gc_name,x.g_name,x.dw_name,x.gg_name,x.color_name,"
                           "y.g_sccs,x.ghs_name,x.ck_name,'期初数' as dnote,x.gl_sqsl,x.gl_sqje,x.gl_dj as rkdj,x.gl_sl as rksl,"
                           "x.gl_zje as rkje,0 as ckdj,0 as cksl,0 as ckje,x.gl_kc,x.gl_pjjj,x.gl_kczje,x.gl_checker,x.gl_chkrq,"
                           "x.a_name,x.gl_note from jxc_goodslist x,jxc_goods y,jxc_goodsclass z where x.g_sn=y.g_sn and "
                           "y.gc_sn=z.gc_sn and x.gl_flag='qc' ") +
            (nonZeroOnly ? QStringLiteral(" and x.gl_sl<>0 ") : QString()) + productsOfKey(b, f) + classCondition(b, f, y) +
            warehouseCondition(b, f, x) + QStringLiteral(" order by x.g_sn,x.gl_kdrq,x.id");
    return b;
}
