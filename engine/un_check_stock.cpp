// Cancels of the warehouse documents (transfer DB, stocktaking PD, split CF,
// bundle KB, damage BS, overflow BY) and of the production, requisition and
// customer-loan documents (SC, ST, LY, LT/LF, JH, HH). Their postings moved
// stock only, so their cancels reverse stock only.
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/fix_doc_no.h"
#include "engine/ledger_walk.h"
#include "engine/stock_check.h"
#include "engine/stock_rows.h"
#include "engine/un_check.h"
#include "engine/un_check_common.h"

#include <functional>

using namespace uncheck;

namespace {

// The kind whose cancel routine this is (its rights and names), by prefix.
const DocKind &canceller(const char *prefix) { return *docKind(QLatin1String(prefix)); }

// The kind of the number (its tables), else that of the canceller.
const DocKind &kindOf(const QString &djh, const DocKind &s)
{
    const DocKind *k = docKindOf(djh);
    return k ? *k : s;
}

// Right (else a Refusal), then whether anything is posted under the number.
bool rightAndPosted(const DocKind &s, const DocKind &k, const QString &djh)
{
    requireRight(L(s.module), s.cancelRight, s.cancelNameText());
    return !auditedHeader(k, djh).isEmpty() || hasLedgerRows(djh);
}

QString logNote(const DocKind &s, const QString &djh) { return QStringLiteral("取消审核") + s.cancelLogText() + djh; }

// One ledger row of the document, as the reversal needs it.
struct Row {
    QString id, gSn, ckSn, sl, kdrq, yxq, ph, mjph, scrq, fdmc;
    double q = 0, dj = 0, zje = 0;
    qint64 id2 = 0;
};

QVector<Row> ledgerRows(const QString &sql, const QString &djh)
{
    const ResultSet rs = openSelect(sql, {djh});
    QVector<Row> rows;
    rows.reserve(rs.rowCount());
    for (int i = 0; i < rs.rowCount(); ++i) {
        Row r;
        r.id = rs.text(i, "id");
        r.gSn = rs.text(i, "g_sn");
        r.ckSn = rs.text(i, "ck_sn");
        r.sl = rs.text(i, "gl_sl");
        r.q = rs.num(i, "gl_sl");
        r.dj = rs.num(i, "gl_dj");
        r.zje = rs.num(i, "gl_zje");
        r.kdrq = rs.text(i, "gl_kdrq");
        r.yxq = rs.text(i, "t_yxq");
        r.ph = rs.text(i, "t_ph");
        r.mjph = rs.text(i, "t_mjph");
        r.scrq = rs.text(i, "t_scrq");
        r.fdmc = rs.text(i, "gl_fdmc");
        r.id2 = rs.value(i, "id2").toLongLong();
        rows << r;
    }
    return rows;
}

QVector<Row> ledgerRows(const QString &djh)
{
    return ledgerRows(QStringLiteral("select * from jxc_goodslist where gl_djh=? order by id"), djh);
}

// Stock of each row's warehouse (and, with `productTotals`, the product
// total) changed by sign * q.
QVector<StockMove> movesOf(const QVector<Row> &rows, int sign, bool productTotals)
{
    QVector<StockMove> moves;
    moves.reserve(rows.size());
    for (const Row &r : rows) {
        const double q = sign * r.q;
        moves << StockMove{r.gSn, r.ckSn, q, q, 0, productTotals ? q : 0.0};
    }
    return moves;
}

void productBy(const Row &r, int sign)
{
    execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)+(?),8) where g_sn=?"), {sign * r.q, r.gSn});
}

void batchOut(const Row &r) { subTkcsl(r.gSn, r.ckSn, r.sl, r.yxq, r.ph, r.mjph, r.scrq); }
void batchIn(const Row &r) { addTkcsl(r.gSn, r.ckSn, r.sl, r.yxq, r.ph, r.mjph, r.scrq); }

void deleteLedger(const QString &djh, bool expenses)
{
    execSql(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {djh});
    if (expenses) execSql(QStringLiteral("delete from jxc_yyfy where gl_djh=?"), {djh});
}

using RowStep = std::function<void(const Row &)>;

// Per ledger row: (with `productTotals`) the product total changes by sign *
// quantity, `beforeWalk`, the walk, the warehouse stock (ReverseStock),
// `afterWalk`, then (with `batches`) the batch goes back in (sign > 0) or out
// (sign < 0); last the products a later posting averaged with the document's
// quantities are averaged again (averagesCountedBy).
void reverseRows(const QVector<Row> &rows, int sign, bool productTotals, bool batches, const RowStep &beforeWalk = {},
                 const RowStep &afterWalk = {})
{
    // The document's averages counted by later postings (averagesCountedBy).
    const QString djh =
        rows.isEmpty() ? QString() : queryScalar(QStringLiteral("select gl_djh from jxc_goodslist where id=?"), {rows.first().id});
    const QStringList counted = djh.isEmpty() ? QStringList() : averagesCountedBy(djh);
    ReverseWalks walks;
    ReverseStock stock({}, walks, movesOf(rows, sign, productTotals), false);
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        if (productTotals) productBy(r, sign);
        if (beforeWalk) beforeWalk(r);
        walks.walk(r.id, r.gSn, r.ckSn);
        stock.move(i);
        if (afterWalk) afterWalk(r);
        if (batches && sign > 0) batchIn(r);
        if (batches && sign < 0) batchOut(r);
    }
    stock.finish();
    averageAgain(counted, djh);
}

// Production receipt and return: the averages that stood back, walk, stock,
// the product (its average given back, else averaged again), batch.
void reverseWithAverage(const QString &djh, const QVector<Row> &rows)
{
    const QHash<QString, double> kept = giveBackAverages(djh);
    ReverseWalks walks;
    ReverseStock stock({}, walks, movesOf(rows, -1, true), false);
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        walks.walk(r.id, r.gSn, r.ckSn);
        stock.move(i);
        productBack(kept, djh, r.gSn, r.dj, QStringLiteral("g_kc=round(ifnull(g_kc,0)+(?),8)"), {-r.q});
        batchOut(r);
    }
    stock.finish();
}

// The month hooks for the warehouse and date of the last ledger row.
void lastRowMonthHooks(const QVector<Row> &rows)
{
    monthHooks(rows.isEmpty() ? QString() : rows.last().ckSn, rows.isEmpty() ? QString() : rows.last().kdrq);
}

bool asked(const Asking &a, const QString &djh) { return a.confirmed(confirmText(djh)); }

// The question, then the check of what the cancel takes out again
// (`shortage`, which the cancel makes once more in its transaction).
bool askedThenStockAllows(const Asking &a, const QString &djh, const std::function<QString()> &shortage)
{
    return asked(a, djh) && a.stockAllows(shortage());
}

using StockCheck = QString (*)(const QString &djh, const QString &ckSn, const QString &kind);

// The question, then `check` of the warehouse `ckColumn` of the kind's
// header (the audited one first), kept in `ckSn`.
bool askedAndStockAllows(const Asking &a, const QString &djh, const DocKind &k, const char *ckColumn, StockCheck check,
                         QString &ckSn)
{
    if (!asked(a, djh)) return false;
    ckSn = queryScalar(QStringLiteral("select %1 from %2 where gl_djh=? order by (%3=1) desc,id limit 1")
                           .arg(L(ckColumn), L(k.header), L(k.status)),
                       {djh});
    return a.stockAllows(check(djh, ckSn, L(k.prefix)));
}

// The frame every stock cancel shares: the right and something posted, the
// owner's veto, `gate` (the question and any stock check, in the document's
// order; false: declined), then in one transaction the stock check made
// again (`shortage`, the message of the gate's check; none for a kind whose
// cancel takes nothing out), `reverse`, the header back to pending, the
// ledger rows (and the expense rows of a kind that writes them) gone,
// `afterLedger` and the log line.
UnCheckResult cancelStockDoc(const DocKind &s, const QString &djh, const std::function<bool()> &gate,
                             const std::function<QString()> &shortage, const std::function<void()> &reverse,
                             const std::function<void()> &afterLedger = {})
{
    const DocKind &k = kindOf(djh, s);
    if (!rightAndPosted(s, k, djh)) return UnCheckResult::NothingToCancel;
    requireNoVeto(djh);
    if (!gate()) return UnCheckResult::Declined;
    Transaction tx(db());
    if (!startReversal(k, djh)) return UnCheckResult::NothingToCancel;
    if (shortage) refuseShortStockAgain(shortage);
    reverse();
    resetHeader(k, djh);
    deleteLedger(djh, k.posts(ExpenseLedger));
    if (afterLedger) afterLedger();
    return finish(tx, logNote(s, djh));
}

// Production receipt and requisition return: whether the stock allows it
// (for the header's warehouse), then the question. The warehouse and the date
// (`rqColumn`) of the header are kept for the month hooks.
bool stockAllowsThenAsked(const Asking &a, const DocKind &s, const QString &djh, QString &ckSn, QString &rq)
{
    const DocKind &k = kindOf(djh, s);
    const ResultSet h = anyHeader(k, djh);
    ckSn = h.isEmpty() ? QString() : h.text(0, "ck_sn");
    rq = h.isEmpty() ? QString() : h.text(0, L(k.date));
    return a.stockAllows(checkStockEnough(djh, ckSn, L(s.prefix))) && asked(a, djh);
}

} // namespace

// ---------------------------------------------------------------- warehouse documents

UnCheckResult unCheckDb(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    QString ckIn;
    const auto gate = [&] { return askedAndStockAllows(a, djh, canceller("DB"), "ck_in", checkStockEnough, ckIn); };
    const auto shortage = [&] { return checkStockEnough(djh, ckIn, QStringLiteral("DB")); };
    // The source warehouse gets its quantity back, the receiving one loses it.
    return cancelStockDoc(canceller("DB"), djh, gate, shortage, [&djh] { reverseRows(ledgerRows(djh), -1, false, true); });
}

UnCheckResult unCheckPd(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    const DocKind &k = kindOf(djh, canceller("PD"));
    if (!rightAndPosted(canceller("PD"), k, djh)) return UnCheckResult::NothingToCancel;
    if (!a.confirmed(QStringLiteral("您的操作将取消当前的单据，确认吗？"))) return UnCheckResult::Declined;

    // A later movement of a counted product in the warehouse keeps the count.
    const ResultSet h = anyHeader(k, djh);
    const QString pdRq = h.isEmpty() ? QString() : h.text(0, L(k.date));
    const QString ckSn = h.isEmpty() ? QString() : h.text(0, "ck_sn");
    const QString lastId = queryScalar(QStringLiteral("select id from jxc_goodslist where gl_djh=? order by id desc limit 1"), {djh});
    const QString later = queryScalar(
        QStringLiteral("select gl_djh from jxc_goodslist where ck_sn=? and gl_kdrq>=? and id>? and g_sn in "
                       "(select distinct g_sn from jxc_kcpdsp where gl_djh=?) limit 1"),
        {ckSn, pdRq.left(10) + QStringLiteral(" 23:59:59"), lastId.isEmpty() ? qint64(0) : lastId.toLongLong(), djh});
    if (!later.isEmpty())
        refuse(QStringLiteral("在【") + pdRq + QStringLiteral("】日期之后盘点商品已发生业务，\r\n\r\n单号为：【") + later +
               QStringLiteral("】，\r\n\r\n该盘点单 ") + djh + QStringLiteral(" 不能撤销！"));
    // The gains the count booked leave again: the batches must still hold
    // them, whatever moved them on the count's own day.
    const auto shortage = [&] { return checkGoodsInCancel(djh, QStringLiteral("PD")); };
    if (!a.stockAllows(shortage())) return UnCheckResult::Declined;

    Transaction tx(db());
    if (!startReversal(k, djh)) return UnCheckResult::NothingToCancel;
    refuseShortStockAgain(shortage);
    const QVector<Row> rows = ledgerRows(
        QStringLiteral("select a.*,b.pd_sl,b.kc_sl,b.kc_zsl from jxc_goodslist a,jxc_kcpdsp b where a.gl_djh=b.gl_djh "
                       "and a.id2=b.id2 and a.gl_djh=? order by a.id"),
        djh);
    reverseRows(rows, -1, true, true, [](const Row &r) {
        execSql(QStringLiteral("update jxc_kcjs set js_sl=round(ifnull(js_sl,0)-(?),8),js_zje=round(ifnull(js_zje,0)-(?),8) "
                               "where js_rq=? and ck_sn=?"),
                {r.q, r.zje, r.kdrq.left(7), r.ckSn});
    });
    resetHeader(k, djh);
    deleteLedger(djh, k.posts(ExpenseLedger));
    return finish(tx, logNote(canceller("PD"), djh));
}

namespace {

// Split and bundle: the averages that stood back (giveBackAverages), the
// walk, then stock and product: a product the posting averaged is averaged
// again where no average was given back; a warehouse whose ledger then holds
// nothing of it keeps no cost (ReverseWalks).
UnCheckResult unCheckSplitBundle(const DocKind &s, const QString &djh, const Asking &a, bool averageOnEveryRow)
{
    const auto reverse = [&djh, averageOnEveryRow] {
        const QVector<Row> rows = ledgerRows(djh);
        const QHash<QString, double> kept = giveBackAverages(djh);
        ReverseWalks walks;
        ReverseStock stock({}, walks, movesOf(rows, -1, true), false);
        for (int i = 0; i < rows.size(); ++i) {
            const Row &r = rows[i];
            walks.walk(r.id, r.gSn, r.ckSn);
            stock.move(i);
            // A part received: the average without it; a part given up
            // whose quantities a later posting averaged: the average again.
            if (averageOnEveryRow || r.q > 0 || !kept.contains(r.gSn))
                productBack(kept, djh, r.gSn, r.dj, QStringLiteral("g_kc=round(ifnull(g_kc,0)+(?),8)"), {-r.q});
            else
                productBy(r, -1);
            // The posting raised the month's figures of the warehouse: lowered by the same.
            execSql(QStringLiteral("update jxc_kcjs set js_sl=round(ifnull(js_sl,0)-(?),8),js_zje=round(ifnull(js_zje,0)-(?),8) "
                                   "where js_rq=? and ck_sn=?"),
                    {r.q, r.zje, r.kdrq.left(7), r.ckSn});
            batchOut(r);
        }
        stock.finish();
    };
    // What the audit brought in must still be there.
    const auto shortage = [&] { return checkGoodsInCancel(djh, L(s.prefix)); };
    const auto gate = [&] { return askedThenStockAllows(a, djh, shortage); };
    return cancelStockDoc(s, djh, gate, shortage, reverse);
}

} // namespace

UnCheckResult unCheckCf(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    return unCheckSplitBundle(canceller("CF"), djh, Asking{prompter, options}, false);
}

UnCheckResult unCheckKb(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    return unCheckSplitBundle(canceller("KB"), djh, Asking{prompter, options}, true);
}

UnCheckResult unCheckBs(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    return cancelStockDoc(canceller("BS"), djh, [&] { return asked(a, djh); }, {},
                          [&djh] { reverseRows(ledgerRows(djh), -1, true, true); });
}

namespace {
// The overflow's goods must still be in its receipt remainders and in the warehouse.
QString overflowShortage(const QString &djh, const QString &ckSn, const QString &kind)
{
    const QString remainders = checkRklistEnough(djh, ckSn, kind);
    return remainders.isEmpty() ? checkStockEnough(djh, ckSn, kind) : remainders;
}
} // namespace

UnCheckResult unCheckBy(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    QString ckSn;
    const auto gate = [&] { return askedAndStockAllows(a, djh, canceller("BY"), "ck_sn", overflowShortage, ckSn); };
    const auto shortage = [&] { return overflowShortage(djh, ckSn, QStringLiteral("BY")); };
    return cancelStockDoc(canceller("BY"), djh, gate, shortage, [&djh] { reverseRows(ledgerRows(djh), -1, true, true); });
}

// ---------------------------------------------------------------- production, requisition, loans

UnCheckResult unCheckSc(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    QString ckSn, rq;
    const auto gate = [&] { return stockAllowsThenAsked(a, canceller("SC"), djh, ckSn, rq); };
    const auto shortage = [&] { return checkStockEnough(djh, ckSn, QStringLiteral("SC")); };
    return cancelStockDoc(canceller("SC"), djh, gate, shortage, [&djh] { reverseWithAverage(djh, ledgerRows(djh)); },
                          [&] { monthHooks(ckSn, rq); });
}

UnCheckResult unCheckSt(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    QVector<Row> rows;
    return cancelStockDoc(
        canceller("ST"), djh, [&] { return asked(a, djh); }, {},
        [&] {
            rows = ledgerRows(djh);
            reverseWithAverage(djh, rows);
        },
        [&rows] { lastRowMonthHooks(rows); });
}

UnCheckResult unCheckLy(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    const auto reverse = [&djh] {
        const QVector<Row> rows = ledgerRows(djh);
        reverseRows(rows, +1, true, true);
        lastRowMonthHooks(rows);
    };
    // Goods an audited return brought back keep the requisition: the return
    // is cancelled first.
    const auto gate = [&] {
        const QString lt = queryScalar(
            QStringLiteral("select r.gl_djh from jxc_bmlysp r join jxc_bmlyd h on h.gl_djh=r.gl_djh and h.ly_status=1 "
                           "and h.ly_flag=-1 where r.id2 in (select id from jxc_bmlysp where gl_djh=?) "
                           "and r.gl_djh<>? order by r.gl_djh limit 1"),
            {djh, djh});
        if (!lt.isEmpty())
            refuse(QStringLiteral("部门退回单") + lt + QStringLiteral("已退回该领用单的商品，\r\n\r\n请先取消该退回单的审核，") +
                   djh + QStringLiteral(" 不能取消审核！"));
        return asked(a, djh);
    };
    return cancelStockDoc(canceller("LY"), djh, gate, {}, reverse);
}

UnCheckResult unCheckLt(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    QString ckSn, rq;
    const auto gate = [&] { return stockAllowsThenAsked(a, canceller("LT"), djh, ckSn, rq); };
    const bool scrap = djh.startsWith(QLatin1String("LF"));
    const auto reverse = [&] {
        reverseRows(ledgerRows(djh), +1, true, true);
        // The requisition lines count no more what the audit added: each
        // return line's quantity, in the line's unit.
        if (!scrap)
            execSql(QStringLiteral("update jxc_bmlysp set ly_hhsl=ifnull(ly_hhsl,0)-(select sum(r.ly_sl) from jxc_bmlysp r "
                                   "where r.gl_djh=? and r.id2=jxc_bmlysp.id) "
                                   "where id in (select id2 from jxc_bmlysp where gl_djh=?) and gl_djh<>?"),
                    {djh, djh, djh});
        monthHooks(ckSn, rq);
    };
    const auto shortage = [&] { return checkStockEnough(djh, ckSn, QStringLiteral("LT")); };
    return cancelStockDoc(canceller("LT"), djh, gate, shortage, reverse);
}

UnCheckResult unCheckJh(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    return cancelStockDoc(canceller("JH"), djh, [&] { return asked(a, djh); }, {},
                          [&djh] { reverseRows(ledgerRows(djh), +1, true, false); });
}

UnCheckResult unCheckHh(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    // The loan lines count what came back ("hh") or was sold ("xs"), never below 0.
    const RowStep loanLines = [](const Row &r) {
        const char *col = r.fdmc == QLatin1String("hh") ? "jh_hhsl" : r.fdmc == QLatin1String("xs") ? "jh_xssl" : nullptr;
        if (!col) return;
        execSql(QStringLiteral("update jxc_khjhsp set %1=ifnull(%1,0)-(?) where id=?").arg(L(col)), {r.q, r.id2});
        execSql(QStringLiteral("update jxc_khjhsp set %1=0 where %1<0 and id=?").arg(L(col)), {r.id2});
    };
    // The goods given back leave the warehouse again: they must still be there.
    const auto shortage = [&] { return checkGoodsInCancel(djh, QStringLiteral("HH")); };
    const auto gate = [&] { return askedThenStockAllows(a, djh, shortage); };
    // The return stays as a pending document of its own.
    return cancelStockDoc(canceller("HH"), djh, gate, shortage,
                          [&] { reverseRows(ledgerRows(djh), -1, true, false, {}, loanLines); });
}

// ---------------------------------------------------------------- dispatcher

std::optional<UnCheckResult> unCheckDoc(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const DocKind *k = docKindOf(djh.left(2).toUpper());
    if (!k) return std::nullopt;
    switch (k->cancel) {
    case DocCancel::None: return std::nullopt;
    case DocCancel::Cj: return unCheckCj(djh, prompter, options);
    case DocCancel::Ct: return unCheckCt(djh, prompter, options);
    case DocCancel::Xs: return unCheckXs(djh, prompter, options);
    case DocCancel::Xt: return unCheckXt(djh, prompter, options);
    case DocCancel::Xh: return unCheckXh(djh, prompter, options);
    case DocCancel::Db: return unCheckDb(djh, prompter, options);
    case DocCancel::Pd: return unCheckPd(djh, prompter, options);
    case DocCancel::Cf: return unCheckCf(djh, prompter, options);
    case DocCancel::Kb: return unCheckKb(djh, prompter, options);
    case DocCancel::Bs: return unCheckBs(djh, prompter, options);
    case DocCancel::By: return unCheckBy(djh, prompter, options);
    case DocCancel::Sc: return unCheckSc(djh, prompter, options);
    case DocCancel::St: return unCheckSt(djh, prompter, options);
    case DocCancel::Ly: return unCheckLy(djh, prompter, options);
    case DocCancel::Lt: return unCheckLt(djh, prompter, options);
    case DocCancel::Jh: return unCheckJh(djh, prompter, options);
    case DocCancel::Hh: return unCheckHh(djh, prompter, options);
    }
    return std::nullopt;
}
