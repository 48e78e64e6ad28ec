#include "engine/un_check_common.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/movement_kinds.h"
#include "books/rights.h"
#include "engine/balances.h"
#include "engine/fix_doc_no.h"
#include "engine/ledger_walk.h"
#include "engine/stock_check.h"
#include "engine/stock_rows.h"
#include "base/numbers.h"

#include <cmath>

namespace uncheck {

void refuse(const QString &text) { throw Refusal(text); }

void requireRight(const QString &module, int position, const QString &name)
{
    if (!hasRight(module, position)) refuse(QStringLiteral("您没有取消审核") + name + QStringLiteral("的权限！"));
}

void requireAuditor(const QString &djh, const QString &checker, const QString &module, int position)
{
    if (roleSn == kAdminRole || checker == adminName || hasRightOf(module, position, checker)) return;
    refuse(QStringLiteral("单据：") + djh + QStringLiteral("，的审核人：") + checker +
           QStringLiteral("\r\n\r\n不允许其他人取消审核！"));
}

void requireNoVeto(const QString &djh)
{
    const QString v = verifyUnCheckDj(djh);
    if (v != QLatin1String("ok")) refuse(v);
}

bool Asking::confirmed(const QString &text) const
{
    return !options.confirm || prompter.yesNo(text, kQuestionCaption);
}

bool Asking::stockAllows(const QString &message) const { return stockMessageAllows(message, prompter); }

QString confirmText(const QString &djh)
{
    return QStringLiteral("您的操作将取消当前选中的已审核单据：") + djh + QStringLiteral("，确认吗？");
}

ResultSet auditedHeader(const DocKind &k, const QString &djh)
{
    return openSelect(QStringLiteral("select * from %1 where %2=1 and gl_djh=? order by id limit 1").arg(L(k.header), L(k.status)),
                      {djh});
}

ResultSet anyHeader(const DocKind &k, const QString &djh)
{
    return openSelect(
        QStringLiteral("select * from %1 where gl_djh=? order by (%2=1) desc,id limit 1").arg(L(k.header), L(k.status)),
        {djh});
}

bool hasLedgerRows(const QString &djh)
{
    return !queryScalar(QStringLiteral("select 1 from jxc_goodslist where gl_djh=? limit 1"), {djh}).isEmpty();
}

bool startReversal(const DocKind &k, const QString &djh)
{
    if (auditedHeader(k, djh).isEmpty() && !hasLedgerRows(djh)) return false;
    repairDuplicateDocNo(k, djh);
    return true;
}

void refuseShortStockAgain(const std::function<QString()> &check)
{
    if (isTrue(csKc)) return;
    if (const QString shortage = check(); !shortage.isEmpty()) refuse(shortage);
}

void resetHeader(const DocKind &k, const QString &djh, const QString &extraSet)
{
    execSql(QStringLiteral("update %1 set %2%3=0,%4='',%5='' where gl_djh=?")
                .arg(L(k.header), extraSet.isEmpty() ? QString() : extraSet + QLatin1Char(','), L(k.status),
                     L(k.chkrq), L(k.checker)),
            {djh});
}

namespace {

// A product and warehouse as the ledger and stock rows match them (text
// columns compare ASCII letters without case).
QString pairKey(const QString &gSn, const QString &ckSn)
{
    QString k = gSn + QChar(0x1f) + ckSn;
    for (QChar &c : k)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() | 0x20);
    return k;
}

} // namespace

void ReverseWalks::walk(const QString &id, const QString &gSn, const QString &ckSn)
{
    const ResultSet row = openSelect(QStringLiteral("select gl_djh from jxc_goodslist where id=?"), {id.toLongLong()});
    if (row.isEmpty()) return;
    // From the document's first row of the pair: the rows before it keep what
    // they hold, those after it are walked without the document's rows.
    const QString djh = row.text(0, 0);
    const ResultSet first = openSelect(QStringLiteral("select id,gl_kdrq from jxc_goodslist where gl_djh=? and g_sn=? and "
                                                      "ck_sn=? order by gl_kdrq,id limit 1"),
                                       {djh, gSn, ckSn});
    if (first.isEmpty()) return;
    const QString date = first.text(0, 1);
    const QString key = gSn + QChar(0x1f) + ckSn + QChar(0x1f) + date;
    if (m_done.contains(key)) return;
    WalkState end;
    if (recalcGoodsListAfterRow(gSn, ckSn, date, first.value(0, 0).toLongLong(), djh, &end)) m_done.insert(key);
    // A walk from a later row of the document would open after an earlier one.
    const QString pair = pairKey(gSn, ckSn);
    const auto found = m_qty.constFind(pair);
    if (found == m_qty.constEnd() || date <= found->date) m_qty.insert(pair, {date, end.Q});
}

bool ReverseWalks::quantity(const QString &gSn, const QString &ckSn, double *q) const
{
    const auto found = m_qty.constFind(pairKey(gSn, ckSn));
    if (found == m_qty.constEnd()) return false;
    *q = found->q;
    return true;
}

namespace {

// A product's opening stock row: "qc" without a number, entered by the
// opening stock (a settlement's carry-forward or a repair's row is not one).
QString openingRowSql() { return QStringLiteral("(gl_flag='qc' and ifnull(gl_djh,'')='' and ghs_name='%1')").arg(kOpeningStockName); }

// The ledger rows whose posting moves the product average and keeps in
// gl_cbj the average that stood before the row.
const QString &averagingRows()
{
    static const QString sql = QStringLiteral("(%1 or %2)").arg(averageCarryingRowsSql(), openingRowSql());
    return sql;
}

// Stands for "no document left out" where a statement leaves out the rows of
// a number: no ledger row carries it.
const QString kNoDocument = QStringLiteral("\x1f");
QString leftOut(const QString &djh) { return djh.isEmpty() ? kNoDocument : djh; }

// Per product of the document, the average that stood before it (its first
// row of the product keeps it; NULL where its posting kept none).
QHash<QString, QVariant> averagesBefore(const QString &djh)
{
    const ResultSet rs = openSelect(QStringLiteral("select g_sn,gl_cbj from jxc_goodslist where gl_djh=? and %1 order by id")
                                        .arg(averagingRows()),
                                    {djh});
    QHash<QString, QVariant> before;
    for (int i = 0; i < rs.rowCount(); ++i)
        if (!before.contains(rs.text(i, 0))) before.insert(rs.text(i, 0), rs.value(i, 1));
    return before;
}

// The product's next row written after row `lastId` that moved its average,
// the rows of document djh left out ("" none).
QString nextAveragingAfter(const QString &gSn, qint64 lastId, const QString &djh)
{
    return queryScalar(QStringLiteral("select min(id) from jxc_goodslist where g_sn=? and %1 and id>? and ifnull(gl_djh,'')<>?")
                           .arg(averagingRows()),
                       {gSn, lastId, leftOut(djh)});
}

// The rows after `next` that moved the product's average found averages
// that counted the document: they keep none, and their cancel averages the
// stock again until the chain hands them one.
void forgetAveragesAfter(const QString &gSn, const QString &next, const QString &djh)
{
    execSql(QStringLiteral("update jxc_goodslist set gl_cbj=null where g_sn=? and %1 and id>? and ifnull(gl_djh,'')<>?")
                .arg(averagingRows()),
            {gSn, next.toLongLong(), leftOut(djh)});
}

// A posting that moved the product's average is gone (its rows up to
// `lastId`; document djh, "" for an opening row): what stood before it
// (`before`) goes to the next posting that moved it, or back to the product
// when none did. True when the product's average was given back.
bool handOnAverage(const QString &gSn, qint64 lastId, const QString &djh, const QVariant &before)
{
    const QString next = nextAveragingAfter(gSn, lastId, djh);
    if (next.isEmpty()) {
        // The last posting that moved it: what stood before is its average again.
        if (before.isNull()) return false;
        execSql(QStringLiteral("update jxc_goods set g_pjjj=? where g_sn=?"), {before, gSn});
        return true;
    }
    // The next one found the document's average; what stood before it
    // stood before the document.
    execSql(QStringLiteral("update jxc_goodslist set gl_cbj=? where id=?"), {before, next.toLongLong()});
    forgetAveragesAfter(gSn, next, djh);
    return false;
}

} // namespace

QHash<QString, double> giveBackAverages(const QString &djh)
{
    const QHash<QString, QVariant> before = averagesBefore(djh);
    QHash<QString, double> kept;
    if (before.isEmpty()) return kept;
    const qint64 last = queryScalar(QStringLiteral("select max(id) from jxc_goodslist where gl_djh=?"), {djh}).toLongLong();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (handOnAverage(it.key(), last, djh, it.value())) kept.insert(it.key(), it.value().toDouble());
    return kept;
}

QStringList averagesCountedBy(const QString &djh)
{
    const ResultSet rs = openSelect(QStringLiteral("select distinct g_sn from jxc_goodslist where gl_djh=? and g_sn<>? and "
                                                   "not %1 order by g_sn")
                                        .arg(averagingRows()),
                                    {djh, kPseudoProduct});
    QStringList counted;
    if (rs.isEmpty()) return counted;
    const qint64 last = queryScalar(QStringLiteral("select max(id) from jxc_goodslist where gl_djh=?"), {djh}).toLongLong();
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QString gSn = rs.text(i, 0);
        const QString next = nextAveragingAfter(gSn, last, djh);
        if (next.isEmpty()) continue; // the average stands as no posting of the document moved it
        // The next one found the average that stood: it keeps it. The
        // average it left counted the document's quantities.
        forgetAveragesAfter(gSn, next, djh);
        counted << gSn;
    }
    return counted;
}

namespace {

// The rows whose posting set the product average (setAverage): receipts,
// purchase returns, production receipts and returns, the parts a split
// receives, the parts a bundle takes from stock and opening stock. Narrower
// than averagingRows(), the rows that keep the average that stood before
// their document (every row of a split or bundle) and so carry the chain.
const QString &settingRows()
{
    static const QString sql = QStringLiteral("(%1 or %2)").arg(averageSettingRowsSql(), openingRowSql());
    return sql;
}

// A bundle's part taken (row `id`) at `price`: a price other than the
// average its warehouse held before it, as the book stands with every
// document the cancel has not yet taken out, is one the bundle brings in,
// as a receipt does; so is any price taken from a warehouse that held
// nothing. Only a part taken at its warehouse's average brings none.
bool takenAtAPriceOfItsOwn(const QString &gSn, qint64 id, double price, const QString &ckSn, const QString &date)
{
    const WalkState before = stateBeforeRow(gSn, ckSn, date, id);
    if (roundN(before.Q, cbjsNum) == 0) return true;
    return roundN(std::fabs(price), csXsws) != roundN(before.A, csXsws);
}

// Whether a posting of the product that brought a price in is left,
// document djh left out; `last` is the latest posting left that set its
// average (none: none is left). A bundle takes its parts at the average of
// its day and brings no price in, unless it took one at a price of its own.
bool priceBroughtIn(const QString &gSn, const QString &djh, const ResultSet &last)
{
    if (last.isEmpty()) return false;
    const bool takenAtTheAverage =
        last.text(0, 2).compare(QLatin1String("kb"), Qt::CaseInsensitive) == 0 && last.num(0, 3) < 0 &&
        !takenAtAPriceOfItsOwn(gSn, last.value(0, 0).toLongLong(), last.num(0, 1), last.text(0, 4), last.text(0, 5));
    if (!takenAtTheAverage) return true;
    if (!queryScalar(QStringLiteral("select 1 from jxc_goodslist where g_sn=? and %1 and not (gl_flag='kb' and gl_sl<0) and "
                                    "ifnull(gl_djh,'')<>? limit 1")
                         .arg(settingRows()),
                     {gSn, djh})
             .isEmpty())
        return true;
    // An earlier part taken at a price of its own brought one too.
    const ResultSet taken = openSelect(QStringLiteral("select id,gl_dj,ck_sn,gl_kdrq from jxc_goodslist where g_sn=? and "
                                                      "gl_flag='kb' and gl_sl<0 and id<? and ifnull(gl_djh,'')<>? order by id"),
                                       {gSn, last.value(0, 0).toLongLong(), djh});
    for (int i = 0; i < taken.rowCount(); ++i)
        if (takenAtAPriceOfItsOwn(gSn, taken.value(i, 0).toLongLong(), taken.num(i, 1), taken.text(i, 2), taken.text(i, 3)))
            return true;
    return false;
}

// The product's statement with the average the latest posting that set it
// left, document djh left out: the stock of every warehouse as it stood right
// after that posting (a warehouse nothing was written in since, its stock
// row; else its ledger as it stood then, stateAsWritten), averaged as the
// posting averaged it. Sales, transfers and the like written later move
// quantities between warehouses but never the average. With nothing written
// since, the stock rows as they stand (setAverage). Where no posting that
// brought a price in is left, the average is what stood before the first
// posting of the chain, as its first row keeps it, whichever kind carries
// the chain on (a split's part given up, a bundle's part made or a part
// taken at the average); with no chain left either, the stock as it stands
// at `rowPrice`.
void averageAsLeft(const QString &gSn, const QString &document, double rowPrice, const QString &assignments,
                   const Params &values)
{
    const QString djh = leftOut(document);
    // Mostly a posting written after the document's rows: looked for among
    // those first, without reading the product's older rows.
    const QString latest = QStringLiteral("select id,gl_dj,gl_flag,gl_sl,ck_sn,gl_kdrq from jxc_goodslist where id=(select max(id) from "
                                          "jxc_goodslist where g_sn=? and %1 and id>? and ifnull(gl_djh,'')<>?)")
                               .arg(settingRows());
    const qint64 first = queryScalar(QStringLiteral("select min(id) from jxc_goodslist where gl_djh=?"), {djh}).toLongLong();
    ResultSet last = openSelect(latest, {gSn, first, djh});
    if (last.isEmpty() && first > 0) last = openSelect(latest, {gSn, 0, djh});
    if (!priceBroughtIn(gSn, djh, last)) {
        const ResultSet chain = openSelect(QStringLiteral("select gl_cbj from jxc_goodslist where g_sn=? and %1 and "
                                                          "ifnull(gl_djh,'')<>? order by id limit 1")
                                               .arg(averagingRows()),
                                           {gSn, djh});
        if (!chain.isEmpty() && !chain.isNull(0, 0)) {
            Params p = values;
            p << chain.num(0, 0) << gSn;
            execSql(QStringLiteral("update jxc_goods set %1,g_pjjj=? where g_sn=?").arg(assignments), p);
            return;
        }
    }
    if (last.isEmpty()) {
        setAverage(gSn, rowPrice, assignments, values);
        return;
    }
    const qint64 upTo = last.value(0, 0).toLongLong();
    const double price = last.num(0, 1);
    // Each warehouse's first row to walk again in walk order: the rows
    // written since.
    struct From {
        QString date;
        qint64 id;
    };
    QHash<QString, From> firstLater;
    const auto walkFrom = [&firstLater](const QString &ck, const QString &date, qint64 id) {
        const auto found = firstLater.constFind(ck);
        if (found == firstLater.constEnd() || date < found->date || (date == found->date && id < found->id))
            firstLater.insert(ck, {date, id});
    };
    const ResultSet since = openSelect(QStringLiteral("select ck_sn,gl_kdrq,id from jxc_goodslist where g_sn=? and id>? "
                                                      "and ifnull(gl_djh,'')<>?"),
                                       {gSn, upTo, djh});
    for (int i = 0; i < since.rowCount(); ++i) walkFrom(since.text(i, 0), since.text(i, 1), since.value(i, 2).toLongLong());
    if (firstLater.isEmpty()) {
        setAverage(gSn, price, assignments, values);
        return;
    }
    const ResultSet stock =
        openSelect(QStringLiteral("select ck_sn,kc_zsl,kc_cbj from jxc_kcsp where g_sn=? order by rowid"), {gSn});
    QStringList parts;
    Params sums = averageSqlPlaces(); // the places come first in the statement
    for (int i = 0; i < stock.rowCount(); ++i) {
        WalkState then;
        const auto later = firstLater.constFind(stock.text(i, 0));
        if (later == firstLater.constEnd()) {
            then.Q = stock.num(i, 1);
            then.A = stock.num(i, 2);
        } else {
            then = stateAsWritten(gSn, stock.text(i, 0), upTo, djh, later->date, later->id);
        }
        parts << QStringLiteral("select ? as q,? as a");
        sums << then.Q << then.A;
    }
    double avg = -1;
    if (!parts.isEmpty()) {
        avg = queryScalar(QStringLiteral("select %1 from (%2)")
                              .arg(averageSql(QStringLiteral("q"), QStringLiteral("a")), parts.join(QStringLiteral(" union all "))),
                          sums)
                  .toDouble();
    }
    Params p = values;
    p << (avg < 0 ? price : avg) << gSn;
    execSql(QStringLiteral("update jxc_goods set %1,g_pjjj=? where g_sn=?").arg(assignments), p);
}

} // namespace

void averageAgain(const QStringList &products, const QString &djh)
{
    for (const QString &gSn : products)
        averageAsLeft(gSn, djh, queryScalar(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {gSn}).toDouble(),
                      QStringLiteral("g_kc=g_kc"), {});
}

void productBack(const QHash<QString, double> &kept, const QString &djh, const QString &gSn, double rowPrice,
                 const QString &assignments, const Params &values)
{
    if (!kept.contains(gSn)) {
        averageAsLeft(gSn, djh, rowPrice, assignments, values);
        return;
    }
    Params p = values;
    p << gSn;
    execSql(QStringLiteral("update jxc_goods set %1 where g_sn=?").arg(assignments), p);
}

void averageAfterOpening(const QString &gSn, qint64 rowId, bool gone, const QVariant &before, double rowPrice,
                         const QString &assignments, const Params &values)
{
    if (gone) {
        if (handOnAverage(gSn, rowId, QString(), before)) {
            Params p = values;
            p << gSn;
            execSql(QStringLiteral("update jxc_goods set %1 where g_sn=?").arg(assignments), p);
            return;
        }
    } else {
        // The postings written after it found averages that counted the
        // opening stock as it was.
        forgetAveragesAfter(gSn, QString::number(rowId), QString());
    }
    averageAsLeft(gSn, QString(), rowPrice, assignments, values);
}

namespace {

bool huge(double v) { return !isStorableNumber(v); }

// A number read at full precision (0 when there is none).
double numberOf(const QString &sql, const Params &params)
{
    const ResultSet rs = openSelect(sql, params);
    return rs.isEmpty() ? 0.0 : rs.num(0, 0);
}

// The first of the values that is finite (0 when none is).
double firstFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (std::isfinite(v)) return v;
    return 0;
}

} // namespace

ReverseStock::ReverseStock(const QString &djh, const ReverseWalks &walks, QVector<StockMove> moves, bool sold)
    : m_djh(djh), m_walks(walks), m_moves(std::move(moves)), m_sold(sold)
{
    QHash<QString, int> index;
    m_pairOf.reserve(m_moves.size());
    for (const StockMove &m : m_moves) {
        const QString key = pairKey(m.gSn, m.ckSn);
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            it = index.insert(key, int(m_pairs.size()));
            Pair p;
            p.gSn = m.gSn;
            p.ckSn = m.ckSn;
            m_pairs << p;
        }
        Pair &p = m_pairs[*it];
        m_pairOf << *it;
        ++p.left;
        p.onHand += m.sl;
        p.pending += m.zsl == m.sl ? 0.0 : m.zsl - m.sl;
        p.hugeSold = p.hugeSold || (sold && huge(m.xssl));
        p.hugeStock = p.hugeStock || huge(m.sl) || huge(m.zsl);
        if (huge(m.kc)) m_products.insert(m.gSn);
    }
    for (Pair &p : m_pairs) {
        const ResultSet rs =
            openSelect(QStringLiteral("select rowid,ifnull(kc_sl,0),ifnull(kc_zsl,0),ifnull(kc_xssl,0) from jxc_kcsp "
                                      "where g_sn=? and ck_sn=? limit 2"),
                       {p.gSn, p.ckSn});
        if (rs.rowCount() != 1) continue;
        p.rowid = rs.value(0, 0).toLongLong();
        p.sl = p.oldSl = rs.num(0, 1);
        p.zsl = p.oldZsl = rs.num(0, 2);
        p.xssl = rs.num(0, 3);
        p.hugeStock = p.hugeStock || huge(p.oldSl) || huge(p.oldZsl);
    }
}

void ReverseStock::move(int i)
{
    const StockMove &m = m_moves[i];
    Pair &p = m_pairs[m_pairOf[i]];
    --p.left;
    if (p.rowid < 0) {
        // No stock row, or several: each moves by the amounts.
        execSql(m_sold ? QStringLiteral("update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+(?),8),kc_zsl=round(ifnull(kc_zsl,0)+(?),8),"
                                        "kc_xssl=round(ifnull(kc_xssl,0)+(?),8) where ck_sn=? and g_sn=?")
                       : QStringLiteral("update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+(?),8),kc_zsl=round(ifnull(kc_zsl,0)+(?),8) "
                                        "where ck_sn=? and g_sn=?"),
                m_sold ? Params{m.sl, m.zsl, m.xssl, m.ckSn, m.gSn} : Params{m.sl, m.zsl, m.ckSn, m.gSn});
        return;
    }
    p.sl += m.sl;
    p.zsl += m.zsl;
    p.xssl += m.xssl;
    if (p.left == 0) {
        double ledger = p.zsl;
        if ((p.hugeStock || huge(p.sl) || huge(p.zsl)) && m_walks.quantity(p.gSn, p.ckSn, &ledger)) {
            const double keepDifference = ledger - ((p.oldZsl - p.oldSl) - p.pending);
            const double moved = p.oldSl + p.onHand;
            p.sl = std::fabs(p.pending) > std::fabs(p.onHand) ? firstFinite({moved, keepDifference, ledger})
                                                              : firstFinite({keepDifference, moved, ledger});
            p.zsl = ledger;
        }
        if (p.hugeSold)
            p.xssl = numberOf(QStringLiteral("select total(gl_sl) from jxc_goodslist where g_sn=? and ck_sn=? "
                                             "and lower(gl_flag) in ('xs','xt') and ifnull(gl_djh,'')<>?"),
                              {p.gSn, p.ckSn, m_djh});
    }
    execSql(m_sold ? QStringLiteral("update jxc_kcsp set kc_sl=round(?,8),kc_zsl=round(?,8),kc_xssl=round(?,8) where rowid=?")
                   : QStringLiteral("update jxc_kcsp set kc_sl=round(?,8),kc_zsl=round(?,8) where rowid=?"),
            m_sold ? Params{p.sl, p.zsl, p.xssl, p.rowid} : Params{p.sl, p.zsl, p.rowid});
}

void ReverseStock::finish()
{
    // What the product held before is lost in the enormous sum: its total is
    // what its stock rows hold.
    for (const QString &gSn : std::as_const(m_products))
        execSql(QStringLiteral("update jxc_goods set g_kc=(select total(kc_sl) from jxc_kcsp where g_sn=?) where g_sn=?"),
                {gSn, gSn});
}

void deleteCashRows(const QString &djh)
{
    const ResultSet acc = openSelect(
        QStringLiteral("select coalesce(xj_kmmc,''),min(coalesce(xj_rq,'')) from jxc_xjyh where gl_djh=? group by 1"), {djh});
    execSql(QStringLiteral("delete from jxc_xjyh where gl_djh=?"), {djh});
    for (int r = 0; r < acc.rowCount(); ++r) recalcXjyh(acc.text(r, 0), acc.text(r, 1));
}

void deleteYsyfkRows(const QString &djh)
{
    const ResultSet led = openSelect(QStringLiteral("select coalesce(k_ghskh,''),coalesce(k_type,''),min(coalesce(k_rq,'')) "
                                                    "from jxc_ysyfk where gl_djh=? group by 1,2"),
                                     {djh});
    execSql(QStringLiteral("delete from jxc_ysyfk where gl_djh=?"), {djh});
    for (int r = 0; r < led.rowCount(); ++r) recalcYsyfk(led.text(r, 0), led.text(r, 1), led.text(r, 2));
}

void deleteInvoiceRows(const QString &djh)
{
    const ResultSet led = openSelect(QStringLiteral("select coalesce(fp_ghskh,''),coalesce(fp_type,''),min(coalesce(fp_rq,'')) "
                                                    "from jxc_fpdjb where gl_djh=? group by 1,2"),
                                     {djh});
    execSql(QStringLiteral("delete from jxc_fpdjb where gl_djh=?"), {djh});
    for (int r = 0; r < led.rowCount(); ++r) recalcFpdjb(led.text(r, 0), led.text(r, 1), led.text(r, 2));
}

UnCheckResult finish(Transaction &tx, const QString &logNote)
{
    writeLog(logNote);
    tx.commit();
    return UnCheckResult::Cancelled;
}

} // namespace uncheck
