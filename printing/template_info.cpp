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

QList<Entry> &registry()
{
    static QList<Entry> entries;
    return entries;
}

// The templates of stored documents, by the kind of their variables and the
// prefix of their numbers (the templates ending in 2 are the same documents
// without purchase prices or in another layout).
struct DocTemplate {
    const char *file;
    const char *kind;
    const char *prefix;
};
const DocTemplate kDocTemplates[] = {
    {"cgjh.fr3", "cgjh", "CJ"},   {"cgjh2.fr3", "cgjh", "CJ"},   {"cgth.fr3", "cgth", "CT"},
    {"cgth2.fr3", "cgth", "CT"},  {"cgd.fr3", "cgd", "CD"},      {"cgd2.fr3", "cgd", "CD"},
    {"spxs.fr3", "spxs", "XS"},   {"spxs2.fr3", "spxs", "XS"},   {"spxs3.fr3", "spxs", "XS"},
    {"spxs4.fr3", "spxs", "XS"},  {"xsth.fr3", "xsth", "XT"},    {"xsth2.fr3", "xsth", "XT"},
    {"xsth4.fr3", "xsth", "XT"},  {"xshh.fr3", "xshh", "XH"},    {"xsd.fr3", "spdd", "XD"},
    {"xsd2.fr3", "spdd", "XD"},   {"khjh.fr3", "khjh", "khjh"},  {"kcdbd.fr3", "kcdb", "DB"},
    {"kcdbd2.fr3", "kcdb", "DB"}, {"kcpdd.fr3", "kcpd", "PD"},   {"bsby.fr3", "spbs", "BS"},
    {"bsby2.fr3", "spby", "BY"},  {"cfd.fr3", "spcf", "CF"},     {"cfd2.fr3", "spcf", "CF"},
    {"kbd.fr3", "spkb", "KB"},    {"kbd2.fr3", "spkb", "KB"},    {"scrkd.fr3", "SC", "SC"},
    {"scrkd2.fr3", "SC", "SC"},   {"sctkd.fr3", "SC", "ST"},     {"sctkd2.fr3", "SC", "ST"},
    {"bmlyd.fr3", "LY", "LY"},    {"bmlyd2.fr3", "LY", "LY"},    {"bmthd.fr3", "LY", "LT"},
    {"bmthd2.fr3", "LY", "LT"},   {"bmbfd.fr3", "LY", "LF"},     {"bmbfd2.fr3", "LY", "LF"},
};

const QStringList kLineDatasets = {QStringLiteral("frxDBDataset1"), QStringLiteral("frxDBDataset2")};

void registerBuiltIns()
{
    for (const DocTemplate &d : kDocTemplates) {
        const QString kind = QString::fromLatin1(d.kind), prefix = QString::fromLatin1(d.prefix);
        registerTemplateInfo(QString::fromLatin1(d.file), [kind, prefix] { return describeDocTemplate(kind, prefix); });
    }
    registerTemplateInfo(QStringLiteral("posxsd.fr3"), [] {
        return describePrintRoutine([](Report &r) { printPosXsd(r, QString()); }, kLineDatasets);
    });
    for (const char *f : {"posxp.fr3", "posxp58.fr3"})
        registerTemplateInfo(QString::fromLatin1(f), [] {
            return describePrintRoutine([](Report &r) { printPosXp(r, QString(), 1); }, kLineDatasets);
        });
}

void ensureBuiltIns()
{
    static const bool done = [] {
        registerBuiltIns();
        return true;
    }();
    Q_UNUSED(done);
}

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
    void preview(Report &, const PreparedReport &, QWidget *) override { snapshot(); }
    void print(const PreparedReport &, const QString &) override { snapshot(); }
};

// The prefix whose line select prints a document: as prepareDocPrint picks it
// (scrap comes under the requisition lines, production returns under the receipts').
QString linesPrefix(const QString &kind, const QString &numberPrefix)
{
    if (kind == QLatin1String("khjh")) return kind;
    if (kind == QLatin1String("LY") && numberPrefix != QLatin1String("LT")) return QStringLiteral("LY");
    if (kind == QLatin1String("SC") && numberPrefix != QLatin1String("ST")) return QStringLiteral("SC");
    return numberPrefix;
}

void addUnique(QStringList &list, const QString &v)
{
    for (const QString &e : list)
        if (e.compare(v, Qt::CaseInsensitive) == 0) return;
    list << v;
}

TemplateDataset *datasetOf(TemplateInfo &info, const QString &name)
{
    for (TemplateDataset &d : info.datasets)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) return &d;
    info.datasets.append({name, {}});
    return &info.datasets.last();
}

} // namespace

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

void registerTemplateInfo(const QString &file, TemplateDescriber describe)
{
    const int i = findEntry(file);
    if (i >= 0) registry()[i].describe = std::move(describe);
    else registry().append({file, std::move(describe)});
}

TemplateInfo templateInfo(const QString &file)
{
    ensureBuiltIns();
    const int i = findEntry(file);
    if (i < 0) return {};
    try {
        return registry()[i].describe();
    } catch (const std::exception &) {
        return {};
    }
}

QStringList describedTemplates()
{
    ensureBuiltIns();
    QStringList out;
    for (const Entry &e : registry()) out << e.file;
    return out;
}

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
        dataModule()->Q_GoodsPrin.close();
    } catch (...) {
        setReportOutput(previous);
        throw;
    }
    setReportOutput(previous);
    return info;
}

TemplateInfo describeDocTemplate(const QString &kind, const QString &prefix)
{
    TemplateInfo info = describePrintRoutine(
        [&](Report &rep) {
            printDocVars(rep, QString(), kind);
            openPrintLines(rep, printDocLines(QString(), linesPrefix(kind, prefix)));
        },
        kLineDatasets);
    info.docKind = kind;
    info.docPrefix = prefix;
    return info;
}

TemplateInfo templateUses(const ReportTemplate &t)
{
    TemplateInfo info;
    static const QRegularExpression field(QStringLiteral(R"(\[(sum\(|count\()?([^\[\]()#]+?)\)?\])"));
    const auto scan = [&](const QString &text) {
        // "[[" and "]]" are the brackets themselves.
        QString s = text;
        s.replace(QStringLiteral("[["), QStringLiteral("  ")).replace(QStringLiteral("]]"), QStringLiteral("  "));
        for (auto it = field.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString name = m.captured(2).trimmed();
            const int dot = name.indexOf(QLatin1Char('.'));
            if (m.captured(1) == QLatin1String("count(")) datasetOf(info, name);
            else if (dot > 0) addUnique(datasetOf(info, name.left(dot))->fields, name.mid(dot + 1));
            else if (!name.isEmpty()) addUnique(info.variables, name);
        }
    };
    scan(t.title);
    for (const ReportBand &b : t.bands) {
        if (!b.dataset.isEmpty()) datasetOf(info, b.dataset);
        if (!b.condition.isEmpty()) scan(QLatin1Char('[') + b.condition + QLatin1Char(']'));
        for (const ReportObject &o : b.objects)
            if (o.kind == ReportObjectKind::Text || o.kind == ReportObjectKind::Barcode || o.kind == ReportObjectKind::Image)
                scan(o.text);
    }
    return info;
}

QString latestDocument(const QString &prefix)
{
    const DocKind *k = docKind(prefix == QLatin1String("khjh") ? QStringLiteral("JH") : prefix);
    if (!k) return {};
    const QString like = (prefix == QLatin1String("khjh") ? QStringLiteral("JH") : prefix) + QLatin1Char('%');
    QString no = queryScalar(QStringLiteral("select gl_djh from %1 where gl_djh like ? order by id desc limit 1")
                                 .arg(QString::fromLatin1(k->header)),
                             {like});
    if (no.isEmpty() && prefix == QLatin1String("khjh"))
        no = queryScalar(QStringLiteral("select gl_djh from %1 where gl_djh like 'HH%' order by id desc limit 1")
                             .arg(QString::fromLatin1(k->header)));
    return no;
}

PreparedReport prepareTemplatePreview(Report &rep, const ReportTemplate &t, const QString &file)
{
    rep.setTemplate(t, file);
    const TemplateInfo info = [&] {
        ensureBuiltIns();
        const int i = findEntry(file);
        return i < 0 ? TemplateInfo() : templateInfo(file);
    }();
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
    openPrintLines(rep, printDocLines(no, linesPrefix(info.docKind, no.left(2))));
    printDocVars(rep, no, info.docKind);
    PreparedReport pages = rep.prepare();
    dataModule()->Q_GoodsPrin.close();
    return pages;
}
