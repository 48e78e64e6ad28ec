#pragma once
// Importing a document's lines from a workbook sheet (the kit's frame of
// every line import: purchase receipts and orders, sales, requisitions,
// production). The sheet's rows are staged as the operator's rows of the
// scratch table jxc_tempspxf2, each with a status: ts_dzl 0 importable,
// 2 not importable, ts_note the status text. The importable rows are then
// copied as the document's lines under its (refitted) number, and the
// staged rows cleared, in one transaction.
//
// Every cell reaches the statements as a bound value. A product is looked
// up by code, then by name (the first in entry order), never a disabled
// product nor the pseudo product "00000000". A price or quantity that is
// not a number stages its row as not importable ("数量或单价不是数字") and
// the reading goes on.
#include "base/sql_conn.h"

#include <QString>
#include <QStringList>
#include <functional>

struct DocKind;

namespace docimport {

inline const QString kOk = QStringLiteral("可顺利导入");
inline const QString kNoGoods = QStringLiteral("商品不存在");
inline const QString kNoQty = QStringLiteral("数量不能为空");
inline const QString kBadQty = QStringLiteral("数量不能为零或负数");
inline const QString kNotNumber = QStringLiteral("数量或单价不是数字");
inline const QString kEmptySheet = QStringLiteral("模板中没有数据，不能进行导入操作！");

// The sheet positions of the common cells.
struct SheetColumns {
    int code = 0, name = 1, price = 3, qty = 4;
};

// The kind's own staged columns of a row (batch, dates, acceptance ...):
// given the row's trimmed cells, it appends column names and their values.
using ExtraColumns = std::function<void(const QStringList &cells, QStringList &columns, Params &values)>;

struct Counts {
    int rows = 0;   // rows in the sheet
    int failed = 0; // rows staged not importable
};

// Clears the operator's staged rows, then stages every row of the sheet,
// in one transaction.
Counts stage(const ResultSet &sheet, const SheetColumns &cols, const ExtraColumns &extra = {});
// The preview select of the staged rows (param: the operator).
QString previewSql();

// What the copy takes into the lines.
struct CopySpec {
    bool acceptance = false;    // the acceptance columns (receipts)
    QString noteFrom;           // staged column that becomes the line note ("" none)
};
// Copies the importable staged rows, in staging order, as the kind's lines
// under the refitted number (the operator's earlier lines move with it),
// each a line in the product's base unit at the sheet's price without tax
// or discount, received in full unless goods are received separately
// (cs_sprk); clears the staged rows. One transaction; returns the number
// used.
QString copyImportable(const DocKind &kind, const QString &docNo, const QString &date, const CopySpec &spec);

// The report after the copy.
QString reportText(const Counts &c);

// A date cell as the imports keep it: "/" read as "-", "" when it does not
// read as a date ("yyyy-MM-dd" or with one-digit month and day).
QString dateCell(QString text);

} // namespace docimport
