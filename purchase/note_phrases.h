#pragma once
// The document note phrases (jxc_djbz): the phrase list, the ten most recent
// notes of purchase receipts, adding, modifying and deleting a phrase. A
// phrase is stored in its sqlSafe form and compared in that form, so a
// phrase that differs from another only in what sqlSafe turns full-width is
// a duplicate.
#include <QString>

namespace phrases {

inline const QString kRequired = QStringLiteral("备注信息必须填写！");
inline const QString kDuplicate = QStringLiteral("备注信息不能重复！");
inline const QString kDeleteQuestion = QStringLiteral("您确定要删除当前备注信息吗！");

// The phrase list (every column, in entry order).
QString phrasesSql();
// The history: the ten most recent non-empty notes of purchase receipts,
// newest first.
QString historySql();

// Adds a phrase typed as `typed` (trimmed, stored after sqlSafe) under the
// next code. Raises Refusal (kRequired, kDuplicate) and writes nothing.
// Returns the row id.
qint64 addPhrase(const QString &typed);
// The phrase of row `id` becomes `typed`; its own text again is allowed.
void modifyPhrase(qint64 id, const QString &typed);
void deletePhrase(qint64 id);

// Whether the opener of that key takes the chosen text back: the receipt
// ("jh"), the return ("th") and the sale ("xs") do; the order's hidden
// button ("cgd") does not.
bool writesBack(const QString &callerKey);

} // namespace phrases
