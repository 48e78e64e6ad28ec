#include "tests/support/report_support.h"

#include "printing/report_text.h"

#include <QHash>
#include <QProcess>
#include <QRawFont>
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
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfGlyphText(const QString &text)
{
    static const QHash<quint32, QChar> firstOfGlyph = [] {
        QHash<quint32, QChar> m;
        const QRawFont raw = QRawFont::fromFont(reportFont(kReportDefaultFont, 9, false, false, false));
        for (uint uc = 0x2E80; uc < 0x10000; ++uc) { // the CJK blocks
            if (QChar::isSurrogate(uc)) continue;
            const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(uc)));
            if (!g.isEmpty() && g.first() != 0 && !m.contains(g.first())) m.insert(g.first(), QChar(uc));
        }
        return m;
    }();
    const QRawFont raw = QRawFont::fromFont(reportFont(kReportDefaultFont, 9, false, false, false));
    QString out;
    for (QChar c : text) {
        if (c.unicode() < 0x2E80) {
            out += c;
            continue;
        }
        const QList<quint32> g = raw.glyphIndexesForString(QString(c));
        out += (!g.isEmpty() && firstOfGlyph.contains(g.first())) ? firstOfGlyph.value(g.first()) : c;
    }
    return out;
}
