#pragma once
// What the pending and query tabs of the document-form kit ask of the form
// (ui/doc_form/pending_tab.h, ui/doc_form/query_tab.h). One set serves both
// tabs; a hook left empty takes the kit's rule by the kind's row, or leaves
// the action out where a kind has none of its own (audit, line editor,
// picker).
#include "base/sql_conn.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace docs {
struct DocFilter;
enum class QueryView;
}

// The pending document a tab's action works on.
struct PendingDoc {
    qint64 headerId = 0;
    QString no;
    QString date;    // "yyyy-MM-dd"
    QString ckSn;    // the header's warehouse
    QString partner; // the header's partner code ("" for a kind without)
};

struct DocTabHooks {
    // The audit is the kind's (auditDoc, engine/audit.h); the tab offers it
    // where the kind audits (kindAudits). "审核全部" shows the audit's refusals joined in one box after the run
    // (default: each as it comes).
    bool joinAuditRefusals = false;
    // Deleting the pending document of a header (default the kit's delete
    // by the header id).
    std::function<QString(qint64 headerId)> deletePending;
    // Deleting one line of the pending document (default the kit's).
    std::function<QString(qint64 headerId, qint64 lineId)> deleteLine;
    // The stored totals of the pending header recomputed from its own
    // lines (default the kit's, keepPaid below).
    std::function<void(qint64 headerId)> updateTotals;
    // An in-place edit of a pending line (default the kit's edit of the
    // kind's lines, refused once the document is no longer pending).
    std::function<QString(qint64 lineId, const QString &key, const QString &typed, const QString &no)> editLine;
    // The paid amount stays when the totals are recomputed.
    std::function<bool()> keepPaid;
    // The lists show only the operator's own warehouses.
    std::function<bool()> ownWarehouses;
    // Lines added to the pending document through the kind's picker; true
    // when some were added. None: "新增商品" stays disabled.
    std::function<bool(const PendingDoc &doc)> addLines;
    // A line changed through the kind's line editor; true when accepted.
    // None: "修改商品" stays disabled.
    std::function<bool(const PendingDoc &doc, qint64 lineId, const QString &gSn)> modifyLine;
    // A stored document shown ("查看单据"; default the kind's template with
    // the stored variables).
    std::function<void(const QString &no)> preview;
    // The query tab's conditions narrowed further by the form (its advanced
    // query, a kind's own exclusions); none: as typed.
    std::function<void(docs::DocFilter &f)> narrow;
    // The query tab's selects of a form that lists more than its kind (the
    // purchase query's receipts and returns together): a view's, and the
    // summary's product detail; the tab's conditions as typed are given.
    // None: the kind's.
    std::function<QString(docs::QueryView view, const docs::DocFilter &f, Params &params)> querySql;
    std::function<QString(const QString &gSn, const docs::DocFilter &f, Params &params)> productLinesSql;
    // The continuous print of the listed documents, without preview
    // (default printStoredDocuments); a form holds back meanwhile what it
    // would ask per document.
    std::function<void(const QStringList &numbers)> printStored;
};

struct DocKind;
// Prints the stored documents of the kind with its template, lines and
// stored header variables, one after another without preview; a template
// that cannot be loaded or printed is named and the run stops.
void printStoredDocuments(const DocKind &kind, const QStringList &numbers);
