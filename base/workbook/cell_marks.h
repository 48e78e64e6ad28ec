#pragma once
// Cells a workbook holds without a value an import may take. The reader
// (SheetBuilder) marks them instead of failing the file; an import fails the
// row that holds one, with the mark's reason, and reads the rest:
//  - a formula without its result (Workbook::isNoFormulaResult: "=" and
//    the formula), the file's <v> missing or empty;
//  - a text holding half of a surrogate pair (stored, it would become "?"
//    and two codes could become one): the mark "!" and what can be shown
//    of the text (each lone half as U+FFFD).
#include "base/workbook/workbook.h"

namespace Workbook {

inline const QString kUnstorableCell = QStringLiteral("含有不能保存的字符");
// "" for an ordinary cell, else kNoFormulaResult or kUnstorableCell.
QString cellRefusal(const QVariant &cell);
// What a cell shows: its text, or for a mark what can be shown of it (the
// text with U+FFFD for each lone half, "=" and the formula).
QString shownText(const QVariant &cell);

} // namespace Workbook
