#pragma once
// Numbers saved twice: workstations draw document numbers independently, so
// two operators may save pending headers under the same number. The repair
// leaves one document under the number and moves every other operator's
// pending document, header and lines, to a fresh number of its own date.
#include <QString>

struct DocKind;

// Before the audit of a document of the kind `prefix` (books/doc_kinds.h;
// a prefix without kind, or a kind without line table or status, does
// nothing). Runs in one transaction.
void fixDuplicateDocNo(const QString &djh, const QString &prefix);

// The repair on any kind: when an audited header holds the number, its
// operator's pending copies go (they share his lines) and every other
// operator's pending header is renumbered with his lines; without an audited
// header the first operator to have saved keeps the number.
void repairDuplicateDocNo(const DocKind &kind, const QString &djh);
