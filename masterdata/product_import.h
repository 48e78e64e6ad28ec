#pragma once
// Importing products from the first sheet of a workbook whose headers are
// mapped onto product fields (the vocabulary of jxc_import). The mapping
// (jxc_importchk) and the list (jxc_importdata) are shared tables: every row
// this program writes there carries the run's tag in a_name, and only rows of
// that tag are read and emptied, so two workstations importing at the same
// time keep their own lists.
#include <QHash>
#include <QString>
#include <functional>

// The tag of this program run (unique per run, at most 32 characters).
QString importRunTag();

inline const QString kNoImportRows = QStringLiteral("模板中没有数据，不能进行导入操作！");

// The class chosen in the wizard; an empty code means each row names its
// class in its "商品类别" column.
struct ImportClass {
    QString gcSn;
    QString gcCid;
    QString name;
};

// Reads the headers of the workbook's first sheet and writes one mapping row
// per column, mapped and ticked when the header is a vocabulary caption.
// Returns "" and the column count, or the message of an unreadable workbook.
QString readImportHeaders(const QString &path, int *columnCount = nullptr);
// The mapping of the run: product column -> header (ticked rows with a column).
QHash<QString, QString> importMapping();

// Lists the sheet's rows that have a name: "[" + code + "]" + name, ticked
// when tickAll. The code shown is the row's code cell, or with autoNumber
// the running automatic code of the class. Returns the count listed, or -1
// with the message in *error.
int buildImportList(const QString &path, bool autoNumber, const ImportClass &cls, bool tickAll, QString *error);
// Ticks or unticks every listed row.
void tickAllImportRows(bool on);

struct ImportOptions {
    QString path;
    bool autoNumber = true;
    ImportClass cls;
    bool uniqueName = false;    // "商品名称不允许重复"
    bool uniqueBarcode = false; // "条码不能重复"
    // Called every so many rows with the rows done; returning false stops
    // the import and undoes every row.
    std::function<bool(int)> progress;
};

struct ImportResult {
    int read = 0, imported = 0, cancelled = 0;
    int failed() const { return read - cancelled - imported; }
    QString error; // non-empty: nothing was imported (the reason)
    QString summary() const;
};

// Imports the ticked rows: each row is checked and written whole (the product
// and the unit it adds) or not at all, with its status in the list; the run
// is one transaction, so a database error or a stop undoes every row.
ImportResult runProductImport(const ImportOptions &o);
