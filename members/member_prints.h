#pragma once
// Printouts of the member windows through our own templates in report/:
// the member list (hyxx), members' till bills (hyxs), the top-up history
// (hyxfb), birthdays (hysr) and the receipt of one top-up (hyxf).
#include "base/sql_conn.h"

#include <QString>

namespace members {

// The receipt of the history number: printed `copies` times without a
// dialog.
void printTopUpReceipt(const QString &djh, int copies);
// The receipt of one history row, previewed ("查看单据"): only that row, though
// a number may be shared (the releases of one sign-in, a transfer's two rows,
// releases numbered with a till bill).
void previewHistoryRow(const QVariant &id);
// A list printout with its variables ("name" -> value) and rows, previewed.
void previewList(const QString &templateFile, const ResultSet &rows, const QList<QPair<QString, QString>> &vars,
                 bool companyFull = true);

} // namespace members
