/*
 * Runs the sales document (the XS kind): line edits, the whole-document discount, the save, the
 * audit, pending documents, barcode entry, the line editor's checks, cart rows and gift lines.
 * Lines are written to jxc_lsxssp under the number that refitDocNo or refitForSave gives inside
 * the same transaction that writes them, so a number taken meanwhile is replaced before anything
 * lands. saveSale adds the jxc_lsxsd header, and auditSale asks every question before
 * docs::checkDoc writes anything. Outbound batches come from the allocateOutbound family, counted
 * against the rows that editorOthers lists. The cs* settings and adminName are read on each call.
 */
#include "sales/sales_docs.h"
#include "engine/line_numbers.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/batch_expiry.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/unsaved_lines.h"
#include "books/doc_scan.h"
#include "books/line_cost.h"
#include "books/unit_pieces.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/whole_return.h"
#include "books/prices.h"
#include "books/rights.h"
#include "books/stock_lines.h"
#include "engine/balances.h"
#include "engine/audit.h"
#include "engine/batch_realloc.h"
#include "engine/doc_pending.h"
#include "engine/post_docs.h"
#include "engine/stock_check.h"
#include "engine/stock_rows.h"

#include <cmath>

namespace sale {

namespace {
// With cs_spck on, the delivered quantity ls_cksl of a new or edited line starts at 0; otherwise
// it equals the line's quantity.
bool spckOn() { return isTrue(csSpck); }
bool xsjeOn() { return isTrue(csXsje); }
// Builds the SQL text that rounds an expression to n places after adding 1e-9, so a value stored
// just under a half still rounds up. For example, r9("x",2) gives "round(x+0.000000001,2)".
QString r9(const QString &expr, int n) { return QStringLiteral("round(%1+0.000000001,%2)").arg(expr).arg(n); }
} // namespace

// The kind registered under kPrefix, dereferenced on every call. Each thin wrapper below passes it
// to the shared frames, so those frames work on this kind's tables.
const DocKind &xs() { return *docKind(kPrefix); }

BoundSql entryLines(const QString &docNo) { return docs::entryLines(xs(), docNo); }
QString allLinesSql() { return docs::allLinesSql(xs()); }

// Unit prices (ls_dj, ls_taxdj, the customer price) are rounded to csXsws places. Totals use
// linePlaces or roundTotal instead.
int unitPlaces() { return csXsws; }

QString provisionalNo(const QString &date) { return docs::provisionalNo(xs(), date); }
QString refitDocNo(const QString &docNo, const QString &date) { return ::refitDocNo(xs(), docNo, date); }
QString redateDocNo(const QString &docNo, const QString &newDate) { return ::redateDocNo(xs(), docNo, newDate); }
QString pendingRefusal(const QString &docNo) { return docs::pendingRefusal(xs(), docNo); }

// The floor is quoted as csZdzk's stored text, not reformatted.
QString lowestDiscountMessage()
{
    return QStringLiteral("商品的最低折扣为：“") + csZdzk + QStringLiteral("”，\r\n\r\n打折率不能低于最低折扣！");
}

// When a discount ("dzl") is a number above 0 but below cs_zdzk, "1" is stored in its place and
// the message is returned. For example, with cs_zdzk "0.8", typing "0.5" writes 1 and returns the
// notice, while "0.9" is written as typed. A text that is not a number, or 0, goes to
// editLineValue unchanged and is judged there.
QString setChange(qint64 lineId, const QString &field, const QString &typed, bool *written, const docs::LineOf &of)
{
    if (written) *written = false;
    QString text = typed;
    QString notice;
    if (field == QLatin1String("dzl")) {
        bool ok = false;
        const double v = typed.trimmed().toDouble(&ok);
        const double floor = strToFloatDef(csZdzk, 0);
        if (ok && v > 0 && v < floor) {
            text = QStringLiteral("1");
            notice = lowestDiscountMessage() + QStringLiteral("\r\n\r\n已恢复到无折扣状态！");
        }
    }
    // Handed to editLineValue as a callback rather than evaluated here, so the owner check of the
    // line runs inside the edit.
    const auto refusal = [&] { return docs::lineRefusal(xs(), lineId, of); };
    // The value edit and the delivered-quantity update below commit together. An early return
    // skips the commit.
    Transaction tx(db());
    const QString r = editLineValue(docLineTable(xs()), lineId, field, text, LineRounding::TwoStep, refusal);
    if (!r.isEmpty()) return r;
    // After editLineValue has stored the new ls_sl, the delivered quantity follows it: it becomes
    // 0 with cs_spck, otherwise a copy of ls_sl read in the same statement.
    if (field == QLatin1String("sl"))
        execSql(QStringLiteral("update jxc_lsxssp set ls_cksl=%1 where id=?").arg(spckOn() ? QStringLiteral("0") : QStringLiteral("ls_sl")),
                {lineId});
    tx.commit();
    // `written` is true and the return value is empty unless the discount was reset, in which case
    // the notice is returned.
    if (written) *written = true;
    return notice;
}

// A rate that is not above 0, including NaN, writes nothing and returns "". Otherwise the number
// is refit first so the updates address the final number, and that number is returned. The four
// bound rates fill ls_dzl, ls_je, ls_taxje and ls_zje in that order. For example, dj 10, sl 3 and
// rate 0.9 give je 27. With cs_zjews each amount goes through r9 to linePlaces; without it the
// products are stored unrounded.
QString applyWholeDiscount(const QString &docNo, const QString &date, double rate)
{
    if (!(rate > 0)) return QString();
    Transaction tx(db());
    const QString no = ::refitDocNo(xs(), docNo, date);
    if (isTrue(csZjews)) {
        const int N = linePlaces();
        updateWindowLines(xs(), no,
                          QStringLiteral("ls_dzl=?,ls_je=%1,ls_taxje=%2,ls_zje=%3")
                              .arg(r9(QStringLiteral("ls_dj*?*ls_sl"), N), r9(QStringLiteral("(ls_taxdj-ls_dj)*?*ls_sl"), N),
                                   r9(QStringLiteral("ls_dj*?*(1+ls_tax/100.00)*ls_sl"), N)),
                          {rate, rate, rate, rate});
    } else {
        updateWindowLines(xs(), no,
                          QStringLiteral("ls_dzl=?,ls_je=ls_dj*?*ls_sl,ls_taxje=(ls_taxdj-ls_dj)*?*ls_sl,"
                                         "ls_zje=ls_dj*?*(1+ls_tax/100.00)*ls_sl"),
                          {rate, rate, rate, rate});
    }
    tx.commit();
    return no;
}

double payable(const QString &docNo) { return docs::payable(xs(), docNo); }

// A product not in jxc_goods prices at 0. The base unit is assumed when `unit` is empty or equals
// the product's dw_name. Any other unit reads the customer's unit price and falls back to the
// oldest jxc_goodsdw row's g_sj for that unit. The result is rounded to unitPlaces whichever
// branch supplied it.
double customerPrice(const QString &khSn, const QString &gSn, const QString &unit)
{
    // The preset price (of the unit) stands where the customer's chain
    // finds nothing but 0: a level without its price sells at the preset one.
    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sj from jxc_goods where g_sn=?"), {gSn});
    if (g.isEmpty()) return 0;
    const bool base = unit.isEmpty() || unit == g.text(0, 0);
    double p = strToFloatDef(base ? khSalePrice(khSn, gSn) : khSalePriceDw(khSn, gSn, unit), 0);
    if (p == 0)
        p = base ? g.num(0, 1)
                 : strToFloatDef(queryScalar(QStringLiteral("select g_sj from jxc_goodsdw where g_sn=? and dw_name=? order by id limit 1"),
                                             {gSn, unit}),
                                 0);
    return roundN(p, unitPlaces());
}

// The order of the checks decides which single refusal is shown. Only the customer name is
// trimmed, so a handler or warehouse name of spaces passes. The line check runs only after the
// header checks pass.
QString saveRefusal(const SaleHeader &h, int operatorLines)
{
    if (operatorLines <= 0) return kSaveNoLines;
    if (h.khName.trimmed().isEmpty()) return kSaveNoCustomer;
    if (h.uName.isEmpty()) return kSaveNoHandler;
    if (h.ckName.isEmpty()) return kSaveNoWarehouse;
    return docs::linesRefusal(xs(), h.docNo);
}

bool stockAllows(const QString &docNo, const QString &ckSn, Prompter &prompter, QSet<QString> *answered)
{
    return saleStockAllows(docNo, ckSn, prompter, answered);
}

// Only settlement 1 with warnLowPrepayment can ask. The balance runs through 9999-12-31, which
// takes in every dated entry, and is read as prepaid = -balance. For example, balance -50, payable
// 100 and paid 20 give 50 < 80, so the question is asked. The 1e-9 tolerance stops an exactly
// covering prepayment from asking.
QString prepaymentQuestion(const QString &khSn, int settle, double payable, double paid)
{
    if (settle != 1 || !sysParams.warnLowPrepayment) return QString();
    const double balance = strToFloatDef(getYsyfkLjjeBefore(khSn, QStringLiteral("kh"), QStringLiteral("0"), QStringLiteral("9999-12-31")), 0);
    const double prepaid = -balance;
    if (!(prepaid < payable - paid - 1e-9)) return QString();
    return QStringLiteral("该客户当前的预付款余额为：") + numText(prepaid) +
           QStringLiteral("，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？");
}

bool auditOnSave() { return auditsOnSave(); }

// The text matches what saveSale will do, since both read auditOnSave.
QString saveConfirmation()
{
    if (!auditOnSave())
        return QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售单，可以在“待审核销\r\n\r\n"
                              "售单”面板中，进行修改及审核操作！");
    return QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！");
}

// The header amounts are checked before the transaction, so a bad amount writes nothing.
// Everything after refitForSave runs in one transaction: a customer, warehouse, handler or line
// product deleted meanwhile throws a Refusal before the header insert. The discount line
// "00000000" is exempt from the product check.
QString saveSale(const SaleHeader &h, qint64 *headerId)
{
    if (const QString bad = headerNumbersRefusal({{"应收金额", h.payable},
                                                  {"实收金额", h.paid},
                                                  {"发票金额", h.invoiceAmount},
                                                  {"运费", h.freight},
                                                  {"包装费", h.packing}});
        !bad.isEmpty())
        throw Refusal(bad);
    Transaction tx(db());
    const QString no = ::refitForSave(xs(), h.docNo, h.date);
    if (queryScalar(QStringLiteral("select 1 from jxc_khxx where kh_sn=?"), {h.khSn}).isEmpty()) throw Refusal(kSaveCustomerGone);
    if (queryScalar(QStringLiteral("select 1 from jxc_ckxx where ck_sn=?"), {h.ckSn}).isEmpty()) throw Refusal(kSaveWarehouseGone);
    if (queryScalar(QStringLiteral("select 1 from jxc_user where u_sn=?"), {h.uSn}).isEmpty()) throw Refusal(kSaveHandlerGone);
    const OwnLines w = windowLines(xs(), no, QStringLiteral("a"));
    if (!queryScalar(QStringLiteral("select 1 from jxc_lsxssp a left join jxc_goods b on a.g_sn=b.g_sn "
                                    "where %1 and a.g_sn<>'00000000' and b.g_sn is null limit 1")
                         .arg(w.cond),
                     w.params)
             .isEmpty())
        throw Refusal(kSaveGoodsGone);
    // Counted before the header and the balancing steps, for the log text only.
    const int lines = windowLineCount(xs(), no);
    double paid = h.paid;
    paid = roundTotal(paid);
    const double payableStored = (h.settle == 0 && csXsjgts == QLatin1String("0")) ? paid : h.payable;
    // The freight-payer text is set only when freight or packing is charged; otherwise it is
    // empty.
    const QString yffs = (h.freight > 0 || h.packing > 0) ? QStringLiteral("我方付运费") : QString();
    execSql(QStringLiteral(
                "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2,ls_yhje,ls_fpno,"
                "ls_fpje,ls_yf,ls_bzf,ls_status,ls_checker,ls_chkrq,ls_crk,ls_jsfs,ls_kmmc,ls_th,ls_hkje,ls_dhbz,ls_qk,ls_yffs,"
                "ht_sn,ls_dzl) values (?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,0,'','',1,?,?,0,0,0,1,?,?,?)"),
            {no, h.khSn, h.ckSn, h.date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm")), payableStored, paid,
             h.uSn, h.note.trimmed(), adminName, h.origNo.trimmed(), h.invoiceNo.trimmed(), h.invoiceAmount, h.freight,
             h.packing, h.settle, h.account, yffs, h.contract, h.discount});
    // Read directly after the header insert, before later statements can insert rows of their own.
    if (headerId) *headerId = db().lastInsertId();
    if (!h.contract.isEmpty()) bindContract(h.contract, h.khSn, no);
    // With settlement 0 and a receivable different from the rounded received amount,
    // balanceXsLines is given both figures (paid, then payable) so the lines can be brought to the
    // received amount. The 1e-9 tolerance skips equal amounts.
    if (h.settle == 0 && std::abs(h.payable - paid) > 1e-9) balanceXsLines(no, paid, h.payable);
    // Proposed batches are taken from the stock as it is at the save.
    reallocateProposedLines(xs(), no, h.ckSn, h.expiredTaken);
    // A save that audits writes no "pending" log line.
    if (!auditOnSave())
        writeLog(QStringLiteral("增加未审核销售单") + no + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    // Runs last, after reallocation, so the lines are still found as the operator's window lines
    // by every step above it.
    releaseSavedLines(xs(), no);
    tx.commit();
    return no;
}

namespace {

// The header is read by both id and number, so a mismatched pair is treated as not pending and
// skips every question. For a pending header, the stock check, including expired-batch answers
// collected into expiredAnswered, and the prepayment question run before any write. A No returns
// declinedQuietly, and a Refusal thrown by the stock check becomes its text. Both callbacks are
// then handed to docs::checkDoc.
AuditOutcome auditSale(const DocKind &, qint64 headerId, const QString &docNo, Prompter &prompter)
{
    const ResultSet h = openSelect(QStringLiteral("select ck_sn,kh_sn,ls_jsfs,ls_yfje,ls_sfje,ls_status from jxc_lsxsd where id=? and gl_djh=?"),
                                   {headerId, docNo});
    // Questions first: nothing is written before every answer is in.
    QSet<QString> expiredAnswered;
    // ls_status 0 marks a pending document; an empty or non-numeric value counts as 0.
    const bool pending = !h.isEmpty() && strToIntDef(h.text(0, "ls_status"), 0) == 0;
    if (pending) {
        try {
            if (!stockAllows(docNo, h.text(0, "ck_sn"), prompter, &expiredAnswered)) return AuditOutcome::declinedQuietly();
        } catch (const Refusal &r) {
            return AuditOutcome::refusedWith(r.text());
        }
        const QString q = prepaymentQuestion(h.text(0, "kh_sn"), strToIntDef(h.text(0, "ls_jsfs"), 0), h.num(0, "ls_yfje"),
                                             h.num(0, "ls_sfje"));
        if (!q.isEmpty() && !prompter.yesNo(q, kQuestionCaption)) return AuditOutcome::declinedQuietly();
    }
    return docs::checkDoc(
        xs(), headerId, docNo,
        [&] {
            // The discount of settlement 0: what was not received of the receivable.
            execSql(QStringLiteral("update jxc_lsxsd set ls_yhje=%1 where id=? and gl_djh=? and ifnull(ls_status,0)<>1")
                        .arg(settleDiscountSql(xs())),
                    {headerId, docNo});
        },
        [&](qint64 id, const QString &no) {
            // The batches the goods leave from now: an expired one only as
            // answered above (one that expired or was moved onto since is
            // refused, and asked at the next audit).
            const QString expired = pending ? reallocateSaleLines(xs(), no, h.text(0, "ck_sn"), expiredAnswered) : QString();
            // A refusal from reallocating the batches replaces the audit, so auditXs runs only
            // once every line has a batch allowed by the earlier answers.
            return expired.isEmpty() ? auditXs(id, no) : expired;
        });
}

// Registers auditSale for DocAudit::Xs during static initialization; the bool exists only so that
// the call runs.
const bool kAuditInstalled = installAuditRoutine(DocAudit::Xs, auditSale);

} // namespace

// Only the outcome's refusal text reaches the caller. A quiet decline and a refusal differ only in
// what auditSale put in that field.
QString checkDj(qint64 headerId, const QString &docNo, Prompter &prompter)
{
    return auditSale(xs(), headerId, docNo, prompter).refusal;
}

// Picks the lowest id among headers with this number that are still pending. An empty result
// converts to 0.
qint64 pendingHeaderId(const QString &docNo)
{
    return queryScalar(QStringLiteral("select id from jxc_lsxsd where gl_djh=? and ifnull(ls_status,0)=0 order by id limit 1"), {docNo})
        .toLongLong();
}

void updatePendingTotals(qint64 headerId) { docs::updatePendingTotals(xs(), headerId, xsjeOn()); }

// The callback removes the contract bound to the header, when there is one, whenever
// docs::deletePending invokes it with the header id.
QString deletePending(qint64 headerId)
{
    return docs::deletePending(xs(), headerId, [](qint64 id) {
        const QString contract = queryScalar(QStringLiteral("select ht_sn from jxc_lsxsd where id=?"), {id});
        if (!contract.isEmpty()) deleteContract(contract);
    });
}

QString deletePendingLine(qint64 headerId, qint64 lineId) { return docs::deletePendingLine(xs(), headerId, lineId, xsjeOn()); }

void discardOperatorLines(const QString &docNo) { ::discardOperatorLines(xs(), docNo); }

// An audited header whose ls_th is nonzero is refused first. Otherwise the document is refused
// only when wholereturn::nothingLeft finds that its XS lines are all returned by XT documents.
QString wholeReturnRefusal(const QString &docNo)
{
    const QString th = queryScalar(QStringLiteral("select ifnull(ls_th,0) from jxc_lsxsd where gl_djh=? and ls_status=1"), {docNo});
    if (strToIntDef(th, 0) != 0) return kReturnedWhole;
    if (wholereturn::nothingLeft(*docKind(QStringLiteral("XS")), *docKind(QStringLiteral("XT")), docNo)) return wholereturn::kAllReturned;
    return QString();
}

// Inserts the lines under the refit number in one transaction and marks them as the operator's.
// Consecutive lines with the same product, unit factor and price, each in pieces (unitFactor above
// 1 and not a gift), form one run. pieceAmounts then spreads the unit's rounded amount over that
// run's quantities, so the pieces add up to the unit price.
QString insertLines(const QString &docNo, const QString &date, const QVector<NewLine> &lines, const QString &handler)
{
    Transaction tx(db());
    const QString no = refitDocNo(docNo, date);
    const int P = unitPlaces();
    const double rate = strToFloatDef(csTax, 0) / 100.0;
    const QString today = todayText();
    const auto isPieces = [](const NewLine &l) { return l.unitFactor > 1 && !l.gift; };
    // The inner loop always advances `to` past `from`, so each pass consumes at least one line.
    for (int from = 0, to = 0; from < lines.size(); from = to) {
        // A line, or the run of lines in pieces of one unit.
        const NewLine &first = lines[from];
        QVector<double> pieces{first.qty};
        for (to = from + 1; to < lines.size() && isPieces(first) && isPieces(lines[to]) && lines[to].gSn == first.gSn &&
                            lines[to].unitFactor == first.unitFactor && lines[to].price == first.price;
             ++to)
            pieces << lines[to].qty;
        const double unit = isPieces(first) ? first.unitFactor : 1.0;
        // ls_tax is stored as a percentage: csTax "13" gives rate 0.13 and tax 13. Gifts take 0
        // tax and a 0 price.
        const double tax = first.gift ? 0 : rate * 100;
        const double unitDj = first.gift ? 0 : roundN(first.price, P);
        // For example, price 10 with tax 13 and P 2 gives taxdj 11.3. A line of qty 2 outside a
        // run then gets je 20, zje 22.6 and taxje 2.6.
        const double unitTaxdj = roundN((1 + tax / 100.0) * unitDj, P);
        const QVector<double> jes = pieceAmounts(roundTotal(unitDj), pieces, unit);
        const QVector<double> zjes = pieceAmounts(roundTotal(unitTaxdj), pieces, unit);
        for (int i = from; i < to; ++i) {
            const NewLine &l = lines[i];
            const double p = unit > 1 ? piecePrice(unitDj, unit) : unitDj;
            const double taxdj = unit > 1 ? piecePrice(unitTaxdj, unit) : unitTaxdj;
            const double je = unit > 1 ? jes[i - from] : roundTotal(p * l.qty);
            const double zje = unit > 1 ? zjes[i - from] : roundTotal(taxdj * l.qty);
            // Inside a run, tax is the difference of the spread amounts rounded to 8 places, so je
            // + taxje equals zje exactly.
            const double taxje = unit > 1 ? roundN(zje - je, 8) : roundTotal((taxdj - p) * l.qty);
            const double cbj = lineUnitCost(l.cost, l.factor), zcb = lineCost(l.qty, cbj);
            execSql(QStringLiteral(
                        "insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,g_zhxs,dw_name,g_sptm,g_tmbz,ls_dzl,ls_zhje,"
                        "ls_tax,ls_taxdj,ls_je,ls_taxje,ls_zje,ls_cbj,ls_zcb,ls_cbj2,ls_lsj,ls_cksl,t_zp,gl_djh3,idck,t_ph,t_yxq,"
                        "t_scrq,t_mjph,t_jhrq,t_ysrq,t_zlzk,t_ccbg,t_ysjl,t_ysr,t_phfp,t_zhxs) "
                        "values (?,?,?,?,?,?,?,?,?,?,1,?,?,?,?,?,?,?,?,?,?,?,?,'',0,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    {no, l.gSn, adminName, p, l.qty, l.qty * l.factor, l.factor, l.unit, l.barcode, l.barcodeNote, p, tax, taxdj, je,
                     taxje, zje, cbj, zcb, l.cost, l.retail, spckOn() ? 0.0 : l.qty,
                     l.gift ? QStringLiteral("(赠品)") : QString(), l.ph, l.yxq, l.scrq, l.mjph, today, today,
                     QStringLiteral("良好"), QStringLiteral("有出厂报告"), QStringLiteral("验收合格"), handler, l.proposed ? 1 : 0,
                     unit > 1 ? QVariant(unit) : QVariant()});
        }
    }
    // Marks the lines after all inserts, so every new row carries the operator's ownership before
    // the commit.
    markOwnLines(xs(), no);
    tx.commit();
    return no;
}

// Handles one scan. An empty code returns the unchanged number with no message and no box
// clearing. An unknown or unstocked code and a repeat scan return messages. The expiry and stock
// questions are answered before the transaction, so a No leaves nothing written. Inside the
// transaction the number is refit, then either an existing line gains one or new lines are
// inserted per batch share. r.lineId tells the caller which line to show.
ScanResult scanBarcode(const ScanContext &c, const QString &code, Prompter &prompter)
{
    ScanResult r;
    r.docNo = c.docNo;
    const QString b = code.trimmed();
    if (b.isEmpty()) return r;
    const bool fzdw = isTrue(csFzdw);
    const QString gSn = docs::stockedProductOf(b, c.ckSn);
    if (gSn.isEmpty()) {
        r.message = kScanNotFound;
        return r;
    }
    if (c.noDuplicates && docs::scannedBefore(xs(), gSn, c.docNo)) {
        r.message = kScanDuplicate;
        r.clearBox = true;
        return r;
    }
    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_lsj from jxc_goods where g_sn=?"), {gSn});
    NewLine l;
    l.gSn = gSn;
    l.barcode = b;
    l.unit = g.text(0, 0);
    l.retail = g.num(0, 1);
    bool aux = false;
    // With csFzdw, a barcode of jxc_goodstm adds its note, prefixed by a space, and keeps the base
    // unit. A barcode of an auxiliary unit in jxc_goodsdw switches the unit, its factor (1 when
    // the stored text is not a number) and its retail price.
    if (fzdw) {
        const QString note = queryScalar(QStringLiteral("select g_tmbz from jxc_goodstm where g_sn=? and g_sptm=?"), {gSn, b});
        if (!note.isEmpty()) {
            l.barcodeNote = QLatin1Char(' ') + note;
        } else {
            const ResultSet u = openSelect(QStringLiteral("select dw_name,g_zhxs,g_lsj from jxc_goodsdw where g_sn=? and g_sptm=?"), {gSn, b});
            if (!u.isEmpty()) {
                aux = true;
                l.unit = u.text(0, 0);
                l.factor = strToFloatDef(u.text(0, 1), 1);
                l.retail = u.num(0, 2);
            }
        }
    }
    l.price = customerPrice(c.khSn, gSn, aux ? l.unit : QString());
    // The unit takes the first-expiring batch that still holds it after the
    // document's lines (more than one where a batch holds less than a unit).
    const DocLinesTaking taking{QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_zsl"), QStringLiteral("gl_djh=?"), {c.docNo}};
    // Asks for one unit of `factor` base units, counting what this document's lines already take
    // from each batch.
    const UnitShares units = allocateOutboundInUnits(gSn, c.ckSn, 1, l.factor, {taking});
    QVector<BatchShare> shares = units.shares;
    // A unit its batches cannot give whole goes in base units.
    double want = 1;
    // When no batch sequence can supply the unit whole, the line falls back to base units. want
    // becomes the unit's base quantity, unitFactor keeps the factor so insertLines prices the
    // pieces as one unit, and the barcode reverts to the product's own.
    if (units.inBase) {
        // Its pieces, priced as the unit: the unit's price spread over them.
        want = baseQty(1, l.factor);
        l.unitFactor = l.factor;
        l.unit = g.text(0, 0);
        l.factor = 1;
        l.retail = g.num(0, 1);
        l.barcode = queryScalar(QStringLiteral("select g_sptm from jxc_goods where g_sn=?"), {gSn});
        l.barcodeNote.clear();
    }
    // With no batch to take from, one share without batch texts carries the whole quantity.
    if (shares.isEmpty()) shares = {BatchShare{{}, {}, {}, {}, want}};
    try {
        for (const BatchShare &b : shares)
            if (!salesExpiryAllows(b.ph, b.yxq, sysNow().date(), prompter)) {
                r.clearBox = true;
                return r;
            }
    } catch (const Refusal &e) {
        r.message = e.text();
        r.clearBox = true;
        return r;
    }
    const double stock = strToFloatDef(getKcsl(c.ckSn, gSn), 0);
    // The test is in base units. For example, an auxiliary unit of factor 12 needs 12 in stock;
    // after the fallback factor is 1 and want already counts the pieces.
    if (stock < want * l.factor) {
        if (!isTrue(csKc)) {
            r.message = kShortRefused;
            return r;
        }
        if (!prompter.yesNo(kShortAsk, kQuestionCaption)) return r;
    }
    l.cost = costPrice(gSn, c.ckSn, c.date);

    Transaction tx(db());
    r.docNo = refitDocNo(c.docNo, c.date);
    // Another number means other lines count against the batches, so the shares are recomputed
    // against the lines under r.docNo.
    if (r.docNo != c.docNo) {
        // Another number: what its lines take decides the batch.
        DocLinesTaking t = taking;
        t.params = {r.docNo};
        shares = allocateOutbound(gSn, c.ckSn, want, l.factor, {t});
        if (shares.isEmpty()) shares = {BatchShare{{}, {}, {}, {}, want}};
    }
    // Merging applies only with csPossk, a single share, and the unit not split into pieces. The
    // candidate is the operator's newest line of the same barcode and batch whose batch was
    // proposed (t_phfp 1) and whose piece factor is at most 1.
    if (isTrue(csPossk) && shares.size() == 1 && !units.inBase) {
        // A repeated scan adds one to the window's line of the same batch
        // where the allocation chose it: a hand-picked batch stays the user's.
        const BatchShare &s = shares.first();
        const OwnLines own = ownLines(xs(), r.docNo);
        const qint64 id = queryScalar(QStringLiteral("select id from jxc_lsxssp where gl_djh=? and g_sn=? and g_sptm=? "
                                                     "and ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and "
                                                     "ifnull(t_mjph,'')=? and ifnull(t_phfp,0)=1 and ifnull(t_zhxs,1)<=1%1 "
                                                     "order by id desc limit 1")
                                          .arg(own.cond),
                                      Params{r.docNo, gSn, b, s.ph, s.yxq, s.scrq, s.mjph} + own.params)
                              .toLongLong();
        if (id) {
            // For example, a line of sl 2, dj 10 and dzl 0.9 becomes sl 3 with ls_je round(9,P)*3
            // = 27; ls_zcb and ls_zsl are also recomputed for 3.
            const int N = linePlaces(), P = unitPlaces();
            // Every amount from the quantity the line will have (ls_sl+1);
            // its pieces by the line's factor as a sale's lines read it (a
            // line that lost its factor counts its base quantity over its
            // quantity).
            execSql(QStringLiteral("update jxc_lsxssp set ls_je=%1,ls_taxje=%2,ls_zje=%3,ls_zcb=%4,ls_zsl=(ls_sl+1)*%6%5,"
                                   "ls_sl=ls_sl+1 where id=?")
                        .arg(r9(QStringLiteral("round(ls_dj*ls_dzl+0.000000001,%1)*(ls_sl+1)").arg(P), N),
                             r9(QStringLiteral("round((ls_taxdj-ls_dj)*ls_dzl+0.000000001,%1)*(ls_sl+1)").arg(P), N),
                             r9(QStringLiteral("round(ls_taxdj*ls_dzl+0.000000001,%1)*(ls_sl+1)").arg(P), N),
                             lineCostSql(QStringLiteral("ls_sl+1"), QStringLiteral("ls_cbj")), spckOn() ? QString() : QStringLiteral(",ls_cksl=ls_cksl+1"),
                             lineFactorSql(xs())),
                    {id});
            tx.commit();
            r.clearBox = true;
            r.lineId = id;
            return r;
        }
    }
    // One proposed line per batch share, each with that share's quantity and batch texts, all
    // sharing the price, unit and barcode found above.
    QVector<NewLine> lines;
    for (const BatchShare &s : shares) {
        NewLine one = l;
        one.qty = s.qty;
        one.ph = s.ph;
        one.yxq = s.yxq;
        one.scrq = s.scrq;
        one.mjph = s.mjph;
        one.proposed = true;
        lines << one;
    }
    insertLines(r.docNo, c.date, lines, c.handler);
    const OwnLines own = ownLines(xs(), r.docNo);
    // The newest of the operator's lines under the number, which is the last row insertLines
    // wrote.
    r.lineId = queryScalar(QStringLiteral("select max(id) from jxc_lsxssp where gl_djh=?") + own.cond, Params{r.docNo} + own.params)
                   .toLongLong();
    tx.commit();
    r.clearBox = true;
    return r;
}

namespace {
QString marginRefusal(const LineCheck &c, Prompter &prompter, bool *declined);
} // namespace

// Lists the rows whose quantities count against the batches when editing row rowId, which is
// excluded from each list. For the cart these are the operator's cart rows plus, when a number is
// given, that document's lines. Otherwise they are the document's other lines.
QVector<DocLinesTaking> editorOthers(bool cart, const QString &docNo, qint64 rowId)
{
    QVector<DocLinesTaking> t;
    if (cart) {
        t << DocLinesTaking{QStringLiteral("jxc_tempspxf2"), QStringLiteral("ts_zsl"), cart::own() + QStringLiteral(" and id<>?"),
                            cart::ownParams() << rowId};
        if (!docNo.isEmpty())
            t << DocLinesTaking{QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_zsl"), QStringLiteral("gl_djh=?"), {docNo}};
    } else {
        t << DocLinesTaking{QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_zsl"), QStringLiteral("gl_djh=? and id<>?"),
                            {docNo, rowId}};
    }
    return t;
}

// Proposes the first batch that can still give one base unit after the other rows. found stays
// false when allocateOutbound returns no share, and sl is that batch's stock.
OutboundBatch proposedBatch(const QString &gSn, const QString &ckSn, bool cart, const QString &docNo)
{
    OutboundBatch o;
    const QVector<BatchShare> shares = allocateOutbound(gSn, ckSn, 1, 1, editorOthers(cart, docNo, 0));
    if (shares.isEmpty()) return o;
    const BatchShare &b = shares.first();
    o.ph = b.ph;
    o.yxq = b.yxq;
    o.scrq = b.scrq;
    o.mjph = b.mjph;
    o.found = true;
    o.sl = stocklines::batchStock(gSn, ckSn, b.ph, b.yxq, b.scrq, b.mjph);
    return o;
}

// The stored batch texts are used when the row has a stored batch number; otherwise texts are
// rebuilt from the editor's values. The inBase answer is not passed back.
QVector<BatchShare> editorShares(const LineCheck &c)
{
    // The batch as its row keeps it (the editor shows its dates formatted).
    const LineBatchTexts b = c.stored.ph.isEmpty() ? lineBatchTexts(c.gSn, {c.ph, c.mjph, c.yxq, c.scrq}) : c.stored;
    const BatchShare line{b.ph, b.yxq, b.scrq, b.mjph, c.qty};
    // The shares the written row spreads into (spreadEditedLine), pieces
    // where the unit goes in pieces.
    bool inBase = false;
    return stocklines::lineShares(c.gSn, c.ckSn, line, c.factor, editorOthers(c.cart, c.docNo, c.rowId), &inBase);
}

void spreadEditedLine(bool cart, qint64 rowId, const QString &ckSn, const QString &docNo)
{
    const DocKind &k = xs();
    stocklines::spreadLine(cart ? cartLineTable(k) : docLineTable(k), rowId, ckSn, editorOthers(cart, docNo, rowId),
                           LineRounding::TwoStep);
}

// Checks an edited line in a fixed order: the discount, the quantity, the discount floor, stock,
// expiry, then margins. A returned text is a refusal. "" with *declined true means the user
// answered No; "" with it false lets the line be written.
QString checkLine(const LineCheck &c, Prompter &prompter, bool *declined)
{
    if (declined) *declined = false;
    auto no = [&] {
        if (declined) *declined = true;
        return QString();
    };
    if (c.discount <= 0) return QStringLiteral("打折率错误，重新输入！");
    if (!lineQtyValid(c.qty)) return QStringLiteral("数量不能为0或负数，重新输入！");
    if (c.discount < strToFloatDef(csZdzk, 0)) return lowestDiscountMessage();
    const bool kc = isTrue(csKc);
    const double base = c.qty * c.factor;
    // A line more than its batch holds takes the next batches: checked
    // against what they all still hold, each share's batch for expiry.
    const QVector<BatchShare> shares = c.goodsLeave && c.spreads ? editorShares(c) : QVector<BatchShare>{};
    // A line that spreads over several batches is checked against the total still available over
    // all of them. Each share's batch is then checked for expiry, with the expiry blanked where
    // the share has no batch number.
    if (shares.size() > 1) {
        if (qtyAbove(base, outboundAvailable(c.gSn, c.ckSn, editorOthers(c.cart, c.docNo, c.rowId)))) {
            if (!kc) return kShortRefused;
            if (!prompter.yesNo(kShortAsk, kQuestionCaption)) return no();
        }
        try {
            for (const BatchShare &s : shares)
                if (!salesExpiryAllows(s.ph, s.ph.trimmed().isEmpty() ? QString() : s.yxq, sysNow().date(), prompter)) return no();
        } catch (const Refusal &r) {
            return r.text();
        }
        return marginRefusal(c, prompter, declined);
    }
    // asked is true when goods do not leave, which skips the batch check below. It also becomes
    // true after a No-free answer to the shortage question, so the user is not asked twice.
    bool asked = !c.goodsLeave;
    if (c.goodsLeave && qtyAbove(base, c.stock)) {
        if (!kc) return kShortRefused;
        if (!prompter.yesNo(kShortAsk, kQuestionCaption)) return no();
        asked = true;
    }
    if (!asked) {
        const QString ph = c.ph.trimmed();
        const QString yxq = ph.isEmpty() ? QString() : c.yxq, scrq = ph.isEmpty() ? QString() : c.scrq;
        // The other rows of the same batch: the document's lines, or the
        // operator's own cart rows.
        const double others =
            c.cart ? queryScalar(QStringLiteral("select sum(ts_zsl) from jxc_tempspxf2 where g_sn=? and t_ph=? and t_yxq=? "
                                                "and t_scrq=? and %1 and id<>?")
                                     .arg(cart::own()),
                                 Params{c.gSn, ph, yxq, scrq} + cart::ownParams() << c.rowId)
                         .toDouble()
                   : queryScalar(QStringLiteral("select sum(ls_zsl) from jxc_lsxssp where g_sn=? and gl_djh=? and t_ph=? "
                                                "and t_yxq=? and t_scrq=? and id<>?"),
                                 {c.gSn, c.docNo, ph, yxq, scrq, c.rowId})
                         .toDouble();
        if (qtyAbove(base + others, c.stock)) {
            const QString head = QStringLiteral("当前仓库中商品‘") + c.gSn + QStringLiteral("’库存不足，\r\n\r\n");
            if (!kc) return head + QStringLiteral("不能销售。");
            if (!prompter.yesNo(head + QStringLiteral("销售将会出现负库存，是否继续？"), kQuestionCaption)) return no();
        }
    }
    try {
        if (c.goodsLeave && !salesExpiryAllows(c.ph, c.ph.trimmed().isEmpty() ? QString() : c.yxq, sysNow().date(), prompter))
            return no();
    } catch (const Refusal &r) {
        return r.text();
    }
    return marginRefusal(c, prompter, declined);
}

namespace {
// The margin questions of the line editor's confirmation.
QString marginRefusal(const LineCheck &c, Prompter &prompter, bool *declined)
{
    auto no = [&] {
        if (declined) *declined = true;
        return QString();
    };
    const int P = c.goodsLeave ? unitPlaces() : 2;
    const double sold = roundN(c.discount * c.price, P);
    const double jj = queryScalar(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {c.gSn}).toDouble();
    if (sold < roundN(jj * c.factor, P) && !prompter.yesNo(QStringLiteral("打折后售价小于进价，继续销售吗?"), kQuestionCaption))
        return no();
    if (sold < roundN(c.costPerBase * c.factor, P) &&
        !prompter.yesNo(QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?"), kQuestionCaption))
        return no();
    return QString();
}
} // namespace

// A quantity that is not above 0 allocates 1. Batches are counted after the operator's cart rows
// and, when a number is given, that document's lines.
QVector<BatchShare> cartShares(const CartAdd &a)
{
    const double q = lineQty(a.qty) > 0 ? lineQty(a.qty) : 1;
    QVector<DocLinesTaking> taking{{QStringLiteral("jxc_tempspxf2"), QStringLiteral("ts_zsl"), cart::own(), cart::ownParams()}};
    if (!a.docNo.isEmpty())
        taking << DocLinesTaking{QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_zsl"), QStringLiteral("gl_djh=?"), {a.docNo}};
    QVector<BatchShare> shares = allocateOutbound(a.gSn, a.ckSn, q, 1, taking);
    if (shares.isEmpty()) shares = {BatchShare{{}, {}, {}, {}, q}};
    return shares;
}

// Price and cost are read once, then one cart row is written per batch share in one transaction;
// the id of the first row is returned, 0 when none was written. A discount of 0 or less is written
// as 1. For example, q 2, p 10, t 0.13 and d 1 give je 20, zje 22.6 and taxje 2.6. A product
// missing from jxc_goods gives an empty unit and barcode and retail 0.
qint64 addCartRow(const CartAdd &a)
{
    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sptm,g_lsj from jxc_goods where g_sn=?"), {a.gSn});
    const int P = unitPlaces();
    const double p = customerPrice(a.khSn, a.gSn);
    const double c = costPrice(a.gSn, a.ckSn, a.date);
    const double d = a.discount > 0 ? a.discount : 1;
    const double t = strToFloatDef(csTax, 0) / 100.0;
    const QString today = todayText();
    // One row per batch the quantity takes, the first-expiring first.
    Transaction tx(db());
    qint64 first = 0;
    for (const BatchShare &b : cartShares(a)) {
        const double q = b.qty;
        const double zje = roundTotal(q * p * (1 + t) * d), je = roundTotal(q * p * d), taxje = roundTotal(q * p * t * d);
        const double zcb = lineCost(q, c);
        execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,a_owner,t_zp,ts_je,ts_tax,ts_taxdj,"
                               "ts_taxje,ts_lsj,ts_zsl,dw_name,g_sptm,ts_cbj,ts_zcb,ts_cbj2,ts_zhdj,gl_djh2,idck,t_ph,t_yxq,"
                               "t_scrq,t_mjph,t_jhrq,t_ysrq,t_zlzk,t_ccbg,t_ysjl,t_ysr,t_phfp) "
                               "values (?,?,?,?,?,?,?,'',?,?,?,?,?,?,?,?,?,?,?,1,'',0,?,?,?,?,?,?,'良好','有出厂报告','验收合格',?,1)"),
                {a.gSn, roundN(p, P), q, zje, d, adminName, lineOwner(), je, t * 100, roundN((1 + t) * p, P), taxje,
                 g.isEmpty() ? 0.0 : g.num(0, 2), q, g.isEmpty() ? QString() : g.text(0, 0),
                 g.isEmpty() ? QString() : g.text(0, 1), c, zcb, c, b.ph, b.yxq, b.scrq, b.mjph, today, today, a.handler});
        if (!first) first = db().lastInsertId();
    }
    tx.commit();
    return first;
}

// No question is asked when the quantity is within stock. *declined is set only when the pointer
// is given and the answer is No; the return is then still "".
QString pickStockRefusal(double qty, double stock, Prompter &prompter, bool *declined)
{
    if (declined) *declined = false;
    if (!qtyAbove(qty, stock)) return QString();
    if (!isTrue(csKc)) return kPickShortRefused;
    if (!prompter.yesNo(kShortAsk, kQuestionCaption) && declined) *declined = true;
    return QString();
}

// Checks the quantity before the stock, so an invalid quantity is refused without any question.
QString giftRefusal(double qty, double stock, Prompter &prompter, bool *declined)
{
    if (declined) *declined = false;
    if (!lineQtyValid(qty)) return QStringLiteral("数量不能为0或负数，重新输入！");
    if (qtyAbove(qty, stock)) {
        if (!isTrue(csKc)) return kGiftShortRefused;
        if (!prompter.yesNo(kShortAsk, kQuestionCaption) && declined) *declined = true;
    }
    return QString();
}

namespace {
bool giftInCart(const GiftLine &g) { return g.target == GiftTarget::CartAdd || g.target == GiftTarget::CartModi; }
// The document a gift row's batches are counted with.
QString giftDocNo(const GiftLine &g)
{
    if (giftInCart(g)) return g.docNo;
    return queryScalar(QStringLiteral("select gl_djh from jxc_lsxssp where id=?"), {g.rowId});
}
} // namespace

// Always counted the cart way: the operator's cart rows plus g.docNo's lines.
OutboundBatch giftProposal(const GiftLine &g) { return proposedBatch(g.gSn, g.ckSn, true, g.docNo); }

QVector<BatchShare> giftShares(const GiftLine &g)
{
    const LineBatchTexts b = lineBatchTexts(g.gSn, {g.ph, g.mjph, g.yxq, g.scrq});
    // A gift being added has no row yet, so 0 excludes nothing.
    const qint64 row = g.target == GiftTarget::CartAdd ? 0 : g.rowId;
    return stocklines::lineShares(g.gSn, g.ckSn, BatchShare{b.ph, b.yxq, b.scrq, b.mjph, lineQty(g.qty)}, 1,
                                  editorOthers(giftInCart(g), giftDocNo(g), row));
}

double giftAvailable(const GiftLine &g)
{
    const qint64 row = g.target == GiftTarget::CartAdd ? 0 : g.rowId;
    return outboundAvailable(g.gSn, g.ckSn, editorOthers(giftInCart(g), giftDocNo(g), row));
}

// Writes the gift at a zero price with cost at the date, then spreads the row over further batches
// when its batch holds too little, all in one transaction. A proposed gift sets t_phfp=1;
// otherwise the mark comes from pickedBatchMark for the chosen batch. A cart edit that matches no
// row of the operator returns kLineGone before committing.
QString writeGift(const GiftLine &g, const QString &pendingNo)
{
    const double c = costPrice(g.gSn, g.ckSn, g.date);
    const double qty = lineQty(g.qty), zcb = lineCost(qty, c);
    // A batch the product holds is written as its row keeps it.
    const LineBatchTexts batch = lineBatchTexts(g.gSn, {g.ph, g.mjph, g.yxq, g.scrq});
    const QString ph = batch.ph, yxq = batch.yxq, scrq = batch.scrq, mjph = batch.mjph;
    const QString note = sqlSafe(g.note.trimmed());
    // A row edited keeps its proposed mark while its batch stays the same.
    const MarkSet picked = pickedBatchMark(QStringLiteral("jxc_lsxssp"), QStringLiteral("t_ph"), ph, yxq, scrq, mjph);
    const QString keptMark = g.proposed ? QStringLiteral("t_phfp=1") : picked.set;
    const Params markParams = g.proposed ? Params{} : picked.params;
    Transaction tx(db());
    qint64 id = g.rowId;
    switch (g.target) {
    case GiftTarget::CartAdd: {
        const ResultSet p = openSelect(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {g.gSn});
        const QString unit = p.isEmpty() ? QString() : p.text(0, 0);
        const QString today = todayText();
        execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name,a_owner,t_zp,ts_je,ts_tax,"
                               "ts_taxdj,ts_taxje,ts_lsj,ts_zsl,dw_name,g_sptm,ts_cbj2,ts_cbj,ts_zcb,ts_zhdj,gl_djh2,idck,t_ph,t_yxq,"
                               "t_scrq,t_mjph,t_jhrq,t_ysrq,t_zlzk,t_ccbg,t_ysjl,t_ysr,t_phfp) "
                               "values (?,0,?,0,1,?,?,?,'(赠品)',0,0,0,0,0,?,?,?,?,?,?,1,'',0,?,?,?,?,?,?,'良好','有出厂报告','验收合格',?,?)"),
                {g.gSn, qty, note, adminName, lineOwner(), qty, unit, goodsBarcode(g.gSn, unit), c, c, zcb, ph, yxq, scrq, mjph, today,
                 today, g.handler, g.proposed ? 1 : 0});
        id = db().lastInsertId();
        break;
    }
    case GiftTarget::CartModi:
        if (execSql(QStringLiteral("update jxc_tempspxf2 set ts_dj=0,ts_sl=?,ts_zsl=?,ts_zje=0,ts_dzl=1,ts_note=?,ts_cbj2=?,ts_cbj=?,"
                                   "ts_zcb=?,%1,t_ph=?,t_yxq=?,t_scrq=?,t_mjph=? where id=? and %2")
                        .arg(keptMark, cart::own()),
                    Params{qty, qty, note, c, c, zcb} + markParams + Params{ph, yxq, scrq, mjph, g.rowId} + cart::ownParams()) == 0)
            return kLineGone;
        break;
    case GiftTarget::Line:
    case GiftTarget::PendingLine: {
        // A pending line is checked as part of pendingNo and also takes the operator as a_name.
        // Any other line is checked as part of g.docNo.
        const QString r = docs::lineRefusal(xs(), g.rowId, g.target == GiftTarget::PendingLine ? docs::LineOf{pendingNo, true}
                                                                                                : docs::LineOf{g.docNo, false});
        if (!r.isEmpty()) return r;
        // The first .arg fills %1 with the optional a_name clause and the second fills %2 with the
        // mark. The parameters follow the SQL order: the seven values, the mark's parameters, the
        // batch texts, then a_name when present, then the id.
        execSql(QStringLiteral("update jxc_lsxssp set ls_dj=0,ls_sl=?,ls_zsl=?,ls_zje=0,ls_je=0,ls_taxje=0,ls_dzl=1,ls_bz=?,"
                               "ls_cksl=?,ls_cbj2=?,ls_cbj=?,ls_zcb=?,%2,t_ph=?,t_yxq=?,t_scrq=?,t_mjph=?%1 where id=?")
                    .arg(g.target == GiftTarget::PendingLine ? QStringLiteral(",a_name=?") : QString(), keptMark),
                Params{qty, qty, note, isTrue(csSpck) ? 0.0 : qty, c, c, zcb} + markParams + Params{ph, yxq, scrq, mjph} +
                    (g.target == GiftTarget::PendingLine ? Params{adminName, g.rowId} : Params{g.rowId}));
        break;
    }
    }
    // More than its batch holds takes the next batches.
    if (id) spreadEditedLine(giftInCart(g), id, g.ckSn, giftDocNo(g));
    tx.commit();
    return QString();
}

// Reads the stored batch texts of row id; a missing row gives empty texts.
BatchTexts BatchTexts::stored(const QString &table, qint64 id)
{
    BatchTexts b;
    const ResultSet r = openSelect(QStringLiteral("select t_ph,t_yxq,t_scrq from %1 where id=?").arg(table), {id});
    if (r.rowCount()) {
        b.ph = r.text(0, 0);
        b.yxq = r.text(0, 1);
        b.scrq = r.text(0, 2);
    }
    return b;
}

// Puts the stored texts back only when the shown batch number equals the stored one, so the row's
// own format survives the editor's date formatting. A stored expiry shorter than 10 characters, as
// "yyyy-MM", gains "-01" so it compares to the first of its month. An empty stored production date
// matches only when today is shown.
void BatchTexts::apply(LineValues &v, bool noExpiry, const QDate &expiryShown, const QDate &productionShown) const
{
    if (v.ph.isEmpty() || v.ph != ph) return;
    const QString e = yxq.size() < 10 ? yxq + QStringLiteral("-01") : yxq;
    if (!noExpiry && expiryShown == QDate::fromString(e, QStringLiteral("yyyy-MM-dd"))) v.yxq = yxq;
    if (scrq.isEmpty() ? productionShown == sysToday() : productionShown == QDate::fromString(scrq.left(10), QStringLiteral("yyyy-MM-dd")))
        v.scrq = scrq;
}

} // namespace sale
