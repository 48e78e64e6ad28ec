#pragma once
// Reading the sheet an import takes its rows from.
#include "base/sql_conn.h"
#include "books/doc_import.h"

#include <QString>
#include <QStringList>
#include <optional>

// The first sheet of the workbook at path (only its column captions when
// captionsOnly; a column whose caption cell is empty has an empty name),
// the workbook closed again; nothing when the file cannot be
// read as a workbook or has no sheet. `why` then receives what to tell the
// user: a sheet past the reader's budget says so ("Excel工作表太大…"),
// anything else is kNotExcelMessage.
// The footer a list the program exported puts under its rows (or one typed
// there) is left out, so it never becomes a record of any import: the
// sheet's last row, when one of its cells is a footer's caption, alone or
// before its figure ("记录数", "商品合计:", "合计：1,234.00", "合计人数：3";
// also 总计, 小计), and nothing beside it but captions, figures and empty
// cells. Any other row stays, also a record named "合计". `skipped` receives
// each row left out as the summary names it (sheetRowText).
std::optional<ResultSet> readFirstSheet(const QString &path, bool captionsOnly = false, QString *why = nullptr,
                                        QStringList *skipped = nullptr);
// A row of the sheet as a summary names it: its row number in the sheet
// (the captions being row 1) and what its cells show, "第5行（合计 3）".
QString sheetRowText(int dataRow, const QVector<QVariant> &cells);
// The summary names the rows left out with skippedRowsText (books/doc_import.h).

// The refusal of sheet row `row` when one of its cells is a formula the file
// holds without its result (Workbook::kNoFormulaResult) or a text that
// cannot be stored (Workbook::kUnstorableCell): the row is refused, never
// read as empty or 0. "" for a row the import may read.
QString rowCellRefusal(const ResultSet &rs, int row);
