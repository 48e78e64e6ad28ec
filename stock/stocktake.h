// The rules of the stocktaking form ("PD") without a window: the save with
// its refusals in their order, the header totals over every operator's
// lines, the difference amount, the lines the picker and the count editor
// write (a line is one batch of the warehouse with its book quantity frozen
// when the line is made), the batch duplicate test, and the bulk cancel of
// every document after the last audited stocktake. Every value is bound.
#pragma once
#include "base/audit_outcome.h"

#include <QString>
#include <QStringList>
#include <functional>

class Prompter;
struct DocKind;

namespace stocktake {

struct Head {
    QString djh;  // the provisional number
    QString date; // "yyyy-MM-dd"
    QString ckSn; // the counted warehouse
    QString uSn;  // the handler
    QString note; // as typed
};

// The save's refusals in their order ("" none): no lines; a later stocktake
// of the warehouse whatever its status; a counted product moved in the
// warehouse after the chosen day.
QString saveRefusal(const Head &h, int lines);

struct Saved {
    QString djh;
    qint64 id = 0;
    bool audited = false;
    QString notice; // a refusal of the audit on save ("" none)
};
// The save after saveRefusal: the operator's lines with impossible numbers
// refused (Refusal); in one transaction the number refitted and the header
// appended with both totals, dated date + " " + time; then with audit on
// save (cs_shdj on) the audit without the guard
// (its question through `prompter`), otherwise the pending log line.
Saved save(const Head &h, const QString &time, Prompter &prompter);

// The audit of a pending sheet (the routine of the kinds registry's
// Stocktake, engine/audit.h): the guard first (getPdMsg over the stored
// date; its message the refusal, nothing changed), then auditPd. A save
// that audits at once posts with auditPd alone: the sheet was just counted.
AuditOutcome auditGuarded(const DocKind &kind, qint64 headerId, const QString &djh, Prompter &prompter);

// The header's totals rewritten from every line of the number.
void updatePdsl(const QString &djh);
// The totals of every operator's lines of the number (count, book).
struct Totals {
    double pdsl = 0, kcsl = 0;
};
Totals totals(const QString &djh);

// (count - book) × cost as every line's cost (lineCost): with cs_zjews on
// rounded to cs_jews, halves away from zero (a loss the negative of the
// same gain).
double countAmount(double count, double book, double cost);

// A batch of the warehouse as the picker and editor read it.
struct BatchKey {
    QString gSn, ph, yxq, scrq, mjph;
};
// The batch's stock (whatever its sign) and the warehouse's cost (0 when
// there is no batch or stock row).
struct BatchBook {
    bool found = false;
    double sl = 0, cost = 0;
};
BatchBook batchBook(const QString &ckSn, const BatchKey &b);

// Where the count editor writes.
enum class CountMode { CartAdd, CartModi, Line, PendingLine };
struct CountLine {
    BatchKey batch;     // an empty batch number empties the other batch texts
    double book = 0;    // the frozen book quantity
    double count = 0;   // counted
    double cost = 0;
    QString entryNo{};   // Line: the entry's number the line must still be the window's under
};
// Writes the row of the mode (cart rows in the operator's jxc_tempspxf);
// a count below 0 is refused ("数量不能为负数！"), and a pending line of a
// document audited or deleted meanwhile, and a cart row or an entry's line
// no longer the window's (kLineGone of books/doc_refit.h); "" when written.
QString writeCountLine(CountMode mode, qint64 rowId, const CountLine &l);

// True when the batch (the five values compared as values) is in the
// operator's cart.
bool cartHasBatch(const BatchKey &b);
// The quick add: a cart row counting exactly the batch's book quantity at
// the warehouse's cost (a negative batch keeps its quantity).
qint64 quickAdd(const QString &ckSn, const BatchKey &b);
// The cart copied under the number: batches already on the document,
// whoever entered them, are skipped; returns the lines added.
int copyCart(const QString &djh);

// The bulk cancel of every document posted after the last audited
// stocktake ("取消盘点之后的全部单据").
struct LastStocktake {
    QString djh, date; // "" none
};
LastStocktake lastStocktake();
// The documents with ledger rows other than a stocktake or opening stock
// dated after the stocktake, newest first.
QStringList documentsAfter(const LastStocktake &pd);
struct BulkResult {
    int total = 0, cancelled = 0;
};
// Each through unCheckDoc without its confirmation; a refusal or a No to a
// stock question skips the document. `progress` is called after each.
BulkResult cancelAfter(const LastStocktake &pd, Prompter &prompter, const std::function<void(int done, int total)> &progress = {});
// "取消审核完成，共 N 个单据，…取消审核 M 个单据，…".
QString bulkReport(const BulkResult &r);

} // namespace stocktake
