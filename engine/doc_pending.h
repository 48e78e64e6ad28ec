#pragma once
// The changes of a saved pending document every document form shares, by
// the kind's row of the registry: its stored totals, deleting it or one of
// its lines, and the frame of its audit. Each is keyed by the header's id,
// never by the number alone: two workstations may have saved pending
// headers under one number, and the number repair (engine/fix_doc_no.h)
// runs first and may give this header another number. Each checks again in
// its transaction that the header is still pending.
#include "base/audit_outcome.h"

#include <QString>
#include <functional>

struct DocKind;

namespace docs {

// The header's number as stored now ("" when it is gone).
QString headerNumber(const DocKind &kind, qint64 headerId);

// Recomputes the stored payable and paid of the pending header from its
// lines (every operator's under its number, after the repair): payable
// without the discount line, paid with it; with `keepPaid` (settlement 1
// and the kind's setting that the paid amount is typed) the paid amount
// stays. Nothing for an audited or deleted header. Returns the header's
// number.
QString updatePendingTotals(const DocKind &kind, qint64 headerId, bool keepPaid);

// Deletes the pending document of header `headerId`: the repair, then in
// one transaction the header, the lines under its number, the log line
// "删除<kind name>：<number>" and what `extra` deletes with it (run first,
// with the header id). The refusal when it was audited meanwhile ("" when
// deleted or already gone).
QString deletePending(const DocKind &kind, qint64 headerId, const std::function<void(qint64 headerId)> &extra = {});

// Deletes one line of the pending document of header `headerId` (after the
// repair; pendingLineRefusal first); the header goes with its last line
// ("因删除单据的所有商品而删除<kind name>：…"), else its totals are recomputed.
QString deletePendingLine(const DocKind &kind, qint64 headerId, qint64 lineId, bool keepPaid);

// The operator's first line under the number whose quantity, price or
// amount is not a number the columns carry: e.g.
// "第2行的数量“1e+17”不是有效的数值（绝对值须小于90万亿），不能保存！"; "".
QString linesRefusal(const DocKind &kind, const QString &docNo);

// The audit frame of header `headerId` shown as `docNo`: nothing without
// lines; the repair of a number saved twice (the operator's leftover copy
// of a document he audited already only goes); then, in one transaction,
// `before` (e.g. the settlement discount) and `audit` (the posting's
// refusal, "" posted), whose refusal rolls both back and is returned.
AuditOutcome checkDoc(const DocKind &kind, qint64 headerId, const QString &docNo, const std::function<void()> &before,
                 const std::function<QString(qint64 headerId, const QString &docNo)> &audit);

} // namespace docs
