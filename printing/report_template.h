#pragma once
// A print template: the page, the default variables and the bands with their
// objects, as read from a template file in the program's report folder.
// The file format is described in FORMAT.md beside this header.
#include <QColor>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A template that cannot be read, or a report that cannot be printed. The
// message is the system's own text, ready to be shown.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

enum class ReportObjectKind { Text, Line, Rect, Image, Barcode };

struct ReportObject {
    ReportObjectKind kind = ReportObjectKind::Text;
    QRectF rect;               // mm, relative to the band's top-left corner
    QLineF line;               // Line: from (x1,y1) to (x2,y2), mm
    QString text;              // Text: content with [..] fields; Barcode: data; Image: file
    QString format;            // display mask of the values put into the text
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QString family;            // empty: the template's font
    double fontSize = 0;       // points; 0: the template's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString frame;             // sides drawn around the object: any of "ltrb"
    double frameWidth = 0.2;   // mm; also the width of lines and boxes
    QColor color = Qt::black;
    QColor fill;               // invalid: not filled
    bool wrap = true;          // Text: break long lines
    bool stretch = false;      // Text: grow downwards to show the whole text
    QString barcodeType;       // Barcode: "code128", "code39", "ean13", "qr"
    bool showText = true;      // Barcode: human-readable line under the bars
};

enum class BandKind {
    PageHeader, ReportTitle, ColumnHeader, GroupHeader, MasterData,
    GroupFooter, ColumnFooter, ReportSummary, PageFooter
};

struct ReportBand {
    BandKind kind = BandKind::MasterData;
    double height = 0;         // mm
    QString dataset;           // MasterData: the dataset it repeats for
    QString condition;         // GroupHeader: "dataset.field" whose change starts a group
    int rowsPerPage = 0;       // MasterData: start a new page after this many rows (0: as they fit)
    int columns = 1;           // MasterData: rows laid out across this many columns, then down
    double columnWidth = 0;    // MasterData: mm from one column to the next (0: the body's width / columns)
    QList<ReportObject> objects;

    // The distance between two columns of the data band on a body of bodyWidth mm.
    double columnStep(double bodyWidth) const { return columnWidth > 0 ? columnWidth : bodyWidth / qMax(1, columns); }
};

struct ReportTemplate {
    QString title;             // the preview's caption and the print job's name; may hold [fields]
    bool roll = false;         // continuous roll paper: one page as long as the content
    double width = 210;        // mm
    double height = 297;       // mm (ignored for roll paper)
    QMarginsF margins{10, 10, 10, 10};
    QString fontFamily;
    double fontSize = 9;
    QList<QPair<QString, QString>> variables; // the template's defaults, in order
    QList<ReportBand> bands;

    // The first band of a kind, or nullptr.
    const ReportBand *band(BandKind kind) const;
    // Every band of a kind, in file order.
    QList<const ReportBand *> bandsOf(BandKind kind) const;

    // Reads a template; errors name the file and the line.
    static ReportTemplate parse(const QByteArray &data, const QString &fileName);
    // The template as file text (the designer writes this).
    QByteArray toXml() const;
};

// The barcode types a template may name.
const QStringList &reportBarcodeTypes();

// A colour as the file writes it: "#rrggbb", or "#aarrggbb" when not opaque.
QString reportColorText(const QColor &c);

// Fonts of templates that name none: Latin letters and digits in the first,
// Chinese in the second (which is also the fallback of every named font).
// Latin text stays in a Latin face so that PDF exports keep every digit
// searchable and copyable.
inline const QString kReportLatinFont = QStringLiteral("Liberation Sans");
inline const QString kReportDefaultFont = QStringLiteral("Noto Sans CJK SC");
