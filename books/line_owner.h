#pragma once
// Who an unsaved line belongs to. Several workstations often sign in under
// one operator name, so the operator alone does not tell whose lines are
// whose: every line written before its document is saved carries the mark
// of the window that wrote it (a_owner beside a_name). The mark is this
// workstation's own, drawn once and kept in its local settings, so that a
// window started again after a crash finds its lines; the till marks its
// bill apart from the document forms of the same workstation.
#include <QString>
#include <QVariantList>

// This workstation's mark ("" never: drawn and kept at its first use).
// Refused (Refusal, markTakenNotice of books/mark_claim.h) once another
// program took the mark this program claimed, until it claims again.
QString workstationMark();
// Sets the mark of this program run (tests, a second workstation in one run).
void setWorkstationMark(const QString &mark);

// The mark of the document forms' lines, and of the till's open bill.
QString lineOwner();
QString tillOwner();

// The window's own rows of a scratch table kept by operator and mark (the
// pickers' carts, the units and barcodes of a product being created): the
// operator's rows carrying this workstation's mark, and the operator's rows
// written before rows were marked. A condition "a_name=? and
// ifnull(a_owner,?)=?" (its columns qualified by `alias` when given) and its
// values.
QString ownScratchRows(const QString &alias = QString());
QVariantList ownScratchParams();

// The column holding the mark.
inline const QString kOwnerColumn = QStringLiteral("a_owner");
