#pragma once
// The lines of a stored document for its printout: the select that fills the
// print dataset "frxDBDataset1" (the line table with the product data that a
// medical-device voucher shows), in the configured print order, merged by
// product or padded to whole pages on sales and purchase receipts, and the
// print entry of the operation log.
#include "base/sql_conn.h"

#include <QString>

class Report;

struct PrintSelect {
    QString sql;         // empty for a prefix without line select
    Params params;
    int rowsPerPage = 0; // page filling: the rows of one page, else 0
    bool isEmpty() const { return sql.isEmpty(); }
};

// prefix: the number's two letters ("CJ", "XS", "DB" ...), "khjh" for a
// customer goods loan; compared exactly. Writes the log entry of the print.
// With page filling on (sales: cs_cs005, purchase receipts: cs_cs006) it
// first writes this workstation's fill rows into jxc_tempspxf.
PrintSelect printDocLines(const QString &docNo, const QString &prefix);

// The log text of printing a document of the prefix ("" for an unknown one).
QString printLogText(const QString &prefix);

// Opens the data module's print query Q_GoodsPrin with the select (closed for
// an empty one) and exposes it to the report as "frxDBDataset1" and
// "frxDBDataset2", with the rows per page of page filling.
void openPrintLines(Report &rep, const PrintSelect &sel);

// The whole preparation of a stored document's printout: loads the template
// from the report folder, opens the lines and sets the header variables of
// the kind (printDocVars). The number's prefix picks the lines ("khjh" for
// kind "khjh"). The caller previews or prints, then closes Q_GoodsPrin.
void prepareDocPrint(Report &rep, const QString &templateFile, const QString &docNo, const QString &kind);

