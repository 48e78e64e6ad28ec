#pragma once
// Report tests: a recorder in place of the preview window and the printers,
// and the text of a PDF file.
#include "printing/report.h"

#include <QStringList>

class RecordingReportOutput : public ReportOutput {
public:
    RecordingReportOutput();
    ~RecordingReportOutput() override;
    void preview(Report &report, const PreparedReport &pages, QWidget *parent) override;
    void print(const PreparedReport &pages, const QString &printerName) override;

    QList<PreparedReport> previewed;
    QList<PreparedReport> printed;
    QStringList printers;
    // Variables of the report at each preview or print, "name=value".
    QList<QStringList> variables;

private:
    ReportOutput *m_previous;
};

bool pdfToTextAvailable();
// The text of a PDF (pdftotext, layout kept).
QString pdfText(const QString &path);
