/*
 * Records reports instead of previewing or printing them, and extracts text from PDFs through the
 * external pdftotext tool. The recorder installs itself as the report output when constructed,
 * keeping the previous output, and restores that output when destroyed. Nested recorders must
 * therefore end in the reverse order of their creation.
 */
#include "tests/support/report_support.h"

#include <QProcess>
#include <QStandardPaths>

RecordingReportOutput::RecordingReportOutput() : m_previous(setReportOutput(this)) {}
RecordingReportOutput::~RecordingReportOutput() { setReportOutput(m_previous); }

void RecordingReportOutput::preview(Report &report, const PreparedReport &pages, QWidget *)
{
    previewed.append(pages);
    QStringList vars;
    for (const QString &n : report.variableNames()) vars << n + QLatin1Char('=') + report.variable(n);
    variables.append(vars);
}

void RecordingReportOutput::print(const PreparedReport &pages, const QString &printerName)
{
    printed.append(pages);
    printers.append(printerName);
}

bool pdfToTextAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                          QStringLiteral("-")});
    // A run that fails to start or takes longer than 30 seconds yields an empty string.
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
