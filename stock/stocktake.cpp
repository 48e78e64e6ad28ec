/*
 * Holds the stocktaking sheet's rules apart from any window. Counted lines go first into the
 * operator's cart rows in jxc_tempspxf (writeCountLine, quickAdd), and copyCart copies them onto
 * the document's jxc_kcpdsp lines. Save then refits the number, writes the jxc_kcpd header with
 * totals over those lines, and optionally audits. Each line keeps the book quantity it was made
 * with, and its amount is (count − book) × cost. Batches are matched on four texts where null and
 * empty compare equal, after kept has cleared them when the batch number is blank. cancelAfter
 * undoes, one by one, the documents dated after the last audited stocktake.
 */
#include "stock/stocktake.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/unsaved_lines.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/line_cost.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/audit.h"
#include "engine/post_stock_docs.h"
#include "engine/un_check.h"
#include "stock/stock_docs.h"

namespace stocktake {

namespace {
// The registry's PD kind, dereferenced on every call.
const DocKind &kPd() { return *docKind(QStringLiteral("PD")); }

// The batch texts as a line keeps them, verbatim (the posting finds the
// batch row by them): an empty batch number empties the others.
BatchKey kept(const BatchKey &b)
{
    BatchKey k = b;
    // Only a batch number of spaces or nothing triggers the clearing, and texts are otherwise kept
    // untrimmed: ph "  " with mjph "M1" gives four empty texts, while ph " 7" stays " 7".
    if (k.ph.trimmed().isEmpty()) k.ph = k.yxq = k.scrq = k.mjph = QString();
    return k;
}

// The batch columns compared as values (a null and an empty text alike).
const QString kSameBatch = QStringLiteral("ifnull(%1t_ph,'')=ifnull(%2t_ph,'') and ifnull(%1t_yxq,'')=ifnull(%2t_yxq,'') and "
                                          "ifnull(%1t_scrq,'')=ifnull(%2t_scrq,'') and ifnull(%1t_mjph,'')=ifnull(%2t_mjph,'')");
} // namespace

QString saveRefusal(const Head &h, int lines)
{
    // Checks run in order and the first failing one wins; "" means the save may go on.
    if (lines <= 0) return QStringLiteral("单据中没有业务发生，不能保存！");
    // The day's last second as text; compared with "yyyy-MM-dd hh:mm:ss" values by >, it means any
    // later moment, so a row at 23:59:59 itself is not after.
    const QString end = h.date + QStringLiteral(" 23:59:59");
    // Any stocktake of the warehouse after the day counts, pending or audited, since pd_status is
    // not tested.
    if (!queryScalar(QStringLiteral("select pd_rq from jxc_kcpd where ck_sn=? and pd_rq>? limit 1"), {h.ckSn, end}).isEmpty())
        return QStringLiteral("在【") + h.date + QStringLiteral("】日期之后已有盘点单，不能再次盘点！");
    // The products are those on the document's lines from every operator, and only their ledger
    // rows in this warehouse dated after the day count.
    if (!queryScalar(QStringLiteral("select gl_kdrq from jxc_goodslist where ck_sn=? and gl_kdrq>? and g_sn in "
                                    "(select distinct g_sn from jxc_kcpdsp where gl_djh=?) order by id limit 1"),
                     {h.ckSn, end, h.djh})
             .isEmpty())
        return QStringLiteral("在【") + h.date + QStringLiteral("】日期之后盘点的商品已发生业务，不能盘点！");
    return QString();
}

Totals totals(const QString &djh)
{
    // With ifnull the totals read 0,0 when the number has no lines; the sums always return their
    // one row.
    const ResultSet r = openSelect(QStringLiteral("select ifnull(sum(pd_sl),0),ifnull(sum(kc_sl),0) from jxc_kcpdsp where gl_djh=?"), {djh});
    return {r.num(0, 0), r.num(0, 1)};
}

void updatePdsl(const QString &djh)
{
    const Totals t = totals(djh);
    // Only a pending header (pd_status 0) is rewritten; an audited one keeps its totals.
    execSql(QStringLiteral("update jxc_kcpd set pd_sl=?,kc_sl=? where gl_djh=? and pd_status=0"), {t.pdsl, t.kcsl, djh});
}

Saved save(const Head &h, const QString &time, Prompter &prompter)
{
    // Checked before the transaction, so a refused sheet writes nothing.
    const QString bad = docs::linesRefusal(kPd(), h.djh);
    if (!bad.isEmpty()) throw Refusal(bad);
    Saved s;
    int lines = 0;
    {
        Transaction tx(db());
        // The number can change here, and totals and releaseSavedLines read the lines under the
        // returned number, so they must follow this call.
        s.djh = refitForSave(kPd(), h.djh, h.date);
        const Totals t = totals(s.djh);
        // The header starts pending (status 0) with no checker; its date is the day plus the given
        // time, and the note is trimmed, passed through sqlSafe and cut to 200 characters.
        execSql(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_sl,kc_sl,pd_status,pd_rq,pd_note,pd_checker,pd_chkrq,ck_sn,u_sn,"
                               "a_name) values (?,?,?,0,?,?,'','',?,?,?)"),
                {s.djh, t.pdsl, t.kcsl, h.date + QLatin1Char(' ') + time, sqlSafe(h.note.trimmed()).left(200), h.ckSn, h.uSn,
                 adminName});
        // Read inside the transaction straight after the insert, so it is this header's id.
        s.id = db().lastInsertId();
        lines = releaseSavedLines(kPd(), s.djh);
        tx.commit();
    }
    // The audit runs after the commit: a refused audit leaves the sheet saved and pending, and
    // reports through notice.
    if (stockdocs::auditOnSave()) {
        const AuditOutcome a = auditPd(s.id, s.djh, prompter);
        s.audited = a.posted();
        s.notice = a.refusal;
    } else {
        // The log line is written only for a sheet left pending; it counts the lines
        // releaseSavedLines reported.
        writeLog(QStringLiteral("增加库存盘点单") + s.djh + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    }
    return s;
}

AuditOutcome auditGuarded(const DocKind &, qint64 headerId, const QString &djh, Prompter &prompter)
{
    // The header is found by id. Its stored date and warehouse, not the window's, go to getPdMsg,
    // and a non-empty message refuses with nothing changed.
    const ResultSet h = openSelect(QStringLiteral("select pd_rq,ck_sn from jxc_kcpd where id=?"), {headerId});
    if (h.isEmpty()) return AuditOutcome::refusedWith(QStringLiteral("单据%1不存在，不能审核！").arg(djh));
    const QString msg = getPdMsg(djh, h.text(0, 0), h.text(0, 1));
    if (!msg.isEmpty()) return AuditOutcome::refusedWith(msg);
    return auditPd(headerId, djh, prompter);
}

namespace {
// Registers auditGuarded as the Stocktake audit routine when this file's statics are initialized;
// the flag only holds the call's result.
const bool kAuditInstalled = installAuditRoutine(DocAudit::Stocktake, auditGuarded);
} // namespace

double countAmount(double count, double book, double cost)
{
    // The difference signs the amount: count 8 against book 10 at cost 2.5 hands lineCost -2 and
    // 2.5, a loss, while count 12 hands it +2.
    return lineCost(count - book, cost);
}

BatchBook batchBook(const QString &ckSn, const BatchKey &b)
{
    BatchBook r;
    // Takes the first batch row by id, matched on the texts as given rather than through kept,
    // with null and empty alike.
    const ResultSet t = openSelect(QStringLiteral("select t_sl from jxc_tkc where ck_sn=? and g_sn=? and ifnull(t_ph,'')=? and "
                                                  "ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and ifnull(t_mjph,'')=? "
                                                  "order by id limit 1"),
                                   {ckSn, b.gSn, b.ph, b.yxq, b.scrq, b.mjph});
    r.found = !t.isEmpty();
    r.sl = r.found ? t.num(0, 0) : 0;
    // Read even when no batch matched; with no jxc_kcsp row, the empty result reads as 0.
    r.cost = queryScalar(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"), {b.gSn, ckSn}).toDouble();
    return r;
}

QString writeCountLine(CountMode mode, qint64 rowId, const CountLine &l)
{
    // Refused before the transaction opens.
    if (l.count < 0) return QStringLiteral("数量不能为负数！");
    // Stored texts pass through kept, so an empty batch number empties the others.
    const BatchKey b = kept(l.batch);
    Transaction tx(db());
    switch (mode) {
    case CountMode::CartAdd:
        // In the cart, ts_dj and ts_je both hold the frozen book and ts_dzl holds the cost;
        // copyCart moves them to kc_sl, kc_zsl and pd_dj.
        execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,ts_je,a_name,a_owner,t_ph,t_yxq,t_scrq,"
                               "t_mjph) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
                {b.gSn, l.book, l.count, l.cost, countAmount(l.count, l.book, l.cost), l.book, adminName, lineOwner(), b.ph, b.yxq, b.scrq,
                 b.mjph});
        break;
    case CountMode::CartModi: {
        // The row must be the operator's own cart row. Its stored ts_dj, not l.book, is the book
        // the amount uses.
        const ResultSet row = openSelect(QStringLiteral("select ts_dj from jxc_tempspxf where id=? and %1").arg(cart::own()),
                                         Params{rowId} + cart::ownParams());
        // Returning here skips the commit, so nothing is written.
        if (row.isEmpty()) return kLineGone;
        execSql(QStringLiteral("update jxc_tempspxf set ts_sl=?,ts_dzl=?,ts_zje=?,t_ph=?,t_yxq=?,t_scrq=?,t_mjph=? where id=?"),
                {l.count, l.cost, countAmount(l.count, row.num(0, 0), l.cost), b.ph, b.yxq, b.scrq, b.mjph, rowId});
        break;
    }
    case CountMode::Line:
    case CountMode::PendingLine: {
        // An entry's line only while it is the window's under its number.
        const OwnLines at = mode == CountMode::Line ? windowLine(kPd(), l.entryNo, rowId) : OwnLines{QStringLiteral("id=?"), {rowId}};
        const ResultSet line = openSelect(QStringLiteral("select gl_djh,kc_sl from jxc_kcpdsp where %1").arg(at.cond), at.params);
        if (line.isEmpty()) return kLineGone;
        if (mode == CountMode::PendingLine) {
            const QString r = docs::pendingLineRefusal(kPd(), line.text(0, 0), rowId);
            if (!r.isEmpty()) return r;
        }
        // The amount uses the book quantity kc_sl stored on the line.
        const double amount = countAmount(l.count, line.num(0, 1), l.cost);
        // PendingLine also stamps the operator in a_name; that value is placed before the id to
        // match the inserted ",a_name=?".
        execSql(QStringLiteral("update jxc_kcpdsp set pd_sl=?,pd_dj=?,pd_zje=?,t_ph=?,t_yxq=?,t_scrq=?,t_mjph=?%1 where id=?")
                    .arg(mode == CountMode::PendingLine ? QStringLiteral(",a_name=?") : QString()),
                mode == CountMode::PendingLine
                    ? Params{l.count, l.cost, amount, b.ph, b.yxq, b.scrq, b.mjph, adminName, rowId}
                    : Params{l.count, l.cost, amount, b.ph, b.yxq, b.scrq, b.mjph, rowId});
        // The pending header's totals follow the changed count inside the same transaction.
        if (mode == CountMode::PendingLine) updatePdsl(line.text(0, 0));
        break;
    }
    }
    tx.commit();
    return QString();
}

bool cartHasBatch(const BatchKey &b)
{
    const BatchKey k = kept(b);
    // Compares through kept, so the test matches what writeCountLine and quickAdd store.
    return !queryScalar(QStringLiteral("select id from jxc_tempspxf where %1 and g_sn=? and ifnull(t_ph,'')=? and "
                                       "ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and ifnull(t_mjph,'')=? limit 1")
                            .arg(cart::own()),
                        cart::ownParams() << k.gSn << k.ph << k.yxq << k.scrq << k.mjph)
                .isEmpty();
}

qint64 quickAdd(const QString &ckSn, const BatchKey &b)
{
    // Read whatever the batch's sign: a negative batch counts as it stands.
    const ResultSet r = openSelect(QStringLiteral("select a.t_sl,b.kc_cbj from jxc_tkc a join jxc_kcsp b on b.g_sn=a.g_sn and "
                                                  "b.ck_sn=a.ck_sn where a.g_sn=? and a.ck_sn=? and ifnull(a.t_ph,'')=? and "
                                                  "ifnull(a.t_yxq,'')=? and ifnull(a.t_scrq,'')=? and ifnull(a.t_mjph,'')=? "
                                                  "order by a.id limit 1"),
                                   {b.gSn, ckSn, b.ph, b.yxq, b.scrq, b.mjph});
    // The inner join needs the warehouse's stock row: with no batch or no stock row, both quantity
    // and cost are 0. The count is set equal to the book, so the stored amount is 0.
    const double q = r.isEmpty() ? 0 : r.num(0, 0), c = r.isEmpty() ? 0 : r.num(0, 1);
    // The batch is read with the texts as given but stored through kept.
    const BatchKey k = kept(b);
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,ts_je,a_name,a_owner,t_ph,t_yxq,t_scrq,"
                           "t_mjph) values (?,?,?,?,0,?,?,?,?,?,?,?)"),
            {k.gSn, q, q, c, q, adminName, lineOwner(), k.ph, k.yxq, k.scrq, k.mjph});
    // Returns the new cart row's id.
    return db().lastInsertId();
}

int copyCart(const QString &djh)
{
    Transaction tx(db());
    // The values follow the marks: djh for the inserted number, then the cart's own values, then
    // djh again for the not-exists test. A cart batch already on the document under any operator's
    // line is skipped, and ordering by id keeps the cart's order.
    const int n = execSql(QStringLiteral("insert into jxc_kcpdsp (gl_djh,pd_sl,kc_sl,g_sn,a_name,pd_dj,pd_zje,t_yxq,t_ph,t_scrq,"
                                         "t_mjph,kc_zsl) select ?,ts_sl,ts_dj,g_sn,a_name,ts_dzl,ts_zje,t_yxq,t_ph,t_scrq,t_mjph,"
                                         "ts_je from jxc_tempspxf c where ") +
                              cart::own(QStringLiteral("c")) +
                              QStringLiteral(" and not exists (select 1 from jxc_kcpdsp l where l.gl_djh=? and l.g_sn=c.g_sn and ") +
                              kSameBatch.arg(QStringLiteral("l."), QStringLiteral("c.")) + QStringLiteral(") order by id"),
                          Params{djh} + cart::ownParams() << djh);
    // Every own cart row is removed, skipped ones included.
    execSql(QStringLiteral("delete from jxc_tempspxf where ") + cart::own(), cart::ownParams());
    markOwnLines(kPd(), djh);
    tx.commit();
    // Returns the count of inserted lines; skipped batches are not counted.
    return n;
}

LastStocktake lastStocktake()
{
    // Only audited sheets (pd_status 1) qualify, latest by date, with ties going to the larger id.
    const ResultSet r = openSelect(QStringLiteral("select gl_djh,pd_rq from jxc_kcpd where pd_status=1 order by pd_rq desc,id desc limit 1"));
    if (r.isEmpty()) return {};
    return {r.text(0, 0), r.text(0, 1)};
}

QStringList documentsAfter(const LastStocktake &pd)
{
    QStringList out;
    // With no audited stocktake there is nothing to cancel.
    if (pd.djh.isEmpty()) return out;
    // Takes ledger rows strictly after the sheet's date and time. Stocktake rows, opening rows and
    // unnumbered rows are excluded, and only numbers starting with one of the listed two-letter
    // prefixes count. Each document gives one entry, ordered newest first by its latest row date
    // and then its largest id.
    const ResultSet r = openSelect(
        QStringLiteral("select gl_djh,max(gl_kdrq) as rq,max(id) as last from jxc_goodslist where gl_flag not in ('pd','qc') and "
                       "gl_djh<>'' and gl_kdrq>? and substr(gl_djh,1,2) in ('CJ','CT','XS','XT','DB','CF','KB','BS','BY','JH','HH') "
                       "group by gl_djh order by rq desc,last desc"),
        {pd.date});
    for (int i = 0; i < r.rowCount(); ++i) out << r.text(i, 0);
    return out;
}

BulkResult cancelAfter(const LastStocktake &pd, Prompter &prompter, const std::function<void(int, int)> &progress)
{
    BulkResult r;
    const QStringList numbers = documentsAfter(pd);
    r.total = numbers.size();
    // In bulk mode unCheckDoc asks for no confirmation of its own.
    const UnCheckOptions bulk{.confirm = false};
    int done = 0;
    for (const QString &no : numbers) {
        try {
            // Only a Cancelled result is counted; any other result, or a Refusal, leaves the
            // document as it is and moves on to the next.
            if (unCheckDoc(no, prompter, bulk) == UnCheckResult::Cancelled) ++r.cancelled;
        } catch (const Refusal &) {
            // skipped: counted in the report
        }
        // Called after every document, skipped ones too, so done reaches total.
        if (progress) progress(++done, r.total);
    }
    return r;
}

QString bulkReport(const BulkResult &r)
{
    // The doubled "\r\n" puts blank lines between the sentences.
    return QStringLiteral("取消审核完成，共 ") + QString::number(r.total) + QStringLiteral(" 个单据，") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("取消审核 ") + QString::number(r.cancelled) + QStringLiteral(" 个单据，") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("如果有未取消审核的单据，") + QStringLiteral("\r\n\r\n") + QStringLiteral("请单独取消审核！");
}

} // namespace stocktake
