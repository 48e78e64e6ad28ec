#pragma once
// The movement kinds of the stock ledger (jxc_goodslist.gl_flag) as the
// purchase-sales-stock summary and the movement detail count and show them:
// one row per kind, split by the sign of the row's quantity where a kind goes
// both ways (a transfer's sending and receiving rows). Both reports build
// their expressions from this table; neither keeps a statement per kind.
#include <QString>

enum class MoveSide { None, In, Out };

// Which rows of a kind a case covers, by the sign of gl_sl.
enum class MoveRows { All, Positive, Negative };

// How the detail shows a row's amount column.
enum class ShownAmount { Plain, Negated, Absolute };

struct MoveCase {
    MoveRows rows = MoveRows::All;

    // The summary: the side the rows count on (None: not counted), whether
    // their quantity and amount are summed with their sign (stocktakes and
    // opening entries) rather than as absolute values, the amount column of
    // the price view and of the cost view, and whether the rows of the
    // discount pseudo-product count in the price and in the cost view.
    MoveSide summary = MoveSide::None;
    bool summedSigned = false;
    const char *priceAmount = "gl_je";
    const char *costAmount = "gl_je";
    bool pseudoInPriceView = true;
    bool pseudoInCostView = true;

    // The detail: its document label (nullptr: the rows are not listed),
    // side, price column, the sign the quantity is shown with (gl_sl times
    // it), the amount column and how it is shown, and whether rows of
    // quantity 0 are listed.
    const char *label = nullptr;
    MoveSide side = MoveSide::None;
    const char *price = "gl_dj";
    int qtySign = 1;
    const char *amount = "gl_zje";
    ShownAmount shown = ShownAmount::Plain;
    bool listsZero = true;
};

// How the ledger walk (engine/ledger_walk.h) takes a row of the kind
// (bits of MovementKind::walk).
enum WalkBit : unsigned {
    WalkIn = 1u << 0,         // adds gl_sl to the quantity
    WalkOut = 1u << 1,        // subtracts gl_sl from the quantity
    WalkAvg = 1u << 2,        // average after an in-flow
    WalkAvgPos = 1u << 3,     // ... only when gl_sl > 0
    WalkEmptied = 1u << 4,    // average = |gl_dj| when an in-flow empties the stock
    WalkEmptiedPos = 1u << 5, // ... only when gl_sl > 0
    WalkCostOut = 1u << 6,    // value falls by gl_zcb
    WalkAmountOut = 1u << 7,  // value falls by gl_je (gift redemption: its cost is stored in gl_je)
};

// How a kind's posting moves the product average (bits of
// MovementKind::average): the cancels read these to know which postings to
// look back to.
enum AverageBit : unsigned {
    AvgCarries = 1u << 0, // its rows keep in gl_cbj the average that stood before their document
    AvgSets = 1u << 1,    // its posting sets the product average from the stock (setAverage)
    AvgSetsPos = 1u << 2, // ... by its rows of positive quantity only (a split's parts received)
    AvgSetsNeg = 1u << 3, // ... by its rows of negative quantity only (a bundle's parts taken)
};

struct MovementKind {
    const char *flag; // gl_flag, lower case
    MoveCase cases[2];
    int caseCount = 1;
    unsigned walk = 0;    // WalkBit: how the ledger walk takes its rows
    unsigned average = 0; // AverageBit: how its posting moves the product average
};

// The table, in the order of the kinds.
const MovementKind *movementKindsBegin();
const MovementKind *movementKindsEnd();
struct MovementKindRange {
    const MovementKind *begin() const { return movementKindsBegin(); }
    const MovementKind *end() const { return movementKindsEnd(); }
};
inline MovementKindRange movementKinds() { return {}; }

// The walk bits of a gl_flag given as its bytes (case ignored), 0 for a
// flag the table lacks: the ledger walk's look-up, once per row.
unsigned movementWalk(const char *flag, int len);

// The kind of a gl_flag (case ignored), nullptr for one the table lacks.
const MovementKind *movementKind(const QString &flag);
// The case a row of that kind and quantity falls under, nullptr when none
// (a transfer of quantity 0, a kind the table lacks).
const MoveCase *movementCase(const QString &flag, double qty);

// The discount and round-off pseudo-product: it never counts as stock.
inline const QString kPseudoProduct = QStringLiteral("00000000");

// SQL over gl_flag and gl_sl: the ledger rows of the kinds whose posting
// keeps the average that stood before it (AvgCarries), or the rows that set
// the product average (AvgSets and its narrower bits). Opening stock is a
// "qc" row of its own source, which the caller adds.
QString averageCarryingRowsSql();
QString averageSettingRowsSql();

// SQL for one table column alias `t` ("a." or ""): the condition that a row
// falls under the case (its kind and the sign of its quantity).
QString moveCaseCondition(const MovementKind &k, const MoveCase &c, const QString &t);
