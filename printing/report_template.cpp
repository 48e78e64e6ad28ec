/*
 * Reads report templates from XML into a ReportTemplate and writes them back out as XML. Parser
 * walks the document once: the root <report>, then <page>, <variables> and <band> children in any
 * order, each band holding its objects. Every attribute goes through num, flag or color, which
 * apply the default and range rules and throw ReportError naming the file and the reader's current
 * line. Rules that span bands are checked only after the whole file is read. toXml writes
 * attributes only where they differ from the defaults the parser would fill in.
 */
#include "printing/report_template.h"
#include "base/text_safe.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

// what() holds the message converted by toStdString (UTF-8); m_message keeps the original QString.
ReportError::ReportError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

// Returns the first band of the kind in stored order, or nullptr when there is none.
const ReportBand *ReportTemplate::band(BandKind kind) const
{
    for (const ReportBand &b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

// The pointers point into `bands`, so they stay valid only while that list is not changed.
QList<const ReportBand *> ReportTemplate::bandsOf(BandKind kind) const
{
    QList<const ReportBand *> out;
    for (const ReportBand &b : bands)
        if (b.kind == kind) out.append(&b);
    return out;
}

namespace {

struct KindName { BandKind kind; const char *name; };
// One table serves both directions: bandName looks up the XML name for writing, and readBand looks
// up the kind for reading.
const KindName kBandNames[] = {
    {BandKind::PageHeader, "pageHeader"},     {BandKind::ReportTitle, "reportTitle"},
    {BandKind::ColumnHeader, "columnHeader"}, {BandKind::GroupHeader, "groupHeader"},
    {BandKind::MasterData, "masterData"},     {BandKind::GroupFooter, "groupFooter"},
    {BandKind::ColumnFooter, "columnFooter"}, {BandKind::ReportSummary, "reportSummary"},
    {BandKind::PageFooter, "pageFooter"},
};

QString bandName(BandKind k)
{
    for (const KindName &kn : kBandNames)
        if (kn.kind == k) return QString::fromLatin1(kn.name);
    // A kind missing from the table gives an empty QString.
    return {};
}

// Every digit the file gave comes back: a hand-written 0.125 stays 0.125.
QString numAttr(double v) { return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 15); }

// The largest length (mm), font size (points) and rows per page a template may hold.
constexpr double kMaxMm = 3000;
// Applied by num to the attributes named size and fontSize.
constexpr double kMaxPoints = 1000;
// Applied by num to rowsPerPage; every other numeric attribute gets the kMaxMm limit.
constexpr double kMaxRows = 100000;
// A band may have 1 to this many columns.
constexpr int kMaxColumns = 100;

// Holds one QXmlStreamReader over the whole input; m_file is used only in error messages.
class Parser {
public:
    Parser(const QByteArray &data, const QString &file) : m_xml(data), m_file(file) {}

    // A <page> is required. If there are several, each one overwrites the page settings, so the
    // last wins. Each <variables> element adds to the variable list, and bands keep their file
    // order.
    ReportTemplate run()
    {
        ReportTemplate t;
        // The first start element read is the root.
        if (!m_xml.readNextStartElement()) fail(QStringLiteral("文件是空的或不是报表模板"));
        if (m_xml.name() != QLatin1String("report")) fail(QStringLiteral("根元素应为 <report>"));
        t.title = m_xml.attributes().value(QLatin1String("title")).toString();
        bool havePage = false;
        // Each call returns the next child of <report> and stops at the root's end tag.
        while (m_xml.readNextStartElement()) {
            const auto n = m_xml.name();
            if (n == QLatin1String("page")) {
                readPage(t);
                havePage = true;
            } else if (n == QLatin1String("variables")) {
                readVariables(t);
            } else if (n == QLatin1String("band")) {
                t.bands.append(readBand());
            } else {
                fail(QStringLiteral("未知元素 <%1>").arg(n.toString()));
            }
        }
        // Nothing but comments may follow the template (no second one glued on).
        while (!m_xml.hasError() && !m_xml.atEnd()) m_xml.readNext();
        // This also catches reader errors raised earlier, for example by readElementText meeting a
        // child element inside <text>.
        if (m_xml.hasError()) fail(m_xml.errorString());
        if (!havePage) fail(QStringLiteral("缺少 <page> 元素"));
        check(t);
        return t;
    }

private:
    // Never returns, which is why callers such as flag need no return after it.
    [[noreturn]] void fail(const QString &why)
    {
        throw ReportError(QStringLiteral("报表文件格式错误：%1（第 %2 行）：%3")
                              .arg(m_file).arg(m_xml.lineNumber()).arg(why));
    }

    // A missing attribute gives dflt, or fails when required. A present one must parse, after
    // trimming, as a finite number. The limit is picked by attribute name and checked against the
    // absolute value. So width="3500" fails, and x="-2999" passes.
    double num(const QXmlStreamAttributes &a, const char *name, double dflt, bool required = false)
    {
        const QString key = QString::fromLatin1(name);
        if (!a.hasAttribute(key)) {
            if (required) fail(QStringLiteral("缺少属性 %1").arg(key));
            return dflt;
        }
        bool ok = false;
        double v = a.value(key).toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) fail(QStringLiteral("属性 %1 的值“%2”不是数字").arg(key, a.value(key).toString()));
        // No paper, band or letter is this large: a slip of the keyboard that
        // would make the page impossible to lay out.
        const double max = key == QLatin1String("rowsPerPage")                          ? kMaxRows
                           : key == QLatin1String("size") || key == QLatin1String("fontSize") ? kMaxPoints
                                                                                        : kMaxMm;
        if (std::abs(v) > max) fail(QStringLiteral("属性 %1 的值“%2”超出范围（不能超过 %3）").arg(key, a.value(key).toString()).arg(max));
        return v;
    }

    // Matching is case-insensitive after trimming, so " Yes " gives true. Any other word fails.
    bool flag(const QXmlStreamAttributes &a, const char *name, bool dflt)
    {
        const QString key = QString::fromLatin1(name);
        if (!a.hasAttribute(key)) return dflt;
        const QString v = a.value(key).toString().trimmed().toLower();
        if (v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes")) return true;
        if (v == QLatin1String("false") || v == QLatin1String("0") || v == QLatin1String("no")) return false;
        fail(QStringLiteral("属性 %1 的值“%2”应为 true 或 false").arg(key, a.value(key).toString()));
    }

    // Accepts whatever QColor::fromString takes, such as #rrggbb or a color name.
    QColor color(const QXmlStreamAttributes &a, const char *name, const QColor &dflt)
    {
        const QString key = QString::fromLatin1(name);
        if (!a.hasAttribute(key)) return dflt;
        QColor c = QColor::fromString(a.value(key).toString().trimmed());
        if (!c.isValid()) fail(QStringLiteral("属性 %1 的值“%2”不是颜色").arg(key, a.value(key).toString()));
        return c;
    }

    // Defaults depend on the paper type: a sheet is 210 × 297, a roll is 80 wide with height 0.
    // Without a margins attribute, a sheet keeps the margins the template already holds and a roll
    // gets 2 on every side.
    void readPage(ReportTemplate &t)
    {
        const auto a = m_xml.attributes();
        const QString paper = a.value(QLatin1String("paper")).toString();
        if (paper == QLatin1String("roll")) t.roll = true;
        else if (paper.isEmpty() || paper == QLatin1String("sheet")) t.roll = false;
        else fail(QStringLiteral("纸张类型“%1”应为 sheet 或 roll").arg(paper));
        t.width = num(a, "width", t.roll ? 80 : 210);
        t.height = num(a, "height", t.roll ? 0 : 297);
        if (a.hasAttribute(QLatin1String("margins"))) {
            // Order is left, top, right, bottom. Each value must be from 0 up to kMaxMm.
            const QStringList parts = a.value(QLatin1String("margins")).toString().split(QLatin1Char(','));
            if (parts.size() != 4) fail(QStringLiteral("margins 应为四个数字：左,上,右,下"));
            double m[4];
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                m[i] = parts[i].trimmed().toDouble(&ok);
                if (!ok || m[i] < 0) fail(QStringLiteral("margins 的值“%1”不是数字").arg(parts[i]));
                if (m[i] > kMaxMm) fail(QStringLiteral("margins 的值“%1”超出范围（不能超过 %2）").arg(parts[i]).arg(kMaxMm));
            }
            t.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        } else if (t.roll) {
            t.margins = QMarginsF(2, 2, 2, 2);
        }
        t.fontFamily = a.value(QLatin1String("font")).toString();
        t.fontSize = num(a, "fontSize", 9);
        // Example: width 80 with margins 2,2,2,2 leaves 76 to print on. Width 4 would leave
        // nothing and fails.
        if (t.width <= t.margins.left() + t.margins.right()) fail(QStringLiteral("纸张宽度小于左右边距"));
        // Only a sheet is checked here, since a roll's height may be 0.
        if (!t.roll && t.height <= t.margins.top() + t.margins.bottom()) fail(QStringLiteral("纸张高度小于上下边距"));
        if (t.fontSize <= 0) fail(QStringLiteral("fontSize 应大于 0"));
        // Any children of <page> are skipped unread.
        m_xml.skipCurrentElement();
    }

    // Every child must be <variable> with a non-blank name. Its text is kept untrimmed, and
    // repeated names are all appended.
    void readVariables(ReportTemplate &t)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("variable")) fail(QStringLiteral("<variables> 中只能有 <variable>"));
            const QString name = m_xml.attributes().value(QLatin1String("name")).toString().trimmed();
            if (name.isEmpty()) fail(QStringLiteral("变量缺少名称"));
            const QString value = m_xml.readElementText();
            t.variables.append({name, value});
        }
    }

    // The kind must match a table name exactly, case included, and height is required and
    // non-negative. Columns are allowed only on masterData. Its objects are read from the band's
    // children until the band's end tag.
    ReportBand readBand()
    {
        ReportBand b;
        const auto a = m_xml.attributes();
        const QString kind = a.value(QLatin1String("kind")).toString();
        bool known = false;
        for (const KindName &kn : kBandNames)
            if (kind == QLatin1String(kn.name)) {
                b.kind = kn.kind;
                known = true;
            }
        if (!known) fail(QStringLiteral("未知的区域类型“%1”").arg(kind));
        b.height = num(a, "height", 0, true);
        if (b.height < 0) fail(QStringLiteral("区域高度不能为负数"));
        b.dataset = a.value(QLatin1String("dataset")).toString().trimmed();
        b.condition = a.value(QLatin1String("condition")).toString().trimmed();
        // Truncated toward zero: 2.7 becomes 2.
        b.rowsPerPage = int(num(a, "rowsPerPage", 0));
        const double columns = num(a, "columns", 1);
        // The value must be whole. "2.5", "0" and "101" all fail.
        if (columns < 1 || columns > kMaxColumns || columns != std::floor(columns))
            fail(QStringLiteral("columns 应为 1 到 %1 的整数").arg(kMaxColumns));
        b.columns = int(columns);
        b.columnWidth = num(a, "columnWidth", 0);
        if (b.columnWidth < 0) fail(QStringLiteral("columnWidth 不能为负数"));
        if ((b.columns > 1 || b.columnWidth > 0) && b.kind != BandKind::MasterData)
            fail(QStringLiteral("只有数据区域可以分栏"));
        if (b.kind == BandKind::MasterData && b.dataset.isEmpty()) fail(QStringLiteral("数据区域缺少 dataset"));
        if ((b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) && b.condition.isEmpty())
            fail(QStringLiteral("分组区域缺少 condition"));
        while (m_xml.readNextStartElement()) b.objects.append(readObject());
        return b;
    }

    // The element name picks the kind; everything else is read from attributes and, for text and
    // barcodes, the element's text.
    ReportObject readObject()
    {
        ReportObject o;
        const auto n = m_xml.name();
        const auto a = m_xml.attributes();
        if (n == QLatin1String("text")) o.kind = ReportObjectKind::Text;
        else if (n == QLatin1String("line")) o.kind = ReportObjectKind::Line;
        else if (n == QLatin1String("rect")) o.kind = ReportObjectKind::Rect;
        else if (n == QLatin1String("image")) o.kind = ReportObjectKind::Image;
        else if (n == QLatin1String("barcode")) o.kind = ReportObjectKind::Barcode;
        else fail(QStringLiteral("未知对象 <%1>").arg(n.toString()));

        if (o.kind == ReportObjectKind::Line) {
            o.line = QLineF(num(a, "x1", 0, true), num(a, "y1", 0, true), num(a, "x2", 0, true), num(a, "y2", 0, true));
            // A line's rect is its normalized bounding box. Example: (10,5)–(2,5) gives x 2, y 5,
            // width 8, height 0.
            o.rect = QRectF(o.line.p1(), o.line.p2()).normalized();
        } else {
            o.rect = QRectF(num(a, "x", 0, true), num(a, "y", 0, true), num(a, "w", 0, true), num(a, "h", 0, true));
            if (o.rect.width() < 0 || o.rect.height() < 0) fail(QStringLiteral("对象的宽度和高度不能为负数"));
        }
        o.format = a.value(QLatin1String("format")).toString();
        o.family = a.value(QLatin1String("font")).toString();
        o.fontSize = num(a, "size", 0);
        o.bold = flag(a, "bold", false);
        o.italic = flag(a, "italic", false);
        o.underline = flag(a, "underline", false);
        o.frame = a.value(QLatin1String("frame")).toString();
        // Letters may come in any order or repeat, but nothing outside l, t, r and b is accepted.
        for (QChar c : o.frame)
            if (!QStringLiteral("ltrb").contains(c)) fail(QStringLiteral("frame 只能由 l t r b 组成"));
        o.frameWidth = num(a, "lineWidth", 0.2);
        if (o.fontSize < 0) fail(QStringLiteral("size 不能为负数"));
        if (o.frameWidth < 0) fail(QStringLiteral("lineWidth 不能为负数"));
        o.color = color(a, "color", Qt::black);
        // An invalid QColor stands for "no fill".
        o.fill = color(a, "fill", QColor());
        o.wrap = flag(a, "wrap", true);
        o.stretch = flag(a, "stretch", false);
        o.showText = flag(a, "showText", true);

        // With no align or valign attributes, an object is left-aligned and vertically centred.
        Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
        const QString al = a.value(QLatin1String("align")).toString();
        if (al == QLatin1String("center")) h = Qt::AlignHCenter;
        else if (al == QLatin1String("right")) h = Qt::AlignRight;
        else if (!al.isEmpty() && al != QLatin1String("left")) fail(QStringLiteral("align 应为 left、center 或 right"));
        const QString va = a.value(QLatin1String("valign")).toString();
        if (va == QLatin1String("top")) v = Qt::AlignTop;
        else if (va == QLatin1String("bottom")) v = Qt::AlignBottom;
        else if (!va.isEmpty() && va != QLatin1String("center")) fail(QStringLiteral("valign 应为 top、center 或 bottom"));
        o.align = h | v;

        if (o.kind == ReportObjectKind::Image) {
            // An image keeps its file name in o.text; its children are skipped.
            o.text = a.value(QLatin1String("file")).toString();
            m_xml.skipCurrentElement();
        } else if (o.kind == ReportObjectKind::Barcode) {
            o.barcodeType = a.value(QLatin1String("type")).toString();
            if (!reportBarcodeTypes().contains(o.barcodeType))
                fail(QStringLiteral("条码类型“%1”应为 %2").arg(o.barcodeType, reportBarcodeTypes().join(QStringLiteral("、"))));
            // Only a type from reportBarcodeTypes gets this far; the element's text is the barcode
            // content.
            o.text = m_xml.readElementText();
        } else if (o.kind == ReportObjectKind::Text) {
            o.text = m_xml.readElementText();
        } else {
            // Lines and rects have no content; their children are skipped.
            m_xml.skipCurrentElement();
        }
        return o;
    }

    // At most one masterData band is allowed. Each group footer's condition must match a group
    // header's, and any group header needs a masterData band.
    void check(const ReportTemplate &t)
    {
        if (t.bandsOf(BandKind::MasterData).size() > 1) fail(QStringLiteral("一个模板只能有一个数据区域"));
        QSet<QString> headers;
        for (const ReportBand *g : t.bandsOf(BandKind::GroupHeader)) headers.insert(g->condition);
        for (const ReportBand *g : t.bandsOf(BandKind::GroupFooter))
            if (!headers.contains(g->condition))
                fail(QStringLiteral("分组尾“%1”没有对应的分组头").arg(g->condition));
        if (!headers.isEmpty() && !t.band(BandKind::MasterData)) fail(QStringLiteral("有分组而没有数据区域"));
    }

    QXmlStreamReader m_xml;
    QString m_file;
};

} // namespace

// Built once, on first call, and shared after that.
const QStringList &reportBarcodeTypes()
{
    static const QStringList types{QStringLiteral("code128"), QStringLiteral("code39"), QStringLiteral("ean13"),
                                   QStringLiteral("qr")};
    return types;
}

// Example: half-transparent red gives "#80ff0000"; opaque red gives "#ff0000".
QString reportColorText(const QColor &c)
{
    // "#rrggbb", with the opacity in front when it is not opaque (a transparent fill stays transparent).
    return c.alpha() == 255 ? c.name() : c.name(QColor::HexArgb);
}

// Throws ReportError on the first problem found; nothing is returned partly read.
ReportTemplate ReportTemplate::parse(const QByteArray &data, const QString &fileName)
{
    return Parser(data, fileName).run();
}

// Pages, variables and bands are written in the order parse reads them. The element and attribute
// names are the ones the parser expects.
QByteArray ReportTemplate::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    if (!title.isEmpty()) w.writeAttribute(QStringLiteral("title"), title);

    // Page settings live in attributes only, so the element is written empty.
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("paper"), roll ? QStringLiteral("roll") : QStringLiteral("sheet"));
    w.writeAttribute(QStringLiteral("width"), numAttr(width));
    // A roll has no height attribute.
    if (!roll) w.writeAttribute(QStringLiteral("height"), numAttr(height));
    // Margins are always written, so a sheet's margins come back exactly on reading.
    w.writeAttribute(QStringLiteral("margins"), QStringLiteral("%1,%2,%3,%4")
                                                    .arg(numAttr(margins.left()), numAttr(margins.top()),
                                                         numAttr(margins.right()), numAttr(margins.bottom())));
    if (!fontFamily.isEmpty()) w.writeAttribute(QStringLiteral("font"), fontFamily);
    w.writeAttribute(QStringLiteral("fontSize"), numAttr(fontSize));

    if (!variables.isEmpty()) {
        w.writeStartElement(QStringLiteral("variables"));
        for (const auto &v : variables) {
            w.writeStartElement(QStringLiteral("variable"));
            w.writeAttribute(QStringLiteral("name"), v.first);
            w.writeCharacters(v.second);
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    for (const ReportBand &b : bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"), bandName(b.kind));
        w.writeAttribute(QStringLiteral("height"), numAttr(b.height));
        if (!b.dataset.isEmpty()) w.writeAttribute(QStringLiteral("dataset"), b.dataset);
        if (!b.condition.isEmpty()) w.writeAttribute(QStringLiteral("condition"), b.condition);
        if (b.rowsPerPage > 0) w.writeAttribute(QStringLiteral("rowsPerPage"), QString::number(b.rowsPerPage));
        if (b.columns > 1) w.writeAttribute(QStringLiteral("columns"), QString::number(b.columns));
        if (b.columnWidth > 0) w.writeAttribute(QStringLiteral("columnWidth"), numAttr(b.columnWidth));
        for (const ReportObject &o : b.objects) {
            // Indexed by the enum value, so this list must stay in the order of ReportObjectKind:
            // text, line, rect, image, barcode.
            static const char *names[] = {"text", "line", "rect", "image", "barcode"};
            w.writeStartElement(QString::fromLatin1(names[int(o.kind)]));
            if (o.kind == ReportObjectKind::Line) {
                w.writeAttribute(QStringLiteral("x1"), numAttr(o.line.x1()));
                w.writeAttribute(QStringLiteral("y1"), numAttr(o.line.y1()));
                w.writeAttribute(QStringLiteral("x2"), numAttr(o.line.x2()));
                w.writeAttribute(QStringLiteral("y2"), numAttr(o.line.y2()));
            } else {
                w.writeAttribute(QStringLiteral("x"), numAttr(o.rect.x()));
                w.writeAttribute(QStringLiteral("y"), numAttr(o.rect.y()));
                w.writeAttribute(QStringLiteral("w"), numAttr(o.rect.width()));
                w.writeAttribute(QStringLiteral("h"), numAttr(o.rect.height()));
            }
            if (o.kind == ReportObjectKind::Barcode) w.writeAttribute(QStringLiteral("type"), o.barcodeType);
            if (!o.showText) w.writeAttribute(QStringLiteral("showText"), QStringLiteral("false"));
            // Whatever the file held comes back, whichever object it sits on
            // (an image prints its frame too).
            {
                // Only the non-default alignments are written; left and vertical centre are what
                // the parser assumes when the attributes are absent.
                if (o.align & Qt::AlignHCenter) w.writeAttribute(QStringLiteral("align"), QStringLiteral("center"));
                if (o.align & Qt::AlignRight) w.writeAttribute(QStringLiteral("align"), QStringLiteral("right"));
                if (o.align & Qt::AlignTop) w.writeAttribute(QStringLiteral("valign"), QStringLiteral("top"));
                if (o.align & Qt::AlignBottom) w.writeAttribute(QStringLiteral("valign"), QStringLiteral("bottom"));
                if (!o.family.isEmpty()) w.writeAttribute(QStringLiteral("font"), o.family);
                // Size 0, the parser's default, is left out.
                if (o.fontSize > 0) w.writeAttribute(QStringLiteral("size"), numAttr(o.fontSize));
                if (o.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
                if (o.italic) w.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
                if (o.underline) w.writeAttribute(QStringLiteral("underline"), QStringLiteral("true"));
                if (!o.format.isEmpty()) w.writeAttribute(QStringLiteral("format"), o.format);
                if (!o.wrap) w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("false"));
                if (o.stretch) w.writeAttribute(QStringLiteral("stretch"), QStringLiteral("true"));
                if (!o.frame.isEmpty()) w.writeAttribute(QStringLiteral("frame"), o.frame);
            }
            // The exact comparison holds for a file that said "0.2", since parsing it gives the
            // same double as the literal.
            if (o.frameWidth != 0.2)
                w.writeAttribute(QStringLiteral("lineWidth"), numAttr(o.frameWidth));
            if (o.color != QColor(Qt::black)) w.writeAttribute(QStringLiteral("color"), reportColorText(o.color));
            if (o.fill.isValid()) w.writeAttribute(QStringLiteral("fill"), reportColorText(o.fill));
            if (o.kind == ReportObjectKind::Image) w.writeAttribute(QStringLiteral("file"), o.text);
            // QXmlStreamWriter escapes the text, so characters such as < and & survive the round
            // trip.
            if (o.kind == ReportObjectKind::Text || o.kind == ReportObjectKind::Barcode) w.writeCharacters(o.text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}
