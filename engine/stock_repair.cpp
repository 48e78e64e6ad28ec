#include "engine/stock_repair.h"
#include "base/clock.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/ledger_walk.h"
#include "engine/stock_ledger.h"
#include "engine/stock_rows.h"
#include "base/file_use.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <optional>

bool separateReceiving() { return isTrue(csSprk) || isTrue(csSpck); }

namespace {
// The pair's latest ledger row: latest gl_kdrq, then the largest id.
const char *kLatestRow = "select id,gl_kc,gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? "
                         "order by gl_kdrq desc,id desc limit 1";

// Progress (and with it a cancel) at least this often, inside a pair too:
// with the window taking its events at each tell 50 ms apart
// (ui/work_progress), a click on 取消 is acted on within about 100 ms.
constexpr qint64 kTellMs = 50;
// Work goes in commits of about this long, the commit's own writing
// included: each a whole number of pairs, so every commit leaves the book
// consistent, few enough that the disk's sync per commit does not dominate,
// and short enough that the progress is told again within kTellMs or so of
// the commit's end.
constexpr qint64 kGroupMs = 100;
// After each commit, while other workstations have the book open, the work
// pauses this long: a workstation waiting for the lock looks again every few
// milliseconds (base/sql_conn) and gets it in the gap.
constexpr int kGapMs = 20;

struct Cancelled {};

void letOthersIn()
{
    if (fileUsedByOtherProcess(db().path())) QThread::msleep(kGapMs);
}

// How long a commit is expected to take: a fixed part (the syncs) and a part
// per row the transaction changed (the pages written twice, to the journal
// and the file), each as the latest commits of this run measured them.
class CommitCost {
public:
    qint64 expectMs(qint64 changes) const { return qint64(m_fixedMs + m_perChangeMs * double(changes)); }
    void measured(qint64 changes, qint64 ms)
    {
        // The fixed part follows the smallest commits, the rest is per row.
        if (changes < 64 || ms < m_fixedMs) m_fixedMs = (m_fixedMs + double(ms)) / 2;
        if (changes >= 64) m_perChangeMs = (m_perChangeMs + std::max(0.0, double(ms) - m_fixedMs) / double(changes)) / 2;
    }

private:
    double m_fixedMs = 5;
    double m_perChangeMs = 0.02;
};

// A pair as the ledger's text columns compare it (ASCII letters without case).
QString pairKey(const QString &gSn, const QString &ckSn)
{
    QString k = gSn + QChar(1) + ckSn;
    for (QChar &c : k)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
    return k;
}

// ---------------------------------------------------------------- the mark of unfinished work

// A run lists its pairs in jxc_repair_left before it starts on them, and
// takes each away in the commit that finishes it, together with the same pair left
// by an earlier run from no earlier a date. A run cancelled takes away what
// it listed and did not reach (the operator was told); a run killed or
// stopped by a failure leaves it, for the sign-in to tell. Until its list
// is whole the run's row without product says so: the sign-in then tells
// that the count is unknown rather than count what was listed.
enum MarkKind { RecalcMark = 0, CostMark = 1 };

// Books marked before the pairs were listed kept only the start date, in
// the book's user_version: two slots of 16 bits, the recalculation's (low)
// and the cost repair's (high), each as days after kMarkEpoch, 0 for none.
// Told at sign-in as well, and cleared by a completed run that covers it.
int legacySlot(MarkKind kind) { return kind == RecalcMark ? 0 : 16; }
const QDate kMarkEpoch(1899, 12, 31);

quint32 readMarks() { return quint32(queryScalar(QStringLiteral("pragma user_version")).toLongLong()); }
quint32 markOf(quint32 marks, MarkKind kind) { return (marks >> legacySlot(kind)) & 0xFFFFu; }
QString markDate(quint32 day) { return kMarkEpoch.addDays(day).toString(QStringLiteral("yyyy-MM-dd")); }

// What a run covers, kept on the mark of a run killed before it had listed
// its pairs (in its ck_sn): the recalculation's warehouse ("-1" for all), the
// cost repair's warehouses and products (coverScope). A completed run takes
// away such a mark only where it covers all the other run could have listed.
using Covers = std::function<bool(const QString &scope)>;

// The cost repair's scope: its warehouses, then its products, each sorted,
// as the ledger compares them (ASCII letters without case).
const QChar kScopeItem(0x1f), kScopeList(0x1e);
QStringList scopeSet(QStringList items)
{
    for (QString &s : items)
        for (QChar &c : s)
            if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
    items.sort();
    items.removeDuplicates();
    return items;
}
QString coverScope(const QStringList &warehouses, const QStringList &products)
{
    return scopeSet(warehouses).join(kScopeItem) + kScopeList + scopeSet(products).join(kScopeItem);
}
// True when every warehouse and product of `scope` is among the run's.
Covers coversScope(const QStringList &warehouses, const QStringList &products)
{
    const QStringList cks = scopeSet(warehouses), gs = scopeSet(products);
    const QSet<QString> ck(cks.cbegin(), cks.cend()), g(gs.cbegin(), gs.cend());
    return [ck, g](const QString &scope) {
        if (scope.isEmpty()) return true; // marked before the runs kept what they covered
        const QStringList parts = scope.split(kScopeList);
        if (parts.size() != 2) return false;
        const auto within = [](const QString &list, const QSet<QString> &set) {
            for (const QString &item : list.split(kScopeItem, Qt::SkipEmptyParts))
                if (!set.contains(item)) return false;
            return true;
        };
        return within(parts[0], ck) && within(parts[1], g);
    };
}

class RunMark {
public:
    // `scope`: what the run covers, for the notice of a run killed before it
    // had listed its pairs (the recalculation: its warehouse, "-1" for all);
    // `covers`: whether the run covers another run's scope.
    RunMark(MarkKind kind, const QString &fromDate, const QString &scope, Covers covers)
        : m_kind(kind), m_from(fromDate.left(10)), m_run(QUuid::createUuid().toString(QUuid::WithoutBraces)),
          m_scope(scope), m_covers(std::move(covers)),
          m_day(quint32(qBound(qint64(1), kMarkEpoch.daysTo(QDate::fromString(m_from, Qt::ISODate)), qint64(0xFFFF)))),
          m_legacy(markOf(readMarks(), kind))
    {
    }
    // Before anything else of the run: the mark that the run has not yet
    // listed what it will do (a row of the kind without product, its scope
    // in ck_sn), in a commit of its own. Until the listing is whole the
    // sign-in tells that the run did not finish without counting its pairs.
    void begin()
    {
        if (m_begun) return;
        Transaction tx(db());
        execSql(QStringLiteral("insert into jxc_repair_left (rl_kind,g_sn,ck_sn,rl_from,rl_run) values (?,'',?,?,?)"),
                {int(m_kind), m_scope, m_from, m_run});
        tx.commit();
        m_begun = m_set = true;
    }
    // Before the work: the run's pairs, those an earlier run left keeping
    // their own date and run, in commits that each hold half kTellMs with
    // their writing (as long as the commits before took for their rows),
    // the progress told after the mark, before the first and between them;
    // false when it says stop. The last commit takes away the mark of an unfinished list.
    bool list(const QList<QPair<QString, QString>> &pairs, const std::function<bool()> &tell)
    {
        begin();
        if (!tell()) return false;
        m_earlier = !queryScalar(QStringLiteral("select 1 from jxc_repair_left where rl_kind=? and g_sn<>'' limit 1"),
                                 {int(m_kind)})
                         .isEmpty();
        m_ids.reserve(pairs.size());
        CommitCost cost;
        for (qsizetype i = 0;;) {
            QElapsedTimer took;
            took.start();
            Transaction tx(db());
            const qint64 changesAtStart = db().totalChanges();
            for (; i < pairs.size(); ++i) {
                if (took.elapsed() + cost.expectMs(db().totalChanges() - changesAtStart) >= kTellMs / 2) break;
                const int added = execSql(
                    QStringLiteral("insert into jxc_repair_left (rl_kind,g_sn,ck_sn,rl_from,rl_run) select ?,?,?,?,? where "
                                   "not exists (select 1 from jxc_repair_left where rl_kind=? and g_sn=? and ck_sn=?)"),
                    {int(m_kind), pairs[i].first, pairs[i].second, m_from, m_run, int(m_kind), pairs[i].first,
                     pairs[i].second});
                m_ids.append(added ? db().lastInsertId() : 0);
            }
            if (i == pairs.size())
                execSql(QStringLiteral("delete from jxc_repair_left where rl_run=? and g_sn=''"), {m_run});
            const qint64 changes = db().totalChanges() - changesAtStart;
            QElapsedTimer committing;
            committing.start();
            tx.commit();
            cost.measured(changes, committing.elapsed());
            if (i == pairs.size()) break;
            letOthersIn();
            if (!tell()) return false;
        }
        return true;
    }
    // Inside the pair's own work: the same pair an earlier run left from no
    // earlier a date is finished by it.
    void pairDone(const QString &gSn, const QString &ckSn)
    {
        if (m_set && m_earlier)
            execSql(QStringLiteral("delete from jxc_repair_left where rl_kind=? and g_sn=? and ck_sn=? and rl_from>=?"),
                    {int(m_kind), gSn, ckSn, m_from});
    }
    // After the pair's work (the n-th listed) was done: the run's own row
    // goes with the commit (groupDone).
    void pairFinished(qsizetype n)
    {
        if (m_ids.value(n)) m_doneUpTo = m_ids.value(n);
    }
    // Inside the commit, before it: the run's rows of the pairs it finished
    // (the pairs go in the order they were listed).
    void groupDone()
    {
        if (m_doneUpTo > m_deletedUpTo)
            execSql(QStringLiteral("delete from jxc_repair_left where rl_run=? and id<=? and g_sn<>''"),
                    {m_run, m_doneUpTo});
    }
    // After the commit.
    void groupCommitted() { m_deletedUpTo = m_doneUpTo; }
    // After the work stopped without a failure (completed or cancelled).
    // `coversAll`: the run took every pair an unfinished run of an older
    // book could have left (the recalculation of every warehouse). A
    // completed run also takes away the unfinished lists of earlier runs
    // from no earlier a date whose scope it covers.
    void finish(bool completed, bool coversAll)
    {
        const bool clearsLegacy = completed && m_legacy && coversAll && m_day <= m_legacy;
        if (!m_set && !clearsLegacy && !completed) return;
        Transaction tx(db());
        if (m_set) execSql(QStringLiteral("delete from jxc_repair_left where rl_run=?"), {m_run});
        if (completed) {
            const ResultSet unlisted = openSelect(
                QStringLiteral("select id,ifnull(ck_sn,'') from jxc_repair_left where rl_kind=? and g_sn='' and rl_from>=?"),
                {int(m_kind), m_from});
            for (int i = 0; i < unlisted.rowCount(); ++i)
                if (m_covers(unlisted.text(i, 1)))
                    execSql(QStringLiteral("delete from jxc_repair_left where id=?"), {unlisted.value(i, 0)});
        }
        if (clearsLegacy) {
            const quint32 all = readMarks() & ~(0xFFFFu << legacySlot(m_kind));
            db().execScript(QStringLiteral("pragma user_version=%1").arg(qint32(all)));
        }
        tx.commit();
    }

private:
    MarkKind m_kind;
    QString m_from, m_run, m_scope;
    Covers m_covers;
    quint32 m_day;
    quint32 m_legacy;
    bool m_begun = false;
    bool m_set = false;
    bool m_earlier = false;      // the kind had pairs left by an earlier run
    QList<qint64> m_ids;         // the row of each pair listed, 0 where an earlier one stood
    qint64 m_doneUpTo = 0, m_deletedUpTo = 0;
};

// The pairs besides the step's own that a step rewrote.
using OtherWarehouses = QList<std::pair<QString, QString>>;

// Runs the steps pair by pair, each pair whole inside a commit that holds
// about kGroupMs of work, its own writing included; the progress callback may
// stop it before a pair or, on a long pair, inside it (that pair is then
// undone, those before it kept). With a mark, the pairs are listed first
// and each is taken off the list in the commit that does it.
template <class Pair, class Step>
RepairResult eachPair(const QList<Pair> &pairs, const RepairProgressFn &progress, RunMark *mark, Step step,
                      std::function<QString(const Pair &)> gSn, std::function<QString(const Pair &)> ckSn)
{
    RepairResult r;
    r.total = int(pairs.size());
    int pending = 0; // pairs done in the open commit
    QSet<QString> done, others, pendingDone, pendingOthers;
    std::optional<Transaction> group;
    QElapsedTimer groupTime, sinceTold;
    qint64 groupChanges = 0; // the connection's change count when the commit opened
    CommitCost cost;
    sinceTold.start();
    const auto commitGroup = [&] {
        if (!group) return;
        const qint64 changes = db().totalChanges() - groupChanges;
        QElapsedTimer t;
        t.start();
        if (mark) mark->groupDone();
        group->commit();
        if (mark) mark->groupCommitted();
        cost.measured(changes, t.elapsed());
        group.reset();
        r.done += pending;
        pending = 0;
        done.unite(pendingDone);
        others.unite(pendingOthers);
        pendingDone.clear();
        pendingOthers.clear();
    };
    const auto othersSoFar = [&] {
        int n = 0;
        for (const QSet<QString> *set : {&others, &pendingOthers})
            for (const QString &k : *set)
                if (!done.contains(k) && !pendingDone.contains(k) && (set == &others || !others.contains(k))) ++n;
        return n;
    };
    const auto finish = [&] {
        r.others = othersSoFar();
        return r;
    };
    const auto tell = [&](const Pair &p) {
        sinceTold.restart();
        return !progress || progress({r.done + pending, r.total, gSn(p), ckSn(p), othersSoFar()});
    };
    const auto stopOnFailure = [&] {
        // The pairs finished before the failure stay done.
        try {
            commitGroup();
        } catch (...) {
        }
    };
    if (mark && !pairs.isEmpty()) {
        QList<QPair<QString, QString>> listed;
        listed.reserve(pairs.size());
        for (const Pair &q : pairs) listed.append({gSn(q), ckSn(q)});
        // While it lists, no pair is named yet.
        const auto tellListing = [&] {
            sinceTold.restart();
            return !progress || progress({0, r.total, QString(), QString()});
        };
        if (!mark->list(listed, tellListing)) return finish();
    }
    for (qsizetype index = 0; index < pairs.size(); ++index) {
        const Pair &p = pairs[index];
        try {
            if (!tell(p)) {
                commitGroup();
                return finish();
            }
            // The open commit ends before this pair when its work and its
            // expected writing fill the step; the progress is told again after it.
            if (group && groupTime.elapsed() + cost.expectMs(db().totalChanges() - groupChanges) >= kGroupMs) {
                commitGroup();
                letOthersIn();
                if (!tell(p)) return finish();
            }
            if (!group) {
                group.emplace(db());
                groupTime.start();
                groupChanges = db().totalChanges();
            }
        } catch (...) {
            stopOnFailure();
            throw;
        }
        const WalkTick tick = [&] {
            if (!progress || sinceTold.elapsed() < kTellMs) return;
            if (!tell(p)) throw Cancelled{};
        };
        OtherWarehouses stepOthers;
        try {
            Transaction one(db());
            step(p, tick, stepOthers);
            if (mark) mark->pairDone(gSn(p), ckSn(p));
            one.commit();
            if (mark) mark->pairFinished(index);
        } catch (const Cancelled &) {
            commitGroup();
            return finish();
        } catch (...) {
            stopOnFailure();
            throw;
        }
        ++pending;
        pendingDone.insert(pairKey(gSn(p), ckSn(p)));
        for (const auto &[g, ck] : std::as_const(stepOthers)) pendingOthers.insert(pairKey(g, ck));
    }
    commitGroup();
    if (progress) progress({r.done, r.total, QString(), QString(), othersSoFar()});
    return finish();
}

void setProductStock(const QString &gSn)
{
    execSql(QStringLiteral("update jxc_goods set g_kc=round(coalesce((select sum(kc_sl) from jxc_kcsp where g_sn=?),0),8) where g_sn=?"),
            {gSn, gSn});
}

// The opening and sync rows the repairs put back themselves, from S.
void deleteRepairRows(const QString &gSn, const QString &ckSn, const QString &fromDate)
{
    execSql(QStringLiteral("delete from jxc_goodslist where g_sn=? and ck_sn=? and gl_flag='qc' and gl_kdrq>=? "
                           "and ghs_name in ('期初结转','库存同步')"),
            {gSn, ckSn, fromDate});
}

// The sum of gl_sl of the xs and xt rows per pair (pairKey), read in table
// order a stretch of ids at a time: through the pair index it would fetch
// every row apart, and in one statement it would leave the progress silent
// for seconds. The progress is told between stretches (no pair yet); an
// answer false stops the reading: nothing.
std::optional<QHash<QString, double>> soldByPair(const RepairProgressFn &progress, int total)
{
    // A stretch takes about half the step between two tells: it grows
    // while stretches read quickly and shrinks on a busy machine.
    qint64 stretch = 4096;
    QHash<QString, double> sold;
    const qint64 last = queryScalar(QStringLiteral("select max(id) from jxc_goodslist")).toLongLong();
    QElapsedTimer took;
    for (qint64 from = 0; from < last; from += stretch) {
        if (progress && !progress({0, total, QString(), QString()})) return std::nullopt;
        if (took.isValid()) {
            if (took.elapsed() < kTellMs / 4 && stretch < 65536) stretch *= 2;
            else if (took.elapsed() > kTellMs / 2 && stretch > 1024) stretch /= 2;
        }
        took.start();
        const ResultSet s = openSelect(QStringLiteral("select g_sn,ck_sn,sum(gl_sl) from jxc_goodslist not indexed "
                                                      "where id>? and id<=? and gl_flag in ('xs','xt') group by g_sn,ck_sn"),
                                       {from, from + stretch});
        for (int r = 0; r < s.rowCount(); ++r) sold[pairKey(s.text(r, 0), s.text(r, 1))] += s.num(r, 2);
    }
    return sold;
}

QString firstRowFrom(const QString &gSn, const QString &ckSn, const QString &fromDate)
{
    return queryScalar(QStringLiteral("select id from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=? "
                                      "order by gl_kdrq,id limit 1"),
                       {gSn, ckSn, fromDate});
}
} // namespace

RepairSelect stockCheckSelect(const QString &ckSn, const QString &key)
{
    // Per stock row, its pair's latest ledger row straight from the index on
    // (g_sn, ck_sn, gl_kdrq): no pass over the whole ledger.
    RepairSelect s;
    const QString compare = separateReceiving() ? QStringLiteral("k.kc_zsl") : QStringLiteral("k.kc_sl");
    s.sql = QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.g_pjjj,k.kc_sl,k.kc_zsl,k.ck_sn,l.ck_name,l.gl_kc,"
                           "l.gl_kczje,a.gg_name,a.color_name "
                           "from jxc_kcsp k "
                           "join jxc_goodslist l on l.id=(select x.id from jxc_goodslist x where x.g_sn=k.g_sn and "
                           "x.ck_sn=k.ck_sn order by x.gl_kdrq desc,x.id desc limit 1) "
                           "join jxc_goods a on a.g_sn=k.g_sn "
                           "where round(coalesce(%1,0),8)<>round(coalesce(l.gl_kc,0),8)")
                .arg(compare);
    appendWarehouseCondition(ckSn, QStringLiteral("k.ck_sn"), s.sql, s.params);
    const QString k = sqlSafe(key.trimmed());
    if (!k.isEmpty()) {
        s.sql += QStringLiteral(" and (l.g_sn like ? or l.g_name like ? or l.g_jm like ? or l.gg_name like ? or "
                                "l.color_name like ? or l.ck_name like ?)");
        for (int i = 0; i < 6; ++i) s.params << QVariant(QLatin1Char('%') + k + QLatin1Char('%'));
    }
    s.sql += QStringLiteral(" order by a.g_sn,k.ck_sn");
    return s;
}

// ---------------------------------------------------------------- recalculation

RepairResult recalcStock(const QString &ckSn, const QString &fromDate, const RepairProgressFn &progress)
{
    QString sql = QStringLiteral("select distinct g_sn,ck_sn from jxc_kcsp where g_sn<>'00000000'");
    Params params;
    appendWarehouseCondition(ckSn, QStringLiteral("ck_sn"), sql, params);
    const ResultSet rs = openSelect(sql + QStringLiteral(" order by ck_sn,g_sn"), params);
    QList<StockPair> pairs;
    for (int r = 0; r < rs.rowCount(); ++r) pairs.append({rs.text(r, 0), rs.text(r, 1), QString()});
    const QString S = fromDate.left(10);
    // The sold quantities (xs and xt rows) of every pair, read beforehand:
    // summed pair by pair they would read every year of every pair again.
    // They hold while no other workstation commits (the work itself never
    // changes a row's kind or quantity); after that a pair's sum is read
    // afresh inside its step.
    // The mark goes first: a run killed while it reads has not listed its pairs.
    const bool everyWarehouse = ckSn.isEmpty() || ckSn == QLatin1String("-1");
    const QString scope = everyWarehouse ? QStringLiteral("-1") : ckSn;
    RunMark mark(RecalcMark, S, scope, [everyWarehouse, scope](const QString &other) { return everyWarehouse || other == scope; });
    if (!pairs.isEmpty()) mark.begin();
    const qint64 soldAt = db().dataVersion();
    const std::optional<QHash<QString, double>> soldRead =
        pairs.isEmpty() ? QHash<QString, double>() : soldByPair(progress, int(pairs.size()));
    if (!soldRead) {
        mark.finish(false, everyWarehouse);
        return {0, int(pairs.size())};
    }
    const QHash<QString, double> &sold = *soldRead;
    RepairResult res = eachPair<StockPair>(
        pairs, progress, &mark,
        [&S, &sold, soldAt](const StockPair &p, const WalkTick &tick, OtherWarehouses &) {
            deleteRepairRows(p.gSn, p.ckSn, S);
            // Duplicate stock rows: the lowest id keeps the quantities of all.
            const ResultSet dup =
                openSelect(QStringLiteral("select id from jxc_kcsp where g_sn=? and ck_sn=? order by id"), {p.gSn, p.ckSn});
            if (dup.rowCount() > 1) {
                const qint64 keep = dup.text(0, 0).toLongLong();
                execSql(QStringLiteral("update jxc_kcsp set "
                                       "kc_sl=(select sum(coalesce(kc_sl,0)) from jxc_kcsp where g_sn=? and ck_sn=?),"
                                       "kc_zsl=(select sum(coalesce(kc_zsl,0)) from jxc_kcsp where g_sn=? and ck_sn=?),"
                                       "kc_xssl=(select sum(coalesce(kc_xssl,0)) from jxc_kcsp where g_sn=? and ck_sn=?) "
                                       "where id=?"),
                        {p.gSn, p.ckSn, p.gSn, p.ckSn, p.gSn, p.ckSn, keep});
                execSql(QStringLiteral("delete from jxc_kcsp where g_sn=? and ck_sn=? and id<>?"), {p.gSn, p.ckSn, keep});
            }
            if (!firstRowFrom(p.gSn, p.ckSn, S).isEmpty()) recalcGoodsListPair(p.gSn, p.ckSn, S, QString(), nullptr, tick);
            setProductStock(p.gSn);
            if (db().dataVersion() == soldAt)
                execSql(QStringLiteral("update jxc_kcsp set kc_xssl=round(?,8) where g_sn=? and ck_sn=?"),
                        {sold.value(pairKey(p.gSn, p.ckSn), 0.0), p.gSn, p.ckSn});
            else
                execSql(QStringLiteral("update jxc_kcsp set kc_xssl=coalesce((select sum(gl_sl) from jxc_goodslist l where "
                                       "l.g_sn=jxc_kcsp.g_sn and l.ck_sn=jxc_kcsp.ck_sn and l.gl_flag in ('xs','xt')),0) "
                                       "where g_sn=? and ck_sn=?"),
                        {p.gSn, p.ckSn});
        },
        [](const StockPair &p) { return p.gSn; }, [](const StockPair &p) { return p.ckSn; });
    if (res.completed())
        execSql(QStringLiteral("update jxc_goods set g_kc=0 where coalesce(g_kc,0)<>0 and g_sn not in (select g_sn from jxc_kcsp)"));
    mark.finish(res.completed(), everyWarehouse);
    return res;
}

// ---------------------------------------------------------------- synchronisation

QList<StockPair> stockPairs(const RepairSelect &select)
{
    const ResultSet rs = openSelect(select.sql, select.params);
    const int g = rs.col(QStringLiteral("g_sn")), c = rs.col(QStringLiteral("ck_sn")), n = rs.col(QStringLiteral("ck_name"));
    QList<StockPair> out;
    for (int r = 0; r < rs.rowCount(); ++r) out.append({rs.text(r, g), rs.text(r, c), rs.text(r, n)});
    return out;
}

QStringList syncModeNames(bool separate)
{
    if (!separate) return {QStringLiteral("用结存数量替换当前库存数量"), QStringLiteral("用当前库存数量替换结存数量")};
    return {QStringLiteral("用结存数量替换帐面库存数量"), QStringLiteral("用帐面库存数量替换结存数量"),
            QStringLiteral("用当前库存数量替换帐面库存数量"), QStringLiteral("用帐面库存数量替换当前库存数量")};
}

namespace {
// The "qc" row that moves the ledger balance by D to `target`, walked from it.
void writeSyncRow(const QString &gSn, const QString &ckSn, const QString &ckName, double D, double target,
                  double glKc, double glKczje, const WalkTick &tick)
{
    const ResultSet g = openSelect(QStringLiteral("select g_name,g_jm,dw_name,gg_name,color_name from jxc_goods where g_sn=?"), {gSn});
    if (g.isEmpty()) return; // a product gone from the list gets no row
    const QString now = sysNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const double C = costPrice(gSn, ckSn, now);
    StockLedgerRow row;
    row.flag = QStringLiteral("qc");
    row.djh = QLatin1String("");
    row.kdrq = now;
    row.gSn = gSn;
    row.gName = g.text(0, 0);
    row.gJm = g.text(0, 1);
    row.dwName = g.text(0, 2);
    row.ggName = g.text(0, 3);
    row.colorName = g.text(0, 4);
    row.dj = C;
    row.sl = D;
    row.zje = C * D;
    row.lr = 0;
    row.uName = QLatin1String("");
    row.aName = adminName;
    row.ckSn = ckSn;
    row.ckName = ckName;
    row.ghsSn = QLatin1String("");
    row.ghsName = QStringLiteral("同步");
    row.sysl = D;
    row.fdmc = QLatin1String("");
    row.dqkc = 0;
    row.sqsl = glKc;
    row.sqje = glKczje;
    row.pjjj = C;
    row.kc = target;
    row.kczje = C * target;
    row.checker = QLatin1String("");
    row.chkrq = now;
    row.note = QStringLiteral("库存同步");
    row.dzl = 1;
    row.tax = 0;
    row.taxdj = C;
    row.taxje = 0;
    row.je = C * D;
    row.lsj = 0;
    insertStockLedgerRow(row);
    // Rows dated later than now (or later in the same minute) follow it.
    recalcGoodsListPair(gSn, ckSn, now, QString(), nullptr, tick);
}
} // namespace

RepairResult syncStock(const QList<StockPair> &pairs, int mode, bool separate, const RepairProgressFn &progress)
{
    return eachPair<StockPair>(
        pairs, progress, nullptr,
        [mode, separate](const StockPair &p, const WalkTick &tick, OtherWarehouses &) {
            // The list may be minutes old: read the pair again.
            const ResultSet k = openSelect(
                QStringLiteral("select coalesce(kc_sl,0),coalesce(kc_zsl,0) from jxc_kcsp where g_sn=? and ck_sn=? order by id limit 1"),
                {p.gSn, p.ckSn});
            const ResultSet l = openSelect(QString::fromLatin1(kLatestRow), {p.gSn, p.ckSn});
            if (k.isEmpty() || l.isEmpty()) return;
            const double kcSl = k.num(0, 0), kcZsl = k.num(0, 1), glKc = l.num(0, 1), glKczje = l.num(0, 2);
            const double compared = separate ? kcZsl : kcSl;
            if (std::abs(compared - glKc) < 1e-9) return; // agrees now
            const Params pair{p.gSn, p.ckSn};
            auto setStock = [&](const char *assign, const Params &values) {
                execSql(QStringLiteral("update jxc_kcsp set %1 where g_sn=? and ck_sn=?").arg(QLatin1String(assign)),
                        values + pair);
            };
            if (!separate && mode == 0) {
                setStock("kc_sl=?,kc_zsl=?", {glKc, glKc});
                setProductStock(p.gSn);
            } else if (!separate && mode == 1) {
                setStock("kc_zsl=kc_sl", {});
                writeSyncRow(p.gSn, p.ckSn, p.ckName, kcSl - glKc, kcSl, glKc, glKczje, tick);
            } else if (separate && mode == 0) {
                setStock("kc_zsl=?", {glKc});
                setProductStock(p.gSn);
            } else if (separate && mode == 1) {
                writeSyncRow(p.gSn, p.ckSn, p.ckName, kcZsl - glKc, kcZsl, glKc, glKczje, tick);
            } else if (separate && mode == 2) {
                setStock("kc_zsl=?", {kcSl});
            } else if (separate && mode == 3) {
                setStock("kc_sl=?", {kcZsl});
                setProductStock(p.gSn);
            }
        },
        [](const StockPair &p) { return p.gSn; }, [](const StockPair &p) { return p.ckSn; });
}

// ---------------------------------------------------------------- single batch

void checkSingleBatch(qint64 id, const BatchEdit &e, const QString &oldYxq, const QString &newQtyText)
{
    const ResultSet old = openSelect(QStringLiteral("select g_sn,ck_sn,t_sl,t_ph,t_mjph from jxc_tkc where id=?"), {id});
    if (old.isEmpty()) return;
    const QString gSn = old.text(0, 0), ckSn = old.text(0, 1);
    const QString ph = e.ph.trimmed();
    const QString mjph = ph.isEmpty() ? QString() : e.mjph.trimmed();
    const QString scrq = ph.isEmpty() ? QString() : e.scrq;
    const QString yxq = ph.isEmpty() ? QString() : e.yxq;
    Transaction tx(db());
    execSql(QStringLiteral("update jxc_tkc set t_sl=?,t_ph=?,t_yxq=?,t_scrq=?,t_mjph=? where id=?"),
            {e.qty, ph, yxq, scrq, mjph, id});
    execSql(QStringLiteral("update jxc_kcsp set kc_sl=(select coalesce(sum(t_sl),0) from jxc_tkc where g_sn=? and ck_sn=?),"
                           "kc_zsl=(select coalesce(sum(t_sl),0) from jxc_tkc where g_sn=? and ck_sn=?) "
                           "where g_sn=? and ck_sn=?"),
            {gSn, ckSn, gSn, ckSn, gSn, ckSn});
    execSql(QStringLiteral("update jxc_kcsp set kc_zcb=coalesce(kc_cbj,0)*kc_sl where g_sn=? and ck_sn=?"), {gSn, ckSn});
    setProductStock(gSn);
    writeLog(QStringLiteral("单品核对") + gSn + QStringLiteral("，数量：") + old.text(0, 2) + QStringLiteral("改成") + newQtyText +
             QStringLiteral("，批号：") + old.text(0, 3) + QStringLiteral("改成") + ph + QStringLiteral("，有效期：") + oldYxq +
             QStringLiteral("改成") + yxq + QStringLiteral("，灭菌批号：") + old.text(0, 4) + QStringLiteral("改成") + mjph);
    tx.commit();
}

// ---------------------------------------------------------------- cost difference repair

RepairResult repairCostDifferences(const QList<CostRepairRow> &rows, const QStringList &ckSns, const QString &fromDate,
                                   bool evenZero, bool updateDocs, const RepairProgressFn &progress)
{
    QStringList products;
    for (const CostRepairRow &r : rows)
        if (r.gSn != QLatin1String("00000000") && (evenZero || std::abs(r.ceje) > 1)) products << r.gSn;
    QList<StockPair> pairs;
    for (const QString &ck : ckSns)
        for (const QString &g : std::as_const(products)) pairs.append({g, ck, QString()});
    const QString S = fromDate.left(10);
    const QString flag = updateDocs ? QStringLiteral("1") : QStringLiteral("0");
    RunMark mark(CostMark, S, coverScope(ckSns, products), coversScope(ckSns, products));
    const RepairResult res = eachPair<StockPair>(
        pairs, progress, &mark,
        [&S, &flag](const StockPair &p, const WalkTick &tick, OtherWarehouses &others) {
            deleteRepairRows(p.gSn, p.ckSn, S);
            const QString first = firstRowFrom(p.gSn, p.ckSn, S);
            if (!first.isEmpty()) recalcGoodsListCost(first, flag, tick, &others);
        },
        [](const StockPair &p) { return p.gSn; }, [](const StockPair &p) { return p.ckSn; });
    mark.finish(res.completed(), true);
    return res;
}

// ---------------------------------------------------------------- unfinished work

namespace {
// What a kind of run left: "N 个商品仓库（商品：…；仓库：…）" with the
// first products and warehouses, and its earliest date; empty when nothing.
struct Left {
    int pairs = 0;
    QString from, which;
    // A run stopped before it had listed its pairs: its earliest date and
    // whether it covered every warehouse (else the warehouses it covered).
    QString unlistedFrom, unlistedScope;
    bool unlistedEverywhere = false;
};
Left leftOf(MarkKind kind)
{
    Left l;
    const ResultSet u = openSelect(QStringLiteral("select min(rl_from),max(ck_sn='-1' or ifnull(ck_sn,'')=''),"
                                                  "group_concat(distinct coalesce((select c.ck_name from jxc_ckxx c where "
                                                  "c.ck_sn=l.ck_sn),l.ck_sn)) "
                                                  "from jxc_repair_left l where rl_kind=? and g_sn=''"),
                                   {int(kind)});
    if (!u.isEmpty() && !u.text(0, 0).isEmpty()) {
        l.unlistedFrom = u.text(0, 0);
        l.unlistedEverywhere = u.value(0, 1).toInt() != 0;
        l.unlistedScope = u.text(0, 2);
    }
    const ResultSet n =
        openSelect(QStringLiteral("select count(*),min(rl_from) from jxc_repair_left where rl_kind=? and g_sn<>''"), {int(kind)});
    l.pairs = n.text(0, 0).toInt();
    if (!l.pairs) return l;
    l.from = n.text(0, 1);
    const auto names = [kind](const QString &sql) {
        const ResultSet r = openSelect(sql, {int(kind)});
        QStringList out;
        for (int i = 0; i < r.rowCount() && i < 3; ++i) out << r.text(i, 0);
        return out.join(QStringLiteral("、")) + (r.rowCount() > 3 ? QStringLiteral(" 等") : QString());
    };
    l.which = QStringLiteral("商品：") +
              names(QStringLiteral("select trim(l.g_sn||' '||coalesce(max(g.g_name),'')) from jxc_repair_left l left join jxc_goods g "
                                   "on g.g_sn=l.g_sn where l.rl_kind=? and l.g_sn<>'' group by l.g_sn order by min(l.id) limit 4")) +
              QStringLiteral("；仓库：") +
              names(QStringLiteral("select coalesce(max(c.ck_name),l.ck_sn) from jxc_repair_left l left join jxc_ckxx c "
                                   "on c.ck_sn=l.ck_sn where l.rl_kind=? and l.g_sn<>'' group by l.ck_sn order by min(l.id) limit 4"));
    return l;
}
} // namespace

QString unfinishedRepairNotice()
{
    const quint32 marks = readMarks();
    QStringList parts;
    const Left recalc = leftOf(RecalcMark), cost = leftOf(CostMark);
    if (!recalc.unlistedFrom.isEmpty())
        parts << QStringLiteral("上次的“重新计算结存数据”（开始计算日期 %1）在记下要计算的全部商品仓库之前就已中断，"
                                "尚未重新计算的商品仓库数目不详。"
                                "请在“库存核对”中点“重新计算”，选%2和不晚于 %1 的开始计算日期再次运行，即可完成。")
                     .arg(recalc.unlistedFrom,
                          recalc.unlistedEverywhere ? QStringLiteral("“所有仓库”")
                                                    : QStringLiteral("仓库“%1”（或“所有仓库”）").arg(recalc.unlistedScope));
    if (recalc.pairs)
        parts << QStringLiteral("上次的“重新计算结存数据”（开始计算日期 %1）没有完成：已算完的商品仓库数据一致，"
                                "还有 %2 个商品仓库尚未重新计算（%3）。"
                                "请在“库存核对”中点“重新计算”，选这些仓库（或“所有仓库”）和不晚于 %1 的开始计算日期再次运行，即可完成。")
                     .arg(recalc.from)
                     .arg(recalc.pairs)
                     .arg(recalc.which);
    else if (const quint32 day = markOf(marks, RecalcMark))
        parts << QStringLiteral("上次的“重新计算结存数据”（开始计算日期 %1）没有完成：已算完的商品仓库数据一致，其余尚未重新计算。"
                                "请在“库存核对”中点“重新计算”，选“所有仓库”和不晚于 %1 的开始计算日期再次运行，即可完成。")
                     .arg(markDate(day));
    if (!cost.unlistedFrom.isEmpty())
        parts << QStringLiteral("上次的“进销存差额核对”（开始核对日期 %1）在记下要核对的全部商品仓库之前就已中断，"
                                "尚未核对的商品仓库数目不详。"
                                "请在进销存汇总表中对同样的商品和仓库点“差额核对”，以不晚于 %1 的开始核对日期再次运行，即可完成。")
                     .arg(cost.unlistedFrom);
    if (cost.pairs)
        parts << QStringLiteral("上次的“进销存差额核对”（开始核对日期 %1）没有完成：已核对的商品仓库数据一致，"
                                "还有 %2 个商品仓库尚未核对（%3）。"
                                "请在进销存汇总表中对这些商品和仓库点“差额核对”，以不晚于 %1 的开始核对日期再次运行，即可完成。")
                     .arg(cost.from)
                     .arg(cost.pairs)
                     .arg(cost.which);
    else if (const quint32 day = markOf(marks, CostMark))
        parts << QStringLiteral("上次的“进销存差额核对”（开始核对日期 %1）没有完成：已核对的商品仓库数据一致，其余尚未核对。"
                                "请在进销存汇总表中点“差额核对”，以不晚于 %1 的开始核对日期再次运行，即可完成。")
                     .arg(markDate(day));
    // The button shows only in the summary's cost view with its parameter on.
    if (cost.pairs || !cost.unlistedFrom.isEmpty() || markOf(marks, CostMark))
        parts << QStringLiteral("“差额核对”只在进销存汇总表按成本价统计时显示：请先在“系统参数”中勾选“进销存汇总表显示差额”，"
                                "再在“进销存汇总”中勾选“按成本价统计”并点“查询(F2)”。");
    if (parts.isEmpty()) return {};
    if (fileUsedByOtherProcess(db().path())) parts << QStringLiteral("如果其他工作站正在运行它，请待其完成后再看。");
    return parts.join(QStringLiteral("\r\n\r\n"));
}
