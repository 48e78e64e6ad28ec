/*
 * Implements the Report class: a loaded template, a list of plain variables and named datasets,
 * which prepare() lays out into pages. preview and print hand those pages to the one installed
 * ReportOutput, and exportPdf writes them to a file. load builds a path under the program folder,
 * loadFromFile reads and parses the file, and setTemplate replaces the template and resets the
 * variables to the template's own. preview and print raise ReportError when no template is loaded
 * or no output has been installed.
 */
#include "printing/report.h"

#include "books/data_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// The one output every preview and printout goes through; setReportOutput only swaps this pointer
// and never deletes it.
ReportOutput *g_output = nullptr;

ReportOutput &output()
{
    if (!g_output) throw ReportError(QStringLiteral("没有可用的打印输出。"));
    return *g_output;
}

} // namespace

ReportOutput *setReportOutput(ReportOutput *out)
{
    // Returning the previous output lets a caller put it back afterwards.
    ReportOutput *prev = g_output;
    g_output = out;
    return prev;
}

QString PreparedPage::text() const
{
    // Only text items with text take part; empty ones would add blank cells.
    QList<const PreparedItem *> texts;
    for (const PreparedItem &it : items)
        if (it.kind == ReportObjectKind::Text && !it.text.isEmpty()) texts.append(&it);
    // Items are ordered by top, with tops within 0.01 mm counting as equal, and then by left.
    std::stable_sort(texts.begin(), texts.end(), [](const PreparedItem *a, const PreparedItem *b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.01) return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList lines;
    QString cur;
    double curTop = -1;
    for (const PreparedItem *it : texts) {
        // An item joins the current line when its top is within 0.01 mm of the line's first item,
        // tab-separated; e.g. tops 10.000 and 10.005 share a line, while 10.02 starts a new one.
        if (curTop >= 0 && qAbs(it->rect.top() - curTop) <= 0.01) {
            cur += QLatin1Char('\t') + it->text;
        } else {
            if (curTop >= 0) lines << cur;
            cur = it->text;
            curTop = it->rect.top();
        }
    }
    // Flushes the last line; a page without text gives an empty string.
    if (curTop >= 0) lines << cur;
    return lines.join(QLatin1Char('\n'));
}

QString PreparedReport::text() const
{
    QStringList all;
    for (const PreparedPage &p : pages) all << p.text();
    // Pages are separated by a form feed on a line of its own.
    return all.join(QStringLiteral("\n\f\n"));
}

Report::Report() = default;
Report::~Report() = default;

void Report::load(const QString &fileName)
{
    // The path is exeDir() followed directly by report/ and the name; no separator is added
    // between them here.
    loadFromFile(exeDir() + QStringLiteral("report/") + fileName);
}

void Report::loadFromFile(const QString &path)
{
    QFile f(path);
    // Both checks throw before anything is assigned, so a failed load keeps the previous template,
    // path and variables.
    if (!QFileInfo(path).isFile()) throw ReportError(QStringLiteral("报表文件不存在：%1").arg(QDir::toNativeSeparators(path)));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("无法读取报表文件：%1（%2）").arg(QDir::toNativeSeparators(path), f.errorString()));
    const QByteArray data = f.readAll();
    setTemplate(ReportTemplate::parse(data, QFileInfo(path).fileName()), path);
}

void Report::setTemplate(const ReportTemplate &t, const QString &path)
{
    m_t = t;
    m_path = path;
    m_loaded = true;
    // Loading drops every variable set before, so callers set their variables after load.
    m_vars = t.variables;
}

int Report::findVar(const QString &name) const
{
    // A linear, case-insensitive search that returns the first match.
    for (int i = 0; i < m_vars.size(); ++i)
        if (m_vars[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void Report::clearVariables() { m_vars.clear(); }

void Report::setVariable(const QString &name, const QString &value)
{
    const int i = findVar(name);
    // An existing entry keeps its original spelling, so names differing only in case never give
    // two entries.
    if (i >= 0) m_vars[i].second = value;
    else m_vars.append({name, value});
}

bool Report::hasVariable(const QString &name) const { return findVar(name) >= 0; }

QString Report::variable(const QString &name) const
{
    const int i = findVar(name);
    return i >= 0 ? m_vars[i].second : QString();
}

QStringList Report::variableNames() const
{
    QStringList out;
    for (const auto &v : m_vars) out << v.first;
    return out;
}

void Report::setDataset(const QString &name, const Query *query)
{
    // Removing first keeps one dataset per name, case-insensitively; the latest call wins.
    removeDataset(name);
    m_datasets.append({name, query, {}});
}

void Report::setDataset(const QString &name, const ResultSet &rows)
{
    removeDataset(name);
    m_datasets.append({name, nullptr, rows});
}

void Report::removeDataset(const QString &name)
{
    m_datasets.erase(std::remove_if(m_datasets.begin(), m_datasets.end(),
                                    [&](const Dataset &d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; }),
                     m_datasets.end());
}

void Report::clearDatasets() { m_datasets.clear(); }

ResultSet Report::datasetRows(const QString &name) const
{
    for (const Dataset &d : m_datasets) {
        if (d.name.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (!d.query) return d.rows;
        // A query is read at this moment, so one that is not active gives no rows.
        return d.query->isActive() ? d.query->result() : ResultSet();
    }
    return {};
}

void Report::preview(QWidget *parent)
{
    if (!m_loaded) throw ReportError(QStringLiteral("没有载入报表模板，无法预览。"));
    const PreparedReport pages = prepare();
    output().preview(*this, pages, parent);
}

void Report::print(int copies, const QString &printerName)
{
    if (!m_loaded) throw ReportError(QStringLiteral("没有载入报表模板，无法打印。"));
    // The pages are laid out once and the same pages are sent once per copy.
    if (copies <= 0) return;
    const PreparedReport pages = prepare();
    for (int i = 0; i < copies; ++i) output().print(pages, printerName);
}

void Report::exportPdf(const QString &path)
{
    if (!m_loaded) throw ReportError(QStringLiteral("没有载入报表模板，无法导出。"));
    // Unlike preview and print, export does not go through the installed output.
    writeReportPdf(prepare(), path);
}
