#pragma once
// The stock movement ledger jxc_goodslist: the walk that recomputes the
// running quantity, moving average cost and stock value of one product in one
// warehouse from a row to the end of its ledger, and stores the final average
// and value in the warehouse stock row (jxc_kcsp).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

// Running state of one product in one warehouse.
struct WalkState {
    double Q = 0; // quantity
    double A = 0; // moving average cost
    double V = 0; // stock value
};

struct WalkDecimals {
    int qty = 2;    // cs_cbjs
    int amount = 2; // cs_xsws
    int total = 2;  // stock values: cs_jews (cs_zjews on), else cs_xsws but at least 2
    static WalkDecimals current();
};

// Movement kind bits of a gl_flag text (0 for a kind the walk does not know).
unsigned walkKind(const char *flag, int len);
inline unsigned walkKind(const QByteArray &flag) { return walkKind(flag.constData(), int(flag.size())); }

// One ledger row applied to the state: q = gl_sl, a = gl_je, p = gl_dj,
// c = gl_zcb. The state before the call is the row's gl_sqsl/gl_sqje, the
// state after it the row's gl_kc/gl_pjjj/gl_kczje.
void walkRow(WalkState &s, unsigned kind, double q, double a, double p, double c, const WalkDecimals &d);

// recalcGoodsList: walks the product and warehouse of ledger row `id` from
// that row's date on. skipOwnDoc "1" leaves the rows of that row's document
// out (a cancel, whose rows are about to go); any other text walks them all.
// Runs in its own transaction (a savepoint inside a caller's).
void recalcGoodsList(const QString &id, const QString &skipOwnDoc);

// Called now and then during a long walk (every few dozen rows), so that
// long work can show progress and take a cancel; it may throw to stop the
// walk, whose transaction then undoes it.
using WalkTick = std::function<void()>;

// recalcGoodsListCost: the walk of the purchase-sales-stock difference check;
// also rewrites the cost of outgoing rows at the running average and, with
// updateDocs "1", the cost columns of their source documents. A transfer
// leaves the warehouse at its running average and enters the receiving
// warehouse at that cost: the receiving warehouse is walked again from it
// when its cost moved. A split or bundle takes its goods out at the running
// average; its results follow what that moved: at their source's cost
// (no cost difference booked) they take what the goods taken out now cost,
// in the shares the document gave them; at a cost of their own they keep it
// and the document's cost difference (jxc_yyfy) takes the change. The
// products and warehouses of results whose cost moved are walked again from
// them. `otherPairs`, when given, receives the product and warehouse of each
// pair besides this one walked again so.
void recalcGoodsListCost(const QString &id, const QString &updateDocs, const WalkTick &tick = {},
                         QList<std::pair<QString, QString>> *otherPairs = nullptr);

// Walks one product and warehouse from `fromDate` (rows dated on or after it),
// leaving out the rows of document skipDjh when it is not empty. Returns true
// when a row dated before fromDate opened the walk; else it opens at the
// average its first row was costed at (never the product's g_pjjj of the
// moment, so it depends on the rows alone). `end`, when given, receives the state
// after the last row walked: the quantity the ledger holds of the product in
// the warehouse (without the rows left out).
bool recalcGoodsListPair(const QString &gSn, const QString &ckSn, const QString &fromDate,
                         const QString &skipDjh = QString(), WalkState *end = nullptr, const WalkTick &tick = {});

// The walk of a cancel: one product and warehouse from the state the ledger
// held just before row `firstId` (dated `date`, the cancelled document's
// first row of the pair), over the rows after it, the rows of document
// skipDjh left out. Rows before the document keep what they hold. Returns
// true when a row before it opened the walk (else it starts from nothing at
// the average its first row was costed at); a pair left with no row at all keeps no cost in its
// stock row. `end` as for recalcGoodsListPair.
bool recalcGoodsListAfterRow(const QString &gSn, const QString &ckSn, const QString &date, qint64 firstId,
                             const QString &skipDjh, WalkState *end = nullptr);

// The state the ledger of one product in one warehouse held right after row
// `upToId` was written, the rows of document skipDjh left out, where the
// pair's first row (in walk order) written after it is dated `laterDate`
// with id `laterId`: from what the row before that one holds, over the rows
// written up to upToId that come after it.
WalkState stateAsWritten(const QString &gSn, const QString &ckSn, qint64 upToId, const QString &skipDjh,
                         const QString &laterDate, qint64 laterId);

// The state the ledger of one product in one warehouse holds right before
// its row `id` dated `date`, walked from nothing over every row before it.
WalkState stateBeforeRow(const QString &gSn, const QString &ckSn, const QString &date, qint64 id);

// Every product and warehouse walked from its first row (the stock
// recalculation). Returns the number of pairs walked.
int recalcGoodsListAll();

// Walks for the ledger rows a posting has just written, each product and
// warehouse once where that gives the same result as one walk per row: the
// rows of one document share their date, and a walk opened by an earlier row
// does not depend on anything a posting changes between its rows.
class LedgerWalker;
class PostingWalks {
public:
    PostingWalks();
    ~PostingWalks();
    // The walk of the posting's rows of (gSn, ckSn) dated date: from the
    // state just before the document's first row of the pair (the pair's
    // latest row of that date is the posting's), so the rows of that day
    // posted before keep what they hold; skipped when an equal walk already
    // ran in this posting.
    void walkFor(const QString &gSn, const QString &ckSn, const QString &date);

private:
    QSet<QString> m_done;
    std::unique_ptr<LedgerWalker> m_walker;
};
