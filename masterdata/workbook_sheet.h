#pragma once
// Reading the sheet an import takes its rows from.
#include "base/sql_conn.h"

#include <QString>
#include <optional>

// The first sheet of the workbook at path (only its column captions when
// captionsOnly), the workbook closed again; nothing when the file cannot be
// read as a workbook or has no sheet.
std::optional<ResultSet> readFirstSheet(const QString &path, bool captionsOnly = false);
