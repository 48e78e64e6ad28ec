/*
 * Posts the stock documents: damage and overflow (BS, BY), requisitions and department returns
 * (LY, LT), production receipts and returns (SC, ST), transfers (DB) and stocktakes (PD). Each
 * posting opens a transaction, reads the header through readStockHeader, refuses bad lines, and,
 * where goods leave, reallocates proposed batches and refuses short stock before writing ledger
 * rows with writeStockLedgerRows. It then reads those rows back through postedRows to move
 * warehouse stock, product totals and batches, logs, and records any cost difference in jxc_yyfy
 * before committing. Each audit hands its posting to postframe::auditDoc with a gate built on
 * mayPost. For the stocktake, auditPd and checkPd share the thread-local tAgreedMoves, so the
 * posting can refuse batches whose book quantity moved after the operator agreed.
 */
#include "engine/post_stock_docs.h"
#include "books/doc_lines.h"
#include "books/line_cost.h"
#include "base/prompter.h"
#include "engine/batch_realloc.h"
#include "engine/post_production.h"
#include "engine/ledger_walk.h"
#include "engine/line_numbers.h"
#include "engine/post_docs.h"
#include "engine/post_env.h"
#include "engine/post_frame.h"
#include "engine/stock_check.h"
#include "engine/stock_ledger.h"
#include "engine/stock_rows.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"

#include <cmath>

namespace {

// docKind's result is dereferenced as it comes, so the prefix must name a defined document kind.
const DocKind &kindNamed(const char *prefix) { return *docKind(QLatin1String(prefix)); }

// The header of the number (the audited row first) with its handler's name,
// the names of the warehouses in `ckColumns` and, for a kind with a
// department, its name (de_name); refused when the handler, a warehouse or
// the department is gone.
ResultSet readStockHeader(const DocKind &k, const QString &djh, const QStringList &ckColumns)
{
    // Each warehouse column gets its own inner join and name, in list order: for a transfer's
    // {ck_in, ck_out}, ck_name0 is the receiving warehouse and ck_name1 the source.
    QString joins, names;
    for (int i = 0; i < ckColumns.size(); ++i) {
        joins += QStringLiteral(" join jxc_ckxx w%1 on w%1.ck_sn=a.%2").arg(i).arg(ckColumns[i]);
        names += QStringLiteral(",w%1.ck_name as ck_name%1").arg(i);
    }
    // Only a kind whose partner is a department joins jxc_dept and exposes de_name.
    const bool dept = k.partnerKind == PartnerKind::Department;
    if (dept) {
        joins += QStringLiteral(" join jxc_dept d on d.de_sn=a.de_sn");
        names += QStringLiteral(",d.de_name");
    }
    // Every join is inner, so a handler, warehouse or department that is gone leaves no row. Among
    // rows with the same number, the audited one comes first, then the highest id.
    const ResultSet h = openSelect(QStringLiteral("select a.*,u.u_name%1 from %2 a join jxc_user u on u.u_sn=a.u_sn%3 "
                                                  "where a.gl_djh=? order by (a.%4=1) desc,a.id desc limit 1")
                                       .arg(names, L(k.header), joins, L(k.status)),
                                   {djh});
    // An empty result is explained by a second lookup without joins, which tells a missing
    // document apart from missing related records.
    if (!h.isEmpty()) return h;
    if (queryScalar(QStringLiteral("select gl_djh from %1 where gl_djh=? limit 1").arg(L(k.header)), {djh}).isEmpty())
        throw PostingRefused(QStringLiteral("单据%1不存在，不能审核！").arg(djh));
    if (dept) throw PostingRefused(QStringLiteral("单据%1的经办人、仓库或部门资料已不存在，不能审核！").arg(djh));
    throw PostingRefused(QStringLiteral("单据%1的经办人或仓库资料已不存在，不能审核！").arg(djh));
}

// Throws the first refusal found: missing products first, then line numbers that cannot be stored.
void refuseBadLines(const DocKind &k, const QString &djh)
{
    postframe::refuseMissingProducts(L(k.lines), djh);
    const QString impossible = storedLineNumbersRefusal(k, djh);
    if (!impossible.isEmpty()) throw PostingRefused(impossible);
}

using postframe::PostedRow;
using postframe::postedRows;

// Per ledger row, in order: the warehouse's stock row changed by sign × the
// row's quantity (or created at the row's price), the product's total
// (damage, overflow, requisitions), the walk of the product and warehouse
// (once each), the batch (in for sign +1, out for -1).
void moveStock(const QVector<PostedRow> &rows, const QString &rq, bool productTotal, int sign = 1)
{
    PostingWalks walks;
    for (const PostedRow &r : rows) {
        // The sign flips every row's quantity. postDept passes -1 because its requisition rows
        // carry a positive gl_sl for goods leaving, so a row of 3 gives q = -3 and the warehouse
        // loses 3.
        const double q = sign * r.q;
        // No updated row means the warehouse has no stock row for the product yet. The row is then
        // created at the posted price, with kc_sl and kc_zsl both starting at q.
        if (execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+(?),8),kc_zsl=round(ifnull(kc_zsl,0)+(?),8) "
                                   "where ck_sn=? and g_sn=?"),
                    {q, q, r.ckSn, r.gSn}) == 0)
            execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl) values (?,?,0,?,?,?)"),
                    {q, r.dj, r.gSn, r.ckSn, q});
        // Transfers pass false: the product's total is unchanged when one row takes goods in and
        // its twin takes them out.
        if (productTotal)
            execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)+(?),8) where g_sn=?"), {q, r.gSn});
        walks.walkFor(r.gSn, r.ckSn, rq);
        // The batch follows the sign argument, not the row's quantity: +1 adds the row's batch
        // quantity and -1 subtracts it.
        if (sign > 0) addTkcsl(r.gSn, r.ckSn, r.sl, r.yxq, r.ph, r.mjph, r.scrq);
        else subTkcsl(r.gSn, r.ckSn, r.sl, r.yxq, r.ph, r.mjph, r.scrq);
    }
}

// Fifteen significant digits print a whole count such as 3 as "3" and a half, as from the
// transfer's row count divided by two, as "1.5".
QString countText(double n) { return QString::number(n, 'g', 15); }

// ---------------------------------------------------------------- damage and overflow

struct DamageSide {
    const char *prefix;
    int sign;             // -1 damage (out), +1 overflow (in)
    const char *ghsName;  // "商品报损"
    const char *logWhat;  // "增加已审核商品报损单"
    const char *feeType;  // "费用" / "收入"
    const char *feeFlag;  // "1" / "2"
    const char *noteWord; // "报损单"
    bool copiesDjh2;      // damage carries gl_djh2 into the ledger
};

// Damage takes goods out (-1) and records an expense with flag "1". Overflow takes them in (+1) as
// income with flag "2", and its ledger rows omit gl_djh2.
const DamageSide kDamage = {"BS", -1, "商品报损", "增加已审核商品报损单", "费用", "1", "报损单", true};
const DamageSide kOverflow = {"BY", 1, "商品报溢", "增加已审核商品报溢单", "收入", "2", "报溢单", false};

void postDamage(const DamageSide &s, const QString &djh)
{
    const DocKind &k = kindNamed(s.prefix);
    const QString p = L(k.lineCols);
    Transaction tx(db());
    const ResultSet h = readStockHeader(k, djh, {QStringLiteral("ck_sn")});
    refuseBadLines(k, djh);
    // Only damage takes goods out. It alone reallocates proposed batches within the header's
    // warehouse and checks that the stock there is enough.
    if (s.sign < 0) {
        reallocateProposedLines(k, djh, h.text(0, "ck_sn"), true);
        postframe::refuseShortStock(djh, h.text(0, "ck_sn"), s.prefix);
    }
    const QString rq = h.text(0, L(k.date));
    const QString note = h.text(0, headerColumn(k, "note"));
    const QString today = todayText();

    // Overflow sets idck to the line's own id on every line, overwriting any earlier value, so
    // each incoming batch is keyed by its line.
    if (s.sign > 0) execSql(QStringLiteral("update %1 set idck=id where gl_djh=?").arg(L(k.lines)), {djh});

    // For damage, the "-1*" prefix makes gl_sl, gl_zje and gl_je negative, while gl_sysl keeps the
    // line's positive quantity.
    const QString sign = s.sign < 0 ? QStringLiteral("-1*") : QString();
    // Every line is posted in the header's warehouse. The parameters follow the order of the ?
    // marks, and the trailing djh is the where clause's.
    writeStockLedgerRows(
        QStringLiteral("select ? as gl_flag,? as gl_djh,? as gl_kdrq,l.g_sn,g.g_name,g.g_jm,g.dw_name,g.gg_name,"
                       "g.color_name,l.%1_dj as gl_dj,l.%1_dj as gl_taxdj,%2l.%1_sl as gl_sl,%2l.%1_zje as gl_zje,"
                       "%2l.%1_zje as gl_je,l.%1_sl as gl_sysl,0 as gl_lr,'' as gl_fdmc,0 as gl_dqkc,0 as gl_kc,"
                       "0 as gl_kczje,0 as gl_sqsl,0 as gl_sqje,0 as gl_tax,0 as gl_taxje,0 as gl_lsj,1 as gl_dzl,"
                       "g.g_pjjj as gl_pjjj,? as u_name,l.a_name,? as ck_sn,? as ck_name,'' as ghs_sn,? as ghs_name,"
                       "? as gl_checker,? as gl_chkrq,l.%1_note as gl_bz,? as gl_note,%3l.idck,l.t_yxq,l.t_ph,"
                       "l.t_scrq,l.t_mjph from %4 l join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
            .arg(p, sign, s.copiesDjh2 ? QStringLiteral("l.gl_djh2,") : QString(), L(k.lines)),
        {L(k.flag), djh, rq, h.text(0, "u_name"), h.text(0, "ck_sn"), h.text(0, "ck_name0"),
         QString::fromUtf8(s.ghsName), adminName, today, note, djh});

    // The month key is the first seven characters of the header's date.
    ensureYhspKcsp(rq.left(7));
    const QVector<PostedRow> rows = postedRows(djh);
    // Damage rows add negative amounts and overflow rows positive ones, so the sum is the signed
    // value moved.
    double sum = 0;
    for (const PostedRow &r : rows) sum += r.zje;
    moveStock(rows, rq, true);
    writeLog(QString::fromUtf8(s.logWhat) + djh + QStringLiteral("，共") + countText(rows.size()) +
             QStringLiteral("种商品"));

    // The sum is rounded to the configured total decimals first, so amounts that cancel only up to
    // tiny remainders write no fee row.
    sum = roundN(sum, postenv::totalDecimals());
    if (sum != 0)
        execSql(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_sc,fy_je,fy_flag,u_sn,fy_note,a_name,de_sn,"
                               "fy_kmmc,fy_chk) values (?,?,?,?,?,?,?,?,?,'100001','现金','1')"),
                {djh, rq, QString::fromUtf8(s.feeType), QString::fromUtf8(s.feeType), sum, QString::fromUtf8(s.feeFlag),
                 h.text(0, "u_sn"), QString::fromUtf8(s.noteWord) + djh + QStringLiteral("成本差额"), adminName});
    tx.commit();
}

// ---------------------------------------------------------------- requisitions and department returns

struct DeptSide {
    const char *prefix;
    const char *flag;     // gl_flag
    const char *sign;     // "" (requisition: quantities as drawn) or "-1*" (return)
    const char *logWhat;  // "增加已审核部门领用单"
    const char *feeType;  // "费用" / "收入"
    const char *feeFlag;  // "1" / "2"
    const char *noteWord; // "领用单" / "退回单"
    const char *noteEnd;  // "成本支出" / "成本收入"
};

// A requisition posts quantities as drawn under flag "ly"; a return negates them under "lt".
const DeptSide kRequisition = {"LY", "ly", "", "增加已审核部门领用单", "费用", "1", "领用单", "成本支出"};
const DeptSide kDeptReturn = {"LT", "lt", "-1*", "增加已审核部门退回单", "收入", "2", "退回单", "成本收入"};

// Both write gl_sl so that the stock falls by it: the requisition's rows are
// positive, the return's negative.
void postDept(const DeptSide &s, const QString &djh)
{
    const DocKind &k = kindNamed(s.prefix);
    Transaction tx(db());
    const ResultSet h = readStockHeader(k, djh, {QStringLiteral("ck_sn")});
    // A factor below 0 is refused with the lines' numbers; one missing (0,
    // empty or none) is read as every kind reads it (lineFactorSql).
    refuseBadLines(k, djh);
    // The two kinds are told apart by the flag alone.
    const bool requisition = QLatin1String(s.flag) == QLatin1String("ly");
    if (requisition) {
        // Counters of returns and write-offs stay across a cancel and a new audit.
        execSql(QStringLiteral("update jxc_bmlysp set id2=id,ly_hhsl=ifnull(ly_hhsl,0),ly_qxsl=ifnull(ly_qxsl,0) "
                               "where gl_djh=?"),
                {djh});
    } else {
        // The return is refused before any row is written when it would exceed what its
        // requisition lines have left.
        const QString over = returnOverRefusal(djh, QStringLiteral("不能审核！"));
        if (!over.isEmpty()) throw PostingRefused(over);
    }
    // The date, warehouse and department are read from fixed column names of the requisition
    // header, not through the kind's date column.
    const QString rq = h.text(0, "ly_rq");
    const QString ckSn = h.text(0, "ck_sn");
    const QString deSn = h.text(0, "de_sn");
    // Only a requisition takes goods out of the warehouse, so only it reallocates batches and
    // checks stock.
    if (requisition) {
        reallocateProposedLines(k, djh, ckSn, true);
        postframe::refuseShortStock(djh, ckSn, s.prefix);
    }
    const QString sign = QString::fromLatin1(s.sign);
    // Prices are divided by the line's factor and quantities expressed in base units. For 2 boxes
    // of factor 12 at 24 each, gl_sl is 24 and gl_dj is 2; the *1.0 keeps SQLite from integer
    // division. The department fills the ghs columns.
    writeStockLedgerRows(
        QStringLiteral("select ? as gl_flag,? as gl_djh,? as gl_kdrq,l.g_sn,g.g_name,g.g_jm,g.dw_name,g.gg_name,"
                       "g.color_name,l.ly_dj*1.0/%2 as gl_dj,l.ly_dj*1.0/%2 as gl_taxdj,"
                       "l.ly_dj*1.0/%2 as gl_cbj,%1coalesce(l.ly_zsl,l.ly_sl*%2) as gl_sl,"
                       "coalesce(l.ly_zsl,l.ly_sl*%2) as gl_sysl,%1l.ly_zje as gl_zje,"
                       "%1l.ly_zje as gl_je,%1l.ly_zje as gl_zcb,0 as gl_lr,0 as gl_tax,0 as gl_taxje,0 as gl_lsj,"
                       "1 as gl_dzl,? as u_name,l.a_name,? as ck_sn,? as ck_name,? as ghs_sn,? as ghs_name,"
                       "'' as gl_fdmc,0 as gl_dqkc,0 as gl_kc,0 as gl_kczje,0 as gl_sqsl,0 as gl_sqje,"
                       "g.g_pjjj as gl_pjjj,? as gl_checker,? as gl_chkrq,l.t_ph as gl_bz,? as gl_note,l.id2,"
                       "l.t_yxq,l.t_ph2 as t_ph,l.t_scrq,l.t_mjph "
                       "from jxc_bmlysp l join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
            .arg(sign, lineFactorSql(k, QStringLiteral("l."))),
        {L(s.flag), djh, rq, h.text(0, "u_name"), ckSn, h.text(0, "ck_name0"), deSn, h.text(0, "de_name"), adminName,
         todayText(), h.text(0, "ly_note"), djh});

    // This runs after returnOverRefusal above, so that check saw the counters as they were before
    // this return.
    if (!requisition) {
        // Each requisition line counts what came back, in its own unit.
        execSql(QStringLiteral("update jxc_bmlysp set ly_hhsl=ifnull(ly_hhsl,0)+(select sum(r.ly_sl) from jxc_bmlysp r "
                               "where r.gl_djh=? and r.id2=jxc_bmlysp.id) "
                               "where id in (select id2 from jxc_bmlysp where gl_djh=?)"),
                {djh, djh});
    }

    const QVector<PostedRow> rows = postedRows(djh);
    double sum = 0;
    for (const PostedRow &r : rows) sum += r.zje;
    // With sign -1, a requisition's positive rows lower stock and a return's negative rows raise
    // it.
    moveStock(rows, rq, true, -1);
    writeLog(QString::fromUtf8(s.logWhat) + djh + QStringLiteral("，共") + countText(rows.size()) +
             QStringLiteral("种商品"));
    monthHooks(ckSn, rq);

    // Unlike the other fee rows, this one is written even when the sum is 0. The amount is the
    // negated rounded sum, and adding 0.0 turns a -0.0 into 0.0.
    execSql(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_sc,fy_je,fy_flag,u_sn,fy_note,a_name,de_sn,"
                           "fy_kmmc,fy_chk) values (?,?,?,?,?,?,?,?,?,?,'现金','1')"),
            {djh, rq, QString::fromUtf8(s.feeType), QString::fromUtf8(s.feeType), -roundN(sum, postenv::totalDecimals()) + 0.0,
             QString::fromUtf8(s.feeFlag), h.text(0, "u_sn"),
             QString::fromUtf8(s.noteWord) + djh + QString::fromUtf8(s.noteEnd), adminName, deSn});
    tx.commit();
}

// ---------------------------------------------------------------- production receipts and returns

void postProduction(const char *prefix, const QString &djh)
{
    const DocKind &k = kindNamed(prefix);
    // A production return (ST) takes goods out; a receipt (SC) takes them in.
    const bool ret = QLatin1String(prefix) == QLatin1String("ST");
    Transaction tx(db());
    const ResultSet h = readStockHeader(k, djh, {QStringLiteral("ck_sn")});
    refuseBadLines(k, djh);
    const QString rq = h.text(0, "sc_rq");
    const QString ckSn = h.text(0, "ck_sn");
    if (ret) {
        reallocateProposedLines(k, djh, ckSn, true);
        postframe::refuseShortStock(djh, ckSn, prefix);
    }
    // A return negates the quantity and amount columns. The department from the header fills the
    // ghs columns.
    const QString sign = ret ? QStringLiteral("-1*") : QString();
    writeStockLedgerRows(
        QStringLiteral("select ? as gl_flag,l.gl_djh,? as gl_kdrq,l.g_sn,g.g_name,g.g_jm,g.dw_name,l.sc_dj as gl_dj,"
                       "%1l.sc_sl as gl_sl,%1l.sc_zje as gl_zje,0 as gl_lr,1 as gl_dzl,? as u_name,l.a_name,? as ck_sn,"
                       "? as ck_name,? as ghs_sn,? as ghs_name,g.gg_name,g.color_name,l.sc_sl as gl_sysl,'' as gl_fdmc,"
                       "0 as gl_dqkc,0 as gl_kc,g.g_pjjj as gl_pjjj,g.g_pjjj as gl_cbj,0 as gl_kczje,? as gl_checker,"
                       "? as gl_chkrq,0 as gl_sqsl,0 as gl_sqje,l.sc_bz as gl_bz,? as gl_note,0 as gl_tax,l.sc_dj as gl_taxdj,"
                       "0 as gl_taxje,%1l.sc_zje as gl_je,0 as gl_lsj,l.t_yxq,l.t_ph,l.t_scrq,l.t_mjph "
                       "from jxc_scrksp l join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
            .arg(sign),
        {L(k.flag), rq, h.text(0, "u_name"), ckSn, h.text(0, "ck_name0"), h.text(0, "de_sn"), h.text(0, "de_name"),
         adminName, todayText(), h.text(0, "sc_note"), djh});

    // This loop is inline rather than using moveStock. Each row updates the stock row, then the
    // walk, then setAverage, which moves g_kc by the row's quantity too, and the batch is always
    // added.
    const QVector<PostedRow> rows = postedRows(djh);
    PostingWalks walks;
    for (const PostedRow &r : rows) {
        if (execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+(?),8),kc_zsl=round(ifnull(kc_zsl,0)+(?),8) "
                                   "where ck_sn=? and g_sn=?"),
                    {r.q, r.q, r.ckSn, r.gSn}) == 0)
            execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl) values (?,?,0,?,?,?)"),
                    {r.q, r.dj, r.gSn, r.ckSn, r.q});
        walks.walkFor(r.gSn, r.ckSn, rq);
        setAverage(r.gSn, r.dj, QStringLiteral("g_kc=round(ifnull(g_kc,0)+(?),8)"), {r.q});
        addTkcsl(r.gSn, r.ckSn, r.sl, r.yxq, r.ph, r.mjph, r.scrq);
    }
    // The log text is the only other place where a return and a receipt differ.
    writeLog((ret ? QStringLiteral("增加生产退库单") : QStringLiteral("增加生产加入库商品")) + djh + QStringLiteral("，共") +
             countText(rows.size()) + QStringLiteral("种商品"));
    monthHooks(ckSn, rq);
    tx.commit();
}

// Before the question: the records the posting needs (a refusal here is
// never preceded by a question the operator cannot act on), then the stock
// of the warehouse the goods leave (`prompter` null: not checked).
bool mayPost(const char *prefix, qint64 id, Prompter *prompter)
{
    const DocKind &k = kindNamed(prefix);
    // The document number is looked up from the header id, so the checks read the same rows the
    // posting will.
    const QString djh = queryScalar(QStringLiteral("select gl_djh from %1 where id=?").arg(L(k.header)), {id});
    // A transfer needs both of its warehouses to exist. The other kinds need only the one named by
    // the kind's warehouse column.
    QStringList warehouses{L(k.warehouse)};
    if (QLatin1String(prefix) == QLatin1String("DB")) warehouses << QStringLiteral("ck_in");
    readStockHeader(k, djh, warehouses);
    refuseBadLines(k, djh);
    // A department return's over-return check runs before any question, as the posting would
    // refuse it anyway.
    if (QLatin1String(prefix) == QLatin1String("LT")) {
        const QString over = returnOverRefusal(djh, QStringLiteral("不能审核！"));
        if (!over.isEmpty()) throw PostingRefused(over);
    }
    // Without a prompter, only the record checks apply and the posting may proceed.
    if (!prompter) return true;
    const QString ckSn = queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(L(k.warehouse), L(k.header)), {id});
    // The stock shown is the one that would result after reallocating proposed batches in the
    // header's warehouse; the prompter decides from that message.
    return stockMessageAllows(stockAfterReallocation(k, djh, ckSn, true), *prompter);
}

AuditOutcome audit(const char *prefix, qint64 id, const QString &djh, void (*post)(const QString &), Prompter *prompter)
{
    // The gate captures its arguments by value and is handed to auditDoc alongside the posting.
    const auto gate = [prefix, id, prompter] { return mayPost(prefix, id, prompter); };
    return postframe::auditDoc(kindNamed(prefix), id, djh, post, gate);
}

} // namespace

// ---------------------------------------------------------------- transfer

void checkDb(const QString &djh)
{
    const DocKind &k = kindNamed("DB");
    Transaction tx(db());
    const ResultSet h = readStockHeader(k, djh, {QStringLiteral("ck_in"), QStringLiteral("ck_out")});
    refuseBadLines(k, djh);
    // Transfers take goods out of ck_out, so batches are reallocated and stock checked there.
    reallocateProposedLines(k, djh, h.text(0, "ck_out"), true);
    postframe::refuseShortStock(djh, h.text(0, "ck_out"), "DB");
    const QString rq = h.text(0, "db_dbrq");
    const QString note = h.text(0, "db_note");
    const QString uName = h.text(0, "u_name");
    const QString today = todayText();

    // What a line moves: its amount, which its pieces part to the cent;
    // priced at the sale price (cs_dbdj 1) its amount is not its value, and
    // the value is its price times its quantity, costed as a line is.
    const QString cost = lineCostSql(QStringLiteral("l.db_sl"), QStringLiteral("l.db_dj"));
    // With cs_dbdj "1", the value is always price times quantity as a line is costed. Otherwise it
    // is the stored db_zje, falling back to that cost when it is null.
    const QString value = csDbdj == QLatin1String("1") ? cost : QStringLiteral("ifnull(l.db_zje,%1)").arg(cost);
    // In-rows into the receiving warehouse, then out-rows from the source, each in line order.
    const auto rowsOf = [&](bool in) {
        // In-rows carry no gl_djh2 and an idck of 0; out-rows carry the line's, so the batch
        // leaving is named by its source line.
        const QString s = in ? QString() : QStringLiteral("-1*");
        writeStockLedgerRows(
            QStringLiteral("select 'db' as gl_flag,? as gl_djh,? as gl_kdrq,l.g_sn,g.g_name,g.g_jm,g.dw_name,g.gg_name,"
                           "g.color_name,l.db_dj*1.0/%3 as gl_dj,%1l.db_zsl as gl_sl,%1(%4) as gl_zje,0 as gl_lr,1 as gl_dzl,"
                           "? as u_name,l.a_name,? as ck_sn,? as ck_name,'' as ghs_sn,? as ghs_name,l.db_sl as gl_sysl,"
                           "'' as gl_fdmc,0 as gl_dqkc,0 as gl_kc,g.g_pjjj as gl_pjjj,0 as gl_kczje,? as gl_checker,"
                           "? as gl_chkrq,0 as gl_sqsl,0 as gl_sqje,? as gl_note,0 as gl_tax,0 as gl_taxje,"
                           "l.db_dj*1.0/%3 as gl_taxdj,%1(%4) as gl_je,0 as gl_lsj,%2,l.t_yxq,l.t_ph,l.t_scrq,"
                           "l.t_mjph from jxc_dbsp l join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                .arg(s, in ? QStringLiteral("'' as gl_djh2,0 as idck") : QStringLiteral("l.gl_djh2,l.idck"),
                     lineFactorSql(k, QStringLiteral("l.")), value),
            {djh, rq, uName, h.text(0, in ? "ck_in" : "ck_out"), h.text(0, in ? "ck_name0" : "ck_name1"),
             in ? QStringLiteral("调拨入库") : QStringLiteral("调拨出库"), adminName, today, note, djh});
    };
    // In-rows are written before out-rows, so postedRows returns every receiving row ahead of
    // every source row.
    rowsOf(true);
    rowsOf(false);

    ensureYhspKcsp(rq.left(7));
    const QVector<PostedRow> rows = postedRows(djh);
    // The product's total is left alone because each line posts an in-row and an out-row of equal
    // size.
    moveStock(rows, rq, false);
    // Each line yields two rows, so 6 rows log as 3 products.
    writeLog(QStringLiteral("增加已审核库存调拨单") + djh + QStringLiteral("，共") + countText(rows.size() / 2.0) +
             QStringLiteral("种商品"));
    tx.commit();
}

// ---------------------------------------------------------------- stocktake

namespace {

// The batch's book quantity in the warehouse now, beside the one the line froze.
const char *const kCountedBatches =
    "select l.id,l.g_sn,ifnull(l.t_ph,''),ifnull(l.kc_sl,0),ifnull((select t.t_sl from jxc_tkc t where t.ck_sn=h.ck_sn "
    "and t.g_sn=l.g_sn and ifnull(t.t_ph,'')=ifnull(l.t_ph,'') and ifnull(t.t_yxq,'')=ifnull(l.t_yxq,'') and "
    "ifnull(t.t_scrq,'')=ifnull(l.t_scrq,'') and ifnull(t.t_mjph,'')=ifnull(l.t_mjph,'') order by t.id limit 1),0),"
    "ifnull(l.pd_sl,0),ifnull(l.pd_dj,0) from jxc_kcpdsp l join (select gl_djh,ck_sn from jxc_kcpd where gl_djh=? "
    "order by (pd_status=1) desc,id desc limit 1) h on h.gl_djh=l.gl_djh order by l.id";

// frozen is the book quantity stored on the line, now the batch's current quantity in jxc_tkc (0
// when the batch is gone), count the counted quantity, and cost the line's price.
struct MovedBatch {
    qint64 lineId;
    QString name; // "product batch"
    double frozen, now, count, cost;
    // Shows the move as "from → now", where the caller chooses the starting book quantity.
    QString text(double from) const { return QStringLiteral("%1：%2 → %3").arg(name, countText(from), countText(now)); }
};

QVector<MovedBatch> movedBatches(const QString &djh)
{
    QVector<MovedBatch> out;
    const ResultSet rs = openSelect(QString::fromLatin1(kCountedBatches), {djh});
    for (int i = 0; i < rs.rowCount(); ++i) {
        // Batches whose book moved by less than 1e-9 count as unmoved and are dropped.
        const double frozen = rs.num(i, 3), now = rs.num(i, 4);
        if (std::fabs(frozen - now) < 1e-9) continue;
        // The batch number is shown only when the line has one.
        const QString batch = rs.text(i, 2).isEmpty() ? QString() : QStringLiteral(" 批号") + rs.text(i, 2);
        out.push_back({rs.value(i, 0).toLongLong(), QStringLiteral("“%1”%2").arg(rs.text(i, 1), batch), frozen, now,
                       rs.num(i, 5), rs.num(i, 6)});
    }
    return out;
}

// The question lists each batch moving from the quantity the line froze.
QString movedList(const QVector<MovedBatch> &moved)
{
    QStringList texts;
    for (const MovedBatch &m : moved) texts << m.text(m.frozen);
    return texts.join(QStringLiteral("\r\n"));
}

// The moves the operator agreed to before the audit's transaction (null:
// nobody was asked, the posting counts against the book as it finds it).
thread_local const QVector<MovedBatch> *tAgreedMoves = nullptr;

} // namespace

void checkPd(const QString &djh)
{
    const DocKind &k = kindNamed("PD");
    Transaction tx(db());
    const ResultSet h = readStockHeader(k, djh, {QStringLiteral("ck_sn")});
    refuseBadLines(k, djh);
    const QString rq = h.text(0, "pd_rq");
    const QString today = todayText();
    // A counted batch ends at its count: each line is posted against the
    // book quantity its batch holds now, which another sheet or document
    // may have moved since the line was made.
    const QVector<MovedBatch> moved = movedBatches(djh);
    // The pointer is set only while auditPd runs the audit; other callers post against the book as
    // found, without this check.
    if (tAgreedMoves) {
        // A batch moved again since the answer names the book it was agreed at.
        QStringList unasked;
        // A moved batch counts as agreed only if the operator saw it at the same current quantity.
        // If the agreed entry has now 10 and the book is now 8, it is listed as "10 → 8". A line
        // the operator never saw is listed from its frozen quantity.
        for (const MovedBatch &m : moved) {
            double from = m.frozen;
            bool agreed = false;
            for (const MovedBatch &a : *tAgreedMoves) {
                if (a.lineId != m.lineId) continue;
                agreed = a.now == m.now;
                from = a.now;
            }
            if (!agreed) unasked << m.text(from);
        }
        if (!unasked.isEmpty())
            throw PostingRefused(QStringLiteral("盘点单%1中以下批次的账面数量刚刚又发生了变化：\r\n\r\n%2\r\n\r\n请重新审核！")
                                     .arg(djh, unasked.join(QStringLiteral("\r\n"))));
    }
    // Each moved line is rebased on today's book, and its amount is recomputed from count minus
    // book. Counting 12 against a book of 10 at 3.5 gives lineCost(2, 3.5), 7 at two places.
    for (const MovedBatch &m : moved) {
        // The line's amount as the count editor writes it.
        const double amount = lineCost(m.count - m.now, m.cost);
        execSql(QStringLiteral("update jxc_kcpdsp set kc_sl=?,kc_zsl=?,pd_zje=? where id=?"), {m.now, m.now, amount, m.lineId});
    }
    // The header's book total is summed again only when some line was rebased.
    if (!moved.isEmpty())
        execSql(QStringLiteral("update jxc_kcpd set kc_sl=(select ifnull(sum(kc_sl),0) from jxc_kcpdsp where gl_djh=?) "
                               "where gl_djh=?"),
                {djh, djh});
    // Every line gets id2 = id before the ledger rows copy it.
    execSql(QStringLiteral("update jxc_kcpdsp set id2=id where gl_djh=?"), {djh});
    // Only lines whose count differs from the book produce rows. The quantity is count minus book,
    // negative for a loss, and the amount is the line's pd_zje.
    writeStockLedgerRows(
        QStringLiteral("select 'pd' as gl_flag,? as gl_djh,? as gl_kdrq,l.g_sn,g.g_name,g.g_jm,g.dw_name,g.gg_name,g.color_name,"
                       "l.pd_dj as gl_dj,l.pd_sl-l.kc_sl as gl_sl,l.pd_zje as gl_zje,0 as gl_lr,1 as gl_dzl,? as u_name,"
                       "l.a_name,? as ck_sn,? as ck_name,'' as ghs_sn,'库存盘点' as ghs_name,l.pd_sl as gl_sysl,'' as gl_fdmc,"
                       "0 as gl_dqkc,l.t_yxq,l.t_ph,l.t_scrq,l.t_mjph,0 as gl_kc,l.pd_dj as gl_pjjj,0 as gl_kczje,"
                       "? as gl_checker,? as gl_chkrq,0 as gl_sqsl,0 as gl_sqje,? as gl_note,0 as gl_tax,l.pd_dj as gl_taxdj,"
                       "0 as gl_taxje,l.pd_zje as gl_je,0 as gl_lsj,l.id2 from jxc_kcpdsp l join jxc_goods g on g.g_sn=l.g_sn "
                       "where l.gl_djh=? and l.pd_sl<>l.kc_sl order by l.id"),
        {djh, rq, h.text(0, "u_name"), h.text(0, "ck_sn"), h.text(0, "ck_name0"), adminName, today, h.text(0, "pd_note"), djh});

    ensureYhspKcsp(rq.left(7));
    const QVector<PostedRow> rows = postedRows(djh);
    double sum = 0;
    // The stocktake also adds each row's quantity and amount to the existing jxc_kcjs row of the
    // month and warehouse, which moveStock does not touch.
    for (const PostedRow &r : rows) {
        sum += r.zje;
        execSql(QStringLiteral("update jxc_kcjs set js_sl=round(ifnull(js_sl,0)+(?),8),js_zje=round(ifnull(js_zje,0)+(?),8) where js_rq=? and ck_sn=?"),
                {r.q, r.zje, rq.left(7), r.ckSn});
    }
    // The rows' own signs drive the stock: losses lower it and gains raise it, including the
    // product's total.
    moveStock(rows, rq, true);
    writeLog(QStringLiteral("库存盘点单通过") + djh + QStringLiteral("审核，共") + countText(rows.size()) + QStringLiteral("个商品"));
    sum = roundN(sum, postenv::totalDecimals());
    // A negative rounded sum is an expense (flag "1") and a positive one income (flag "2"); the
    // amount keeps its sign.
    if (sum != 0) {
        const QString lx = sum < 0 ? QStringLiteral("费用") : QStringLiteral("收入");
        execSql(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_sc,fy_je,fy_flag,u_sn,fy_note,a_name,de_sn,"
                               "fy_kmmc,fy_chk) values (?,?,?,?,?,?,?,?,?,'100001','现金','1')"),
                {djh, rq, lx, lx, sum, sum < 0 ? QStringLiteral("1") : QStringLiteral("2"), h.text(0, "u_sn"),
                 QStringLiteral("商品盘点单") + djh + QStringLiteral("成本差额"), adminName});
    }
    tx.commit();
}

QString getPdMsg(const QString &djh, const QString &pdRq, const QString &ckSn)
{
    // Looks for any ledger row with a number, in the same warehouse, dated after the stocktake
    // date when compared as text, for any product the sheet counts; the first by id is named.
    const QString later = queryScalar(
        QStringLiteral("select gl_djh from jxc_goodslist where gl_djh<>'' and ck_sn=? and gl_kdrq>? and g_sn in "
                       "(select distinct g_sn from jxc_kcpdsp where gl_djh=?) order by id limit 1"),
        {ckSn, pdRq, djh});
    // An empty return means no later business touches the counted products.
    if (later.isEmpty()) return QString();
    return QStringLiteral("在【") + pdRq + QStringLiteral("】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【") + later +
           QStringLiteral("】，\r\n\r\n不能盘点，该盘点单 ") + djh + QStringLiteral(" 已作废！");
}

void checkBs(const QString &djh) { postDamage(kDamage, djh); }
void checkBy(const QString &djh) { postDamage(kOverflow, djh); }

AuditOutcome auditDb(qint64 headerId, const QString &djh, Prompter &prompter)
{
    return audit("DB", headerId, djh, checkDb, &prompter);
}

AuditOutcome auditBs(qint64 headerId, const QString &djh, Prompter &prompter)
{
    return audit("BS", headerId, djh, checkBs, &prompter);
}

// The gate first runs the record checks without a stock question, then captures the moved batches.
// It asks only when some batch moved, and a "no" answer stops the audit.
AuditOutcome auditPd(qint64 headerId, const QString &djh, Prompter &prompter)
{
    QVector<MovedBatch> agreed;
    const auto gate = [&]() {
        mayPost("PD", headerId, nullptr);
        agreed = movedBatches(djh);
        if (agreed.isEmpty()) return true;
        return prompter.yesNo(QStringLiteral("盘点单%1中以下批次的账面数量在盘点后已发生变化：\r\n\r\n%2\r\n\r\n"
                                             "审核后这些批次的库存将调整为盘点数量，是否继续？")
                                  .arg(djh, movedList(agreed)),
                              QStringLiteral("信息提醒"));
    };
    // The guard publishes the agreed list to checkPd for the length of auditDoc and clears it on
    // every exit, thrown refusals included.
    struct Agreed {
        explicit Agreed(const QVector<MovedBatch> *m) { tAgreedMoves = m; }
        ~Agreed() { tAgreedMoves = nullptr; }
    } scope(&agreed);
    return postframe::auditDoc(kindNamed("PD"), headerId, djh, checkPd, gate);
}

// Overflow only brings goods in, so no stock question is asked and the prompter goes unused.
AuditOutcome auditBy(qint64 headerId, const QString &djh, Prompter &prompter)
{
    Q_UNUSED(prompter);
    return audit("BY", headerId, djh, checkBy, nullptr);
}

// ---------------------------------------------------------------- requisitions and department returns

QString returnOverRefusal(const QString &djh, const QString &verb)
{
    // Per requisition line the return names: its requisition must be audited,
    // and what came back, was written off and comes now must fit.
    const ResultSet rs = openSelect(
        QStringLiteral("select r.g_sn,r.id2,q.id,q.ly_sl,ifnull(q.ly_hhsl,0)+ifnull(q.ly_qxsl,0),sum(r.ly_sl),h.gl_djh "
                       "from jxc_bmlysp r left join jxc_bmlysp q on q.id=r.id2 "
                       "left join jxc_bmlyd h on h.gl_djh=q.gl_djh and h.ly_flag=1 and h.ly_status=1 "
                       "where r.gl_djh=? group by r.id2 order by min(r.id)"),
        {djh});
    // Rows are grouped per requisition line that the return names (r.id2), in the return's line
    // order.
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QString gSn = rs.text(i, 0);
        // An empty q.id means the requisition line is gone. An empty h.gl_djh means its header is
        // not both flagged and audited.
        if (rs.text(i, 2).isEmpty() || rs.text(i, 6).isEmpty())
            return QStringLiteral("商品“%1”的领用单已不存在或未审核，%2").arg(gSn, verb);
        // What is left is drawn minus returned minus written off. Drawing 10, with 4 returned and
        // 1 written off, leaves 5, so a return of 6 is refused; a negative rest is shown as 0.
        const double rest = rs.num(i, 3) - rs.num(i, 4);
        if (qtyAbove(rs.num(i, 5), rest))
            return QStringLiteral("商品“%1”的退回数量大于领用单%2的剩余数量%3，%4")
                .arg(gSn, rs.text(i, 6), QString::number(rest < 0 ? 0 : rest, 'g', 15), verb);
    }
    return QString();
}

void checkLy(const QString &djh) { postDept(kRequisition, djh); }
void checkLt(const QString &djh) { postDept(kDeptReturn, djh); }

void checkSc(const QString &djh) { postProduction("SC", djh); }
void checkSt(const QString &djh) { postProduction("ST", djh); }

bool productionAudited(qint64 id)
{
    // Only status 1 counts as audited; a missing row or a null status reads as 0.
    return queryScalar(QStringLiteral("select ifnull(sc_status,0) from jxc_scrkd where id=?"), {id}).toInt() == 1;
}

// A production receipt brings goods in, so no prompter is passed and no stock question is asked.
AuditOutcome auditSc(qint64 headerId, const QString &djh) { return audit("SC", headerId, djh, checkSc, nullptr); }

AuditOutcome auditSt(qint64 headerId, const QString &djh, Prompter &prompter)
{
    return audit("ST", headerId, djh, checkSt, &prompter);
}

AuditOutcome auditLy(qint64 headerId, const QString &djh, Prompter &prompter)
{
    return audit("LY", headerId, djh, checkLy, &prompter);
}

AuditOutcome auditLt(qint64 headerId, const QString &djh, Prompter &prompter)
{
    Q_UNUSED(prompter);
    // A department return brings goods back in; its over-return check runs in the gate without any
    // question.
    return audit("LT", headerId, djh, checkLt, nullptr);
}
