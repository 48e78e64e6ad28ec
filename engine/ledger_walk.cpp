#include "engine/ledger_walk.h"
#include "base/fast_sql.h"
#include "engine/post_env.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/movement_kinds.h"
#include "base/numbers.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

WalkDecimals WalkDecimals::current()
{
    WalkDecimals d;
    d.qty = cbjsNum;
    d.amount = csXsws;
    d.total = postenv::stockValueDecimals();
    return d;
}

namespace {

// How a row of each movement kind is walked is the kind's row of the
// movement-kinds registry (books/movement_kinds.cpp, WalkBit).
enum : unsigned {
    kIn = WalkIn,
    kOut = WalkOut,
    kAvg = WalkAvg,
    kAvgPos = WalkAvgPos,
    kEmptied = WalkEmptied,
    kEmptiedPos = WalkEmptiedPos,
    kCostOut = WalkCostOut,
    kAmountOut = WalkAmountOut,
};

} // namespace

unsigned walkKind(const char *flag, int len) { return movementWalk(flag, len); }

void walkRow(WalkState &s, unsigned k, double q, double a, double p, double c, const WalkDecimals &d)
{
    double Q = s.Q, A = s.A, V = s.V;
    const double found = roundN(s.A, d.amount); // the average before the row
    double SQ = Q, Sq = q, SV = V, Sa = a;
    if (k & kIn) {
        if ((q > 0 && Q < 0) || (q < 0 && Q > 0)) {
            SQ = std::fabs(SQ);
            Sq = std::fabs(Sq);
            Sa = std::fabs(Sa);
            SV = std::fabs(SV);
        }
        Q += q;
        SQ += Sq;
        SV += Sa;
    }
    if (k & kOut) Q -= q;
    const bool pos = q > 0;
    if (((k & kAvg) || ((k & kAvgPos) && pos)) && Q != 0 && SQ != 0) {
        Q = roundN(Q, d.qty);
        if (Q != 0) A = std::fabs(SV / SQ);
    }
    if (((k & kEmptied) || ((k & kEmptiedPos) && pos)) && Q == 0 && SQ != 0) A = std::fabs(p);
    A = roundN(A, d.amount);
    Q = roundN(Q, d.qty);
    const double prevA = A; // an out-flow's average is the one it found
    if (k & kCostOut)
        V -= c;
    else if (k & kAmountOut)
        V -= a;
    else
        V += a;
    if (Q > 0 && V >= 0) A = std::fabs(V / Q);
    if (Q != 0 && (Q < 0 || V <= 0)) {
        if (k & kOut) {
            // Out of stock or value, or below: the goods still cost what they
            // cost; the selling amount never enters the average.
            A = prevA;
            V = A * Q;
        } else if ((k & kIn) && q < 0) {
            // An out-flow at a price of its own (a purchase or production
            // return, damage, a transfer's or split's out leg) that takes
            // all the value or more: what stays costs what it cost before.
            A = found;
            V = A * Q;
        } else if (k & kIn) {
            // The row is already in SQ and SV (once).
            SQ = std::fabs(SQ);
            SV = std::fabs(SV);
            if (SQ != 0) A = std::fabs(SV / SQ);
            V = A * Q;
        } else {
            SQ = std::fabs(SQ) + std::fabs(Sq);
            SV = std::fabs(SV) + std::fabs(Sa);
            if (SQ != 0) A = std::fabs(SV / SQ);
            V = A * Q;
        }
    }
    if (Q == 0) V = 0;
    V = roundN(V, d.total);
    s.Q = Q;
    s.A = A;
    s.V = V;
}

namespace {

// The average a pair that no earlier row opens starts from: what its first
// row of a quantity was costed at (an issue at cost its cost per unit, a
// redemption its amount per unit, any other row its price). The walk of such
// a pair depends on its rows alone, never on the product's average of the
// moment: a document posted before the pair's first row and cancelled again
// leaves the rows as they stood.
double openingAverage(unsigned k, double q, double a, double p, double c)
{
    if (k & kCostOut) return std::fabs(c / q);
    if (k & kAmountOut) return std::fabs(a / q);
    return std::fabs(p);
}

} // namespace

// ---------------------------------------------------------------- walker

namespace {

struct Row {
    qint64 id;
    unsigned kind;
    double q, a, p, c;
    double old[5]; // gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje as stored
    bool oldNull[5];
};

} // namespace

// Prepared statements of one run of walks (one posting, one recalculation).
class LedgerWalker {
public:
    explicit LedgerWalker(Connection &c)
        : opening(c, "select gl_kc,gl_pjjj,gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq<? "
                     "order by gl_kdrq desc,id desc limit 1"),
          goodsAvg(c, "select g_pjjj from jxc_goods where g_sn=?"),
          rows(c, "select id,gl_flag,gl_sl,gl_je,gl_dj,gl_zcb,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje "
                  "from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=? order by gl_kdrq,id"),
          rowsSkip(c, "select id,gl_flag,gl_sl,gl_je,gl_dj,gl_zcb,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje "
                      "from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=? "
                      "and ifnull(gl_djh,'')<>? order by gl_kdrq,id"),
          openingBefore(c, "select gl_kc,gl_pjjj,gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq<=? "
                           "and not (gl_kdrq=? and id>=?) order by gl_kdrq desc,id desc limit 1"),
          rowsAfter(c, "select id,gl_flag,gl_sl,gl_je,gl_dj,gl_zcb,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje "
                       "from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=? and not (gl_kdrq=? and id<=?) "
                       "and ifnull(gl_djh,'')<>? order by gl_kdrq,id"),
          rowsFrom(c, "select id,gl_flag,gl_sl,gl_je,gl_dj,gl_zcb,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje "
                      "from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=? and not (gl_kdrq=? and id<?) "
                      "order by gl_kdrq,id"),
          latestOfDay(c, "select gl_djh from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq=? order by id desc limit 1"),
          firstOfDoc(c, "select min(id) from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq=? and gl_djh=?"),
          update(c, "update jxc_goodslist set gl_sqsl=?,gl_sqje=?,gl_pjjj=?,gl_kc=?,gl_kczje=? where id=?"),
          kcsp(c, "update jxc_kcsp set kc_cbj=?,kc_zcb=? where g_sn=? and ck_sn=?"),
          dec(WalkDecimals::current())
    {
    }

    // Opening state before fromDate; true when a ledger row gave it.
    bool open(const QByteArray &g, const QByteArray &ck, const QByteArray &from, WalkState &s)
    {
        opening.reset();
        opening.bind(1, g).bind(2, ck).bind(3, from);
        if (opening.step()) {
            s.Q = opening.num(0);
            s.A = opening.num(1);
            s.V = opening.num(2);
            opening.reset();
            return true;
        }
        opening.reset();
        s = WalkState();
        goodsAvg.reset();
        goodsAvg.bind(1, g);
        if (goodsAvg.step()) s.A = goodsAvg.num(0);
        goodsAvg.reset();
        return false;
    }

    bool walk(const QByteArray &g, const QByteArray &ck, const QByteArray &from, bool skipOwn = false,
              const QByteArray &skip = QByteArray(), const WalkTick &tick = {})
    {
        WalkState s;
        const bool opened = open(g, ck, from, s);
        FastStmt &sel = skipOwn ? rowsSkip : rows;
        sel.reset();
        sel.bind(1, g).bind(2, ck).bind(3, from);
        if (skipOwn) sel.bind(4, skip);
        run(sel, s, g, ck, tick, !opened);
        return opened;
    }

    // The walk of a posting whose rows of the pair are dated `date`: from the
    // state the row before the document's first row left, over that row and
    // every row after it. The rows of the same day posted before it keep
    // what they hold (a walk from the start of the day would open them at the
    // product's average of now). Without a row of the day, the walk from the
    // day's start.
    bool walkPosted(const QByteArray &g, const QByteArray &ck, const QByteArray &date)
    {
        latestOfDay.reset();
        latestOfDay.bind(1, g).bind(2, ck).bind(3, date);
        if (!latestOfDay.step()) {
            latestOfDay.reset();
            return walk(g, ck, date);
        }
        const QByteArray djh = latestOfDay.isNull(0) ? QByteArray() : latestOfDay.text(0).toUtf8();
        latestOfDay.reset();
        firstOfDoc.reset();
        firstOfDoc.bind(1, g).bind(2, ck).bind(3, date).bind(4, djh);
        const qint64 firstId = firstOfDoc.step() && !firstOfDoc.isNull(0) ? firstOfDoc.int64(0) : 0;
        firstOfDoc.reset();
        if (firstId == 0) return walk(g, ck, date);
        WalkState s;
        const bool opened = openBefore(g, ck, date, firstId, s);
        rowsFrom.reset();
        rowsFrom.bind(1, g).bind(2, ck).bind(3, date).bind(4, date).bind(5, firstId);
        run(rowsFrom, s, g, ck, {}, !opened);
        return opened;
    }

    // The walk of a cancel: from the state the row before `firstId` (dated
    // `date`) left, over the rows after it, those of document `skip` left out.
    // With no row before it and none after, the stock row keeps no cost.
    bool walkAfter(const QByteArray &g, const QByteArray &ck, const QByteArray &date, qint64 firstId,
                   const QByteArray &skip)
    {
        WalkState s;
        const bool opened = openBefore(g, ck, date, firstId, s);
        rowsAfter.reset();
        rowsAfter.bind(1, g).bind(2, ck).bind(3, date).bind(4, date).bind(5, firstId).bind(6, skip);
        run(rowsAfter, s, g, ck, {}, !opened, !opened);
        return opened;
    }

    qint64 rowsWalked = 0;
    WalkState last; // the state the last walk ended with

private:
    // The state the row before `firstId` (dated `date`) left; without one,
    // nothing (at the product's average until run() finds the first row's).
    // True when a row gave it.
    bool openBefore(const QByteArray &g, const QByteArray &ck, const QByteArray &date, qint64 firstId, WalkState &s)
    {
        s = WalkState();
        openingBefore.reset();
        openingBefore.bind(1, g).bind(2, ck).bind(3, date).bind(4, date).bind(5, firstId);
        const bool opened = openingBefore.step();
        if (opened) {
            s.Q = openingBefore.num(0);
            s.A = openingBefore.num(1);
            s.V = openingBefore.num(2);
        }
        openingBefore.reset();
        if (!opened) {
            goodsAvg.reset();
            goodsAvg.bind(1, g);
            if (goodsAvg.step()) s.A = goodsAvg.num(0);
            goodsAvg.reset();
        }
        return opened;
    }

    // Walks the rows `sel` selects from state `s` and stores the end in the
    // stock row; `fromNothing`: no row opened the walk, which opens at its
    // first row's average (openingAverage); `emptiedWhenNone`: a pair left
    // without rows keeps no cost.
    void run(FastStmt &sel, WalkState s, const QByteArray &g, const QByteArray &ck, const WalkTick &tick,
             bool fromNothing, bool emptiedWhenNone = false)
    {
        buf.clear();
        while (sel.step()) {
            if (tick && (buf.size() & 63) == 63) tick();
            Row r;
            r.id = sel.int64(0);
            int flen = 0;
            const char *f = sel.rawText(1, &flen);
            r.kind = f ? walkKind(f, flen) : 0;
            r.q = sel.num(2);
            r.a = sel.num(3);
            r.p = sel.num(4);
            r.c = sel.num(5);
            for (int i = 0; i < 5; ++i) {
                r.old[i] = sel.num(6 + i);
                r.oldNull[i] = sel.isNull(6 + i);
            }
            buf.push_back(r);
        }
        sel.reset();
        if (fromNothing)
            for (const Row &r : buf)
                if (r.q != 0) {
                    s.A = openingAverage(r.kind, r.q, r.a, r.p, r.c);
                    break;
                }
        for (size_t i = 0; i < buf.size(); ++i) {
            const Row &r = buf[i];
            if (tick && (i & 63) == 63) tick();
            const double before[2] = {s.Q, s.V};
            walkRow(s, r.kind, r.q, r.a, r.p, r.c, dec);
            const double now[5] = {before[0], before[1], s.A, s.Q, s.V};
            bool same = true;
            for (int i = 0; i < 5 && same; ++i) same = !r.oldNull[i] && r.old[i] == now[i];
            if (same) continue; // the row already holds what the walk gives
            update.reset();
            for (int i = 0; i < 5; ++i) update.bind(i + 1, now[i]);
            update.bind(6, r.id);
            update.run();
        }
        if (emptiedWhenNone && buf.empty()) s = WalkState();
        kcsp.reset();
        kcsp.bind(1, s.A).bind(2, s.V).bind(3, g).bind(4, ck);
        kcsp.run();
        rowsWalked += qint64(buf.size());
        last = s;
    }

    FastStmt opening, goodsAvg, rows, rowsSkip, openingBefore, rowsAfter, rowsFrom, latestOfDay, firstOfDoc, update, kcsp;
    WalkDecimals dec;
    std::vector<Row> buf;
};

bool recalcGoodsListPair(const QString &gSn, const QString &ckSn, const QString &fromDate, const QString &skipDjh,
                         WalkState *end, const WalkTick &tick)
{
    Transaction tx(db());
    LedgerWalker w(db());
    bool opened = w.walk(gSn.toUtf8(), ckSn.toUtf8(), fromDate.toUtf8(), !skipDjh.isEmpty(), skipDjh.toUtf8(), tick);
    tx.commit();
    if (end) *end = w.last;
    return opened;
}

bool recalcGoodsListAfterRow(const QString &gSn, const QString &ckSn, const QString &date, qint64 firstId,
                             const QString &skipDjh, WalkState *end)
{
    Transaction tx(db());
    LedgerWalker w(db());
    const bool opened = w.walkAfter(gSn.toUtf8(), ckSn.toUtf8(), date.toUtf8(), firstId, skipDjh.toUtf8());
    tx.commit();
    if (end) *end = w.last;
    return opened;
}

void recalcGoodsList(const QString &id, const QString &skipOwnDoc)
{
    const ResultSet rs = openSelect(QStringLiteral("select gl_djh,g_sn,gl_kdrq,ck_sn from jxc_goodslist where id=?"),
                                    {id.trimmed().toLongLong()});
    if (rs.isEmpty()) return;
    Transaction tx(db());
    LedgerWalker w(db());
    w.walk(rs.text(0, 1).toUtf8(), rs.text(0, 3).toUtf8(), rs.text(0, 2).toUtf8(),
           skipOwnDoc == QLatin1String("1"), rs.text(0, 0).toUtf8());
    tx.commit();
}

namespace {
// Walks rows selected as gl_flag, gl_sl, gl_je, gl_dj, gl_zcb in ledger
// order into `s`; `openAtFirst` opens the average at what the first row of
// a quantity was costed at (a warehouse with no row before them).
void walkSelected(WalkState &s, const ResultSet &rows, bool openAtFirst)
{
    const WalkDecimals dec = WalkDecimals::current();
    for (int i = 0; openAtFirst && i < rows.rowCount(); ++i)
        if (rows.num(i, 1) != 0) {
            s.A = openingAverage(walkKind(rows.text(i, 0).toUtf8()), rows.num(i, 1), rows.num(i, 2), rows.num(i, 3),
                                 rows.num(i, 4));
            break;
        }
    for (int i = 0; i < rows.rowCount(); ++i)
        walkRow(s, walkKind(rows.text(i, 0).toUtf8()), rows.num(i, 1), rows.num(i, 2), rows.num(i, 3), rows.num(i, 4), dec);
}
} // namespace

WalkState stateAsWritten(const QString &gSn, const QString &ckSn, qint64 upToId, const QString &skipDjh,
                         const QString &laterDate, qint64 laterId)
{
    // Every row before the first one written later was written up to
    // upToId: the last of them holds the state they leave. The dates bound
    // both reads, so the pair's index seeks to them.
    WalkState s;
    const ResultSet opening = openSelect(QStringLiteral("select gl_kc,gl_pjjj,gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? "
                                                        "and gl_kdrq<=? and not (gl_kdrq=? and id>=?) and ifnull(gl_djh,'')<>? "
                                                        "order by gl_kdrq desc,id desc limit 1"),
                                         {gSn, ckSn, laterDate, laterDate, laterId, skipDjh});
    const bool fromNothing = opening.isEmpty();
    if (!fromNothing) {
        s.Q = opening.num(0, 0);
        s.A = opening.num(0, 1);
        s.V = opening.num(0, 2);
    }
    const ResultSet rows = openSelect(QStringLiteral("select gl_flag,gl_sl,gl_je,gl_dj,gl_zcb from jxc_goodslist where g_sn=? "
                                                     "and ck_sn=? and gl_kdrq>=? and not (gl_kdrq=? and id<=?) and id<=? "
                                                     "and ifnull(gl_djh,'')<>? order by gl_kdrq,id"),
                                      {gSn, ckSn, laterDate, laterDate, laterId, upToId, skipDjh});
    // Without a row before, the walk opens at what its first row of a
    // quantity was costed at, as every walk does.
    walkSelected(s, rows, fromNothing);
    return s;
}

WalkState stateBeforeRow(const QString &gSn, const QString &ckSn, const QString &date, qint64 id)
{
    WalkState s;
    const ResultSet rows = openSelect(QStringLiteral("select gl_flag,gl_sl,gl_je,gl_dj,gl_zcb from jxc_goodslist where g_sn=? "
                                                     "and ck_sn=? and gl_kdrq<=? and not (gl_kdrq=? and id>=?) "
                                                     "order by gl_kdrq,id"),
                                      {gSn, ckSn, date, date, id});
    walkSelected(s, rows, true);
    return s;
}

namespace {

// One ledger row of the full recalculation, kept in table order.
struct FullRow {
    qint64 id;
    char date[20]; // gl_kdrq, ASCII lower case, zero padded
    quint32 pair;
    quint8 kind;
    bool changed;
    double q, a, p, c;
    double val[5]; // gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje: as stored, then as walked
};

} // namespace

// Reads the ledger once in table order, walks every pair in memory and
// writes the rows that change back in table order: the pages of the ledger
// are each read and written once, however the pairs' rows are spread.
int recalcGoodsListAll()
{
    Transaction tx(db());
    const WalkDecimals dec = WalkDecimals::current();
    std::vector<FullRow> rows;
    struct Pair { QByteArray g, ck; };
    std::vector<Pair> pairs;
    QHash<QByteArray, quint32> pairIndex;
    std::vector<char> keyBuf;
    bool longDate = false;
    rows.reserve(size_t(queryScalar(QStringLiteral("select count(*) from jxc_goodslist")).toLongLong()));
    {
        FastStmt sel(db(), "select id,g_sn,ck_sn,gl_kdrq,gl_flag,gl_sl,gl_je,gl_dj,gl_zcb,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,"
                           "gl_kczje from jxc_goodslist order by id");
        while (sel.step()) {
            if (sel.isNull(1) || sel.isNull(2) || sel.isNull(3)) continue; // no pair: never walked
            FullRow r;
            r.id = sel.int64(0);
            int len = 0;
            const char *d = sel.rawText(3, &len);
            if (len >= int(sizeof r.date)) {
                longDate = true; // a date text longer than any the program writes
                break;
            }
            std::memset(r.date, 0, sizeof r.date);
            for (int i = 0; i < len; ++i) r.date[i] = (d[i] >= 'A' && d[i] <= 'Z') ? char(d[i] | 0x20) : d[i];
            // Key of the pair as the ledger compares it (ASCII case ignored).
            int glen = 0, clen = 0;
            const char *g = sel.rawText(1, &glen);
            const char *ck = sel.rawText(2, &clen);
            keyBuf.resize(glen + 1 + clen);
            char *kb = keyBuf.data();
            for (int k = 0; k < glen; ++k) kb[k] = (g[k] >= 'A' && g[k] <= 'Z') ? char(g[k] | 0x20) : g[k];
            kb[glen] = '\x01';
            for (int k = 0; k < clen; ++k) kb[glen + 1 + k] = (ck[k] >= 'A' && ck[k] <= 'Z') ? char(ck[k] | 0x20) : ck[k];
            auto it = pairIndex.constFind(QByteArray::fromRawData(kb, int(keyBuf.size())));
            if (it == pairIndex.constEnd()) {
                it = pairIndex.insert(QByteArray(kb, int(keyBuf.size())), quint32(pairs.size()));
                pairs.push_back({QByteArray(g, glen), QByteArray(ck, clen)});
            }
            r.pair = it.value();
            int flen = 0;
            const char *f = sel.rawText(4, &flen);
            r.kind = quint8(f ? walkKind(f, flen) : 0);
            r.q = sel.num(5);
            r.a = sel.num(6);
            r.p = sel.num(7);
            r.c = sel.num(8);
            r.changed = false;
            for (int i = 0; i < 5; ++i) {
                r.val[i] = sel.num(9 + i);
                if (sel.isNull(9 + i)) r.changed = true;
            }
            rows.push_back(r);
        }
    }
    if (longDate) {
        // Walk pair by pair instead.
        rows = std::vector<FullRow>();
        LedgerWalker w(db());
        QList<QByteArray> keys;
        {
            FastStmt list(db(), "select g_sn,ck_sn,min(gl_kdrq) from jxc_goodslist group by g_sn,ck_sn");
            while (list.step()) keys << list.bytes(0) << list.bytes(1) << list.bytes(2);
        }
        for (qsizetype k = 0; k + 2 < keys.size(); k += 3) w.walk(keys[k], keys[k + 1], keys[k + 2]);
        tx.commit();
        return int(keys.size() / 3);
    }
    // Walk order: pair, date, id.
    std::vector<quint32> order(rows.size());
    for (quint32 i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&rows](quint32 x, quint32 y) {
        const FullRow &a = rows[x], &b = rows[y];
        if (a.pair != b.pair) return a.pair < b.pair;
        const int c = std::memcmp(a.date, b.date, sizeof a.date);
        if (c != 0) return c < 0;
        return a.id < b.id;
    });
    FastStmt goodsAvg(db(), "select g_pjjj from jxc_goods where g_sn=?");
    FastStmt kcsp(db(), "update jxc_kcsp set kc_cbj=?,kc_zcb=? where g_sn=? and ck_sn=?");
    size_t i = 0;
    while (i < order.size()) {
        const quint32 pair = rows[order[i]].pair;
        WalkState s;
        goodsAvg.reset();
        goodsAvg.bind(1, pairs[pair].g);
        if (goodsAvg.step()) s.A = goodsAvg.num(0);
        goodsAvg.reset();
        for (size_t j = i; j < order.size() && rows[order[j]].pair == pair; ++j)
            if (const FullRow &r = rows[order[j]]; r.q != 0) {
                s.A = openingAverage(r.kind, r.q, r.a, r.p, r.c);
                break;
            }
        for (; i < order.size() && rows[order[i]].pair == pair; ++i) {
            FullRow &r = rows[order[i]];
            const double before[2] = {s.Q, s.V};
            walkRow(s, r.kind, r.q, r.a, r.p, r.c, dec);
            const double now[5] = {before[0], before[1], s.A, s.Q, s.V};
            for (int k = 0; k < 5; ++k) {
                if (r.val[k] != now[k]) r.changed = true;
                r.val[k] = now[k];
            }
        }
        kcsp.reset();
        kcsp.bind(1, s.A).bind(2, s.V).bind(3, pairs[pair].g).bind(4, pairs[pair].ck);
        kcsp.run();
    }
    FastStmt update(db(), "update jxc_goodslist set gl_sqsl=?,gl_sqje=?,gl_pjjj=?,gl_kc=?,gl_kczje=? where id=?");
    for (const FullRow &r : rows) {
        if (!r.changed) continue;
        update.reset();
        for (int k = 0; k < 5; ++k) update.bind(k + 1, r.val[k]);
        update.bind(6, r.id);
        update.run();
    }
    tx.commit();
    return int(pairs.size());
}

// ---------------------------------------------------------------- posting walks

PostingWalks::PostingWalks() = default;
PostingWalks::~PostingWalks() = default;

void PostingWalks::walkFor(const QString &gSn, const QString &ckSn, const QString &date)
{
    const QString key = gSn + QChar(1) + ckSn + QChar(1) + date;
    if (m_done.contains(key)) return;
    if (!m_walker) m_walker = std::make_unique<LedgerWalker>(db());
    Transaction tx(db());
    const bool opened = m_walker->walkPosted(gSn.toUtf8(), ckSn.toUtf8(), date.toUtf8());
    tx.commit();
    if (opened) m_done.insert(key);
}

// ---------------------------------------------------------------- cost walk

namespace {

// Writes the cost of ledger row `rid` into its source line. A document that
// holds its product on several lines wrote one ledger row per line in line
// order: the row's rank among the document's rows of that product and kind
// names its line, so each line gets its own cost. Otherwise every line of the
// product in the document takes it.
void rewriteSourceLines(const QString &table, const QString &key, const QString &set, Params values,
                        const QString &djh, const QString &gSn, const QString &flag, qint64 rid)
{
    const QString rowsSql =
        QStringLiteral("select count(*) from jxc_goodslist where gl_djh=? and g_sn=? and gl_flag=?");
    const qint64 rows = queryScalar(rowsSql, {djh, gSn, flag}).toLongLong();
    if (rows > 1 &&
        queryScalar(QStringLiteral("select count(*) from %1 where gl_djh=? and %2=?").arg(table, key), {djh, gSn})
                .toLongLong() == rows) {
        const qint64 rank = queryScalar(rowsSql + QStringLiteral(" and id<?"), {djh, gSn, flag, rid}).toLongLong();
        values << djh << gSn << rank;
        execSql(QStringLiteral("update %1 set %3 where id=(select id from %1 where gl_djh=? and %2=? order by id "
                               "limit 1 offset ?)")
                    .arg(table, key, set),
                values);
        return;
    }
    values << djh << gSn;
    execSql(QStringLiteral("update %1 set %3 where gl_djh=? and %2=?").arg(table, key, set), values);
}

} // namespace

namespace {

// The kinds the cost walk treats apart, from the row's gl_flag. Parted: a
// split's or bundle's row, whose out-rows leave at the running average; its
// in-rows are never costed at their own product's average but follow the
// out-rows (followParted).
enum class CostFlag : quint8 { Other, Xs, Xt, Ly, Lt, Dh, Db, Parted, Issue };

CostFlag costFlag(const char *f, int len, char *lower)
{
    lower[0] = lower[1] = 0;
    if (len != 2 || !f) return CostFlag::Other;
    lower[0] = char(f[0] | 0x20);
    lower[1] = char(f[1] | 0x20);
    const auto is = [lower](const char *x) { return lower[0] == x[0] && lower[1] == x[1]; };
    if (is("xs")) return CostFlag::Xs;
    if (is("xt")) return CostFlag::Xt;
    if (is("ly")) return CostFlag::Ly;
    if (is("lt")) return CostFlag::Lt;
    if (is("dh")) return CostFlag::Dh;
    if (is("db")) return CostFlag::Db;
    if (is("cf") || is("kb")) return CostFlag::Parted;
    for (const char *x : {"bs", "by", "pd", "bh", "pl", "wp", "wt"})
        if (is(x)) return CostFlag::Issue;
    return CostFlag::Other;
}

// Columns of the cost walk's rows, as read.
enum CostCol { cSl, cJe, cZcb, cSqsl, cSqje, cPjjj, cKc, cKczje, cCbj, cLr, cDj, cZje, cCount };

struct CostRow {
    qint64 id;
    CostFlag flag;
    unsigned kind; // walkKind
    char lower[2];
    double v[cCount];
    bool null[cCount];
    QString djh;
};

// A transfer out-row whose cost the walk moved: its in-row in the receiving
// warehouse takes the same cost.
struct MovedTransfer {
    qint64 outId;
    QString djh;
    double price;  // per base unit
    double amount; // of the out-row (below 0)
};

int &costWalkDepth()
{
    static int depth = 0;
    return depth;
}

// The in-row that pairs with transfer out-row `m` (the same rank among the
// document's in-rows of the product as the out-row among its out-rows), set
// to the out-row's cost; with updateDocs the transfer line's price too.
// Returns the in-row's id when its cost changed, else 0.
qint64 costTransferIn(const MovedTransfer &m, const QString &gSn, bool docs)
{
    const qint64 rank =
        queryScalar(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=? and g_sn=? and lower(gl_flag)='db' "
                                   "and gl_sl<0 and id<?"),
                    {m.djh, gSn, m.outId})
            .toLongLong();
    if (docs) {
        // The line's price is per line unit: db_dj = base price x the unit's
        // factor; its amount is what the out-row moves, as the line editor
        // costs it (lineCost).
        execSql(QStringLiteral("update jxc_dbsp set db_dj=?*%1,"
                               "db_zje=case when ? then db_zje else ? end "
                               "where id=(select id from jxc_dbsp where gl_djh=? and g_sn=? order by id limit 1 offset ?)")
                    .arg(lineFactorSql(*docKind(QStringLiteral("DB")))),
                {m.price, isTrue(csDbdj) ? 1 : 0, -m.amount, m.djh, gSn, rank});
    }
    const ResultSet in = openSelect(QStringLiteral("select id,gl_dj,gl_je,gl_zje from jxc_goodslist where gl_djh=? and g_sn=? "
                                                   "and lower(gl_flag)='db' and gl_sl>0 order by id limit 1 offset ?"),
                                    {m.djh, gSn, rank});
    if (in.isEmpty()) return 0;
    const double amount = -m.amount;
    const auto same = [&in](int col, double x) { return !in.isNull(0, col) && std::fabs(in.num(0, col) - x) < 1e-9; };
    if (same(1, m.price) && same(2, amount) && same(3, amount)) return 0;
    const qint64 id = in.value(0, 0).toLongLong();
    execSql(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_je=?,gl_zje=? where id=?"), {m.price, amount, amount, id});
    return id;
}

// A split or bundle whose out-rows the cost walk re-costed: its in-rows
// follow, so that the value it moves stays whole. A document posted without
// a cost difference (its results at what its source cost) gives its in-rows
// what its out-rows now take, in the shares its in-rows had (by quantity
// where they had none), each rounded by the totals setting and the last
// taking the rest. A document whose results were given a cost of their own
// (a cost difference booked) keeps its in-rows, and its cost difference
// becomes what its rows now leave over. With `docs` the document's costs
// follow its rows: the split's source and results, the bundle's parts and
// product. Appends the in-rows whose amount changed to `movedIn`.
void followParted(const QString &djh, bool docs, std::vector<qint64> &movedIn)
{
    const ResultSet rows = openSelect(QStringLiteral("select id,gl_sl,gl_je,gl_dj from jxc_goodslist where gl_djh=? "
                                                     "and lower(gl_flag) in ('cf','kb') order by id"),
                                      {djh});
    std::vector<int> ins, outs;
    double out = 0, in = 0, inQty = 0;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const double q = rows.num(i, 1);
        if (q < 0) {
            outs.push_back(i);
            out += rows.num(i, 2);
        } else if (q > 0) {
            ins.push_back(i);
            in += rows.num(i, 2);
            inQty += q;
        }
    }
    if (ins.empty() || outs.empty()) return;
    const ResultSet difference =
        openSelect(QStringLiteral("select id from jxc_yyfy where gl_djh=? and fy_note like '%成本差额' order by id limit 1"), {djh});
    std::vector<double> amounts(ins.size());
    std::vector<bool> moved(ins.size(), false);
    if (!difference.isEmpty()) {
        for (size_t k = 0; k < ins.size(); ++k) amounts[k] = rows.num(ins[k], 2);
        execSql(QStringLiteral("update jxc_yyfy set fy_je=? where id=?"),
                {roundN(in + out, postenv::totalDecimals()), difference.value(0, 0)});
    } else {
        const double total = -out;
        const bool byAmount = std::fabs(in) > 1e-9;
        double given = 0;
        for (size_t k = 0; k < ins.size(); ++k) {
            const double share = byAmount ? rows.num(ins[k], 2) / in : rows.num(ins[k], 1) / inQty;
            amounts[k] = roundTotal(k + 1 < ins.size() ? total * share : total - given);
            given += amounts[k];
        }
        for (size_t k = 0; k < ins.size(); ++k) {
            const int i = ins[k];
            if (std::fabs(amounts[k] - rows.num(i, 2)) < 1e-9) continue;
            const double dj = roundN(amounts[k] / rows.num(i, 1), csXsws);
            execSql(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_taxdj=?,gl_je=?,gl_zje=? where id=?"),
                    {dj, dj, amounts[k], amounts[k], rows.value(i, 0)});
            movedIn.push_back(rows.value(i, 0).toLongLong());
            moved[k] = true;
        }
    }
    if (!docs) return;
    const DocKind *k = docKindOf(djh);
    if (!k) return;
    const QString p = L(k->cols);
    const bool split = QLatin1String(k->prefix) == QLatin1String("CF");
    // The header's row is the split's out-row or the bundle's in-row; the
    // lines' rows were written one per line in line order.
    const std::vector<int> &headRows = split ? outs : ins;
    const bool inMoved = std::find(moved.begin(), moved.end(), true) != moved.end();
    if (headRows.size() == 1 && (split || inMoved)) {
        const int i = headRows.front();
        // The split's source at the price its row left at; the bundle's unit
        // cost as its save keeps it, its total over its quantity.
        const double cbj = split ? rows.num(i, 3) : amounts.front() / rows.num(i, 1);
        execSql(QStringLiteral("update %1 set %2_cbj=? where gl_djh=? and %3=1").arg(L(k->header), p, L(k->status)), {cbj, djh});
    }
    const ResultSet lines =
        openSelect(QStringLiteral("select id from %1 where gl_djh=? order by id").arg(L(k->lines)), {djh});
    if (lines.rowCount() != int(split ? ins.size() : outs.size())) return;
    const QString set = QStringLiteral("update %1 set %2_dj=?,%2_zje=? where id=?").arg(L(k->lines), p);
    for (int n = 0; n < lines.rowCount(); ++n) {
        // A split's result that kept its cost keeps its line; a bundle's
        // part is written as its out-row now costs it.
        if (split && !moved[n]) continue;
        const int i = split ? ins[n] : outs[n];
        execSql(set, {split ? roundN(amounts[n] / rows.num(i, 1), csXsws) : rows.num(i, 3),
                      split ? amounts[n] : -rows.num(i, 2), lines.value(n, 0)});
    }
}

} // namespace

void recalcGoodsListCost(const QString &id, const QString &updateDocs, const WalkTick &tick,
                         QList<std::pair<QString, QString>> *otherPairs)
{
    const ResultSet start = openSelect(
        QStringLiteral("select gl_djh,g_sn,gl_kdrq,ck_sn from jxc_goodslist where id=?"), {id.trimmed().toLongLong()});
    if (start.isEmpty()) return;
    const QString gSn = start.text(0, 1), ckSn = start.text(0, 3), from = start.text(0, 2);
    const WalkDecimals d = WalkDecimals::current();
    const bool docs = updateDocs == QLatin1String("1");

    Transaction tx(db());
    WalkState s;
    bool opened = false;
    {
        LedgerWalker w(db());
        opened = w.open(gSn.toUtf8(), ckSn.toUtf8(), from.toUtf8(), s);
    }
    const bool fixedCost =
        isTrue(queryScalar(QStringLiteral("select g_gdcbj from jxc_goods where g_sn=?"), {gSn}));

    std::vector<CostRow> rows;
    {
        FastStmt sel(db(), "select id,gl_djh,gl_flag,gl_sl,gl_je,gl_zcb,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje,gl_cbj,gl_lr,"
                           "gl_dj,gl_zje from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=? order by gl_kdrq,id");
        sel.bind(1, gSn).bind(2, ckSn).bind(3, from);
        while (sel.step()) {
            if (tick && (rows.size() & 63) == 63) tick();
            CostRow r;
            r.id = sel.int64(0);
            int flen = 0;
            const char *f = sel.rawText(2, &flen);
            r.flag = costFlag(f, flen, r.lower);
            r.kind = f ? walkKind(f, flen) : 0;
            for (int c = 0; c < cCount; ++c) {
                r.v[c] = sel.num(3 + c);
                r.null[c] = sel.isNull(3 + c);
            }
            if (docs || r.flag == CostFlag::Db || r.flag == CostFlag::Parted) r.djh = sel.text(1);
            rows.push_back(std::move(r));
        }
    }
    if (!opened)
        for (const CostRow &r : rows)
            if (r.v[cSl] != 0) {
                s.A = openingAverage(r.kind, r.v[cSl], r.v[cJe], r.v[cDj], r.v[cZcb]);
                break;
            }
    // P, the price a row leaves at, is the running average at the amount
    // decimals, as a posting's cost price is.
    double P = roundN(s.A, d.amount);
    // A row is written only where a figure changes: a repair of a book that
    // is mostly right rewrites little. Costs compare to what they are stored
    // to; the running figures exactly, as the postings' walk compares them.
    auto same = [](const CostRow &r, int col, double x) { return !r.null[col] && std::fabs(r.v[col] - x) < 1e-9; };
    auto exact = [](const CostRow &r, int col, double x) { return !r.null[col] && r.v[col] == x; };
    FastStmt upd(db(), "update jxc_goodslist set gl_sqsl=?,gl_sqje=?,gl_pjjj=?,gl_kc=?,gl_kczje=? where id=?");
    FastStmt updSale(db(), "update jxc_goodslist set gl_cbj=?,gl_zcb=?,gl_lr=ifnull(gl_je,0)-? where id=?");
    FastStmt updIssue(db(), "update jxc_goodslist set gl_dj=?,gl_je=?,gl_zje=? where id=?");
    FastStmt updUse(db(), "update jxc_goodslist set gl_dj=?,gl_je=?,gl_zje=?,gl_zcb=? where id=?");
    std::vector<MovedTransfer> moved;
    QStringList movedParted; // splits and bundles whose out-row the walk re-costed, in walk order
    QSet<QString> partedSeen;

    for (size_t i = 0; i < rows.size(); ++i) {
        const CostRow &r = rows[i];
        if (tick && (i & 15) == 15) tick(); // a row may rewrite its document's lines too
        const qint64 rid = r.id;
        const QString &djh = r.djh;
        const CostFlag f = r.flag;
        const double q = r.v[cSl];
        // The row's cost at the running average, as a posting costs a line
        // (lineCost); the walk then takes the row as it stands, with the
        // postings' own step (walkRow), so the repair, the recalculation and
        // the postings keep the same figures.
        const double e = lineCost(q, P);
        double a = r.v[cJe], p = r.v[cDj], c = r.v[cZcb];
        const bool sale = f == CostFlag::Xs || f == CostFlag::Xt;
        const bool use = f == CostFlag::Ly || f == CostFlag::Lt;
        if (((f == CostFlag::Db || f == CostFlag::Parted) && q < 0) || f == CostFlag::Issue || use) {
            // Transfers out, what a split or bundle takes, issues and
            // requisitions leave at the running average.
            const bool costMoved = use && !same(r, cZcb, e);
            if (!same(r, cDj, P) || !same(r, cJe, e) || !same(r, cZje, e) || costMoved) {
                FastStmt &w = use ? updUse : updIssue;
                w.reset();
                w.bind(1, P).bind(2, e).bind(3, e);
                if (use) w.bind(4, e).bind(5, rid);
                else w.bind(4, rid);
                w.run();
                if (f == CostFlag::Db) moved.push_back({rid, djh, P, e});
                if (f == CostFlag::Parted && !partedSeen.contains(djh)) {
                    partedSeen.insert(djh);
                    movedParted << djh;
                }
                a = e;
                p = P;
                if (use) c = e;
            }
        }
        if (sale && !fixedCost && (!same(r, cCbj, P) || !same(r, cZcb, e) || !same(r, cLr, r.v[cJe] - e))) {
            updSale.reset();
            updSale.bind(1, P).bind(2, e).bind(3, e).bind(4, rid);
            updSale.run();
            c = e;
        }
        const double sqsl = s.Q, sqje = s.V;
        walkRow(s, r.kind, q, a, p, c, d);
        if (!exact(r, cSqsl, sqsl) || !exact(r, cSqje, sqje) || !exact(r, cPjjj, s.A) || !exact(r, cKc, s.Q) ||
            !exact(r, cKczje, s.V)) {
            upd.reset();
            upd.bind(1, sqsl).bind(2, sqje).bind(3, s.A).bind(4, s.Q).bind(5, s.V).bind(6, rid);
            upd.run();
        }

        if (docs) {
            // Lines of returns, department returns and damage keep unsigned
            // amounts: their cost is written as a magnitude. Cost prices of a
            // line are per unit of the line (factor g_zhxs).
            const double cost = std::fabs(e);
            const QString flagText = QString::fromLatin1(r.lower, 2);
            auto lines = [&](const char *table, const char *key, const char *set, Params values) {
                rewriteSourceLines(QString::fromLatin1(table), QString::fromLatin1(key), QString::fromLatin1(set),
                                   values, djh, gSn, flagText, rid);
            };
            const auto is = [&r](const char *x) { return r.lower[0] == x[0] && r.lower[1] == x[1]; };
            if (f == CostFlag::Xs && !fixedCost) {
                const QByteArray set = ("ls_cbj=?*" + lineFactorSql(*docKind(QStringLiteral("XS"))) + ",ls_cbj2=?,ls_zcb=?").toLatin1();
                lines("jxc_lsxssp", "g_sn", set.constData(), {P, P, e});
                const QString lr =
                    queryScalar(QStringLiteral("select sum(ls_je-ls_zcb) from jxc_lsxssp where gl_djh=?"), {djh});
                execSql(QStringLiteral("update jxc_lsxsd set ls_lr=? where gl_djh=?"), {lr.isEmpty() ? 0.0 : lr.toDouble(), djh});
            } else if (f == CostFlag::Xt && !fixedCost) {
                const QByteArray set = ("th_cbj=?*" + lineFactorSql(*docKind(QStringLiteral("XT"))) + ",th_zcb=?").toLatin1();
                lines("jxc_xsthsp", "g_sn", set.constData(), {P, cost});
                const QString lr =
                    queryScalar(QStringLiteral("select sum(th_zcb-th_je) from jxc_xsthsp where gl_djh=?"), {djh});
                execSql(QStringLiteral("update jxc_xsthd set th_lr=? where gl_djh=?"), {lr.isEmpty() ? 0.0 : lr.toDouble(), djh});
            } else if (f == CostFlag::Ly || f == CostFlag::Lt) {
                lines("jxc_bmlysp", "g_sn", "ly_dj=?,ly_zje=?", {P, cost});
            } else if (is("bs")) {
                lines("jxc_bssp", "g_sn", "bs_dj=?,bs_zje=?", {P, cost});
            } else if (is("by")) {
                lines("jxc_bysp", "g_sn", "by_dj=?,by_zje=?", {P, e});
            } else if (is("pd")) {
                lines("jxc_kcpdsp", "g_sn", "pd_dj=?,pd_zje=?", {P, e});
            } else if (is("pl")) {
                lines("jxc_scjgdpl", "pl_gsn", "pl_dj=?,pl_zcb=?", {P, e});
            } else if (is("wp")) {
                lines("jxc_wfjgdpl", "pl_gsn", "pl_dj=?,pl_zcb=?", {P, e});
            }
        }
        P = roundN(s.A, d.amount);
    }
    {
        FastStmt kcsp(db(), "update jxc_kcsp set kc_cbj=?,kc_zcb=? where g_sn=? and ck_sn=?");
        kcsp.bind(1, s.A).bind(2, s.V).bind(3, gSn).bind(4, ckSn);
        kcsp.run();
    }

    // The receiving warehouses of the transfers whose cost moved, and the
    // products and warehouses the results of the splits and bundles whose
    // cost moved came into, each walked again from its first in-row that
    // changed. A chain of them (and one back) is followed a few steps deep;
    // each step starts no earlier than the one before, so it ends once the
    // costs hold.
    struct WalkFrom {
        QString gSn, ckSn, date;
        qint64 id;
    };
    QHash<QString, WalkFrom> walkFrom; // product and warehouse -> its first in-row that changed
    QStringList walkOrder;
    const auto walkAgainFrom = [&](qint64 in) {
        const ResultSet at = openSelect(QStringLiteral("select g_sn,ck_sn,gl_kdrq from jxc_goodslist where id=?"), {in});
        if (at.isEmpty()) return;
        const WalkFrom w{at.text(0, 0), at.text(0, 1), at.text(0, 2), in};
        const QString key = (w.gSn + QChar(1) + w.ckSn).toLower();
        auto it = walkFrom.find(key);
        if (it == walkFrom.end()) {
            walkFrom.insert(key, w);
            walkOrder << key;
        } else if (w.date < it->date || (w.date == it->date && w.id < it->id)) {
            *it = w;
        }
        if (otherPairs && (w.gSn.compare(gSn, Qt::CaseInsensitive) != 0 || w.ckSn.compare(ckSn, Qt::CaseInsensitive) != 0))
            otherPairs->append({w.gSn, w.ckSn});
    };
    for (size_t i = 0; i < moved.size(); ++i) {
        const MovedTransfer &m = moved[i];
        if (tick && (i & 15) == 15) tick();
        const qint64 in = costTransferIn(m, gSn, docs);
        if (!in) continue;
        const QString ck = queryScalar(QStringLiteral("select ck_sn from jxc_goodslist where id=?"), {in});
        if (ck.compare(ckSn, Qt::CaseInsensitive) == 0) continue;
        walkAgainFrom(in);
    }
    std::vector<qint64> partedIn;
    for (qsizetype i = 0; i < movedParted.size(); ++i) {
        if (tick && (i & 15) == 15) tick();
        followParted(movedParted[i], docs, partedIn);
    }
    // A result of the product and warehouse walked here comes after the
    // out-row that moved it: walked again too.
    for (const qint64 in : partedIn) walkAgainFrom(in);
    if (!walkFrom.isEmpty() && costWalkDepth() < 8) {
        ++costWalkDepth();
        try {
            for (const QString &key : std::as_const(walkOrder))
                recalcGoodsListCost(QString::number(walkFrom.value(key).id), updateDocs, tick, otherPairs);
        } catch (...) {
            --costWalkDepth();
            throw;
        }
        --costWalkDepth();
    }
    tx.commit();
}
