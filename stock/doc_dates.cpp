/*
 * Derives the number and note that the stock documents' date dialog stores.
 */
#include "stock/doc_dates.h"
#include "base/text_safe.h"
#include "books/doc_kinds.h"
#include "books/serials.h"

QString modiDateNumber(const QString &openingNo, const QString &openingDate, const QString &newDate)
{
    if (newDate == openingDate) return openingNo;
    const DocKind *k = docKindOf(openingNo);
    // A missing kind or an empty line-table name keeps the opening number.
    if (!k || !*k->lines) return openingNo;
    return nextDocNo(L(k->lines), L(k->number), L(k->prefix), newDate);
}

QString modiDateNote(const QString &typed) { return sqlSafeName(typed.trimmed()).left(200); }
