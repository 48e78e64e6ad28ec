#pragma once
// Pages chosen in a print dialog and the text layer of a PDF printed from
// them.
#include "printing/report.h"

// Names in the text layer of a PDF written from `rep` the characters printed
// where the font draws one like another (大 rather than the radical ⼤), as
// writeReportPdf does. Throws ReportError when the file cannot be rewritten.
void nameReportPdfText(const PreparedReport &rep, const QString &path);
// The pages a print dialog chose: pages `from` to `to` (1-based; 0 and 0 for
// every page), `copies` times over, each copy whole when collated, else each
// page `copies` times before the next.
PreparedReport chosenPages(const PreparedReport &rep, int from, int to, int copies, bool collate);
