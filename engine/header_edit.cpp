#include "engine/header_edit.h"
#include "engine/batch_realloc.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "engine/audit.h"
#include "engine/line_numbers.h"
#include "engine/post_docs.h"
#include "engine/stock_check.h"
#include "engine/stock_rows.h"
#include "engine/un_check.h"

#include <QStringList>
#include <QVector>
#include <cmath>
#include <optional>

namespace hedit {

namespace {
const DocKind &kindOf(const QString &prefix) { return *docKind(prefix); }
QString col(const DocKind &k, const char *suffix) { return headerColumn(k, suffix); }

// The cancel of the kind: the questions only with askOnly, else the cancel.
UnCheckResult cancelOf(const QString &no, Prompter &prompter, const UnCheckOptions &o)
{
    return *unCheckDoc(no, prompter, o); // every kind the editor opens has a cancel
}

// A sale's or sales return's lines costed as lines entered at `when` in the
// warehouse are: the product's cost there and then per base unit, times the
// line's unit factor. A return line taken from a sale keeps the cost that
// sale's line left at; the discount line has none.
void recostLines(const QString &prefix, const QString &no, const QString &ckSn, const QString &when)
{
    const bool sale = prefix == QLatin1String("XS");
    if (!sale && prefix != QLatin1String("XT")) return;
    const DocKind &k = kindOf(prefix);
    const QString lines = L(k.lines), own = sale ? QString() : QStringLiteral(" and ifnull(gl_djh2,'')=''");
    const ResultSet goods =
        openSelect(QStringLiteral("select distinct g_sn from %1 where gl_djh=? and g_sn<>'00000000'%2 order by g_sn").arg(lines, own),
                   {no});
    const QString unitCost = lineFactorSql(k) + QStringLiteral("*?");
    const QString sets = sale ? QStringLiteral("ls_cbj2=?,ls_cbj=%1,ls_zcb=%2").arg(unitCost, lineCostSql(QStringLiteral("ls_sl"), unitCost))
                              : QStringLiteral("th_cbj=%1,th_zcb=%2").arg(unitCost, lineCostSql(QStringLiteral("th_sl"), unitCost));
    for (int i = 0; i < goods.rowCount(); ++i) {
        const QString gSn = goods.text(i, 0);
        const double x = costPrice(gSn, ckSn, when);
        Params ps = sale ? Params{x, x, x} : Params{x, x};
        ps << no << gSn;
        execSql(QStringLiteral("update %1 set %2 where gl_djh=? and g_sn=?%3").arg(lines, sets, own), ps);
    }
}

// The receipt or sale a return (CT, XT) was taken from.
bool isPurchaseReturn(const DocKind &ret) { return qstrcmp(ret.prefix, "CT") == 0; }
const DocKind &sourceOf(const DocKind &ret) { return *docKind(isPurchaseReturn(ret) ? QStringLiteral("CJ") : QStringLiteral("XS")); }
// The source header's column naming the return that took it back whole.
QString wholeReturnColumn(const DocKind &ret) { return isPurchaseReturn(ret) ? QStringLiteral("j_dhdid") : QStringLiteral("ls_fdmc"); }

// What ties an audited return to the lines it was taken from while its
// ledger rows carry the link: the cancel unties it (the return lines' link,
// the source lines' returned quantity, the source open for returns again)
// and leaves the quantity on hand of such rows, the posting again moves
// it. The editor keeps the tie and the stock: taken before the cancel,
// put back after the posting, in the editor's transaction.
class ReturnLinks {
public:
    ReturnLinks(const DocKind &ret, const QString &no) : m_ret(ret), m_src(sourceOf(ret))
    {
        const ResultSet ledger = openSelect(QStringLiteral("select ifnull(id2,0) from jxc_goodslist where gl_djh=? order by id"), {no});
        bool any = false;
        for (int i = 0; i < ledger.rowCount(); ++i) {
            m_ledger << ledger.value(i, 0).toLongLong();
            any = any || m_ledger.back() != 0;
        }
        if (!any) {
            m_ledger.clear();
            return;
        }
        const ResultSet lines = openSelect(
            QStringLiteral("select id,id2 from %1 where gl_djh=? and ifnull(id2,0)<>0").arg(L(m_ret.lines)), {no});
        for (int i = 0; i < lines.rowCount(); ++i) {
            m_lines << qMakePair(lines.value(i, 0).toLongLong(), lines.value(i, 1));
            const ResultSet src = openSelect(QStringLiteral("select id,%1,gl_djh from %2 where id2=?")
                                                 .arg(lineColumn(m_src, "qxsl"), L(m_src.lines)),
                                             {lines.value(i, 1)});
            for (int j = 0; j < src.rowCount(); ++j) {
                m_sourceLines << qMakePair(src.value(j, 0).toLongLong(), src.value(j, 1));
                if (!m_sourceNos.contains(src.text(j, 2))) m_sourceNos << src.text(j, 2);
            }
        }
        for (const QString &srcNo : std::as_const(m_sourceNos)) {
            const ResultSet h = openSelect(
                QStringLiteral("select id,%1 from %2 where gl_djh=?").arg(headerColumn(m_src, "crk"), L(m_src.header)), {srcNo});
            for (int j = 0; j < h.rowCount(); ++j) m_sourceHeaders << qMakePair(h.value(j, 0).toLongLong(), h.value(j, 1));
        }
    }

    // After the posting again under `no`.
    void restore(const QString &no) const
    {
        if (m_ledger.isEmpty()) return;
        for (const auto &l : m_lines) execSql(QStringLiteral("update %1 set id2=? where id=?").arg(L(m_ret.lines)), {l.second, l.first});
        for (const auto &l : m_sourceLines)
            execSql(QStringLiteral("update %1 set %2=? where id=?").arg(L(m_src.lines), lineColumn(m_src, "qxsl")), {l.second, l.first});
        for (const auto &h : m_sourceHeaders)
            execSql(QStringLiteral("update %1 set %2=? where id=?").arg(L(m_src.header), headerColumn(m_src, "crk")), {h.second, h.first});
        const ResultSet rows = openSelect(QStringLiteral("select id,g_sn,ck_sn,gl_sl from jxc_goodslist where gl_djh=? order by id"), {no});
        // The posting writes a row per line as the first one did.
        if (rows.rowCount() != m_ledger.size()) return;
        // A purchase return's posting moves the quantity on hand by gl_sl,
        // a sales return's by −gl_sl: a linked row gets that move back.
        const double sign = isPurchaseReturn(m_ret) ? -1 : 1;
        for (int i = 0; i < rows.rowCount(); ++i) {
            if (m_ledger[i] == 0) continue;
            const QString gSn = rows.text(i, 1);
            const double move = sign * rows.num(i, 3);
            execSql(QStringLiteral("update jxc_goodslist set id2=? where id=?"), {m_ledger[i], rows.value(i, 0)});
            execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+(?),8) where g_sn=? and ck_sn=?"), {move, gSn, rows.text(i, 2)});
            execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)+(?),8) where g_sn=?"), {move, gSn});
        }
    }

private:
    const DocKind &m_ret, &m_src;
    QVector<qint64> m_ledger; // the rows' id2 in their order; empty when none is linked
    QVector<QPair<qint64, QVariant>> m_lines, m_sourceLines, m_sourceHeaders;
    QStringList m_sourceNos;
};
} // namespace

namespace {
// A saved return (the audited one first) whose lines take goods back from
// the sale `open`; none for another kind.
struct SaleReturn {
    QString no;
    bool audited = false;
};
std::optional<SaleReturn> saleReturnOf(const Header &open)
{
    if (open.prefix != QLatin1String("XS")) return std::nullopt;
    const ResultSet ret = openSelect(QStringLiteral("select h.gl_djh,ifnull(h.th_status,0) from jxc_xsthd h where h.gl_djh in "
                                                    "(select l.gl_djh from jxc_xsthsp l where l.gl_djh2=?) "
                                                    "order by ifnull(h.th_status,0) desc,h.gl_djh limit 1"),
                                     {open.no});
    if (ret.isEmpty()) return std::nullopt;
    return SaleReturn{ret.text(0, 0), ret.value(0, 1).toInt() == 1};
}
} // namespace

bool edits(const QString &no)
{
    const QString p = no.left(2);
    return p == QLatin1String("CJ") || p == QLatin1String("CT") || p == QLatin1String("XS") || p == QLatin1String("XT");
}

bool Header::isReturn() const { return prefix == QLatin1String("CT") || prefix == QLatin1String("XT"); }

Header load(const QString &no, bool *found)
{
    Header h;
    h.no = no;
    h.prefix = edits(no) ? no.left(2) : QStringLiteral("CJ");
    const DocKind &k = kindOf(h.prefix);
    const PartnerTable pt = partnerTable(k);
    const ResultSet r = openSelect(
        QStringLiteral("select a.*,b.%1 as partner_name,c.ck_name,d.u_name from %2 a left join %3 b on a.%4=b.%4 "
                       "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn "
                       "where a.gl_djh=? order by (a.%5=1) desc,a.id limit 1")
            .arg(pt.name, L(k.header), pt.table, L(k.partner), L(k.status)),
        {no});
    if (found) *found = !r.isEmpty();
    if (r.isEmpty()) return h;
    const auto t = [&r](const QString &c) { return r.text(0, c); };
    const auto n = [&r](const QString &c) { return r.num(0, c); };
    const double sign = h.isReturn() ? -1 : 1;
    h.id = r.value(0, QStringLiteral("id")).toLongLong();
    h.partnerSn = t(L(k.partner));
    h.partnerName = t(QStringLiteral("partner_name"));
    h.ckSn = t(QStringLiteral("ck_sn"));
    h.ckName = t(QStringLiteral("ck_name"));
    h.uSn = t(QStringLiteral("u_sn"));
    h.uName = t(QStringLiteral("u_name"));
    h.audited = t(L(k.status)) == QLatin1String("1");
    h.storedDate = t(L(k.date));
    h.settle = int(n(col(k, "jsfs")));
    h.account = t(col(k, "kmmc"));
    h.payable = sign * n(col(k, "yfje"));
    h.paid = sign * n(col(k, "sfje"));
    h.note = t(col(k, "note"));
    h.invoiceNo = t(col(k, "fpno"));
    h.invoiceAmount = sign * n(col(k, "fpje")); // a return's stored negated as its money
    if (!h.isReturn()) {
        h.freight = n(col(k, "yf"));
        h.packing = n(col(k, "bzf"));
        h.wePayFreight = t(col(k, "yffs")) == QStringLiteral("我方付运费");
        h.origNo = t(QStringLiteral("gl_djh2"));
        h.contract = t(QStringLiteral("ht_sn"));
    }
    return h;
}

QString numberForDate(const Header &open, const QString &date)
{
    if (date == open.date()) return open.no;
    const DocKind &k = kindOf(open.prefix);
    return nextDocNo(L(k.lines), QStringLiteral("gl_djh"), open.prefix, date);
}

QString partnerChangeRefusal(const Header &open, const QString &partnerSn)
{
    if (partnerSn == open.partnerSn) return {};
    const DocKind &k = kindOf(open.prefix);
    const QString hkje = headerColumnIf(k, "hkje");
    const bool collected =
        (!hkje.isEmpty() &&
         !queryScalar(QStringLiteral("select 1 from %1 where gl_djh=? and ifnull(%2,0)<>0 limit 1").arg(L(k.header), hkje), {open.no})
              .isEmpty()) ||
        !queryScalar(QStringLiteral("select 1 from jxc_ysyfk_dj where gl_djh2=? limit 1"), {open.no}).isEmpty() ||
        !queryScalar(QStringLiteral("select 1 from jxc_ysyfk where gl_djh2=? limit 1"), {open.no}).isEmpty();
    if (collected) return (open.prefix.startsWith(QLatin1Char('X')) ? kCollectedKeepsCustomer : kPaidKeepsSupplier).arg(open.no);
    // A return of the sale's goods was given to the customer the sale had.
    if (const std::optional<SaleReturn> ret = saleReturnOf(open); ret)
        return (ret->audited ? kReturnedKeepsCustomer : kPendingReturnKeepsCustomer).arg(ret->no, open.no);
    return {};
}

QString warehouseChangeRefusal(const Header &open, const QString &ckSn)
{
    if (ckSn == open.ckSn) return {};
    // Its returns took back what its lines sold from this warehouse.
    if (const std::optional<SaleReturn> ret = saleReturnOf(open); ret)
        return (ret->audited ? kReturnedKeepsWarehouse : kPendingReturnKeepsWarehouse).arg(ret->no, open.no);
    return {};
}

QString paidChangeRefusal(const Header &open, const Header &e)
{
    if (open.prefix != QLatin1String("XS")) return {};
    const auto differ = [](double a, double b) { return std::abs(roundN(a, linePlaces()) - roundN(b, linePlaces())) > 1e-9; };
    // Returns give back what the lines were paid: what moves that is a sale
    // becoming settled at once (its lines follow what was paid from then
    // on), or one settled at once whose lines the save balances to another
    // amount. A sale on credit keeps its lines whatever it records paid;
    // but the till refunds its bill by what the sale says was paid.
    bool changes = e.settle == 0 && open.settle != 0;
    if (!changes && e.settle == 0) {
        const QString sum = queryScalar(QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh=?"), {open.no});
        changes = differ(strToFloatDef(sum, 0), e.paid);
    }
    if (!changes && differ(e.paid, open.paid))
        changes = !queryScalar(QStringLiteral("select 1 from jxc_posxsd where gl_djh=? and ifnull(pos_note,'')<>'gd' limit 1"),
                                 {open.no}).isEmpty();
    if (!changes) return {};
    if (const std::optional<SaleReturn> ret = saleReturnOf(open); ret)
        return (ret->audited ? kReturnedKeepsPaid : kPendingReturnKeepsPaid).arg(ret->no, open.no);
    return {};
}

QString save(const Header &open, const Header &e, Prompter &prompter)
{
    if (e.ckSn.isEmpty()) throw Refusal(kNoWarehouse);
    if (e.uSn.isEmpty()) throw Refusal(kNoHandler);
    if (const QString moved = partnerChangeRefusal(open, e.partnerSn); !moved.isEmpty()) throw Refusal(moved);
    if (const QString moved = warehouseChangeRefusal(open, e.ckSn); !moved.isEmpty()) throw Refusal(moved);
    if (const QString kept = paidChangeRefusal(open, e); !kept.isEmpty()) throw Refusal(kept);
    const bool sales = open.prefix.startsWith(QLatin1Char('X'));
    if (const QString bad = headerNumbersRefusal({{sales ? "应收金额" : "应付金额", e.payable},
                                                  {sales ? "实收金额" : "实付金额", e.paid},
                                                  {"发票金额", e.invoiceAmount},
                                                  {"运费", e.freight},
                                                  {"包装费", e.packing}});
        !bad.isEmpty())
        throw Refusal(bad);
    const DocKind &k = kindOf(open.prefix);
    const QString prefix = open.prefix, lines = L(k.lines), header = L(k.header);
    const QString date = e.storedDate.left(10);
    // What is typed is booked at the money places (the total places).
    const double payable = roundN(e.payable, linePlaces()), paid = roundN(e.paid, linePlaces());

    // Every question before anything is written. Goods that leave: the
    // stock of the chosen warehouse, the document's own counted back while
    // it stays, or, for an audited document moved to another warehouse, on
    // the batches its goods will take there (its posting allocates them
    // again); an audited document: the cancel's questions.
    const bool moves = open.audited && e.ckSn != open.ckSn;
    // A sale moved so takes its batches there as a sale's audit does: an
    // expired one asked (or refused) here, allocated again in the write.
    const bool saleMoves = moves && sales && k.stockSign < 0;
    QSet<QString> expiredAnswered;
    if (saleMoves) {
        // Every line takes its batches there again, a batch picked by hand
        // here included: the other warehouse may never have held it.
        if (!saleStockAllows(open.no, e.ckSn, prompter, &expiredAnswered, true)) return {};
    } else if (k.stockSign < 0) {
        const QString msg = moves ? stockAfterReallocation(k, open.no, e.ckSn, true)
                            : open.audited ? checkStockEnoughCountingBack(open.no, e.ckSn, prefix, open.ckSn)
                                           : checkStockEnough(open.no, e.ckSn, prefix);
        if (!stockMessageAllows(msg, prompter)) return {};
    }
    UnCheckOptions cancel;
    cancel.keepAuditedHeader = true;
    if (open.audited) {
        UnCheckOptions ask = cancel;
        ask.askOnly = true;
        const UnCheckResult r = cancelOf(open.no, prompter, ask);
        if (r == UnCheckResult::Declined) return {};
        if (r == UnCheckResult::NothingToCancel)
            throw Refusal(QStringLiteral("单据") + open.no + QStringLiteral("已不是已审核状态，请刷新后再修改！"));
    }

    Transaction tx(db());
    // The state asked about must still hold.
    if (queryScalar(QStringLiteral("select ifnull(%1,0) from %2 where id=? and gl_djh=?").arg(L(k.status), header), {open.id, open.no}) !=
        (open.audited ? QLatin1String("1") : QLatin1String("0")))
        throw Refusal(QStringLiteral("单据") + open.no + QStringLiteral("已被其他操作员修改，请刷新后再修改！"));
    // Money collected against it meanwhile keeps it with its partner too.
    if (const QString moved = partnerChangeRefusal(open, e.partnerSn); !moved.isEmpty()) throw Refusal(moved);
    // And a return saved meanwhile keeps it in its warehouse.
    if (const QString moved = warehouseChangeRefusal(open, e.ckSn); !moved.isEmpty()) throw Refusal(moved);
    // And what it was paid.
    if (const QString kept = paidChangeRefusal(open, e); !kept.isEmpty()) throw Refusal(kept);
    std::optional<ReturnLinks> links;
    if (open.audited) {
        if (open.isReturn()) links.emplace(k, open.no);
        FixedAnswer yes(true);
        cancel.confirm = false;
        cancelOf(open.no, yes, cancel);
    }
    QString no = e.no.isEmpty() ? open.no : e.no;
    if (date != open.date()) {
        if (no == open.no || docNoTaken(lines, QStringLiteral("gl_djh"), no) ||
            !queryScalar(QStringLiteral("select 1 from %1 where gl_djh=? limit 1").arg(header), {no}).isEmpty())
            no = nextDocNo(lines, QStringLiteral("gl_djh"), prefix, date);
    } else {
        no = open.no;
    }
    const QString when =
        date == open.date() ? open.storedDate : date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm"));
    const QString note = sqlSafeName(e.note.trimmed()).left(200);
    const QString common = QStringLiteral("gl_djh=?,%1=?,ck_sn=?,u_sn=?,%2=?,%3=?,%4=?,%5=?,%6=?,%7=?,%8=?,%9=?")
                               .arg(L(k.partner), L(k.date), col(k, "fpno"), col(k, "fpje"), col(k, "yfje"), col(k, "sfje"),
                                    col(k, "note"), col(k, "jsfs"), col(k, "kmmc"));
    if (!open.isReturn()) {
        QString yffs;
        if (e.freight > 0 || e.packing > 0) yffs = e.wePayFreight ? QStringLiteral("我方付运费") : QStringLiteral("对方付运费");
        execSql(QStringLiteral("update %1 set %2,%3=?,%4=?,gl_djh2=?,%5=? where id=?")
                    .arg(header, common, col(k, "yf"), col(k, "bzf"), col(k, "yffs")),
                {no, e.partnerSn, e.ckSn, e.uSn, when, e.invoiceNo.trimmed(), e.invoiceAmount, payable, paid, note, e.settle,
                 e.account, e.freight, e.packing, e.origNo.trimmed(), yffs, open.id});
        execSql(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(lines), {no, open.no});
        // Settled at once, the lines come to what was paid, as the forms
        // balance them: from what they hold now (a discount line too),
        // whatever payable was typed.
        const QString sum = queryScalar(QStringLiteral("select sum(%1) from %2 where gl_djh=?").arg(lineColumn(k, "zje"), lines), {no});
        const double held = roundN(strToFloatDef(sum, 0), linePlaces());
        if (e.settle == 0 && std::abs(held - paid) > 1e-9) {
            if (sales)
                balanceXsLines(no, paid, held);
            else
                balanceCjLines(no, paid, held);
            if (csXsjgts == QLatin1String("0"))
                execSql(QStringLiteral("update %1 set %2=%3 where id=?").arg(header, col(k, "yfje"), col(k, "sfje")), {open.id});
        }
        if (!open.contract.isEmpty()) bindContract(open.contract, e.partnerSn, no);
        if (open.audited)
            // The discount of settlement 0, as the audit sets it.
            execSql(QStringLiteral("update %1 set %2=%3 where id=?").arg(header, col(k, "yhje"), settleDiscountSql(k)), {open.id});
    } else {
        execSql(QStringLiteral("update %1 set %2 where id=?").arg(header, common),
                {no, e.partnerSn, e.ckSn, e.uSn, when, e.invoiceNo.trimmed(), -e.invoiceAmount, -payable, -paid, note,
                 e.settle, e.account, open.id});
        execSql(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(lines), {no, open.no});
    }
    // Moved to another day or warehouse, the lines cost what they cost there.
    if (date != open.date() || e.ckSn != open.ckSn) recostLines(prefix, no, e.ckSn, when);
    // Posted again, the goods keep the batches they left from; moved to
    // another warehouse, they leave from there now, and the lines whose
    // batch the allocation proposed (a sale's every line) take that
    // warehouse's batches.
    if (saleMoves) {
        if (const QString refused = reallocateSaleLines(k, no, e.ckSn, expiredAnswered, true); !refused.isEmpty())
            throw Refusal(refused);
        postDoc(no, ProposedBatches::AsTheyStand);
    } else if (open.audited) {
        postDoc(no, moves ? ProposedBatches::AllocateAgain : ProposedBatches::AsTheyStand);
    }
    if (links) links->restore(no);
    if (no != open.no) {
        if (open.isReturn()) {
            // The receipt or sale returned whole through the return names it.
            execSql(QStringLiteral("update %1 set %2=? where %2=?").arg(L(sourceOf(k).header), wholeReturnColumn(k)), {no, open.no});
        } else {
            // The return lines taken from the receipt or sale name it, and so
            // do their ledger rows.
            const DocKind &ret = *docKind(sales ? QStringLiteral("XT") : QStringLiteral("CT"));
            execSql(QStringLiteral("update %1 set gl_djh2=? where gl_djh2=?").arg(L(ret.lines)), {no, open.no});
            execSql(QStringLiteral("update jxc_goodslist set gl_djh2=? where gl_djh2=? and gl_flag=?"),
                    {no, open.no, L(ret.prefix).toLower()});
        }
    }
    // The payments registered against the document follow its number.
    if (no != open.no) execSql(QStringLiteral("update jxc_ysyfk_dj set gl_djh2=? where gl_djh2=?"), {no, open.no});
    // A till sale's or return's bill (what it gave the member with it, the
    // instalments it released) follows its number, and so do the till's
    // returns that name the sale; its ledger rows, posted again, stay the
    // till's.
    if (sales) {
        if (no != open.no) {
            for (const char *t : {"jxc_posxsd", "jxc_posxssp", "jxc_hyxf"})
                execSql(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(QLatin1String(t)), {no, open.no});
            execSql(QStringLiteral("update jxc_posxssp set gl_djh2=? where gl_djh2=?"), {no, open.no});
        }
        if (open.audited && !queryScalar(QStringLiteral("select 1 from jxc_posxsd where gl_djh=? limit 1"), {no}).isEmpty())
            execSql(QStringLiteral("update jxc_goodslist set gl_fdmc='99' where gl_djh=?"), {no});
    }
    tx.commit();
    return no;
}

} // namespace hedit
