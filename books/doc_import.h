#pragma once
// Importing a document's lines from a workbook sheet (the kit's frame of
// every line import: purchase receipts and orders, sales, requisitions,
// production). The sheet's rows are staged as the operator's rows of the
// scratch table jxc_tempspxf2, each with a status: ghs_sn "0" importable,
// "2" not importable, ts_note the status text. The importable rows are then
// copied as the document's lines under its (refitted) number, and the
// staged rows cleared, in one transaction.
//
// Every cell reaches the statements as a bound value. A product is looked
// up by code, then by name (the first in entry order), never the pseudo
// product "00000000" nor, unless the import asks for them, a disabled
// product (sales: only products with a stock row in the document's
// warehouse; a product there is without one is staged, not importable, as
// "商品在该仓库没有库存"). A price or quantity that is not
// a number stages its row as not importable ("数量或单价不是数字") and the
// reading goes on.
#include "base/sql_conn.h"

#include <QString>
#include <QStringList>
#include <functional>

struct DocKind;

// The rows an import left out of the sheet (its footer), for the summary of
// every import, of lines or of records: "" for none, else
// "\r\n\r\n未导入的表尾合计行：第5行（记录数 3）、…".
QString skippedRowsText(const QStringList &skipped);

namespace docimport {

inline const QString kOk = QStringLiteral("可顺利导入");
inline const QString kNoGoods = QStringLiteral("商品不存在");
inline const QString kNotStocked = QStringLiteral("商品在该仓库没有库存");
inline const QString kNoQty = QStringLiteral("数量不能为空");
inline const QString kBadQty = QStringLiteral("数量不能为零或负数");
inline const QString kNotNumber = QStringLiteral("数量或单价不是数字");
inline const QString kNegativePrice = QStringLiteral("单价不能为负数");
inline const QString kNoPrice = QStringLiteral("单价不能为空");
inline const QString kBadPrice = QStringLiteral("单价不能为零或负数");
inline const QString kEmptySheet = QStringLiteral("模板中没有数据，不能进行导入操作！");
inline const QString kBadDiscount = QStringLiteral("折扣必须是0--1之间的数字");

// The sheet positions of the common cells (discount -1: none, 1).
struct SheetColumns {
    int code = 0, name = 1, price = 3, qty = 4, discount = -1;
};

// What the price must be: anything, not below 0 ("单价不能为负数"), or
// given and above 0 ("单价不能为空", "单价不能为零或负数").
enum class PriceCheck { Any, NotNegative, Positive };

// How a kind stages its rows.
struct StageRules {
    SheetColumns columns;
    QString stockedIn;                // products only with a stock row in this warehouse ("" any)
    bool disabledGoods = false;       // disabled products are found too
    PriceCheck price = PriceCheck::Any;
    double taxRate = 0;               // percent, on every row
    // The price of a found product whose price is 0 or empty (nothing: 0).
    std::function<double(const QString &gSn)> zeroPrice;
};

// One row as staged: its trimmed cells, the product found ("" none), the
// price, quantity and discount read, and whether it imports.
struct StagedRow {
    QStringList cells;
    QString gSn;
    double price = 0, qty = 0, discount = 1;
    bool ok = false;
};

// The kind's own staged columns of a row (batch, dates, acceptance, cost
// ...): it appends column names and their values.
using ExtraColumns = std::function<void(const StagedRow &row, QStringList &columns, Params &values)>;

struct Counts {
    int rows = 0;   // rows in the sheet
    int failed = 0; // rows staged not importable
    // The rows the sheet's reading left out (its footer), as the summary
    // names them ("第5行（合计 3）").
    QStringList skipped;
};

// Clears the operator's staged rows, then stages every row of the sheet,
// in one transaction.
// Each row: ts_dj, ts_sl, ts_dzl (discount), ts_tax (the rate), ts_taxdj,
// ts_je = price x qty x discount, ts_taxje, ts_zje = ts_je + ts_taxje,
// ts_zsl = qty (amounts to cs_jews places with cs_zjews), the product's
// unit and barcode. A row with a cell the workbook could not read as a value
// (Workbook::cellRefusal: a formula without its result, a text that cannot
// be stored) is not importable, with that reason; so is a row whose figures
// a line cannot hold (figuresStatus).

Counts stageWith(const ResultSet &sheet, const StageRules &rules, const ExtraColumns &extra = {});
inline Counts stage(const ResultSet &sheet, const SheetColumns &cols, const ExtraColumns &extra = {})
{
    StageRules r;
    r.columns = cols;
    return stageWith(sheet, r, extra);
}
// The verdict on a row's figures, the one check of what a staged line may
// hold: the texts of price, quantity and discount as read ("" empty) fill
// row.price, row.qty (to the quantity decimals) and row.discount (empty, 0 or
// refused: 1). Returns kOk or the status: the quantity given, a number,
// above 0; the price as the rules ask; a discount given a number within 0..1
// (else kBadDiscount: a date or a text is no discount); price,
// quantity and the line's amount (with the rules' tax) within the storable
// range (base/numbers.h), e.g. "数量“1e+16”不是有效的数值（…）". A price or
// quantity that is no number leaves both 0.
QString figuresStatus(const QString &priceText, const QString &qtyText, const QString &discountText,
                      const StageRules &rules, StagedRow &row);

// The sheet's headings against the template's: "" when each of the
// template's columns has its heading in the same place (blanks around a
// heading ignored; further columns may follow), else the refusal naming the
// first column that differs; one without a heading (empty, merged into a
// band, or missing) is said as such: "导入文件第2列没有标题，模板中该列是“商品名称”…".
QString headingsRefusal(const QStringList &sheetHeadings, const QStringList &templateHeadings);
// "导入文件第<n>列没有标题", n counted from 1 for the column `col` (from 0).
QString untitledColumnText(int col);
// The refusal of a sheet whose headings are not the template's, after what
// is wrong with them: "<what>，列的顺序或标题与模板不一致，不能进行导入操作！"
// (every import, read by position or by its headings).
QString notTemplateRefusal(const QString &what);

// The preview select of the staged rows (param: the operator).
QString previewSql();

// What the copy takes into the lines.
struct CopySpec {
    bool acceptance = false;    // the acceptance columns (receipts)
    QString noteFrom;           // staged column that becomes the line note ("" none)
    bool receivedAll = false;   // the received quantity follows the quantity (else unless cs_sprk)
    // The warehouse goods leave from: a kind that takes stock out gives each
    // row without batch the batches first expiring first that still hold it
    // after the rows before it and the document's lines (allocateOutbound
    // of books/batch_expiry.h), a row per batch where it spreads; "" none.
    QString batchesFrom;
};
// Copies the importable staged rows, in staging order, as the kind's lines
// under the refitted number (the operator's earlier lines move with it),
// each a line in the product's base unit at the staged price, tax and
// discount, received in full unless goods are received separately
// (cs_sprk); clears the staged rows. One transaction; returns the number
// used.
QString copyImportable(const DocKind &kind, const QString &docNo, const QString &date, const CopySpec &spec);

// The report after the copy: "导入完毕…共<n>条记录…成功导入<n>条…失败<n>条",
// then the footer row the reading left out (skippedRowsText).
QString reportText(const Counts &c);

// A date cell as the imports keep it: "/" read as "-", "" when it does not
// read as a date ("yyyy-MM-dd" or with one-digit month and day).
QString dateCell(QString text);

} // namespace docimport
