#pragma once
// Data settlement: up to a cut-off date the documents are counted into
// jxc_nj and deleted, and each running ledger keeps one carry-forward row per
// product and warehouse, partner or account, dated at the cut-off, so that
// every later row continues the same running balance. The whole settlement is
// one transaction: a failure leaves the book as it was.
#include <QString>
#include <functional>

inline const QString kCarryForward = QStringLiteral("数据结算结转");

// The condition that a stock ledger row (columns of `alias`, "" or "a.") is
// a carry-forward a settlement wrote: a "qc" row without a number like the
// opening row, but holding the stock of the business settled (ghs_name
// kCarryForward). It takes one parameter, kCarryForward.
QString carriedForwardRow(const QString &alias = QString());

// "<date> 23:59:00": what every date column is compared with.
QString settlementCutOff(const QString &date);
// True when a settlement with a cut-off on or after `date` is recorded.
bool settledOnOrAfter(const QString &date);
// Settles up to `date` ("yyyy-MM-dd"). `stage` is told each step's name as
// it starts (a failure it raises rolls everything back). It holds the book
// alone until done (SoleBookWork of books/book_work.h): refused as that is
// (SqlError, isBusy), with kAccountSetInUseMessage while another process has
// the set open. Refused before anything is written where the book's disk
// has no room for the settlement's journal (the book's size, naming the
// folder); a write that fails all the same on a full disk is told, in the
// system's words, only once its journal is played back and the book checked
// (afterFailedBookWrite of books/book_copy.h), as a Refusal whose text says
// whether the book is as it was.
void settleBooks(const QString &date, const std::function<void(const QString &)> &stage = {});
// The settlement as the settlement window runs it: the book held alone (as
// settleBooks holds it) from before its backup to settlementBackupPath()
// until it is settled. `backedUp` is told the backup's file before the
// settlement begins. A backup that fails is thrown as BookCopyError
// (books/book_copy.h), the settlement's refusals and failures as SqlError
// (a failed write as settleBooks tells it); either leaves the book as it was. A hold that went with the use mark file
// meanwhile (lostBookHoldRefusal of books/book_work.h) is refused before the
// backup, and by settleBooks before its commit. The room for the journal
// and, where it goes onto the book's disk, for the backup is asked before
// the backup.
void settleBooksAfterBackup(const QString &date, const std::function<void(const QString &)> &backedUp,
                            const std::function<void(const QString &)> &stage = {});
// The backup taken before a settlement: <program folder><ztName>(数据结算)<stamp>.DAT.
QString settlementBackupPath();
