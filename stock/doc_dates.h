#pragma once
// The numbers and texts of the stock documents' date dialog (TF_ModiDate).
#include <QString>

// The number a saved document would carry at `newDate` ("yyyy-MM-dd"): the
// opening number when the date is the opening date or the prefix names no
// kind with a line table; else the next number of that day over the kind's
// line table.
QString modiDateNumber(const QString &openingNo, const QString &openingDate, const QString &newDate);

// The note as stored: trimmed, sqlSafeName, at most 200 characters.
QString modiDateNote(const QString &typed);
