#include "sales/sales_returns.h"
#include "engine/line_numbers.h"
#include "base/clock.h"
#include "base/money_shares.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "books/unsaved_lines.h"
#include "books/batch_expiry.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/doc_scan.h"
#include "books/line_cost.h"
#include "books/line_owner.h"
#include "books/unit_pieces.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/sale_line_left.h"
#include "books/whole_return.h"
#include "base/prompter.h"
#include "engine/audit.h"
#include "engine/doc_pending.h"
#include "engine/post_docs.h"
#include "engine/stock_rows.h"
#include "sales/sales_docs.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace sreturn {

namespace {
int unitPlaces() { return csXsws; }
double lineRound(double v) { return roundTotal(v); }

// The sale returned whole through the return under `docNo` may be returned again.
void freeSale(const QString &docNo)
{
    if (docNo.isEmpty()) return;
    execSql(QStringLiteral("update jxc_lsxsd set ls_th=0,ls_fdmc='' where ls_fdmc=?"), {docNo});
}


// The products the customer bought from the warehouse in audited sales.
const char *kSoldGoods = "select distinct x.g_sn from jxc_lsxssp x,jxc_lsxsd y where x.gl_djh=y.gl_djh and y.ls_status=1 "
                         "and y.ck_sn=? and y.kh_sn=?";
} // namespace

const DocKind &kind() { return *docKind(kPrefix); }

QString provisionalNo(const QString &date) { return docs::provisionalNo(kind(), date); }

BoundSql entryLines(const QString &docNo) { return docs::entryLines(kind(), docNo); }

double payable(const QString &docNo)
{
    // A sale's discount line comes back with the goods it was given on.
    return roundTotal(docs::payable(kind(), docNo) +
                      wholereturn::fittedDiscount(*docKind(QStringLiteral("XS")), kind(), windowLines(kind(), docNo)));
}

WholeSource wholeSource(const QString &saleNo)
{
    const wholereturn::Source w = wholereturn::source(*docKind(QStringLiteral("XS")), kind(), saleNo);
    return {w.found, w.partnerSn, w.partnerName, w.ckSn, w.ckName, w.uSn, w.uName, w.note, w.payable, w.paid};
}

double wholePaid(const WholeSource &s, double payable)
{
    if (std::fabs(payable - s.payable) <= 0.000001) return s.paid;
    if (std::fabs(s.payable) <= 0.000001) return std::min(s.paid, payable);
    return lineRound(s.paid * payable / s.payable);
}

QString copyWholeReturn(const QString &saleNo, const QString &docNo, const QString &date)
{
    return wholereturn::copyLines(*docKind(QStringLiteral("XS")), kind(), saleNo, docNo, date);
}

QString saveRefusal(const ReturnHeader &h, int operatorLines)
{
    if (operatorLines <= 0) return kSaveNoLines;
    if (h.khName.trimmed().isEmpty()) return kSaveNoCustomer;
    if (h.uName.isEmpty()) return kSaveNoHandler;
    if (h.ckName.isEmpty()) return kSaveNoWarehouse;
    return docs::linesRefusal(kind(), h.docNo);
}

bool auditOnSave() { return auditsOnSave(); }

QString saveConfirmation()
{
    if (auditOnSave())
        return QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！");
    return QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n"
                          "退货单”面板中，进行修改及审核操作！");
}

QString saveReturn(const ReturnHeader &h, qint64 *headerId)
{
    if (const QString bad =
            headerNumbersRefusal({{"应收金额", h.payable}, {"实收金额", h.paid}, {"发票金额", h.invoiceAmount}});
        !bad.isEmpty())
        throw Refusal(bad);
    Transaction tx(db());
    const QString no = ::refitForSave(kind(), h.docNo, h.date);
    if (queryScalar(QStringLiteral("select 1 from jxc_khxx where kh_sn=?"), {h.khSn}).isEmpty()) throw Refusal(sale::kSaveCustomerGone);
    if (queryScalar(QStringLiteral("select 1 from jxc_ckxx where ck_sn=?"), {h.ckSn}).isEmpty()) throw Refusal(sale::kSaveWarehouseGone);
    if (queryScalar(QStringLiteral("select 1 from jxc_user where u_sn=?"), {h.uSn}).isEmpty()) throw Refusal(sale::kSaveHandlerGone);
    // Another return of the whole sale saved meanwhile (another workstation,
    // or a form opened before it) would return its goods twice.
    if (!h.saleNo.isEmpty() &&
        !queryScalar(QStringLiteral("select 1 from jxc_lsxsd where gl_djh=? and ifnull(ls_th,0)<>0 and ifnull(ls_fdmc,'')<>? limit 1"),
                     {h.saleNo, no})
             .isEmpty())
        throw Refusal(sale::kReturnedWhole);
    // What other returns took back meanwhile: each line under a batch that
    // still takes it back, split over the sale lines it takes back (the
    // lines of a whole return stay with their sale).
    spreadLines(no, h.khSn, h.saleNo.isEmpty());
    // A sale's discount line comes back with the goods the return holds.
    wholereturn::fitDiscountLines(*docKind(QStringLiteral("XS")), kind(), windowLines(kind(), no));
    // Nor more of a sale line than the returns audited before left of it
    // (at the till or on the sales road; a pending one reserves nothing:
    // the audit counts again).
    {
        saleleft::Counted c;
        c.except = no;
        const OwnLines own = ownLines(kind(), no);
        if (saleleft::firstExcess(no, own.cond, own.params, c)) throw Refusal(kQtyAboveSold);
    }
    const int lines = windowLineCount(kind(), no);
    const double paid = lineRound(h.paid);
    execSql(QStringLiteral(
                "insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name,th_status,th_checker,"
                "th_chkrq,th_fpno,th_fpje,th_jsfs,th_hkje,th_kmmc,th_qk) values (?,?,?,?,?,?,?,?,?,0,'','',?,?,1,0,?,0)"),
            {no, h.khSn, h.ckSn, h.date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm")), -h.payable, -paid, h.uSn,
             h.note.trimmed(), adminName, h.invoiceNo.trimmed(), -h.invoiceAmount, h.account});
    if (headerId) *headerId = db().lastInsertId();
    if (!auditOnSave())
        writeLog(QStringLiteral("增加未审核销售退货单") + no + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    if (!h.saleNo.isEmpty()) execSql(QStringLiteral("update jxc_lsxsd set ls_th=1,ls_fdmc=? where gl_djh=?"), {no, h.saleNo});
    releaseSavedLines(kind(), no);
    tx.commit();
    return no;
}

namespace {

// What all the lines of the return `no` come to (the discount product's
// too: the kit leaves it out of the payable), at the places the form shows
// and saves a document's total: cs_jews with cs_zjews on, else the money
// places.
double linesTotal(const QString &no)
{
    return roundN(queryScalar(QStringLiteral("select total(th_zje) from jxc_xsthsp where gl_djh=?"), {no}).toDouble(), linePlaces());
}

// The pending tab's totals of a pending return after a change of its lines:
// its lines taking back the last pieces of a sale give back what is left of
// what it was paid (the returns saved besides counted); its payable is what
// the lines come to (linesTotal), its paid amount the same unless it is
// kept (settlement 1 with cs_xsje on). Stored negative.
void writePendingTotals(qint64 headerId)
{
    const QString no = docs::headerNumber(kind(), headerId);
    if (no.isEmpty()) return;
    wholereturn::fitDiscountLines(*docKind(QStringLiteral("XS")), kind(), targetLines(kind(), no), no);
    const double total = linesTotal(no);
    const bool keepPaid = isTrue(csXsje) &&
                          queryScalar(QStringLiteral("select th_jsfs from jxc_xsthd where id=?"), {headerId}) == QLatin1String("1");
    if (keepPaid)
        execSql(QStringLiteral("update jxc_xsthd set th_yfje=? where id=? and ifnull(th_status,0)=0"), {-total, headerId});
    else
        execSql(QStringLiteral("update jxc_xsthd set th_yfje=?,th_sfje=? where id=? and ifnull(th_status,0)=0"),
                {-total, -total, headerId});
}

// At the audit of a return whose lines take a sale's last pieces, moves the
// pending header by what the audit's spread and settleLastPieces changed its
// lines' total (linesTotal; `before` what it was as saved): the payable
// takes the cents; the paid amount takes them only where it was saved equal
// to the payable (given back in full). Any other paid amount (nothing given
// back on a credit sale, a part) stays as saved: the receivable takes the
// rest when the return is posted.
void moveHeaderBySettledCents(qint64 headerId, const QString &no, double before)
{
    const double moved = linesTotal(no) - before;
    if (std::fabs(moved) <= 0.000000001) return;
    const ResultSet rs =
        openSelect(QStringLiteral("select th_yfje,th_sfje from jxc_xsthd where id=? and ifnull(th_status,0)=0"), {headerId});
    if (rs.isEmpty()) return;
    const double payable = -rs.num(0, 0), paid = -rs.num(0, 1);
    const bool inFull = std::fabs(roundN(payable, linePlaces()) - roundN(paid, linePlaces())) <= 0.000001;
    execSql(QStringLiteral("update jxc_xsthd set th_yfje=?,th_sfje=? where id=? and ifnull(th_status,0)=0"),
            {-roundN(payable + moved, 8), inFull ? -roundN(paid + moved, 8) : rs.value(0, 1), headerId});
}

AuditOutcome auditReturn(const DocKind &k, qint64 headerId, const QString &docNo, Prompter &)
{
    return docs::checkDoc(k, headerId, docNo, {}, [](qint64 id, const QString &no) {
        // What the lines came to as saved: the header moves by what the
        // spread and the settlement below change of it.
        const double before = linesTotal(no);
        // Returns audited since the save may have taken the batches or the
        // sale lines back: spread again as the save spreads (a return of
        // one whole sale keeps its lines on that sale).
        const bool whole = !queryScalar(QStringLiteral("select 1 from jxc_lsxsd where ls_fdmc=? and ls_th=1 limit 1"), {no}).isEmpty();
        try {
            spreadLines(no, queryScalar(QStringLiteral("select kh_sn from jxc_xsthd where id=? and gl_djh=?"), {id, no}), !whole);
        } catch (const Refusal &r) {
            return r.text();
        }
        // Taking back the last pieces of a sale now (the audited returns
        // counted), it gives back what is left of what the sale was paid,
        // however its lines were priced (or moved to other sale lines just
        // now) and whichever returns were saved before it; its header
        // moves by the cents that changed its lines' total.
        if (wholereturn::settleLastPieces(*docKind(QStringLiteral("XS")), kind(), targetLines(kind(), no)))
            moveHeaderBySettledCents(id, no, before);
        // Nor more money than is left of what a sale charged: a pending
        // return reserved none, others may have been audited since its save.
        if (const auto over = saleleft::firstMoneyExcess(no))
            return saleleft::kMoneyAboveLeft.arg(QString::number(over->left, 'f', 2));
        return auditXt(id, no);
    });
}

const bool kAuditInstalled = installAuditRoutine(DocAudit::Xt, auditReturn);

} // namespace

QString checkDj(qint64 headerId, const QString &docNo)
{
    FixedAnswer none(true); // a sales return asks nothing
    return auditReturn(kind(), headerId, docNo, none).refusal;
}

QString deletePending(qint64 headerId)
{
    return docs::deletePending(kind(), headerId, [](qint64 id) { freeSale(docs::headerNumber(kind(), id)); });
}

QString deletePendingLine(qint64 headerId, qint64 lineId)
{
    const QString no = docs::headerNumber(kind(), headerId);
    Transaction tx(db());
    const QString r = docs::deletePendingLine(kind(), headerId, lineId, isTrue(csXsje));
    if (r.isEmpty()) writePendingTotals(headerId);
    // The return went with its last line: its sale is free again.
    if (r.isEmpty() && !no.isEmpty() && queryScalar(QStringLiteral("select 1 from jxc_xsthd where gl_djh=? limit 1"), {no}).isEmpty())
        freeSale(no);
    tx.commit();
    return r;
}

void updatePendingTotals(qint64 headerId)
{
    Transaction tx(db());
    docs::updatePendingTotals(kind(), headerId, isTrue(csXsje));
    writePendingTotals(headerId);
    tx.commit();
}

QString querySql(docs::QueryView view, const docs::DocFilter &f, Params &params)
{
    const QString key = f.key.trimmed();
    if (view != docs::QueryView::Documents || key.isEmpty()) return docs::querySql(kind(), view, f, params);
    docs::DocFilter all = f;
    all.key.clear();
    const QString documents = docs::querySql(kind(), view, all, params);
    for (int i = 0; i < 5; ++i) params << QLatin1Char('%') + key + QLatin1Char('%');
    return QStringLiteral("select * from (%1) where djh like ? or dnote like ? or kh_sn like ? or kh_name like ? or kh_jm like ? "
                          "order by rq desc,djh desc")
        .arg(documents);
}

double returnPrice(const QString &khSn, const QString &gSn, const QString &unit) { return sale::customerPrice(khSn, gSn, unit); }

namespace {
// The audited sale line of the customer a return of the product under
// batch `b` takes back: the latest sale whose line of that batch still has
// something that no return line or cart row linked to it took (saved
// pending returns, the return docNo's lines and the operator's cart
// counted), else the latest line of that batch. Empty when the customer
// never bought the batch. The return line keeps it (gl_djh2 the sale, idck
// the line's id2), so that the sale is held while the return stands.
struct SoldLine {
    QString saleNo;
    qint64 id2 = 0;
};
saleleft::Counted entryCount(const QString &docNo)
{
    saleleft::Counted c;
    c.pending = true;
    c.windowNo = docNo;
    c.cart = true;
    return c;
}
SoldLine soldLine(const QString &gSn, const QString &khSn, const BatchShare &b, const QString &docNo)
{
    const QVector<saleleft::SaleLine> lines = saleleft::customerLines(khSn, gSn, b.ph, b.yxq, b.scrq, b.mjph, entryCount(docNo));
    if (lines.isEmpty()) return {};
    return {lines.first().saleNo, lines.first().id2};
}
} // namespace

ScanResult scanBarcode(const ScanContext &c, const QString &code)
{
    docs::ScanHooks h;
    h.noDuplicates = c.noDuplicates;
    h.price = [&c](const QString &gSn, const QString &auxCode) {
        const QString unit = auxCode.isEmpty() ? QString()
                                               : queryScalar(QStringLiteral("select dw_name from jxc_goodsdw where g_sn=? and g_sptm=?"),
                                                             {gSn, auxCode});
        return returnPrice(c.khSn, gSn, unit);
    };
    if (isTrue(csXt))
        h.stockRefusal = [&c](const QString &gSn) {
            const QString sold = queryScalar(QLatin1String(kSoldGoods) + QStringLiteral(" and x.g_sn=? limit 1"), {c.ckSn, c.khSn, gSn});
            return sold.isEmpty() ? kScanNotSold : QString();
        };
    // Each scan goes back under the batches the customer bought and has not
    // yet returned (returnShares); a repeated scan adds to the line of the
    // same batch (cs_possk), so the kit's own adding is not used.
    const bool addUp = isTrue(csPossk);
    h.newLineEachScan = true;
    h.insert = [&c, addUp](const QString &no, const docs::ScannedLine &scanned) {
        // The unit comes back from a sale line that has it left whole (its
        // batch, and what was paid for it), else as its pieces from the sale
        // lines that sold them; else over the batches bought, a unit they
        // cannot take back whole in base units.
        const QVector<saleleft::UnitPart> sold = saleleft::linesForUnit(c.khSn, scanned.gSn, scanned.factor, entryCount(no));
        UnitShares units;
        units.inBase = sold.size() > 1;
        for (const saleleft::UnitPart &u : sold)
            units.shares << BatchShare{u.line.ph, u.line.yxq, u.line.scrq, u.line.mjph, units.inBase ? u.pieces : 1};
        if (sold.isEmpty()) units = returnSharesInUnits(scanned.gSn, c.ckSn, c.khSn, 1, scanned.factor, no);
        const auto soldOf = [&](int i) {
            return sold.isEmpty() ? soldLine(scanned.gSn, c.khSn, units.shares.at(i), no) : SoldLine{sold[i].line.saleNo, sold[i].line.id2};
        };
        docs::ScannedLine l = scanned;
        // The unit's price by the piece (what was paid, below, where the sale line is known).
        if (units.inBase) l = docs::inPieces(l);
        const double rate = strToFloatDef(csTax, 0);
        const double p = roundN(l.price, unitPlaces());
        const double taxdj = roundN((1 + rate / 100.0) * p, unitPlaces());
        const double cost = costPrice(l.gSn, c.ckSn, c.date) * l.factor;
        const QString lsj =
            l.factor == 1 ? queryScalar(QStringLiteral("select g_lsj from jxc_goods where g_sn=?"), {l.gSn})
                          : queryScalar(QStringLiteral("select g_lsj from jxc_goodsdw where g_sn=? and dw_name=?"), {l.gSn, l.unit});
        const QVector<BatchShare> &shares = units.shares;
        if (addUp && shares.size() == 1 && !units.inBase) {
            // Added up only on the line taking back the same sale line: a
            // line never takes more of a sale line than is left of it.
            const BatchShare &s = shares.first();
            const SoldLine line = soldOf(0);
            const OwnLines own = ownLines(kind(), no);
            const qint64 id = queryScalar(QStringLiteral("select id from jxc_xsthsp where gl_djh=? and g_sn=? and g_sptm=? "
                                                         "and ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and "
                                                         "ifnull(t_mjph,'')=? and ifnull(gl_djh2,'')=? and ifnull(idck,0)=?%1 "
                                                         "order by id limit 1")
                                              .arg(own.cond),
                                          Params{no, l.gSn, l.barcode, s.ph, s.yxq, s.scrq, s.mjph, line.saleNo, line.id2} +
                                              own.params)
                                  .toLongLong();
            if (id) {
                docs::addToLine(kind(), id, l.factor);
                return;
            }
        }
        for (int i = 0; i < shares.size(); ++i) {
            const BatchShare &s = shares.at(i);
            const double q = s.qty;
            const SoldLine sold = soldOf(i);
            // Any barcode takes back what was paid for what it scans, whole
            // or in pieces: the sale line's amounts by the piece.
            // The amounts: what was paid for the pieces (the last ones of
            // the line take what is left of what was paid).
            const saleleft::PiecePaid amount = sold.id2 ? saleleft::paidFor(sold.saleNo, sold.id2, baseQty(q, l.factor), entryCount(no))
                                                        : saleleft::PiecePaid{};
            double dj = p, tdj = taxdj, tax = rate, je = lineRound(lineRound(p) * q), zje = lineRound(lineRound(taxdj) * q),
                   taxje = lineRound(lineRound(taxdj - p) * q);
            if (amount.found) {
                dj = roundN(amount.pieceJe * l.factor, 8);
                tdj = roundN(amount.pieceZje * l.factor, 8);
                tax = amount.tax;
                je = lineRound(roundN(amount.je, 8));
                zje = lineRound(roundN(amount.zje, 8));
                taxje = roundN(zje - je, 8);
            }
            execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zje,th_dzl,th_zhje,th_je,th_tax,th_taxdj,"
                                   "th_taxje,th_lsj,th_zsl,dw_name,g_sptm,th_cbj,th_zcb,g_zhxs,th_bz,gl_djh2,idck,id2,t_ph,t_yxq,t_scrq,"
                                   "t_mjph) values (?,?,?,?,?,?,1,?,?,?,?,?,?,?,?,?,?,?,?,'',?,?,0,?,?,?,?)"),
                    {no, l.gSn, adminName, dj, q, zje, dj, je, tax, tdj, taxje, strToFloatDef(lsj, 0), baseQty(q, l.factor), l.unit,
                     l.barcode, cost, lineCost(q, cost), l.factor, sold.saleNo, sold.id2, s.ph, s.yxq, s.scrq, s.mjph});
        }
    };
    docs::ScanResult s;
    try {
        s = docs::scanBarcode(kind(), c.docNo, c.date, code, h);
    } catch (const Refusal &refused) {
        ScanResult r;
        r.message = refused.text();
        r.docNo = c.docNo;
        return r;
    }
    ScanResult r;
    r.message = s.message == docs::kScanNoProduct ? kScanNotFound : s.message;
    r.clearBox = s.clearBox;
    r.docNo = s.docNo;
    r.lineId = s.lineId;
    return r;
}

QString pickerGoodsSql(const QString &ckSn, const QString &khSn, bool byClass, Params &ps)
{
    const QString cls = byClass ? QStringLiteral("and a.gc_sn=? ") : QString();
    if (isTrue(csXt)) {
        ps = {ckSn, khSn, ckSn};
        return QStringLiteral("select a.*,d.kc_sl from jxc_goods a,(%1) b,jxc_kcsp d where a.g_sn=b.g_sn and a.g_sn=d.g_sn and "
                              "a.g_jy=0 and a.g_sn<>'00000000' and d.ck_sn=? %2order by a.g_xspl desc,a.g_sn")
            .arg(QLatin1String(kSoldGoods), cls);
    }
    ps.clear();
    return QStringLiteral("select a.*,a.g_kc as kc_sl from jxc_goods a where a.g_jy=0 and a.g_sn<>'00000000' %1"
                          "order by a.g_xspl desc,a.g_sn")
        .arg(cls);
}

namespace {

// What the customer bought of the product in audited sales, per batch
// (texts in columns 0-3, base units in 4): the latest sale's batches first
// (its latest line first), what was bought without a batch number last.
ResultSet boughtBatches(const QString &gSn, const QString &khSn)
{
    return openSelect(QStringLiteral("select ifnull(x.t_ph,''),ifnull(x.t_yxq,''),ifnull(x.t_scrq,''),ifnull(x.t_mjph,''),"
                                     "sum(x.ls_zsl) from jxc_lsxssp x,jxc_lsxsd y where x.gl_djh=y.gl_djh and y.ls_status=1 and "
                                     "y.kh_sn=? and x.g_sn=? group by 1,2,3,4 having sum(x.ls_zsl)>0 "
                                     "order by case when trim(ifnull(x.t_ph,''))='' then 1 else 0 end,"
                                     "max(y.ls_xsrq) desc,max(y.id) desc,max(x.id) desc"),
                      {khSn, gSn});
}

// What came back of each batch (base units): the customer's audited
// returns other than docNo, docNo's lines (under an entry's number the
// window's own) and, with `cart`, the window's cart rows; row `skipId` of
// table `skip` left out.
QHash<QString, double> returnedBatches(const QString &gSn, const QString &khSn, const QString &docNo, bool cart,
                                       const QString &skip = QString(), qint64 skipId = 0)
{
    QHash<QString, double> back;
    const auto count = [&](const QString &sql, const Params &ps) {
        const ResultSet t = openSelect(sql, ps);
        for (int r = 0; r < t.rowCount(); ++r)
            back[batchKey(t.text(r, 0), t.text(r, 1), t.text(r, 2), t.text(r, 3))] += t.num(r, 4);
    };
    const QString cols = QStringLiteral("ifnull(x.t_ph,''),ifnull(x.t_yxq,''),ifnull(x.t_scrq,''),ifnull(x.t_mjph,'')");
    count(QStringLiteral("select %1,sum(x.th_zsl) from jxc_xsthsp x,jxc_xsthd y where x.gl_djh=y.gl_djh and y.th_status=1 "
                         "and y.kh_sn=? and x.g_sn=? and x.gl_djh<>? group by 1,2,3,4")
              .arg(cols),
          {khSn, gSn, docNo});
    const qint64 noLine = skip == QLatin1String("jxc_xsthsp") ? skipId : 0, noRow = skip == QLatin1String("jxc_tempspxf2") ? skipId : 0;
    if (!docNo.isEmpty()) {
        // A saved document's lines are all its own; under an entry's number
        // only the window's lines are.
        const OwnLines own = valueExists(QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"), docNo) ? OwnLines{}
                                                                                                       : ownLines(kind(), docNo);
        count(QStringLiteral("select %1,sum(x.th_zsl) from jxc_xsthsp x where x.gl_djh=? and x.g_sn=? and x.id<>?%2 group by 1,2,3,4")
                  .arg(cols, own.cond),
              Params{docNo, gSn, noLine} + own.params);
    }
    if (cart)
        count(QStringLiteral("select %1,sum(x.ts_zsl) from jxc_tempspxf2 x where %2 and x.g_sn=? and x.id<>? "
                             "group by 1,2,3,4")
                  .arg(cols, cart::own(QStringLiteral("x"))),
              cart::ownParams() << gSn << noRow);
    return back;
}

// The batches a return line of `line.qty` units (of `factor`) goes back
// under: its own batch as far as what was bought of it is not yet back,
// the rest over the other batches bought. More than all of them take
// back is refused (kQtyAboveSold).
QVector<BatchShare> lineReturnShares(const ResultSet &bought, QHash<QString, double> back, const BatchShare &line, double factor)
{
    const double f = factor > 0 ? factor : 1.0;
    const QString own = batchKey(line.ph, line.yxq, line.scrq, line.mjph);
    double ownBought = 0;
    for (int r = 0; r < bought.rowCount(); ++r)
        if (batchKey(bought.text(r, 0), bought.text(r, 1), bought.text(r, 2), bought.text(r, 3)) == own) ownBought = bought.num(r, 4);
    const double free = lineQty(ownBought - back.value(own));
    const double keep = unitsThatFit(free, f, line.qty).units;
    back[own] += baseQty(keep, f);
    double left = lineQty(line.qty - keep);
    QVector<BatchShare> out;
    if (keep > 0) {
        BatchShare s = line;
        s.qty = keep;
        out << s;
    }
    out += fillFromBatches(bought, back, f, left);
    if (left > 0) throw Refusal(kQtyAboveSold);
    return out;
}
} // namespace

QVector<BatchShare> returnShares(const QString &gSn, const QString &ckSn, const QString &khSn, double qty, double factor,
                                 const QString &docNo)
{
    QVector<BatchShare> out;
    const double f = factor > 0 ? factor : 1.0;
    double left = lineQty(qty);
    const ResultSet bought = boughtBatches(gSn, khSn);
    if (!bought.isEmpty()) {
        // Less what came back of it: audited returns of the customer, this
        // return's lines and the operator's cart. More than the customer
        // bought does not go back.
        out = fillFromBatches(bought, returnedBatches(gSn, khSn, docNo, true), f, left);
        if (left > 0) throw Refusal(kQtyAboveSold);
        return out;
    }
    // Goods the customer never bought go back as the warehouse's
    // first-expiring batch.
    const OutboundBatch o = firstExpiringBatch(gSn, ckSn);
    BatchShare s;
    if (!o.ph.isEmpty()) s = BatchShare{o.ph, o.yxq, o.scrq, o.mjph, 0};
    s.qty = left;
    out << s;
    return out;
}

UnitShares returnSharesInUnits(const QString &gSn, const QString &ckSn, const QString &khSn, double qty, double factor,
                               const QString &docNo)
{
    UnitShares u;
    try {
        u.shares = returnShares(gSn, ckSn, khSn, qty, factor, docNo);
        return u;
    } catch (const Refusal &) {
        if (!(factor > 1)) throw;
    }
    u.shares = returnShares(gSn, ckSn, khSn, baseQty(qty, factor), 1, docNo);
    u.inBase = true;
    return u;
}

namespace {
// Row `id` of table `t` (a return line or a cart row) taken back from the
// customer's audited sale lines of its batch: its own sale line as far as
// something is left of it, the rest split onto the other sale lines (the
// latest sale first), each part naming the sale line it takes back. More
// than they leave (audited returns, the return docNo's lines and the cart
// counted) raises the Refusal kQtyAboveSold. A batch the customer never
// bought names no sale. In the caller's transaction.
// A return line or cart row as the spreads read it: product, quantity and
// unit factor, batch, and the sale line it names.
struct ReturnRow {
    QString gSn;
    double qty = 0, factor = 1;
    BatchShare batch;
    QString saleNo;
    qint64 id2 = 0;
};
// Row `id` of table `t`; none for a discount line or a row without quantity.
std::optional<ReturnRow> returnRow(const LineTable &t, qint64 id)
{
    const QString sl = t.prefix + QStringLiteral("_sl"), zsl = t.prefix + QStringLiteral("_zsl");
    const ResultSet row = openSelect(QStringLiteral("select g_sn,%1,%2,ifnull(t_ph,''),ifnull(t_yxq,''),ifnull(t_scrq,''),"
                                                    "ifnull(t_mjph,''),ifnull(gl_djh2,''),ifnull(idck,0) from %3 where id=?")
                                         .arg(sl, zsl, t.table),
                                     {id});
    if (row.isEmpty() || row.text(0, 0) == QLatin1String("00000000")) return std::nullopt;
    ReturnRow r;
    r.gSn = row.text(0, 0);
    r.qty = lineQty(row.num(0, 1));
    if (r.qty <= 0) return std::nullopt;
    r.factor = row.num(0, 2) > 0 ? row.num(0, 2) / row.num(0, 1) : 1.0;
    r.batch = BatchShare{row.text(0, 3), row.text(0, 4), row.text(0, 5), row.text(0, 6), r.qty};
    r.saleNo = row.text(0, 7);
    r.id2 = row.value(0, 8).toLongLong();
    return r;
}

// Row `id` of table `t` priced at what was paid for its goods on the sale
// line it names (books/sale_line_left.h: by the piece, times the row's
// factor); a row naming no sale line stays as it is.
// With `onlyAbove` only a row whose amount is above that comes down to it
// (a price typed below it stays); `scale` 1/paidRatio for a row whose
// return carries the sale's discount line beside it.
void priceFromSaleLine(const LineTable &t, qint64 id, saleleft::Counted c, bool onlyAbove = false, double scale = 1.0)
{
    const QString P = t.prefix + QLatin1Char('_');
    const ResultSet row = openSelect(QStringLiteral("select %1sl,%1zsl,ifnull(gl_djh2,''),ifnull(idck,0),ifnull(%1zje,0) from %2 "
                                                    "where id=?")
                                         .arg(P, t.table),
                                     {id});
    if (row.isEmpty() || row.value(0, 3).toLongLong() == 0) return;
    const double q = row.num(0, 0), pieces = row.num(0, 1) > 0 ? row.num(0, 1) : q;
    const double f = q > 0 ? pieces / q : 1.0;
    // The row itself is what is priced, not taken besides.
    (t.table == QLatin1String("jxc_tempspxf2") ? c.skipCartRow : c.skipLine) = id;
    saleleft::PiecePaid amount = saleleft::paidFor(row.text(0, 2), row.value(0, 3).toLongLong(), pieces, c);
    if (!amount.found) return;
    for (double *v : {&amount.je, &amount.zje, &amount.pieceJe, &amount.pieceZje}) *v *= scale;
    const double je = lineRound(roundN(amount.je, 8)), zje = lineRound(roundN(amount.zje, 8));
    if (onlyAbove && row.num(0, 4) <= zje + 0.000001) return;
    execSql(QStringLiteral("update %1 set %2dj=?,%2taxdj=?,%2tax=?,%2dzl=1,%2je=?,%2zje=?,%2taxje=? where id=?").arg(t.table, P),
            {roundN(amount.pieceJe * f, 8), roundN(amount.pieceZje * f, 8), amount.tax, je, zje, roundN(zje - je, 8), id});
}

// What is taken of the customer's sale lines where row `id` (of the cart,
// or of the return docNo) is placed on them.
saleleft::Counted placingCount(qint64 id, const QString &docNo, bool cart)
{
    // Pending returns of others reserve nothing: the one audited first
    // takes back what is left.
    saleleft::Counted c = entryCount(docNo);
    c.pending = false;
    // A document's line is placed by its save or audit: the operator's
    // cart rows are another document's entry, none of its own.
    c.cart = cart;
    (cart ? c.skipCartRow : c.skipLine) = id;
    return c;
}

// True when the customer's sale lines of the share's batch (as the row is
// placed on them) take its units back as whole units, or there are none;
// a box whose pieces two sales of six each gave is not one either line
// has (nor six tenths of a box on one and four on the other).
bool saleLinesTakeWhole(qint64 id, const QString &khSn, const QString &docNo, bool cart, const QString &gSn,
                        const BatchShare &s, double factor)
{
    const QVector<saleleft::SaleLine> lines =
        saleleft::customerLines(khSn, gSn, s.ph, s.yxq, s.scrq, s.mjph, placingCount(id, docNo, cart));
    if (lines.isEmpty()) return true;
    double units = 0;
    for (const saleleft::SaleLine &l : lines)
        units += std::floor(unitsThatFit(std::max(0.0, l.left()), factor, lineQty(s.qty - units)).units + 0.000001);
    return units + 0.000001 >= s.qty;
}

void splitOverSaleLines(const LineTable &t, qint64 id, const QString &khSn, const QString &docNo, bool cart)
{
    const std::optional<ReturnRow> row = returnRow(t, id);
    if (!row) return;
    const double qty = row->qty, f = row->factor;
    const saleleft::Counted c = placingCount(id, docNo, cart);
    const BatchShare &b = row->batch;
    QVector<saleleft::SaleLine> lines = saleleft::customerLines(khSn, row->gSn, b.ph, b.yxq, b.scrq, b.mjph, c);
    const QString linkSql = QStringLiteral("update %1 set gl_djh2=?,idck=? where id=?").arg(t.table);
    if (lines.isEmpty()) {
        execSql(linkSql, {QString(), 0, id});
        return;
    }
    std::stable_partition(lines.begin(), lines.end(),
                          [&](const saleleft::SaleLine &l) { return l.saleNo == row->saleNo && l.id2 == row->id2; });
    QVector<QPair<const saleleft::SaleLine *, double>> parts;
    double left = qty;
    for (const saleleft::SaleLine &l : lines) {
        if (left <= 0) break;
        const double take = unitsThatFit(std::max(0.0, l.left()), f, left).units;
        if (take <= 0) continue;
        parts.append({&l, take});
        left = lineQty(left - take);
    }
    if (left > 0) throw Refusal(kQtyAboveSold);
    for (int i = 0; i < parts.size(); ++i) {
        const qint64 r = i == 0 ? id : copyRow(t.table, id);
        execSql(linkSql, {parts[i].first->saleNo, parts[i].first->id2, r});
        if (parts.size() > 1)
            editLineValue(t, r, QStringLiteral("sl"), QString::number(parts[i].second, 'f', std::clamp(cbjsNum, 0, 8)),
                          LineRounding::TwoStep);
        // A part taking back another sale line than the row was priced on
        // takes back what was paid on that one.
        const bool moved = !row->saleNo.isEmpty() && (parts[i].first->saleNo != row->saleNo || parts[i].first->id2 != row->id2);
        if (moved) priceFromSaleLine(t, r, c);
    }
}
} // namespace

void spreadReturnLine(const LineTable &t, qint64 id, const QString &khSn, const QString &docNo, bool cart, bool relink)
{
    std::optional<ReturnRow> row = returnRow(t, id);
    if (!row) return;
    const ResultSet bought = boughtBatches(row->gSn, khSn);
    if (bought.isEmpty()) return; // never bought: the line stays as entered
    const QHash<QString, double> back = returnedBatches(row->gSn, khSn, docNo, cart, t.table, id);
    // A unit the batches bought take back only in part (half a box from
    // each), or not at all while their pieces hold it, goes back in pieces.
    std::optional<QVector<BatchShare>> units;
    try {
        units = lineReturnShares(bought, back, row->batch, row->factor);
    } catch (const Refusal &) {
        if (!(row->factor > 1)) throw;
    }
    const auto whole = [](double q) { return std::abs(q - std::round(q)) < 1e-9; };
    // Nor where the sale lines of a batch hold it only in pieces.
    if (row->factor > 1 &&
        (!units ||
         (whole(row->qty) && std::any_of(units->cbegin(), units->cend(), [&](const BatchShare &s) { return !whole(s.qty); })) ||
         (whole(row->qty) && std::any_of(units->cbegin(), units->cend(), [&](const BatchShare &s) {
              return !saleLinesTakeWhole(id, khSn, docNo, cart, row->gSn, s, row->factor);
          })))) {
        rowInPieces(t, id, row->gSn, row->factor);
        row = returnRow(t, id);
        if (!row) return;
        units = lineReturnShares(bought, back, row->batch, row->factor);
    }
    const double qty = row->qty;
    const BatchShare &line = row->batch;
    const QVector<BatchShare> shares = *units;
    QVector<qint64> rows{id};
    if (shares.size() == 1 && shares.first().qty == qty && batchKey(shares.first()) == batchKey(line)) {
        if (!relink) return;
    } else {
        rows = writeShares(t, id, shares, LineRounding::TwoStep);
        // A part on another batch than the line's no longer takes back the
        // sale line the line named (the copies carry its link).
        for (int i = 0; i < rows.size(); ++i)
            if (i > 0 || batchKey(shares.first()) != batchKey(line))
                execSql(QStringLiteral("update %1 set gl_djh2='',idck=0 where id=?").arg(t.table), {rows[i]});
    }
    // Each part names the sale lines it takes back (a part moved to
    // another batch names that batch's).
    for (const qint64 r : rows) splitOverSaleLines(t, r, khSn, docNo, cart);
}

namespace {
// A price typed above what was paid on the sale line a row takes back
// comes down to it: a return never takes back more than its sale line
// gave. A lower price stays. A return carrying the sale's discount line
// takes its goods back at what they were charged, the discount line beside
// them. The rows: the cart's own, or the return's lines `w` selects.
// `parts`: the rows one written row was split into (over batches and sale
// lines), which give back what was paid for each on its sale line where
// the row (`typed`, its amount with tax) came to that much or more, else
// the row's amount parted over them in that proportion (sharesOf), so
// that they add up to it.
void capToSaleLines(const LineTable &t, bool cart, const OwnLines &w, const QString &docNo, const QVector<qint64> &parts,
                    double typed)
{
    const QString cond = cart ? cart::own(QStringLiteral("x")) : w.cond;
    const Params ps = cart ? cart::ownParams() : Params(w.params);
    const ResultSet rows =
        openSelect(QStringLiteral("select id,gl_djh2 from %1 x where %2 and ifnull(idck,0)<>0 order by id").arg(t.table, cond), ps);
    // The scale of each sale's rows, asked once a sale.
    QHash<QString, double> scales;
    QHash<qint64, double> partScales;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString saleNo = rows.text(r, 1);
        auto at = scales.constFind(saleNo);
        if (at == scales.constEnd()) {
            const bool withDiscount =
                !queryScalar(QStringLiteral("select 1 from %1 x where %2 and x.gl_djh2=? and %3 limit 1")
                                 .arg(t.table, cond, saleleft::copiedDiscountSql(QStringLiteral("x"))),
                             ps + Params{saleNo})
                     .isEmpty();
            const double ratio = withDiscount ? saleleft::paidRatio(saleNo) : 1.0;
            at = scales.insert(saleNo, ratio > 0.000001 ? 1.0 / ratio : 1.0);
        }
        const qint64 id = rows.value(r, 0).toLongLong();
        if (parts.size() > 1 && parts.contains(id)) partScales.insert(id, *at);
        else priceFromSaleLine(t, id, entryCount(docNo), true, *at);
    }
    // Parts that all name a sale line.
    if (partScales.size() != parts.size() || parts.size() < 2) {
        for (auto p = partScales.cbegin(); p != partScales.cend(); ++p) priceFromSaleLine(t, p.key(), entryCount(docNo), true, p.value());
        return;
    }
    const QString P = t.prefix + QLatin1Char('_');
    QVector<double> paid, paidBeforeTax;
    double all = 0;
    for (const qint64 id : parts) {
        priceFromSaleLine(t, id, entryCount(docNo), false, partScales.value(id));
        const ResultSet a = openSelect(QStringLiteral("select ifnull(%1zje,0),ifnull(%1je,0) from %2 where id=?").arg(P, t.table), {id});
        paid << a.num(0, 0);
        paidBeforeTax << a.num(0, 1);
        all += paid.last();
    }
    if (typed + 0.000001 >= roundN(all, 8) || all <= 0.000001) return;
    const QVector<double> shares = sharesOf(typed, paid, isTrue(csZjews) ? linePlaces() : 8);
    for (int i = 0; i < parts.size(); ++i) {
        const double k = paid[i] > 0.000001 ? shares[i] / paid[i] : 0.0;
        // The amount before tax follows, at the places the line keeps.
        const double je = lineRound(roundN(paidBeforeTax[i] * k, 8));
        execSql(QStringLiteral("update %1 set %2dj=round(%2dj*?,8),%2taxdj=round(%2taxdj*?,8),%2je=?,%2zje=?,%2taxje=? where id=?")
                    .arg(t.table, P),
                {k, k, je, shares[i], roundN(shares[i] - je, 8), parts[i]});
    }
}
} // namespace

void spreadEditedLine(bool cart, qint64 rowId, const QString &khSn, const QString &docNo)
{
    const LineTable t = cart ? cartLineTable(kind()) : docLineTable(kind());
    // A saved pending return's every line, an entry's the window's own.
    const OwnLines w = cart ? OwnLines{} : targetLines(kind(), docNo);
    const QString cond = cart ? cart::own(QStringLiteral("x")) : w.cond;
    const Params ps = cart ? cart::ownParams() : Params(w.params);
    const auto ids = [&] {
        QSet<qint64> out;
        const ResultSet rs = openSelect(QStringLiteral("select id from %1 x where %2").arg(t.table, cond), ps);
        for (int r = 0; r < rs.rowCount(); ++r) out.insert(rs.value(r, 0).toLongLong());
        return out;
    };
    Transaction tx(db());
    const QSet<qint64> before = ids();
    const double typed =
        queryScalar(QStringLiteral("select ifnull(%1_zje,0) from %2 where id=?").arg(t.prefix, t.table), {rowId}).toDouble();
    spreadReturnLine(t, rowId, khSn, docNo, cart, true);
    QVector<qint64> parts{rowId};
    for (const qint64 id : ids())
        if (!before.contains(id)) parts << id;
    std::sort(parts.begin(), parts.end());
    capToSaleLines(t, cart, w, docNo, parts, typed);
    tx.commit();
}

QString editRow(bool cart, qint64 rowId, const QString &key, const QString &typed, const QString &khSn, const QString &docNo)
{
    Transaction tx(db());
    const QString refused =
        cart ? cart::setChange(rowId, key, typed, cart::Rounding::TwoStep)
             : editLineValue(docLineTable(kind()), rowId, key, typed, LineRounding::TwoStep,
                             [&] { return docs::pendingLineRefusal(kind(), docNo, rowId); });
    if (!refused.isEmpty()) return refused;
    try {
        spreadEditedLine(cart, rowId, khSn, docNo);
    } catch (const Refusal &r) {
        return r.text();
    }
    tx.commit();
    return QString();
}

void spreadLines(const QString &docNo, const QString &khSn, bool relink)
{
    const ResultSet ids = openSelect(QStringLiteral("select id from jxc_xsthsp where gl_djh=? order by id"), {docNo});
    for (int r = 0; r < ids.rowCount(); ++r)
        spreadReturnLine(docLineTable(kind()), ids.text(r, 0).toLongLong(), khSn, docNo, false, relink);
}


qint64 addCartRow(const QString &gSn, const QString &ckSn, const QString &khSn, const QString &date, const QString &docNo)
{
    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sptm,g_lsj from jxc_goods where g_sn=?"), {gSn});
    if (g.isEmpty()) return 0;
    const double p = returnPrice(khSn, gSn);
    const double cost = costPrice(gSn, ckSn, date);
    // The unit goes back under a batch the customer bought and has not yet
    // returned (more than one row where it spreads).
    Transaction tx(db());
    qint64 first = 0;
    for (const BatchShare &b : returnShares(gSn, ckSn, khSn, 1, 1, docNo)) {
        const double q = b.qty;
        const SoldLine sold = soldLine(gSn, khSn, b, docNo);
        execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,a_name,a_owner,ts_dj,ts_sl,ts_zje,ts_dzl,ts_je,ts_tax,ts_taxdj,ts_taxje,"
                               "ts_lsj,ts_zsl,dw_name,g_sptm,ts_cbj,ts_zcb,ts_zhdj,gl_djh2,idck,t_yxq,t_ph,t_scrq,t_mjph) "
                               "values (?,?,?,?,?,?,1,?,0,?,0,?,?,?,?,?,?,1,?,?,?,?,?,?)"),
                {gSn, adminName, lineOwner(), p, q, lineRound(p * q), lineRound(p * q), p, g.num(0, 2), q, g.text(0, 0), g.text(0, 1), cost,
                 lineCost(q, cost), sold.saleNo, sold.id2, b.yxq, b.ph, b.scrq, b.mjph});
        const qint64 row = db().lastInsertId();
        // The unit takes back what was paid for it on the sale line it names.
        priceFromSaleLine(cartLineTable(kind()), row, entryCount(docNo));
        if (!first) first = row;
    }
    tx.commit();
    return first;
}

} // namespace sreturn
