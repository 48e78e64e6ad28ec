#pragma once
// The imports that update existing products from a workbook laid out like a
// fixed template, read by column position: auxiliary units, one price
// column, the storage location. A sheet whose column captions are not the
// template's is refused before anything is written (another list's export
// would otherwise land in the wrong fields). Each sheet row gets a result
// line in the operator's scratch rows (flag ghs_sn "0" correct, "1" a
// finding that can still be imported, "2" not importable, and the status
// text).
#include <QString>
#include <QStringList>

struct SmallImportCounts {
    int rows = 0;      // sheet rows read
    int failures = 0;  // rows not importable (auxiliary units)
    int successes = 0; // rows written (prices, locations)
    QStringList skipped; // the footer row the reading left out (sheetRowText)
};

// The column captions of the templates, in their order.
QStringList auxUnitHeadings();
QStringList priceHeadings();
QStringList locationHeadings();

// Auxiliary units, reading: one result line per row in jxc_tempspxf2.
// Returns "" or the message of an unreadable workbook or of one not laid out
// like the template (then nothing is staged: the rows of a sheet read before
// are given up, and counts is empty).
QString readAuxUnitSheet(const QString &path, SmallImportCounts &counts);
// Auxiliary units, import: every line flagged "0" or "1" replaces the
// product's auxiliary unit of that name, prices being the product's times the
// factor, a unit name not yet in the unit list is added to it, and the
// products' packing fields follow; one transaction. Empties the operator's
// scratch rows and returns the summary.
QString importAuxUnits(const SmallImportCounts &counts);

// The price columns the price import offers: caption and column.
struct PriceColumn {
    QString caption;
    QString column;
};
QList<PriceColumn> importPriceColumns();
// Prices and locations: reading and writing together. Result lines go to
// jxc_tempspxf; the updates of every correct row are one transaction.
// Returns "" and fills the counts, or the message of an unreadable workbook
// or of one not laid out like the template (then nothing is changed).
QString importPriceSheet(const QString &path, const QString &column, SmallImportCounts &counts);
QString importLocationSheet(const QString &path, SmallImportCounts &counts);
// The summary of the price and location imports.
QString smallImportSummary(const SmallImportCounts &counts);
