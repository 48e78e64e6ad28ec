#pragma once
// Header variables of a stored document's printout: the company, the header
// row with the names behind its codes, the partner with its running balance,
// and the amounts in Chinese capitals, each under the name the templates use.
#include <QHash>
#include <QString>
#include <QVariant>

class Report;

// kind: the printDocVars kind of a document kind (books/doc_kinds.h):
// "cgjh", "cgth", "cgd", "spxs", "xsth", "xshh", "spdd", "khjh" (trading
// documents: the report's variable list is cleared first) or "kcdb", "kcpd",
// "spbs", "spby", "spcf", "spkb", "SC", "LY" (stock, requisition and
// production documents: the template's other variables stay). Compared
// exactly; any other kind leaves the report as it was. Values are plain texts.
void printDocVars(Report &rep, const QString &docNo, const QString &kind);

// The header of a document still on its entry tab, as its save would write
// it: the kind's header columns by name (the partner's code, ck_sn, u_sn,
// the date, amounts, note, a_name ...); a column left out reads as empty.
using EntryHeader = QHash<QString, QVariant>;
// The same variables as printDocVars gives the stored document, by the same
// rules, for the document of kind `prefix` ("XS") under docNo whose header
// is h (lines under docNo, the partner's balance as the document stands
// pending). False, the report as it was, for a kind without header variables.
bool printEntryVars(Report &rep, const QString &docNo, const QString &prefix, const EntryHeader &h);

// The company's variables from the login state: comName, comTele and
// comAddress, with full also comLxr and comNote.
void setCompanyVars(Report &rep, bool full = true);
