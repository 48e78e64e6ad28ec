#pragma once
// Reading the sheet an import takes its rows from.
#include "base/sql_conn.h"

#include <QString>
#include <optional>

// The first sheet of the workbook at path (only its column captions when
// captionsOnly), the workbook closed again; nothing when the file cannot be
// read as a workbook or has no sheet. `why` then receives what to tell the
// user: a sheet past the reader's budget says so ("Excel工作表太大…"),
// anything else is kNotExcelMessage.
// A row of totals is left out wherever it stands, so it never becomes a
// record of any import: the footer of a list the program exported, or one
// typed under the rows. It is a row one of whose cells is a footer's caption,
// alone or before its figure: "记录数", "商品合计:", "合计：1,234.00",
// "合计人数：3" (also 总计, 小计).
std::optional<ResultSet> readFirstSheet(const QString &path, bool captionsOnly = false, QString *why = nullptr);

// The refusal of sheet row `row` when one of its cells is a formula the file
// holds without its result (Workbook::kNoFormulaResult) or a text that
// cannot be stored (Workbook::kUnstorableCell): the row is refused, never
// read as empty or 0. "" for a row the import may read.
QString rowCellRefusal(const ResultSet &rs, int row);
