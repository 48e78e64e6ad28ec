// Cancels of the warehouse documents (transfer DB, stocktaking PD, split CF,
// bundle KB, damage BS, overflow BY) and of the production, requisition and
// customer-loan documents (SC, ST, LY, LT/LF, JH, HH). Their postings moved
// stock only, so their cancels reverse stock only.
#include "core/dataModule.h"
#include "core/loginState.h"
#include "platform/msgbox.h"
#include "posting/fixDocNo.h"
#include "posting/stockCheck.h"
#include "posting/stockrows.h"
#include "posting/unCheck.h"
#include "posting/unCheckCommon.h"

using namespace uncheck;

namespace {

// A kind's number prefix, which also picks the fallback DocKind in kindOf, and the module and
// position that rightOk checks together with the name.
struct StockDoc {
    const char *prefix;
    const char *module;
    int position;
    const char *name; // in the refusal and the log line
};

// CF and KB share kcgl 16, BS and BY share kcgl 10, and JH and HH share rcgl 4, so each pair is
// gated by the same module and position under different names.
const StockDoc kDb = {"DB", "kcgl", 4, "库存调拨单"};
const StockDoc kPd = {"PD", "kcgl", 7, "库存盘点单"};
const StockDoc kCf = {"CF", "kcgl", 16, "商品拆分单"};
const StockDoc kKb = {"KB", "kcgl", 16, "商品捆绑单"};
const StockDoc kBs = {"BS", "kcgl", 10, "商品报损单"};
const StockDoc kBy = {"BY", "kcgl", 10, "商品报溢单"};
const StockDoc kSc = {"SC", "cggl", 9, "生产入库单"};
const StockDoc kSt = {"ST", "cggl", 12, "生产退库单"};
const StockDoc kLy = {"LY", "xsgl", 9, "部门领用单"};
const StockDoc kLt = {"LT", "xsgl", 12, "部门退回单"};
const StockDoc kJh = {"JH", "rcgl", 4, "客户借货单"};
const StockDoc kHh = {"HH", "rcgl", 4, "客户还货单"};

const DocKind &kindOf(const QString &djh, const StockDoc &s)
{
    // The number's own first two letters choose the kind. An LF number handled by unCheckLt
    // therefore gets the LF kind wherever docKind knows it; otherwise the table's prefix is used.
    const DocKind *k = docKind(djh.left(2));
    return k ? *k : *docKind(L(s.prefix));
}

// Right, then whether anything is posted under the number.
bool rightAndPosted(const StockDoc &s, const DocKind &k, const QString &djh)
{
    if (!rightOk(L(s.module), s.position, QString::fromUtf8(s.name))) return false;
    // Without the right nothing further is checked. A document counts as posted when its audited
    // header is found or when ledger rows still carry its number.
    return !auditedHeader(k, djh).isEmpty() || hasLedgerRows(djh);
}

// The note is 取消审核, the kind's name and the number run together, with no separator.
QString logNote(const StockDoc &s, const QString &djh) { return QStringLiteral("取消审核") + QString::fromUtf8(s.name) + djh; }

// One ledger row of the document, as the reversal needs it.
struct Row {
    // sl keeps the quantity as text for the batch routines, while q holds it as a number. id2
    // points at the source document's line, which the LT and HH cancels update.
    QString id, gSn, ckSn, sl, kdrq, yxq, ph, mjph, scrq, fdmc;
    double q = 0, dj = 0, zje = 0;
    qint64 id2 = 0;
};

QVector<Row> ledgerRows(const QString &sql, const QString &djh)
{
    // The query must take the number as its only parameter. Rows come back in the query's own
    // order, which every caller gives as id order.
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

// Stock of the row's warehouse changed by sign * q.
void stockBy(const Row &r, int sign)
{
    // The change goes to both kc_sl and kc_zsl, with missing values counting as 0: q 5 with sign
    // -1 lowers each by 5. A product with no jxc_kcsp row in that warehouse matches nothing and is
    // left as it is.
    execSql(QStringLiteral("update jxc_kcsp set kc_sl=ifnull(kc_sl,0)+(?),kc_zsl=ifnull(kc_zsl,0)+(?) "
                           "where ck_sn=? and g_sn=?"),
            {sign * r.q, sign * r.q, r.ckSn, r.gSn});
}

void productBy(const Row &r, int sign)
{
    execSql(QStringLiteral("update jxc_goods set g_kc=ifnull(g_kc,0)+(?) where g_sn=?"), {sign * r.q, r.gSn});
}

void productWithAverage(const Row &r, int sign)
{
    // Hands setAverage the row's price together with the g_kc change, where productBy changes the
    // total alone.
    setAverage(r.gSn, r.dj, QStringLiteral("g_kc=ifnull(g_kc,0)+(?)"), {sign * r.q});
}

// Undoing a receipt takes batch quantities out and undoing an issue puts them back, using the
// row's batch details and its text quantity.
void batchOut(const Row &r) { subTkcsl(r.gSn, r.ckSn, r.sl, r.yxq, r.ph, r.mjph, r.scrq); }
void batchIn(const Row &r) { addTkcsl(r.gSn, r.ckSn, r.sl, r.yxq, r.ph, r.mjph, r.scrq); }

void deleteLedger(const QString &djh, bool expenses)
{
    execSql(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {djh});
    // With expenses set, the jxc_yyfy rows of the number go too. The PD, CF, KB, BS, BY, LY, LT
    // and HH cancels ask for this.
    if (expenses) execSql(QStringLiteral("delete from jxc_yyfy where gl_djh=?"), {djh});
}

// Damage, overflow and transfer: stock, product total, walk, batch per row.
void reverseSimple(const QString &djh, bool productTotals)
{
    // Each row, in id order, loses q from its warehouse stock, and from g_kc when productTotals is
    // set. It then gets its walk and has its batch quantity taken out.
    ReverseWalks walks;
    for (const Row &r : ledgerRows(djh)) {
        stockBy(r, -1);
        if (productTotals) productBy(r, -1);
        walks.walk(r.id, r.gSn, r.ckSn);
        batchOut(r);
    }
}

} // namespace

// ---------------------------------------------------------------- warehouse documents

void unCheckDb(const QString &djh)
{
    const DocKind &k = kindOf(djh, kDb);
    // The right and posting, the veto and the user's confirmation are checked in that order. Any
    // refusal returns before the transaction opens, so nothing is written.
    if (!rightAndPosted(kDb, k, djh) || !vetoOk(djh) || !confirmed(confirmText(djh))) return;
    // The receiving warehouse comes from the transfer header: a row with db_status 1 first, then
    // the lowest id.
    const QString ckIn = queryScalar(QStringLiteral("select ck_in from jxc_kcdbd where gl_djh=? order by (db_status=1) desc,id limit 1"),
                                     {djh});
    // The stock check runs outside the transaction, and a refusal from stockMessageAllows ends the
    // cancel.
    if (!stockMessageAllows(checkStockEnough(djh, ckIn, QStringLiteral("DB")))) return;

    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    // The source warehouse gets its quantity back, the receiving one loses it.
    reverseSimple(djh, false);
    // The header is reset and the ledger rows are deleted only after the loop has read them.
    // finish takes the transaction and the log note.
    resetHeader(k, djh);
    deleteLedger(djh, false);
    finish(tx, logNote(kDb, djh));
}

void unCheckPd(const QString &djh)
{
    const DocKind &k = kindOf(djh, kPd);
    // The stocktaking cancel skips vetoOk and asks a fixed question instead of confirmText.
    if (!rightAndPosted(kPd, k, djh) || !confirmed(QStringLiteral("您的操作将取消当前的单据，确认吗？"))) return;

    // A later movement of a counted product in the warehouse keeps the count.
    const ResultSet h = anyHeader(k, djh);
    const QString pdRq = h.isEmpty() ? QString() : h.text(0, "pd_rq");
    const QString ckSn = h.isEmpty() ? QString() : h.text(0, "ck_sn");
    // Only ledger rows with an id above this count's last row count as later. When the count has
    // no rows the bound is 0, so every row qualifies.
    const QString lastId = queryScalar(QStringLiteral("select id from jxc_goodslist where gl_djh=? order by id desc limit 1"), {djh});
    // A later movement is any ledger row in the counted warehouse for a product listed in
    // jxc_kcpdsp under this number. It must be dated at or after the end of the count day, taken
    // as the first ten characters of pd_rq plus 23:59:59.
    const QString later = queryScalar(
        QStringLiteral("select gl_djh from jxc_goodslist where ck_sn=? and gl_kdrq>=? and id>? and g_sn in "
                       "(select distinct g_sn from jxc_kcpdsp where gl_djh=?) limit 1"),
        {ckSn, pdRq.left(10) + QStringLiteral(" 23:59:59"), lastId.isEmpty() ? qint64(0) : lastId.toLongLong(), djh});
    if (!later.isEmpty()) {
        Msg::info(QStringLiteral("在【") + pdRq + QStringLiteral("】日期之后盘点商品已发生业务，\r\n\r\n单号为：【") + later +
                  QStringLiteral("】，\r\n\r\n该盘点单 ") + djh + QStringLiteral(" 不能撤销！"));
        return;
    }

    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    // Joining jxc_kcpdsp by number and id2 keeps only the ledger rows that have a count line. The
    // extra pd_sl, kc_sl and kc_zsl columns are not read into Row.
    const QVector<Row> rows = ledgerRows(
        QStringLiteral("select a.*,b.pd_sl,b.kc_sl,b.kc_zsl from jxc_goodslist a,jxc_kcpdsp b where a.gl_djh=b.gl_djh "
                       "and a.id2=b.id2 and a.gl_djh=? order by a.id"),
        djh);
    ReverseWalks walks;
    for (const Row &r : rows) {
        stockBy(r, -1);
        productBy(r, -1);
        // The month summary of the row's warehouse, keyed by the first seven characters of
        // gl_kdrq, also loses the row's quantity and its total amount.
        execSql(QStringLiteral("update jxc_kcjs set js_sl=ifnull(js_sl,0)-(?),js_zje=ifnull(js_zje,0)-(?) "
                               "where js_rq=? and ck_sn=?"),
                {r.q, r.zje, r.kdrq.left(7), r.ckSn});
        walks.walk(r.id, r.gSn, r.ckSn);
        batchOut(r);
    }
    resetHeader(k, djh);
    deleteLedger(djh, true);
    finish(tx, QStringLiteral("取消审核库存盘点单：") + djh);
}

namespace {

// Split and bundle: the walk first, then stock and product.
void unCheckSplitBundle(const StockDoc &s, const QString &djh, bool averageOnEveryRow)
{
    const DocKind &k = kindOf(djh, s);
    if (!rightAndPosted(s, k, djh) || !vetoOk(djh) || !confirmed(confirmText(djh))) return;

    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    ReverseWalks walks;
    for (const Row &r : ledgerRows(djh)) {
        // Here the walk runs before the stock changes, whereas reverseSimple runs it after them.
        walks.walk(r.id, r.gSn, r.ckSn);
        stockBy(r, -1);
        // For a split, only rows with a positive q go through setAverage, and the others change
        // g_kc alone. A bundle re-averages every row.
        if (averageOnEveryRow || r.q > 0)
            productWithAverage(r, -1); // a part received: the average without it
        else
            productBy(r, -1);
        batchOut(r);
    }
    resetHeader(k, djh);
    deleteLedger(djh, true);
    finish(tx, logNote(s, djh));
}

} // namespace

void unCheckCf(const QString &djh) { unCheckSplitBundle(kCf, djh, false); }
void unCheckKb(const QString &djh) { unCheckSplitBundle(kKb, djh, true); }

void unCheckBs(const QString &djh)
{
    const DocKind &k = kindOf(djh, kBs);
    if (!rightAndPosted(kBs, k, djh) || !vetoOk(djh) || !confirmed(confirmText(djh))) return;
    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    // Damage, like overflow, also lowers g_kc, which the transfer leaves alone.
    reverseSimple(djh, true);
    resetHeader(k, djh);
    deleteLedger(djh, true);
    finish(tx, logNote(kBs, djh));
}

void unCheckBy(const QString &djh)
{
    const DocKind &k = kindOf(djh, kBy);
    if (!rightAndPosted(kBy, k, djh) || !vetoOk(djh) || !confirmed(confirmText(djh))) return;
    // The overflow's warehouse is taken from its header in the same way as the transfer's
    // receiving warehouse, and checkRklistEnough decides whether the stock may go.
    const QString ckSn = queryScalar(QStringLiteral("select ck_sn from jxc_byd where gl_djh=? order by (by_status=1) desc,id limit 1"),
                                     {djh});
    if (!stockMessageAllows(checkRklistEnough(djh, ckSn, QStringLiteral("BY")))) return;
    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    reverseSimple(djh, true);
    resetHeader(k, djh);
    deleteLedger(djh, true);
    finish(tx, logNote(kBy, djh));
}

// ---------------------------------------------------------------- production, requisition, loans

void unCheckSc(const QString &djh)
{
    const DocKind &k = kindOf(djh, kSc);
    if (!rightAndPosted(kSc, k, djh) || !vetoOk(djh)) return;
    // A missing header leaves the warehouse and date empty, and they are passed on to the stock
    // check and to monthHooks as they are.
    const ResultSet h = anyHeader(k, djh);
    const QString ckSn = h.isEmpty() ? QString() : h.text(0, "ck_sn");
    const QString rq = h.isEmpty() ? QString() : h.text(0, "sc_rq");
    if (!stockMessageAllows(checkStockEnough(djh, ckSn, QStringLiteral("SC")))) return;
    // Unlike the transfer, the production receipt asks for confirmation only after the stock
    // check.
    if (!confirmed(confirmText(djh))) return;

    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    ReverseWalks walks;
    for (const Row &r : ledgerRows(djh)) {
        stockBy(r, -1);
        walks.walk(r.id, r.gSn, r.ckSn);
        productWithAverage(r, -1);
        batchOut(r);
    }
    resetHeader(k, djh);
    deleteLedger(djh, false);
    // monthHooks runs after the ledger rows are gone, but still inside the same transaction.
    monthHooks(ckSn, rq);
    finish(tx, logNote(kSc, djh));
}

void unCheckSt(const QString &djh)
{
    const DocKind &k = kindOf(djh, kSt);
    if (!rightAndPosted(kSt, k, djh) || !vetoOk(djh) || !confirmed(confirmText(djh))) return;

    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    // The rows are kept because deleteLedger removes them before monthHooks runs. monthHooks takes
    // the warehouse and date of the last row, or empty texts when there were no rows.
    const QVector<Row> rows = ledgerRows(djh);
    ReverseWalks walks;
    for (const Row &r : rows) {
        stockBy(r, -1);
        walks.walk(r.id, r.gSn, r.ckSn);
        productWithAverage(r, -1);
        batchOut(r);
    }
    resetHeader(k, djh);
    deleteLedger(djh, false);
    monthHooks(rows.isEmpty() ? QString() : rows.last().ckSn, rows.isEmpty() ? QString() : rows.last().kdrq);
    finish(tx, logNote(kSt, djh));
}

void unCheckLy(const QString &djh)
{
    const DocKind &k = kindOf(djh, kLy);
    if (!rightAndPosted(kLy, k, djh) || !vetoOk(djh) || !confirmed(confirmText(djh))) return;

    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    const QVector<Row> rows = ledgerRows(djh);
    ReverseWalks walks;
    for (const Row &r : rows) {
        // The requisition took stock out, so each row is added back to stock, to g_kc and to the
        // batches.
        stockBy(r, +1);
        productBy(r, +1);
        walks.walk(r.id, r.gSn, r.ckSn);
        batchIn(r);
    }
    // Here monthHooks runs before the header reset, unlike in the production cancels.
    monthHooks(rows.isEmpty() ? QString() : rows.last().ckSn, rows.isEmpty() ? QString() : rows.last().kdrq);
    resetHeader(k, djh);
    deleteLedger(djh, true);
    finish(tx, logNote(kLy, djh));
}

void unCheckLt(const QString &djh)
{
    const DocKind &k = kindOf(djh, kLt);
    if (!rightAndPosted(kLt, k, djh) || !vetoOk(djh)) return;
    const ResultSet h = anyHeader(k, djh);
    const QString ckSn = h.isEmpty() ? QString() : h.text(0, "ck_sn");
    const QString rq = h.isEmpty() ? QString() : h.text(0, "ly_rq");
    if (!stockMessageAllows(checkStockEnough(djh, ckSn, QStringLiteral("LT")))) return;
    if (!confirmed(confirmText(djh))) return;

    // The dispatcher sends LF numbers here too, and those leave the requisition lines alone.
    const bool scrap = djh.startsWith(QLatin1String("LF"));
    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    ReverseWalks walks;
    for (const Row &r : ledgerRows(djh)) {
        stockBy(r, +1);
        productBy(r, +1);
        // The requisition line the goods came back from counts them no more.
        if (!scrap)
            execSql(QStringLiteral("update jxc_bmlysp set ly_hhsl=ifnull(ly_hhsl,0)+(?) where id=?"), {r.q, r.id2});
        walks.walk(r.id, r.gSn, r.ckSn);
        batchIn(r);
    }
    monthHooks(ckSn, rq);
    resetHeader(k, djh);
    deleteLedger(djh, true);
    finish(tx, logNote(kLt, djh));
}

void unCheckJh(const QString &djh)
{
    const DocKind &k = kindOf(djh, kJh);
    if (!rightAndPosted(kJh, k, djh) || !vetoOk(djh) || !confirmed(confirmText(djh))) return;
    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    ReverseWalks walks;
    for (const Row &r : ledgerRows(djh)) {
        // The loan cancel adds stock back but touches no batch and no expenses.
        stockBy(r, +1);
        productBy(r, +1);
        walks.walk(r.id, r.gSn, r.ckSn);
    }
    resetHeader(k, djh);
    deleteLedger(djh, false);
    finish(tx, logNote(kJh, djh));
}

void unCheckHh(const QString &djh)
{
    const DocKind &k = kindOf(djh, kHh);
    if (!rightAndPosted(kHh, k, djh) || !vetoOk(djh) || !confirmed(confirmText(djh))) return;
    Transaction tx(db());
    if (!startReversal(k, djh)) return;
    ReverseWalks walks;
    for (const Row &r : ledgerRows(djh)) {
        stockBy(r, -1);
        productBy(r, -1);
        walks.walk(r.id, r.gSn, r.ckSn);
        // The loan lines count what came back ("hh") or was sold ("xs"), never below 0.
        const char *col = r.fdmc == QLatin1String("hh") ? "jh_hhsl" : r.fdmc == QLatin1String("xs") ? "jh_xssl" : nullptr;
        if (col) {
            execSql(QStringLiteral("update jxc_khjhsp set %1=ifnull(%1,0)-(?) where id=?").arg(L(col)), {r.q, r.id2});
            // The second update clamps the count: a jh_hhsl of 3 less a row of 5 becomes -2, and
            // then 0.
            execSql(QStringLiteral("update jxc_khjhsp set %1=0 where %1<0 and id=?").arg(L(col)), {r.id2});
        }
    }
    // The return stays as a pending document of its own.
    resetHeader(k, djh);
    deleteLedger(djh, true);
    finish(tx, logNote(kHh, djh));
}

// ---------------------------------------------------------------- dispatcher

bool unCheckDoc(const QString &djh)
{
    static const struct {
        const char *prefix;
        void (*cancel)(const QString &);
    } routes[] = {
        {"CJ", unCheckCj}, {"CT", unCheckCt}, {"XS", unCheckXs}, {"XT", unCheckXt}, {"XH", unCheckXh},
        {"DB", unCheckDb}, {"PD", unCheckPd}, {"CF", unCheckCf}, {"KB", unCheckKb}, {"BS", unCheckBs},
        {"BY", unCheckBy}, {"SC", unCheckSc}, {"ST", unCheckSt}, {"LY", unCheckLy}, {"LT", unCheckLt},
        {"LF", unCheckLt}, {"JH", unCheckJh}, {"HH", unCheckHh},
    };
    // The match ignores case, because the first two letters are upper-cased before they are
    // compared; LT and LF both go to unCheckLt.
    const QString prefix = djh.left(2).toUpper();
    for (const auto &r : routes)
        if (prefix == QLatin1String(r.prefix)) {
            r.cancel(djh);
            // true means a route was found, not that the cancel went through. An unknown prefix
            // gives false and does nothing.
            return true;
        }
    return false;
}
