/*
 * Keeps a registry of describers keyed by template file name, and a list of file-name patterns for
 * the stored-document kinds. Both are filled on first use by ensureBuiltIns. templateInfo prefers
 * an explicit entry over a document family and turns any exception into an empty description.
 * describePrintRoutine produces a description by running a real print routine with the report
 * output swapped for Swallow. It takes a snapshot of the report's variables and dataset columns at
 * each caught preview or print, and once more at the end, then merges them all. templateUses scans
 * a template's own texts for bracketed fields, and prepareTemplatePreview uses a description to
 * fill a designer preview with the latest stored document.
 */
#include "printing/template_info.h"

#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "printing/pos_print.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"

#include <QRegularExpression>
#include <QSet>

namespace {

struct Entry {
    QString file;
    TemplateDescriber describe;
};

// Built on first use, so it exists whichever caller registers first.
QList<Entry> &registry()
{
    static QList<Entry> entries;
    return entries;
}

// The templates of a document kind: its base name ("cgjh" from the template
// "cgjh.fr3" or the login state's "cgjhFr3") and the variants of the base
// with one digit ("cgjh2.fr3" without purchase prices, "spxs3.fr3" another
// print style).
struct DocFamily {
    QRegularExpression files;
    const DocKind *kind;
};

QList<DocFamily> &docFamilies()
{
    static QList<DocFamily> families;
    return families;
}

// The two line datasets that every document and POS description reads, whether or not the template
// uses them.
const QStringList kLineDatasets = {QStringLiteral("frxDBDataset1"), QStringLiteral("frxDBDataset2")};

// Makes one case-insensitive pattern per kind that has both printVars and printLines: the escaped
// base, one optional digit, then ".fr3". The base is templateBase, otherwise templateVar without
// its last three characters. A kind with neither is skipped. The POS templates get explicit
// describers that run their print routine with no document.
void registerBuiltIns()
{
    // Stored documents: every kind that prints through the variable routine
    // and a line select, as the document kinds registry says.
    for (const DocKind &k : docKinds()) {
        if (!k.printVars || !k.printLines) continue;
        QString base = k.templateBase ? QString::fromLatin1(k.templateBase) : QString();
        if (base.isEmpty() && k.templateVar) base = QString::fromLatin1(k.templateVar).chopped(3); // "cgjhFr3"
        if (base.isEmpty()) continue;
        docFamilies().append({QRegularExpression(QStringLiteral("^%1\\d?\\.fr3$").arg(QRegularExpression::escape(base)),
                                                 QRegularExpression::CaseInsensitiveOption),
                              &k});
    }
    registerTemplateInfo(QStringLiteral("posxsd.fr3"), [] {
        return describePrintRoutine([](Report &r) { printPosXsd(r, QString()); }, kLineDatasets);
    });
    for (const char *f : {"posxp.fr3", "posxp58.fr3"})
        registerTemplateInfo(QString::fromLatin1(f), [] {
            return describePrintRoutine([](Report &r) { printPosXp(r, QString(), 1); }, kLineDatasets);
        });
}

// The static's initializer runs only on the first call, so the built-ins are registered lazily and
// once.
void ensureBuiltIns()
{
    static const bool done = [] {
        registerBuiltIns();
        return true;
    }();
    Q_UNUSED(done);
}

// Linear search that returns the index of the first case-insensitive match, or -1.
int findEntry(const QString &file)
{
    const QList<Entry> &r = registry();
    for (int i = 0; i < r.size(); ++i)
        if (r[i].file.compare(file, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Catches every preview and printout of a routine being described, noting
// what the report held at that moment (its queries may be closed afterwards).
class Swallow : public ReportOutput {
public:
    std::function<void()> snapshot;
    // Both outputs only take a snapshot, so nothing is shown and nothing reaches a printer.
    void preview(Report &, const PreparedReport &, QWidget *) override { snapshot(); }
    void print(const PreparedReport &, const QString &) override { snapshot(); }
};

// The prefix of the line select that prints a document of the number prefix.
QString linesPrefix(const QString &numberPrefix)
{
    // Falls back to the number prefix itself when the kind is unknown or has no printLines.
    const DocKind *k = docKind(numberPrefix);
    return k && k->printLines ? QString::fromLatin1(k->printLines) : numberPrefix;
}

// Keeps the first spelling: a later name differing only in case is dropped.
void addUnique(QStringList &list, const QString &v)
{
    for (const QString &e : list)
        if (e.compare(v, Qt::CaseInsensitive) == 0) return;
    list << v;
}

// Finds a dataset by case-insensitive name, or appends an empty one. The pointer refers into
// info.datasets, so it should be used before the list is appended to again.
TemplateDataset *datasetOf(TemplateInfo &info, const QString &name)
{
    for (TemplateDataset &d : info.datasets)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) return &d;
    info.datasets.append({name, {}});
    return &info.datasets.last();
}

} // namespace

// Variables and fields are unioned case-insensitively, keeping this description's order and
// appending only new names. The document kind and prefix come from the other description only
// while this one has none, so the first kind merged wins.
void TemplateInfo::merge(const TemplateInfo &other)
{
    for (const QString &v : other.variables) addUnique(variables, v);
    for (const TemplateDataset &d : other.datasets) {
        TemplateDataset *mine = datasetOf(*this, d.name);
        for (const QString &f : d.fields) addUnique(mine->fields, f);
    }
    if (docKind.isEmpty()) {
        docKind = other.docKind;
        docPrefix = other.docPrefix;
    }
}

// Replacing keeps the entry where it was, and a new file goes to the end. Because registerBuiltIns
// also calls this, a built-in registered later under the same file name replaces an earlier
// describer.
void registerTemplateInfo(const QString &file, TemplateDescriber describe)
{
    const int i = findEntry(file);
    if (i >= 0) registry()[i].describe = std::move(describe);
    else registry().append({file, std::move(describe)});
}

// The document kind a template file prints, nullptr for none.
const DocKind *docKindOfTemplate(const QString &file)
{
    // Families are filled only by ensureBuiltIns, so it runs first. The first matching pattern
    // decides the kind.
    ensureBuiltIns();
    for (const DocFamily &f : docFamilies())
        if (f.files.match(file).hasMatch()) return f.kind;
    return nullptr;
}

// An explicit registration wins over a document family. Any std::exception thrown while describing
// is swallowed, and the result is an empty description.
TemplateInfo templateInfo(const QString &file)
{
    ensureBuiltIns();
    const int i = findEntry(file);
    try {
        if (i >= 0) return registry()[i].describe();
        if (const DocKind *k = docKindOfTemplate(file))
            return describeDocTemplate(QString::fromLatin1(k->printVars), QString::fromLatin1(k->prefix));
    } catch (const std::exception &) {
    }
    return {};
}

// Answers without running any describer.
bool hasTemplateInfo(const QString &file) { return findEntry(file) >= 0 || docKindOfTemplate(file); }

// take reads the report's variable names and drops those the loaded template defines itself as
// defaults. It then reads the columns of the given datasets, plus every dataset the loaded
// template references, and leaves out datasets with no columns. It runs at each caught output and
// once after the routine; merge unions the results. The previous output is restored on the normal
// path and before any exception is rethrown.
TemplateInfo describePrintRoutine(const std::function<void(Report &)> &print, const QStringList &datasetNames)
{
    TemplateInfo info;
    Report rep;
    const auto take = [&] {
        TemplateInfo now;
        now.variables = rep.variableNames();
        if (rep.isLoaded())
            for (const auto &v : rep.templ().variables) now.variables.removeAll(v.first);
        QStringList names = datasetNames;
        if (rep.isLoaded())
            for (const TemplateDataset &d : templateUses(rep.templ()).datasets) addUnique(names, d.name);
        for (const QString &n : names) {
            const ResultSet rows = rep.datasetRows(n);
            if (!rows.columns.isEmpty()) now.datasets.append({n, rows.columns});
        }
        info.merge(now);
    };
    Swallow swallow;
    swallow.snapshot = take;
    ReportOutput *previous = setReportOutput(&swallow);
    try {
        Transaction tx(db()); // never committed: the log line and any scratch rows go again
        rep.clearVariables();
        try {
            print(rep);
        } catch (const ReportError &) {
            // A missing template still tells what was set before loading it failed.
        }
        take();
        // Closed only after the final snapshot has read the columns of the line datasets.
        dataModule()->Q_GoodsPrin.close();
    } catch (...) {
        setReportOutput(previous);
        throw;
    }
    setReportOutput(previous);
    return info;
}

// Runs the kind's variable routine and its line select with an empty document number. It then tags
// the result with the kind and prefix, which makes prepareTemplatePreview look for a real
// document.
TemplateInfo describeDocTemplate(const QString &kind, const QString &prefix)
{
    TemplateInfo info = describePrintRoutine(
        [&](Report &rep) {
            printDocVars(rep, QString(), kind);
            openPrintLines(rep, printDocLines(QString(), linesPrefix(prefix)));
        },
        kLineDatasets);
    info.docKind = kind;
    info.docPrefix = prefix;
    return info;
}

TemplateInfo templateUses(const ReportTemplate &t)
{
    TemplateInfo info;
    // Matches "[name]", "[dataset.field]", "[sum(dataset.field)]" and "[count(dataset)]". Group 1
    // is the optional function opening, and group 2 is the name, which holds no brackets,
    // parentheses or '#'.
    static const QRegularExpression field(QStringLiteral(R"(\[(sum\(|count\()?([^\[\]()#]+?)\)?\])"));
    const auto scan = [&](const QString &text) {
        // "[[" and "]]" are the brackets themselves.
        QString s = text;
        // Each doubled bracket becomes two spaces, which keeps the text the same length and keeps
        // it from opening or closing a field.
        s.replace(QStringLiteral("[["), QStringLiteral("  ")).replace(QStringLiteral("]]"), QStringLiteral("  "));
        for (auto it = field.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString name = m.captured(2).trimmed();
            const int dot = name.indexOf(QLatin1Char('.'));
            // "[count(goods)]" only marks the dataset goods as used. "[sum(goods.price)]" adds the
            // field price to goods. Any other non-empty name without a dot past its first
            // character counts as a variable.
            if (m.captured(1) == QLatin1String("count(")) datasetOf(info, name);
            else if (dot > 0) addUnique(datasetOf(info, name.left(dot))->fields, name.mid(dot + 1));
            else if (!name.isEmpty()) addUnique(info.variables, name);
        }
    };
    scan(t.title);
    for (const ReportBand &b : t.bands) {
        if (!b.dataset.isEmpty()) datasetOf(info, b.dataset);
        // The group condition is wrapped in brackets so it is read like a field in a text.
        if (!b.condition.isEmpty()) scan(QLatin1Char('[') + b.condition + QLatin1Char(']'));
        for (const ReportObject &o : b.objects)
            if (o.kind == ReportObjectKind::Text || o.kind == ReportObjectKind::Barcode || o.kind == ReportObjectKind::Image)
                scan(o.text);
    }
    return info;
}

// Takes the number with the highest id among headers whose number starts with the prefix. The
// table and column names come from the kind, and the prefix is bound as a LIKE pattern. An unknown
// prefix gives an empty string without a query.
QString latestDocument(const QString &prefix)
{
    const DocKind *k = docKind(prefix);
    if (!k) return {};
    return queryScalar(QStringLiteral("select %1 from %2 where %1 like ? order by id desc limit 1")
                           .arg(QString::fromLatin1(k->number), QString::fromLatin1(k->header)),
                       {prefix + QLatin1Char('%')});
}

// The template is set first, so the no-document path also prepares with it. A failing lookup of
// the latest document counts as no document. With a number, the lines are opened before the
// variables are set, and the line select is chosen by the number's first two characters. tx is
// never committed.
PreparedReport prepareTemplatePreview(Report &rep, const ReportTemplate &t, const QString &file)
{
    rep.setTemplate(t, file);
    const TemplateInfo info = hasTemplateInfo(file) ? templateInfo(file) : TemplateInfo();
    QString no;
    if (!info.docKind.isEmpty()) {
        try {
            no = latestDocument(info.docPrefix);
        } catch (const std::exception &) {
            no.clear();
        }
    }
    if (no.isEmpty()) return rep.prepare();
    // As printing does it, but inside a transaction that is rolled back: the
    // print log entry and the fill rows of page filling are not kept.
    Transaction tx(db());
    openPrintLines(rep, printDocLines(no, linesPrefix(no.left(2))));
    printDocVars(rep, no, info.docKind);
    PreparedReport pages = rep.prepare();
    dataModule()->Q_GoodsPrin.close();
    return pages;
}
