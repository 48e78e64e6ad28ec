// Cancels of the purchase and sales documents: purchase receipts (CJ) and
// returns (CT), sales (XS), sales returns (XT) and exchanges (XH).
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/fix_doc_no.h"
#include "engine/stock_check.h"
#include "engine/stock_ledger.h"
#include "engine/stock_rows.h"
#include "engine/un_check.h"
#include "engine/un_check_common.h"

#include <optional>

using namespace uncheck;

namespace {

MemberReversalHook g_memberHook = nullptr;
const char kNoMemberHook[] = "会员积分和储值无法退回，不能取消审核！";

// The member of a point-of-sale document (any header of the number carries
// the mark) as the audited header names it: the cancel gives back his points
// and stored value (undoPointOfSale). "" for any other document.
// Whether a header of the number carries the kind's point-of-sale mark.
bool isPointOfSale(const DocKind &k, const QString &djh)
{
    return k.posMark &&
           !queryScalar(QStringLiteral("select gl_djh from %1 where %2 and gl_djh=? limit 1").arg(L(k.header), L(k.posMark)),
                        {djh})
                .isEmpty();
}

QString posMember(const DocKind &k, const QString &djh, const ResultSet &header)
{
    if (header.isEmpty() || !isPointOfSale(k, djh)) return {};
    return header.text(0, QStringLiteral("hy_sn"));
}

// What the tests before the transaction found out.
struct Found {
    ResultSet header;
    QString date; // the header's date, else the date of the document's ledger rows
    QString ckSn; // the header's warehouse, else that of the ledger rows
};

// Right, warehouse records, header, auditor rule, veto, the member of a
// point-of-sale document and confirmation, in this order: a refusal is
// raised, a stop (nothing to cancel, No) returned; nullopt when the cancel
// goes on.
std::optional<UnCheckResult> tradeGate(const DocKind &k, const QString &djh, const Asking &a, bool testRight,
                                       const QString &recordsSql, const QString &recordsMsg, Found &f,
                                       const std::function<void()> &linked = {})
{
    if (testRight) requireRight(L(k.module), k.cancelRight, k.cancelNameText());
    if (!recordsSql.isEmpty() && !queryScalar(recordsSql, {djh}).isEmpty()) refuse(recordsMsg);
    f.header = auditedHeader(k, djh);
    if (f.header.isEmpty() && !hasLedgerRows(djh)) return UnCheckResult::NothingToCancel;
    const QString checker = f.header.isEmpty() ? QString() : f.header.text(0, L(k.checker));
    requireAuditor(djh, checker, L(k.module), k.cancelRight);
    requireNoVeto(djh);
    if (linked) linked();
    // Nobody could give the member's points and stored value back (the
    // header editor keeps them: it posts the document again at once).
    if (!g_memberHook && !a.options.keepAuditedHeader && !posMember(k, djh, f.header).isEmpty())
        refuse(QString::fromUtf8(kNoMemberHook));
    if (!a.confirmed(confirmText(djh))) return UnCheckResult::Declined;
    if (!f.header.isEmpty()) {
        f.date = f.header.text(0, L(k.date));
        f.ckSn = f.header.text(0, QStringLiteral("ck_sn"));
    }
    if (f.date.isEmpty() || f.ckSn.isEmpty()) {
        const ResultSet r = openSelect(
            QStringLiteral("select gl_kdrq,ck_sn from jxc_goodslist where gl_djh=? order by id limit 1"), {djh});
        if (!r.isEmpty()) {
            if (f.date.isEmpty()) f.date = r.text(0, 0);
            if (f.ckSn.isEmpty()) f.ckSn = r.text(0, 1);
        }
    }
    return std::nullopt;
}


// The money rows of a purchase or sales document, in the order the posting
// wrote them. Collections and payments registered against the document are
// documents of their own and stay.
void deleteTradeRows(const QString &djh, bool expenses)
{
    execSql(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {djh});
    deleteCashRows(djh);
    if (expenses) execSql(QStringLiteral("delete from jxc_yyfy where gl_djh=?"), {djh});
    deleteYsyfkRows(djh);
    execSql(QStringLiteral("delete from jxc_ysyfk_dj where gl_djh=?"), {djh});
    deleteInvoiceRows(djh);
}

// A return whose last line came from a receipt (or sale) line: the return
// lines lose their link and the source document is open again for returns
// when any of its lines is not wholly taken (moved in or out, `movedSuffix`,
// or taken back).
void unlinkReturn(const DocKind &ret, const DocKind &src, const char *movedSuffix, const QString &djh, qint64 lastId2)
{
    execSql(QStringLiteral("update %1 set id2=0 where gl_djh=?").arg(L(ret.lines)), {djh});
    execSql(QStringLiteral("update %1 set %2='' where gl_djh=?").arg(L(ret.header), headerColumn(ret, "note")), {djh});
    const QString src0 =
        queryScalar(QStringLiteral("select gl_djh from %1 where id2=? limit 1").arg(L(src.lines)), {lastId2});
    if (src0.isEmpty()) return;
    const QString open = QStringLiteral("%1>ifnull(%2,0)+ifnull(%3,0)")
                             .arg(lineColumn(src, "sl"), lineColumn(src, movedSuffix), lineColumn(src, "qxsl"));
    if (!queryScalar(QStringLiteral("select 1 from %1 where gl_djh=? and %2 limit 1").arg(L(src.lines), open), {src0})
             .isEmpty())
        execSql(QStringLiteral("update %1 set %2=0 where gl_djh=?").arg(L(src.header), headerColumn(src, "crk")), {src0});
}

// A document made at the point of sale: the member's points and stored value
// go back, then the point-of-sale copies.
void undoPointOfSale(const QString &djh, const QString &hySn, const char *mode)
{
    if (!hySn.isEmpty()) {
        if (!g_memberHook) refuse(QString::fromUtf8(kNoMemberHook)); // rolls the cancel back
        g_memberHook(djh, hySn, L(mode));
    }
    execSql(QStringLiteral("delete from jxc_posxsd where gl_djh=?"), {djh});
    execSql(QStringLiteral("delete from jxc_posxssp where gl_djh=?"), {djh});
}

// An audited return that took goods of the sale back (its lines name the
// sale or one of its lines, at the till and on the sales road alike) keeps the sale: the
// return is cancelled first, or the goods and the member's figures would
// be given back twice.
// The header editor's cancel keeps the returns' links and posts the sale
// again in its own transaction: nothing is given back twice, so it passes.
void refuseReturnedSale(const QString &djh, const UnCheckOptions &options)
{
    if (options.keepAuditedHeader) return;
    const QString xt = queryScalar(
        QStringLiteral("select h.gl_djh from jxc_xsthd h where h.th_status=1 and h.gl_djh in "
                       "(select l.gl_djh from jxc_xsthsp l where l.gl_djh2=? or (ifnull(l.id2,0)<>0 and l.id2 in "
                       "(select s.id2 from jxc_lsxssp s where s.gl_djh=? and ifnull(s.id2,0)<>0))) "
                       "order by h.gl_djh limit 1"),
        {djh, djh});
    if (!xt.isEmpty())
        refuse(QStringLiteral("销售退货单") + xt + QStringLiteral("已退回该销售单的商品，\r\n\r\n请先取消该退货单的审核，") + djh +
               QStringLiteral(" 不能取消审核！"));
}

QString logNote(const DocKind &k, const QString &djh)
{
    return QStringLiteral("取消审核") + k.cancelLogText() + djh;
}

// The money rows of the kind's ledgers (deleteTradeRows).
void deleteTradeRows(const DocKind &k, const QString &djh) { deleteTradeRows(djh, k.posts(ExpenseLedger)); }

} // namespace

void setMemberReversalHook(MemberReversalHook hook) { g_memberHook = hook; }

// ---------------------------------------------------------------- purchase receipt

UnCheckResult unCheckCj(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    const DocKind &k = *docKind(QStringLiteral("CJ"));
    Found f;
    if (const auto stop = tradeGate(k, djh, a, true, QStringLiteral("select gl_djh from jxc_rksp where gl_djh=? limit 1"),
                                    QStringLiteral("该单据") + djh +
                                        QStringLiteral("已有入库信息，不能取消审核！\r\n\r\n请在商品入库单中删除该单据的所有信息，\r\n\r\n然后再取消审核！"),
                                    f))
        return *stop;
    if (!a.stockAllows(checkStockEnough(djh, f.ckSn, L(k.prefix)))) return UnCheckResult::Declined;
    if (options.askOnly) return UnCheckResult::Cancelled;

    Transaction tx(db());
    if (!startReversal(k, djh)) return UnCheckResult::NothingToCancel;
    refuseShortStockAgain([&] { return checkStockEnough(djh, f.ckSn, L(k.prefix)); });
    const ResultSet rows = openSelect(
        QStringLiteral("select a.id,a.g_sn,a.ck_sn,a.gl_sl,a.gl_dj,a.t_yxq,a.t_ph,a.t_mjph,a.t_scrq,"
                       "case when b.jh_rksl=0 then b.jh_rksl else b.jh_zsl end "
                       "from jxc_goodslist a,jxc_jhsp b where a.gl_djh=b.gl_djh and a.id2=b.id2 and a.g_sn=b.g_sn "
                       "and a.g_sn<>'00000000' and a.gl_djh=? order by a.id"),
        {djh});
    QVector<StockMove> moves;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const double sl = rows.num(i, 3), onHand = rows.num(i, 9);
        moves << StockMove{rows.text(i, 1), rows.text(i, 2), -onHand, -sl, 0, -onHand};
    }
    // The averages that stood go back first: a walk that no earlier row
    // opens starts from the product's average.
    const QHash<QString, double> kept = giveBackAverages(djh);
    ReverseWalks walks;
    ReverseStock stock(djh, walks, moves, false);
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString gSn = rows.text(i, 1), ckSn = rows.text(i, 2);
        const double dj = rows.num(i, 4), onHand = rows.num(i, 9);
        walks.walk(rows.text(i, 0), gSn, ckSn);
        stock.move(i);
        productBack(kept, djh, gSn, dj, QStringLiteral("g_kc=round(ifnull(g_kc,0)-(?),8),g_cgpl=ifnull(g_cgpl,0)-1"), {onHand});
        subTkcsl(gSn, ckSn, rows.text(i, 3), rows.text(i, 5), rows.text(i, 6), rows.text(i, 7), rows.text(i, 8));
    }
    stock.finish();
    // The amount paid later against the receipt (j_hkje) stays on the header
    // with the payments registered against it; so in every cancel below.
    if (!options.keepAuditedHeader) resetHeader(k, djh);
    deleteTradeRows(k, djh);
    if (sysParams.purchaseOrders) reverseOrderProgress(kPurchaseOrderProgress, djh);
    monthHooks(f.ckSn, f.date);
    return finish(tx, logNote(k, djh));
}

// ---------------------------------------------------------------- purchase return

UnCheckResult unCheckCt(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    const DocKind &k = *docKind(QStringLiteral("CT"));
    Found f;
    // The date editor of the purchase query posts the return again at once.
    if (const auto stop = tradeGate(k, djh, a, !options.keepAuditedHeader, {}, {}, f)) return *stop;
    if (options.askOnly) return UnCheckResult::Cancelled;

    Transaction tx(db());
    if (!startReversal(k, djh)) return UnCheckResult::NothingToCancel;
    // Every row the posting moved, the pseudo product's included.
    const ResultSet rows = openSelect(QStringLiteral("select id,g_sn,ck_sn,gl_sl,gl_dj,t_yxq,t_ph,t_mjph,t_scrq,"
                                                     "ifnull(id2,0) from jxc_goodslist where gl_djh=? order by id"),
                                      {djh});
    // A row linked to a receipt line leaves the quantity on hand as it is.
    const auto onHandOf = [&rows](int i) { return rows.value(i, 9).toLongLong() != 0 ? 0.0 : rows.num(i, 3); };
    QVector<StockMove> moves;
    for (int i = 0; i < rows.rowCount(); ++i)
        moves << StockMove{rows.text(i, 1), rows.text(i, 2), -onHandOf(i), -rows.num(i, 3), 0, -onHandOf(i)};
    const QHash<QString, double> kept = giveBackAverages(djh);
    ReverseWalks walks;
    ReverseStock stock(djh, walks, moves, false);
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString gSn = rows.text(i, 1), ckSn = rows.text(i, 2);
        const double dj = rows.num(i, 4);
        const qint64 id2 = rows.value(i, 9).toLongLong();
        if (id2 != 0) execSql(QStringLiteral("update jxc_jhsp set jh_qxsl=0 where id2=?"), {id2});
        walks.walk(rows.text(i, 0), gSn, ckSn);
        stock.move(i);
        productBack(kept, djh, gSn, dj, QStringLiteral("g_kc=round(ifnull(g_kc,0)-(?),8),g_cgpl=ifnull(g_cgpl,0)+1"),
                    {onHandOf(i)});
        subTkcsl(gSn, ckSn, rows.text(i, 3), rows.text(i, 5), rows.text(i, 6), rows.text(i, 7), rows.text(i, 8));
    }
    stock.finish();
    if (!rows.isEmpty() && rows.value(rows.rowCount() - 1, 9).toLongLong() != 0)
        unlinkReturn(k, *docKind(QStringLiteral("CJ")), "rksl", djh, rows.value(rows.rowCount() - 1, 9).toLongLong());
    if (!options.keepAuditedHeader) resetHeader(k, djh);
    deleteTradeRows(k, djh);
    monthHooks(f.ckSn, f.date);
    return finish(tx, logNote(k, djh));
}

// ---------------------------------------------------------------- sale

UnCheckResult unCheckXs(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    const DocKind &k = *docKind(QStringLiteral("XS"));
    Found f;
    if (const auto stop = tradeGate(k, djh, a, true, QStringLiteral("select gl_djh from jxc_cksp where gl_djh2=? limit 1"),
                                    QStringLiteral("该单据") + djh +
                                        QStringLiteral("已有出库信息，不能取消审核！\r\n\r\n请在商品出库单中删除该单据的所有信息，\r\n\r\n然后再取消审核！"),
                                    f, [&] { refuseReturnedSale(djh, options); }))
        return *stop;
    if (options.askOnly) return UnCheckResult::Cancelled;

    Transaction tx(db());
    // Asked again under the write lock: another workstation may have
    // audited a return of the sale since.
    refuseReturnedSale(djh, options);
    if (!startReversal(k, djh)) return UnCheckResult::NothingToCancel;
    const ResultSet rows = openSelect(
        QStringLiteral("select distinct a.id,a.g_sn,a.ck_sn,a.gl_sl,a.t_yxq,a.t_ph,a.t_mjph,a.t_scrq,"
                       "case when b.ls_cksl=0 then b.ls_cksl else b.ls_zsl end "
                       "from jxc_goodslist a,jxc_lsxssp b where a.gl_djh=b.gl_djh and a.id2=b.id2 and a.g_sn<>'00000000' "
                       "and a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
        {djh});
    QVector<StockMove> moves;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const double q = rows.num(i, 3), onHand = rows.num(i, 8);
        moves << StockMove{rows.text(i, 1), rows.text(i, 2), onHand, q, -q, onHand};
    }
    // The header editor posts the sale again at once: the later averages counted it and still do.
    const QStringList counted = options.keepAuditedHeader ? QStringList() : averagesCountedBy(djh);
    ReverseWalks walks;
    ReverseStock stock(djh, walks, moves, true);
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString gSn = rows.text(i, 1), ckSn = rows.text(i, 2);
        execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)+(?),8),g_xspl=ifnull(g_xspl,0)-1 where g_sn=?"),
                {rows.num(i, 8), gSn});
        walks.walk(rows.text(i, 0), gSn, ckSn);
        stock.move(i);
        addTkcsl(gSn, ckSn, rows.text(i, 3), rows.text(i, 4), rows.text(i, 5), rows.text(i, 6), rows.text(i, 7));
    }
    stock.finish();
    averageAgain(counted, djh);
    // The header editor posts the sale again at once: its till bill and what
    // it gave the member stand.
    if (isPointOfSale(k, djh) && !options.keepAuditedHeader)
        undoPointOfSale(djh, f.header.isEmpty() ? QString() : f.header.text(0, QStringLiteral("hy_sn")), "unXS");
    if (!options.keepAuditedHeader) resetHeader(k, djh, QStringLiteral("ls_dhbz=0"));
    deleteTradeRows(k, djh);
    if (sysParams.salesOrders) reverseOrderProgress(kSalesOrderProgress, djh);
    monthHooks(f.ckSn, f.date);
    return finish(tx, logNote(k, djh));
}

// ---------------------------------------------------------------- sales return

UnCheckResult unCheckXt(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    const DocKind &k = *docKind(QStringLiteral("XT"));
    Found f;
    if (const auto stop = tradeGate(k, djh, a, true, {}, {}, f)) return *stop;
    if (!a.stockAllows(checkStockEnough(djh, f.ckSn, L(k.prefix)))) return UnCheckResult::Declined;
    if (options.askOnly) return UnCheckResult::Cancelled;

    Transaction tx(db());
    if (!startReversal(k, djh)) return UnCheckResult::NothingToCancel;
    refuseShortStockAgain([&] { return checkStockEnough(djh, f.ckSn, L(k.prefix)); });
    // Every row the posting moved, the pseudo product's included.
    const ResultSet rows = openSelect(QStringLiteral("select id,g_sn,ck_sn,gl_sl,t_yxq,t_ph,t_mjph,t_scrq,ifnull(id2,0) "
                                                     "from jxc_goodslist where gl_djh=? order by id"),
                                      {djh});
    // A row linked to a sale line leaves the quantity on hand as it is.
    const auto onHandOf = [&rows](int i) { return rows.value(i, 8).toLongLong() != 0 ? 0.0 : rows.num(i, 3); };
    QVector<StockMove> moves;
    for (int i = 0; i < rows.rowCount(); ++i)
        moves << StockMove{rows.text(i, 1), rows.text(i, 2), onHandOf(i), rows.num(i, 3), -rows.num(i, 3), onHandOf(i)};
    const QStringList counted = options.keepAuditedHeader ? QStringList() : averagesCountedBy(djh);
    ReverseWalks walks;
    ReverseStock stock(djh, walks, moves, true);
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString gSn = rows.text(i, 1), ckSn = rows.text(i, 2);
        const qint64 id2 = rows.value(i, 8).toLongLong();
        if (id2 != 0) execSql(QStringLiteral("update jxc_lsxssp set ls_qxsl=0 where id2=?"), {id2});
        // The product's sales count keeps the return, as the staff counters do.
        execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)+(?),8) where g_sn=?"), {onHandOf(i), gSn});
        walks.walk(rows.text(i, 0), gSn, ckSn);
        stock.move(i);
        addTkcsl(gSn, ckSn, rows.text(i, 3), rows.text(i, 4), rows.text(i, 5), rows.text(i, 6), rows.text(i, 7));
    }
    stock.finish();
    averageAgain(counted, djh);
    if (!rows.isEmpty() && rows.value(rows.rowCount() - 1, 8).toLongLong() != 0)
        unlinkReturn(k, *docKind(QStringLiteral("XS")), "cksl", djh, rows.value(rows.rowCount() - 1, 8).toLongLong());
    if (isPointOfSale(k, djh) && !options.keepAuditedHeader)
        undoPointOfSale(djh, f.header.isEmpty() ? QString() : f.header.text(0, QStringLiteral("hy_sn")), "unXT");
    if (!options.keepAuditedHeader) resetHeader(k, djh, QStringLiteral("th_qk=0"));
    deleteTradeRows(k, djh);
    monthHooks(f.ckSn, f.date);
    return finish(tx, logNote(k, djh));
}

// ---------------------------------------------------------------- exchange

UnCheckResult unCheckXh(const QString &djh, Prompter &prompter, const UnCheckOptions &options)
{
    const Asking a{prompter, options};
    const DocKind &k = *docKind(QStringLiteral("XH"));
    Found f;
    if (const auto stop = tradeGate(k, djh, a, true, {}, {}, f)) return *stop;

    Transaction tx(db());
    if (!startReversal(k, djh)) return UnCheckResult::NothingToCancel;
    const ResultSet rows = openSelect(QStringLiteral("select id,g_sn,ck_sn,gl_sl from jxc_goodslist "
                                                     "where g_sn<>'00000000' and gl_djh=? order by id"),
                                      {djh});
    QVector<StockMove> moves;
    for (int i = 0; i < rows.rowCount(); ++i)
        moves << StockMove{rows.text(i, 1), rows.text(i, 2), rows.num(i, 3), rows.num(i, 3), -rows.num(i, 3), rows.num(i, 3)};
    const QStringList counted = averagesCountedBy(djh);
    ReverseWalks walks;
    ReverseStock stock(djh, walks, moves, true);
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString gSn = rows.text(i, 1), ckSn = rows.text(i, 2);
        execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)+(?),8),g_xspl=ifnull(g_xspl,0)-1 where g_sn=?"),
                {rows.num(i, 3), gSn});
        walks.walk(rows.text(i, 0), gSn, ckSn);
        stock.move(i);
    }
    stock.finish();
    averageAgain(counted, djh);
    resetHeader(k, djh);
    execSql(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {djh});
    execSql(QStringLiteral("delete from jxc_lsxsd where gl_djh=?"), {djh});
    execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {djh});
    deleteYsyfkRows(djh);
    deleteCashRows(djh);
    return finish(tx, logNote(k, djh));
}
