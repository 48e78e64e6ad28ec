#pragma once
// The report component: a template loaded from the program's report folder,
// filled with variables and named datasets, laid out into pages and then
// previewed, printed or exported as PDF.
//
//   Report rep;
//   rep.load(QStringLiteral("cgjh.fr3"));          // <program folder>report/cgjh.fr3
//   rep.setDataset(QStringLiteral("frxDBDataset1"), &F_DataModule->Q_GoodsPrin);
//   rep.setVariable(QStringLiteral("comName"), companyName);
//   rep.preview();                                // or rep.print(2) / rep.exportPdf(path)
//
// Variables are plain values: what is set is printed as it stands, never
// evaluated, so quotes, brackets and long texts come out unchanged.
#include "base/sql_conn.h"
#include "printing/report_template.h"

#include <QImage>
#include <QPageLayout>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class Query;
class QPainter;
class QPagedPaintDevice;
class QWidget;

// One drawn thing on a laid-out page; positions in mm from the page's top-left.
struct PreparedItem {
    ReportObjectKind kind = ReportObjectKind::Text;
    QRectF rect;
    QLineF line;
    QString text;              // Text: the final text; Barcode: the encoded data; Image: the file
    QString family;
    double fontSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = true;
    QString frame;
    double frameWidth = 0.2;
    QColor color = Qt::black;
    QColor fill;
    QString barcodeType;
    bool showText = true;
    QImage image;
};

struct PreparedPage {
    QSizeF size;               // mm
    QList<PreparedItem> items;
    // The texts of the page's text items, top to bottom and left to right, one per line.
    QString text() const;
};

struct PreparedReport {
    QString title;
    QList<PreparedPage> pages;
    QString text() const;      // every page's text
};

class Report {
public:
    Report();
    ~Report();

    // Loads <program folder>report/<fileName>. A missing or unreadable file
    // raises ReportError; the report keeps what it had before.
    void load(const QString &fileName);
    void loadFromFile(const QString &path);
    // Takes a template already read (the designer, tests).
    void setTemplate(const ReportTemplate &t, const QString &path = {});
    bool isLoaded() const { return m_loaded; }
    QString filePath() const { return m_path; }
    const ReportTemplate &templ() const { return m_t; }

    // Variables. Names are matched without regard to ASCII case. Loading a
    // template replaces the list by the template's defaults.
    void clearVariables();
    void setVariable(const QString &name, const QString &value);
    bool hasVariable(const QString &name) const;
    QString variable(const QString &name) const;
    QStringList variableNames() const;

    // Datasets by name. A query is read when the report is laid out, so it
    // may be opened after this call; rows are taken as they are now.
    void setDataset(const QString &name, const Query *query);
    void setDataset(const QString &name, const ResultSet &rows);
    void removeDataset(const QString &name);
    void clearDatasets();
    // The rows a dataset name gives now (empty when unknown or closed).
    ResultSet datasetRows(const QString &name) const;

    // Rows per page of the data band, overriding the template (0: the template's).
    void setRowsPerPage(int rows) { m_rowsPerPage = rows; }
    int rowsPerPage() const { return m_rowsPerPage; }

    // Lays the report out.
    PreparedReport prepare() const;
    // Shows the preview (pages, zoom, print, PDF).
    void preview(QWidget *parent = nullptr);
    // Prints copies times without a dialog, to the named printer or the
    // default one; nothing when copies is 0 or less. A printer that cannot be
    // reached raises ReportError.
    void print(int copies = 1, const QString &printerName = {});
    // Writes a PDF with the fonts embedded; failure raises ReportError.
    void exportPdf(const QString &path);

private:
    struct Dataset {
        QString name;
        const Query *query = nullptr;
        ResultSet rows;
    };
    int findVar(const QString &name) const;

    ReportTemplate m_t;
    QString m_path;
    bool m_loaded = false;
    QList<QPair<QString, QString>> m_vars;
    QList<Dataset> m_datasets;
    int m_rowsPerPage = 0;
};

// Where previews and printouts go. The forms layer installs the preview window
// and the system's printers; tests put a recorder in its place. Without one a
// preview or printout raises ReportError.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    virtual void preview(Report &report, const PreparedReport &pages, QWidget *parent) = 0;
    // One printed copy.
    virtual void print(const PreparedReport &pages, const QString &printerName) = 0;
};
// Installs an output; nullptr restores the screen and the printers. Returns the previous one.
ReportOutput *setReportOutput(ReportOutput *out);

// Painting a laid-out page onto any device (printer, PDF, image).
void paintReportPage(QPainter &p, const PreparedPage &page);
// Writes pages into a PDF file.
void writeReportPdf(const PreparedReport &rep, const QString &path);
// The page layout of a laid-out page (a page wider than high goes across).
QPageLayout reportPageLayout(const PreparedPage &page);
// Paints every page on the paged device the painter is begun on, each page in
// its own layout, then ends the painter.
void paintReportPages(QPainter &p, QPagedPaintDevice &device, const PreparedReport &rep);
// Renders one page into an image at the given resolution.
QImage renderReportPage(const PreparedPage &page, double dpi);
