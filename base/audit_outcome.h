#pragma once
// What the audit of one document ("审核") came to, for every kind and every
// caller: posted; declined (nothing written and nothing to show: the
// operator answered No to a question, or the kind leaves a document that
// needs no audit as it is, without a word); or refused, with the text to
// show the operator (nothing written). The one entry that audits a
// document of any kind is auditDoc (engine/audit.h).
#include <QString>

struct AuditOutcome {
    QString refusal;       // why nothing was posted ("" when posted or declined)
    bool declined = false; // nothing written, nothing to show

    bool posted() const { return refusal.isEmpty() && !declined; }
    bool refused() const { return !refusal.isEmpty(); }

    // Refused with `text`; an empty text is posted.
    static AuditOutcome refusedWith(const QString &text) { return AuditOutcome{text, false}; }
    static AuditOutcome declinedQuietly() { return AuditOutcome{QString(), true}; }
};
