/*
 * Implements the split ("CF") and bundle ("KB") form: entry checks, a stock preview, line and cart
 * writes, the save and its audit, result rescaling and bundle costing. The entry checks gate the
 * wizard; line dialogs and pickers then write rows to the operator's cart (jxc_tempspxf) or to the
 * kind's line table. fillPreview shows the stock effect of those rows in jxc_cfsptmp, and save
 * turns them into a pending header, auditing it afterwards when audit on save is set. The
 * kind-specific columns are built from the kind's column prefix, so one code path serves both
 * kinds. Rows are limited to the operator's own through the ownLines, cart::own and ownScratchRows
 * conditions, and the audit routine is registered when the program starts.
 */
#include "stock/split_docs.h"
#include "books/unsaved_lines.h"
#include "books/line_cost.h"
#include "books/prices.h"
#include "books/batch_expiry.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "base/sql_conn.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "base/prompter.h"
#include "engine/audit.h"
#include "engine/line_numbers.h"
#include "engine/post_split_docs.h"
#include "engine/stock_rows.h"

namespace splitdocs {

namespace {

// Spliced before "_sl", "_dj", "_zje" and "_cbj" to name the kind's own columns.
QString p(const DocKind &k) { return L(k.cols); }

// The batch texts as a line keeps them: none without a batch number.
void dropEmptyBatch(QString &ph, QString &yxq, QString &scrq, QString &mjph)
{
    // Only a blank or whitespace-only batch number clears the other three texts; a non-empty one
    // is returned untrimmed, so callers that need trimming do it first.
    if (!ph.trimmed().isEmpty()) return;
    ph.clear();
    yxq.clear();
    scrq.clear();
    mjph.clear();
}

} // namespace

const DocKind &splitKind() { return *docKind(QStringLiteral("CF")); }
const DocKind &bundleKind() { return *docKind(QStringLiteral("KB")); }
// An exact prefix match; every other kind, "KB" included, takes the bundle branches in this file.
bool isSplit(const DocKind &kind) { return QLatin1String(kind.prefix) == QLatin1String("CF"); }

void fillWarehouses(KeyedList &list, bool allItem)
{
    list.clear();
    const bool own = boundToWarehouses();
    // A bound operator never gets the "-1" item, so he cannot pick beyond his own warehouses.
    if (allItem && !own) list.add(QStringLiteral("所有仓库"), QStringLiteral("-1"));
    // For a bound operator the operatorListedIn condition takes adminSn as its one parameter;
    // otherwise there is no filter and no parameter.
    const ResultSet rs = openSelect(QStringLiteral("select ck_name,ck_sn from jxc_ckxx%1 order by id")
                                        .arg(own ? QStringLiteral(" where ") + operatorListedIn() : QString()),
                                    own ? Params{adminSn} : Params{});
    for (int r = 0; r < rs.rowCount(); ++r) list.add(rs.text(r, 0), rs.text(r, 1));
}

bool auditOnSave() { return auditsOnSave(); }

double lineAmount(double dj, double sl) { return lineCost(sl, dj); }

void keepHead(const DocKind &k, const Head &h)
{
    updateWindowLines(k, h.djh, QStringLiteral("hd_gsn=?,hd_cksn=?,hd_sl=?,hd_ph=?,hd_scrq=?,hd_yxq=?,hd_mjph=?"),
                      {h.gSn, h.ckSn, h.sl, h.ph, h.scrq, h.yxq, h.mjph});
}

std::optional<Head> keptHead(const DocKind &k, const QString &djh)
{
    // Only lines that carry a product are read, and the highest id wins, so lines added before a
    // header was chosen cannot blank it out.
    const OwnLines w = windowLines(k, djh);
    const ResultSet rs = openSelect(QStringLiteral("select hd_gsn,hd_cksn,hd_sl,hd_ph,hd_scrq,hd_yxq,hd_mjph from %1 where %2 and "
                                                   "ifnull(hd_gsn,'')<>'' order by id desc limit 1")
                                        .arg(L(k.lines), w.cond),
                                    w.params);
    if (rs.isEmpty()) return std::nullopt;
    Head h;
    h.djh = djh;
    h.gSn = rs.text(0, 0);
    h.ckSn = rs.text(0, 1);
    h.sl = rs.num(0, 2);
    h.ph = rs.text(0, 3);
    h.scrq = rs.text(0, 4);
    h.yxq = rs.text(0, 5);
    h.mjph = rs.text(0, 6);
    return h;
}

double batchStock(const QString &gSn, const QString &ckSn, const QString &ph, const QString &yxq)
{
    return queryScalar(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? "
                                      "and t_sl>0"),
                       {gSn, ckSn, ph, yxq})
        .toDouble();
}

// The first failing check wins. The quantity must fit both stocks: with sl 5, batch 8 and
// warehouse row 4, the split is refused.
QString splitNextRefusal(const Head &h, int warehouses, double batchStock)
{
    if (warehouses == 0) return QStringLiteral("请添加仓库信息！");
    if (h.gSn.isEmpty()) return QStringLiteral("被拆分商品不存在，请选择被拆分商品！");
    if (!lineQtyValid(h.sl)) return QStringLiteral("拆分数量必须大于0！");
    const double stock = queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where ck_sn=? and g_sn=?"), {h.ckSn, h.gSn.trimmed()})
                             .toDouble();
    if (qtyAbove(h.sl, batchStock) || qtyAbove(h.sl, stock)) return QStringLiteral("拆分数量不允许大于库存数量！");
    return QString();
}

QString bundleNextRefusal(const Head &h, int warehouses)
{
    if (warehouses == 0) return QStringLiteral("请添加仓库信息！");
    if (h.gSn.isEmpty()) return QStringLiteral("捆绑成的商品不存在，请选择捆绑成的商品！");
    if (!lineQtyValid(h.sl)) return QStringLiteral("捆绑数量必须大于0！");
    return QString();
}

namespace {

// The header's unit cost as the save stores it and the posting costs it: the
// split's source at its cost as shown, the bundle product at what its
// component lines under the number cost a piece, unrounded, so that its row
// comes in at their total.
double headUnitCost(const DocKind &k, const QString &djh, const Head &h)
{
    // For a bundle, component lines totalling 120 with quantity 4 give 30 a piece.
    return isSplit(k) ? h.cbj : bundleTotals(djh, h.sl).cbj;
}

} // namespace

void fillPreview(const DocKind &k, const Head &h, double currentStock)
{
    const bool split = isSplit(k);
    Transaction tx(db());
    // Clears only this operator's scratch rows, inside the transaction, so a failure keeps the old
    // preview.
    execSql(QStringLiteral("delete from jxc_cfsptmp where %1").arg(ownScratchRows()), ownScratchParams());
    const double amount = lineAmount(headUnitCost(k, h.djh, h), h.sl);
    // Split: the source goes out, so stock 10 with sl 3 shows 7 after. Bundle: the product comes
    // in and shows 13.
    execSql(QStringLiteral("insert into jxc_cfsptmp (g_sn,g_name,%1,%2,tmp_currkc,tmp_kc,a_name,a_owner) values (?,?,?,?,?,?,?,?)")
                .arg(split ? QStringLiteral("tmp_cksl") : QStringLiteral("tmp_rksl"),
                     split ? QStringLiteral("tmp_ckje") : QStringLiteral("tmp_rkje")),
            {h.gSn, h.gName, h.sl, amount, currentStock, split ? currentStock - h.sl : currentStock + h.sl, adminName, lineOwner()});
    // Each line with its warehouse's stock before and after.
    const QString sign = split ? QStringLiteral("+") : QStringLiteral("-");
    const OwnLines own = ownLines(k, h.djh);
    // The id subquery keeps only the operator's lines under the number. A missing stock row counts
    // as 0, and order by id keeps entry order.
    execSql(QStringLiteral("insert into jxc_cfsptmp (g_sn,g_name,%1,%2,tmp_currkc,tmp_kc,a_name,a_owner) "
                           "select l.g_sn,g.g_name,l.%3_sl,l.%3_zje,ifnull(s.kc_sl,0),ifnull(s.kc_sl,0)%4l.%3_sl,?,? "
                           "from %5 l join jxc_goods g on g.g_sn=l.g_sn left join jxc_kcsp s on s.g_sn=l.g_sn and s.ck_sn=l.ck_sn "
                           "where l.gl_djh=? and l.id in (select id from %5 where gl_djh=?%6) order by l.id")
                .arg(split ? QStringLiteral("tmp_rksl") : QStringLiteral("tmp_cksl"),
                     split ? QStringLiteral("tmp_rkje") : QStringLiteral("tmp_ckje"), p(k), sign, L(k.lines), own.cond),
            QVariantList{adminName, lineOwner(), h.djh, h.djh} + own.params);
    tx.commit();
}

Saved save(const DocKind &k, const Head &h, const QString &time)
{
    // Every check runs before the transaction, so a refusal writes nothing.
    if (h.uSn.isEmpty()) throw Refusal(QStringLiteral("请选择经办人！"));
    if (h.ckSn.isEmpty()) throw Refusal(QStringLiteral("请选择仓库！"));
    const QString bad = docs::linesRefusal(k, h.djh);
    if (!bad.isEmpty()) throw Refusal(bad);
    const QString head = headerNumbersRefusal({{"成本价", h.cbj}, {"数量", h.sl}});
    if (!head.isEmpty()) throw Refusal(head);
    // Batch number and mjph are trimmed; the dates are kept as typed.
    QString ph = h.ph.trimmed(), yxq = h.yxq, scrq = h.scrq, mjph = h.mjph.trimmed();
    dropEmptyBatch(ph, yxq, scrq, mjph);
    Saved s;
    int lines = 0;
    {
        // The scope makes the commit precede the audit, which runs outside this transaction.
        Transaction tx(db());
        // The number may change here, so the line count and the insert both use s.djh rather than
        // h.djh.
        s.djh = refitForSave(k, h.djh, h.date);
        const OwnLines own = ownLines(k, s.djh);
        lines = queryScalar(QStringLiteral("select count(*) from %1 where gl_djh=?%2").arg(L(k.lines), own.cond),
                            QVariantList{s.djh} + own.params)
                    .toInt();
        // Thrown before the commit.
        if (lines == 0) throw Refusal(kSaveLinesGone);
        const double cbj = headUnitCost(k, s.djh, h);
        // The header goes in pending: status 0, checker and check date empty, idck 0 and gl_djh2
        // empty. The note is cut to 200 characters.
        execSql(QStringLiteral("insert into %1 (gl_djh,ck_sn,%2,g_sn,%3_cbj,%3_sl,%4,%5,%6,u_sn,a_name,%3_note,t_ph,t_scrq,"
                               "t_yxq,t_mjph,idck,gl_djh2) values (?,?,?,?,?,?,0,'','',?,?,?,?,?,?,?,0,'')")
                    .arg(L(k.header), L(k.date), p(k), L(k.status), L(k.checker), L(k.chkrq)),
                {s.djh, h.ckSn, h.date + QLatin1Char(' ') + time, h.gSn.trimmed(), cbj, h.sl, h.uSn, adminName,
                 h.note.trimmed().left(200), ph, scrq, yxq, mjph});
        // Read right after the insert, before releaseSavedLines runs further statements.
        s.id = db().lastInsertId();
        releaseSavedLines(k, s.djh);
        tx.commit();
    }
    // A refusal here leaves the committed pending document in place and returns as the notice.
    if (auditOnSave()) {
        FixedAnswer none(true); // the split and the bundle ask nothing
        s.notice = auditDoc(s.id, s.djh, none).refusal;
        s.audited = s.notice.isEmpty();
    } else {
        writeLog((isSplit(k) ? QStringLiteral("增加未审核拆分单") : QStringLiteral("增加未审核捆绑单")) + s.djh +
                 QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    }
    return s;
}

AuditOutcome audit(const DocKind &k, qint64 headerId, const QString &djh, Prompter &)
{
    // Only the first 10 characters (the date part of "date time") go to the veto, and any answer
    // other than "ok" is the refusal.
    const QString date = queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(L(k.date), L(k.header)), {headerId});
    const QString veto = verifyDjDate(djh, date.left(10));
    if (veto != QLatin1String("ok")) return AuditOutcome::refusedWith(veto);
    // The engine's refusal text for the kind is handed back as is.
    return AuditOutcome::refusedWith(isSplit(k) ? auditCf(headerId, djh) : auditKb(headerId, djh));
}

namespace {
// The bool exists only to make the registration run during static initialisation.
const bool kAuditInstalled = installAuditRoutine(DocAudit::Split, audit);
} // namespace

void rescaleResults(const QString &djh, double coefficient, double qty)
{
    Transaction tx(db());
    const OwnLines own = ownLines(*docKind(QStringLiteral("CF")), djh);
    // Two passes: every line's quantity is set first, then each amount is recomputed from its
    // stored price. For example, coefficient 2 and quantity 3 give cf_sl 6, and with cf_dj 1.5 the
    // amount is lineAmount(1.5, 6).
    execSql(QStringLiteral("update jxc_cfsp set cf_sl=? where gl_djh=?%1").arg(own.cond), QVariantList{coefficient * qty, djh} + own.params);
    const ResultSet rs =
        openSelect(QStringLiteral("select id,cf_dj,cf_sl from jxc_cfsp where gl_djh=?%1").arg(own.cond), QVariantList{djh} + own.params);
    for (int i = 0; i < rs.rowCount(); ++i)
        execSql(QStringLiteral("update jxc_cfsp set cf_zje=? where id=?"), {lineAmount(rs.num(i, 1), rs.num(i, 2)), rs.value(i, 0)});
    tx.commit();
}

Totals bundleTotals(const QString &djh, double qty)
{
    Totals t;
    const OwnLines own = ownLines(*docKind(QStringLiteral("KB")), djh);
    const ResultSet rs =
        openSelect(QStringLiteral("select count(*),sum(kb_zje) from jxc_kbsp where gl_djh=?%1").arg(own.cond), QVariantList{djh} + own.params);
    // Without lines, both totals stay 0 rather than taking a null sum.
    if (rs.isEmpty() || rs.num(0, 0) == 0) return t;
    t.zje = rs.num(0, 1);
    // A quantity of 0 or less divides by 1, so a total of 50 gives cbj 50.
    t.cbj = t.zje / (qty > 0 ? qty : 1);
    return t;
}

void updateBundleCost(qint64 headerId)
{
    Transaction tx(db());
    // Only a pending header (status 0 or null) is found; otherwise it returns without a commit.
    // The sum below covers every line under the number, not only the operator's.
    const ResultSet h = openSelect(QStringLiteral("select gl_djh,kb_sl from jxc_kbd where id=? and ifnull(kb_status,0)=0"), {headerId});
    if (h.isEmpty()) return;
    const double q = h.num(0, 1) > 0 ? h.num(0, 1) : 1;
    const double zje = queryScalar(QStringLiteral("select ifnull(sum(kb_zje),0) from jxc_kbsp where gl_djh=?"), {h.text(0, 0)}).toDouble();
    execSql(QStringLiteral("update jxc_kbd set kb_cbj=? where id=?"), {zje / q, headerId});
    tx.commit();
}

QString proposedExpiry(const QDate &production, int months)
{
    // cs_posrq chooses between day and month precision for the stored text.
    const bool day = isTrue(csPosrq);
    return expiryFrom(production, months, day).toString(day ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
}

QDate storedExpiry(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("0000-00")) return {};
    // A month text such as seven characters gets day "-01" appended; longer texts are cut to 10.
    // Blank and "0000-00" give an invalid date.
    return QDate::fromString(t.size() < 10 ? t + QStringLiteral("-01") : t.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString expiryText(const QDate &d, bool none)
{
    if (none || !d.isValid()) return QString();
    return d.toString(isTrue(csPosrq) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
}

QString writeLine(const DocKind &k, LineMode mode, qint64 rowId, const Line &line)
{
    // The raw quantity is checked before lineQty rounds it.
    if (!lineQtyValid(line.sl)) return QStringLiteral("数量不能为0或负数，重新输入！");
    const QString bad = lineNumbersRefusal(1, {{"数量", line.sl}, {"单价", line.dj}});
    if (!bad.isEmpty()) return bad;
    Line l = line;
    l.sl = lineQty(line.sl);
    dropEmptyBatch(l.ph, l.yxq, l.scrq, l.mjph);
    const double zje = lineAmount(l.dj, l.sl);
    const bool split = isSplit(k);
    Transaction tx(db());
    switch (mode) {
    // In cart rows ghs_sn holds the warehouse. Split rows get no source document and idck 0.
    case LineMode::CartAdd:
        execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,a_owner,ghs_sn,t_yxq,t_scrq,t_ph,"
                               "t_mjph,gl_djh2,idck) values (?,?,?,?,1,?,?,?,?,?,?,?,?,?)"),
                {l.gSn, l.dj, l.sl, zje, adminName, lineOwner(), l.ckSn, l.yxq, l.scrq, l.ph, l.mjph, split ? QString() : l.djh2,
                 split ? 0 : l.idck});
        break;
    case LineMode::CartModi: {
        // The batch mark adds its own set columns and parameters through tail(). The update is
        // limited to the operator's cart rows, and 0 rows changed returns kLineGone before any
        // commit.
        const MarkSet m = pickedBatchMark(QStringLiteral("jxc_tempspxf"), QStringLiteral("t_ph"), l.ph, l.yxq, l.scrq, l.mjph);
        if (execSql(QStringLiteral("update jxc_tempspxf set ts_dj=?,ts_sl=?,ts_zje=?,ghs_sn=?,t_yxq=?,t_scrq=?,t_ph=?,t_mjph=?,"
                                   "gl_djh2=?,idck=?%2 where id=? and %1")
                        .arg(cart::own(), m.tail()),
                    Params{l.dj, l.sl, zje, l.ckSn, l.yxq, l.scrq, l.ph, l.mjph, split ? QString() : l.djh2, split ? 0 : l.idck} +
                        m.params + Params{rowId} + cart::ownParams()) == 0)
            return kLineGone;
        break;
    }
    case LineMode::Line:
    case LineMode::PendingLine: {
        // The pending document's number is taken from the row itself, and the line is refused once
        // that document is no longer pending.
        if (mode == LineMode::PendingLine) {
            const QString no = queryScalar(QStringLiteral("select gl_djh from %1 where id=?").arg(L(k.lines)), {rowId});
            const QString refusal = docs::pendingLineRefusal(k, no, rowId);
            if (!refusal.isEmpty()) return refusal;
        }
        const MarkSet m = pickedBatchMark(L(k.lines), QStringLiteral("t_ph"), l.ph, l.yxq, l.scrq, l.mjph);
        QString set = QStringLiteral("%1_dj=?,%1_sl=?,%1_zje=?,ck_sn=?,t_yxq=?,t_scrq=?,t_ph=?,t_mjph=?").arg(p(k)) + m.tail();
        Params v = Params{l.dj, l.sl, zje, l.ckSn, l.yxq, l.scrq, l.ph, l.mjph} + m.params;
        // Only bundle lines carry the source document and idck.
        if (!split) {
            set += QStringLiteral(",gl_djh2=?,idck=?");
            v << l.djh2 << l.idck;
        }
        if (mode == LineMode::PendingLine) {
            set += QStringLiteral(",a_name=?");
            v << adminName;
        }
        // An entry line must still be the window's under entryNo; a pending line is updated by id
        // alone.
        if (mode == LineMode::Line) {
            if (!updateWindowLine(k, l.entryNo, rowId, set, v)) return kLineGone;
            break;
        }
        v << rowId;
        execSql(QStringLiteral("update %1 set %2 where id=?").arg(L(k.lines), set), v);
        break;
    }
    }
    tx.commit();
    return QString();
}

Proposal resultProposal(const QString &source, double coefficient, const QString &gSn)
{
    Proposal r;
    // The preset price parsed from text (0 if unparsable) is used only when the coefficient is 0.
    r.dj = strToFloatDef(purchasePriceOfUnit(gSn, QString()), 0);
    r.sl = coefficient;
    if (coefficient != 0)
        r.dj = queryScalar(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {source}).toDouble() / coefficient;
    return r;
}

qint64 addResultCartRow(const QString &gSn, const QString &ckSn, const QString &date, double coefficient)
{
    // A coefficient of 0 becomes quantity 1. The row carries no batch, and ghs_sn is the
    // warehouse.
    const double q = coefficient == 0 ? 1 : coefficient;
    const double cost = costPrice(gSn, ckSn, date);
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,a_owner,ghs_sn,t_ph,t_mjph,t_scrq,"
                           "t_yxq,gl_djh2,idck) values (?,?,?,?,1,?,?,?,'','','','','',0)"),
            {gSn, cost, q, lineAmount(cost, q), adminName, lineOwner(), ckSn});
    return db().lastInsertId();
}

QString addComponentCartRow(const QString &gSn, const QString &ckSn, const QString &date, const QString &docNo, double listStock)
{
    const QString shortage = QStringLiteral("被捆绑商品的数量不不足，不能添加！");
    // A quick refusal before any query.
    if (listStock < 1) return shortage;
    // The unit takes the first-expiring batches that still hold it after the
    // window's cart rows and the document's lines of the product from that
    // warehouse.
    const QVector<DocLinesTaking> taking{
        {QStringLiteral("jxc_tempspxf"), QStringLiteral("ts_sl"), cart::own() + QStringLiteral(" and ghs_sn=?"), cart::ownParams() << ckSn},
        {QStringLiteral("jxc_kbsp"), QStringLiteral("kb_sl"), QStringLiteral("gl_djh=? and ck_sn=?"), {docNo, ckSn}}};
    // Held is the positive batch stock; taken is what the operator's cart rows and this document's
    // lines in the warehouse already claim. Held 5 with 4.5 taken leaves 0.5, which is below 1 and
    // refused.
    const double held = queryScalar(QStringLiteral("select ifnull(sum(t_sl),0) from jxc_tkc where t_sl>0 and g_sn=? and ck_sn=?"),
                                    {gSn, ckSn})
                            .toDouble();
    double taken = 0;
    for (const DocLinesTaking &t : taking)
        taken += queryScalar(QStringLiteral("select ifnull(sum(%1),0) from %2 where g_sn=? and %3").arg(t.baseQty, t.table, t.where),
                             Params{gSn} + t.params)
                     .toDouble();
    if (qtyAbove(1, held - taken)) return shortage;
    // Spreads one unit over batches, skipping what the same two sources take; no share means
    // refused.
    const QVector<BatchShare> shares = allocateOutbound(gSn, ckSn, 1, 1, taking);
    if (shares.isEmpty()) return shortage;
    const double cost = costPrice(gSn, ckSn, date);
    Transaction tx(db());
    // One cart row per batch share, all at the same cost, each marked t_phfp 1.
    for (const BatchShare &b : shares) {
        QString ph = b.ph, yxq = b.yxq, scrq = b.scrq, mjph = b.mjph;
        dropEmptyBatch(ph, yxq, scrq, mjph);
        execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,a_owner,ghs_sn,t_yxq,t_ph,t_scrq,"
                               "t_mjph,gl_djh2,idck,t_phfp) values (?,?,?,?,1,?,?,?,?,?,?,?,'',0,1)"),
                {gSn, cost, b.qty, lineAmount(cost, b.qty), adminName, lineOwner(), ckSn, yxq, ph, scrq, mjph});
    }
    tx.commit();
    return QString();
}

} // namespace splitdocs
