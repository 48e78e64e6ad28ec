#pragma once
// What is left to return of a sale line: what the line sold (base units,
// ls_zsl) less what sales returns took back of it. A return line names the
// sale line it takes back by gl_djh2 (the sale) and idck (the line's id2,
// which an audited sale line holds as its id), at the till and on the sales
// road alike. What counts as taken comes in pieces: audited returns of
// either road; saved pending ones; the unsaved lines of a return a window
// is entering and the operator's cart rows. The till's load and refund, the
// sales return's entry, save and audit all count here. Every value is bound.
#include "base/sql_conn.h"

#include <QString>
#include <QVector>
#include <optional>

namespace saleleft {

// The pieces counted as taken.
struct Counted {
    bool pending = false;     // saved pending returns, besides the audited ones, but those the
                              // audited ones overtook (of a sale line they take more than the
                              // audited returns leave): their audit is refused, they hold nothing
    QString except;           // a saved return left out (the one written or audited)
    QString windowNo;         // the return being entered or edited: its lines as they stand
                              // (a saved one's every line, an entry's the window's own)
    bool cart = false;        // the operator's cart rows
    qint64 skipLine = 0;      // a return line left out (the one being placed)
    qint64 skipCartRow = 0;   // a cart row left out (the one being placed)
};

// The SQL of what was taken back of the sale line aliased `s` (jxc_lsxssp),
// base units, 0 for nothing; its values are appended to `ps` in the order
// the text names them.
QString takenSql(const QString &s, const Counted &c, Params &ps);

struct SaleLine {
    QString saleNo, gSn;
    qint64 id2 = 0;
    double sold = 0, taken = 0, factor = 1; // base units; factor: the line's unit
    QString ph, yxq, scrq, mjph;            // the batch its goods left from
    double left() const { return sold - taken; }
};
// The lines of the audited sale `saleNo` with what was taken of each, in
// line order; none for a sale that is not audited.
QVector<SaleLine> saleLines(const QString &saleNo, const Counted &c);
// The audited sale lines of the customer's product under a batch (texts as
// stored, "" for none) with what was taken of each: those with something
// left first, the latest sale first.
QVector<SaleLine> customerLines(const QString &khSn, const QString &gSn, const QString &ph, const QString &yxq, const QString &scrq,
                                const QString &mjph, const Counted &c);

// The sale lines one scanned unit of `factor` base units of the customer's
// product takes back, with the base units each gives: a line of that unit
// with a whole unit left first, else any line with as many base units
// left; the latest sale first. Where no single line has that much left,
// the unit's pieces over the lines that have pieces left (the latest sale
// first, its last line first), each in its batch. None when all of them
// together have fewer left.
struct UnitPart {
    SaleLine line;
    double pieces = 0;
};
QVector<UnitPart> linesForUnit(const QString &khSn, const QString &gSn, double factor, const Counted &c);

// What was paid for one base unit of a sale line: its amounts over its
// base quantity, the sale's discount line taken off the goods in
// proportion (a line balanced to what was paid already holds its share),
// reading the line aliased `s` (jxc_lsxssp).
QString paidPerPieceSql(const QString &s);
struct PiecePaid {
    bool found = false;
    double je = 0, zje = 0, tax = 0; // before tax, with tax; the line's rate
    double pieceJe = 0, pieceZje = 0; // what was paid for one base unit
};
// True (as SQL) of the return line aliased `r` ("" unqualified) that is a
// copy of the sale's discount line, carried by a return that takes its
// goods back at what they were charged: it names that line (idck). The
// line that holds the cents of a return's last pieces names none.
QString copiedDiscountSql(const QString &r = {});
// What the sale paid for its goods over what they were charged (1 without
// a discount line): a return that carries the sale's discount line takes
// its goods back at what they were charged, the discount line beside them.
double paidRatio(const QString &saleNo);
// What was paid for `pieces` base units of a sale line, unrounded: as many
// times what was paid for one; but a return taking all that is left of the
// line (besides what `c` counts as taken) takes what is left of what was
// paid for it (never below 0), so that its returns come to what the line
// was paid and the last piece takes the cents the others left; pieces that
// with those taken come to more than it sold (a pending return counted
// holds them too) are priced by the piece. The SQL form
// reads the line aliased `s`, `pieces` an expression with its values in
// piecesParams; its values are appended to `ps`. paidFor gives the amounts
// (je, zje) for the pieces, with the line's rate and what was paid for one
// (pieceJe, pieceZje); not found for a line that sold nothing.
// paidFor also prices the last pieces of the whole sale (nothing left of
// its other goods lines besides what `c` counts, and none of them taken
// more than it sold): they take what is left of what the sale was paid
// (paidLeft as `c` counts). The pieces priced so
// settle nothing by themselves: the return that takes the last pieces of
// every line settles the cents once for all its lines (lastReturnOf: the
// till's refund, and a sales return's totals, save and audit through
// books/whole_return.h).
QString paidForSql(const QString &s, const QString &pieces, const Params &piecesParams, const Counted &c, Params &ps);
PiecePaid paidFor(const QString &saleNo, qint64 id2, double pieces, const Counted &c);

// What is left to return of what the sale was paid for its goods: its
// lines' amounts (the discount line and the balancing to what was paid
// included) less what was paid for what `c` counts as taken back of each
// line, never below 0. A row counts at what it gave back where that is
// what was paid for its pieces but the rounding (half a cent, and half a
// unit of the price places for each unit of the row: its price kept at
// them times its quantity), else at what was paid (a piece given back
// below it: its shortfall is nobody's to give). The SQL form reads the
// sale's number from `saleNo` (an expression without values); its values
// are appended to `ps`. paidLeft also counts the cents the headers of the
// saved returns `c` counts (audited ones; with c.pending the pending ones
// standing too; not c.except nor c.windowNo) came to apart from their lines.
QString paidLeftSql(const QString &saleNo, const Counted &c, Params &ps);
double paidLeft(const QString &saleNo, const Counted &c);
// What a return gives back of the sale where it takes back the last pieces
// of every line of it: its lines are those of jxc_xsthsp `cond` selects
// (with its values; unqualified columns); `c` counts what was taken
// besides them. paidLeft where nothing of a line is left after them (none
// taken more than it sold, as pieces two pending returns hold are) and
// none of them gives back less than was paid for its pieces but the
// rounding paidLeft allows a row (with `settledOnly` none more either);
// none otherwise (the return then gives what its lines come to). The
// till's refund and the sales road's return alike.
std::optional<double> lastReturnOf(const QString &saleNo, const QString &cond, const Params &condParams, const Counted &c,
                                   bool settledOnly = false);

// A sale line the lines of a return take more of than is left (`gone`: no
// audited sale line under the link). A sale with neither header nor lines
// is not one: whether a settlement took it or it was deleted is the
// caller's question.
struct Excess {
    QString saleNo, gSn;
    bool gone = false;
};
// The first sale line (by sale and line) that the return docNo's linked
// lines (those `own` selects, " and ..." on jxc_xsthsp with its values;
// every line when empty) take more of, together, than `c` leaves of it.
std::optional<Excess> firstExcess(const QString &docNo, const QString &ownCond, const Params &ownParams, const Counted &c);

// The share of the refunds audited returns gave back that went to the
// sale's lines: a return naming only this sale counts whole, one naming
// several counts by its lines' amounts.
double refundedOf(const QString &saleNo, const QString &except = QString());
// What is left to give back of what the sale charged: its lines' amounts
// (the discount line and the balancing to what was paid included) less
// refundedOf; never below 0.
double chargedLeft(const QString &saleNo, const QString &except = QString());

// The refusal of a return giving back more than is left of what a sale
// charged ("%1" what is left, at the money places); the till's too.
inline const QString kMoneyAboveLeft = QStringLiteral("该销售单可退金额为：%1，退款金额不能超过这一数值！");
// The first sale (by number) the return `returnNo` gives back more of, by
// its payable counted as refundedOf counts it once audited, than
// chargedLeft leaves of it besides this return: pending returns reserve
// nothing, so the audit asks again. None where its lines give back no more
// than is left of each sale and its header stands above them by no more
// than its rounding (half a cent, or half a unit of the places it is kept
// at) and what the sales leave beside the lines: that rounding is the
// return's, counted once.
struct MoneyExcess {
    QString saleNo;
    double left = 0; // what passes, at whole cents
};
std::optional<MoneyExcess> firstMoneyExcess(const QString &returnNo);

} // namespace saleleft
