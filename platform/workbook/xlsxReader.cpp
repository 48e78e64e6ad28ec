/*
 * Reads an xlsx package held in memory and turns its worksheets into grids of text. The
 * constructor resolves the workbook part through the package relationships, collects the worksheet
 * names and targets, reads the 1904 date flag, and classifies every cell style as number, date,
 * time or both. readSheet streams one worksheet's XML straight out of the zip through
 * MemberDevice. It loads the shared strings once, converts each cell to text by its type and
 * style, and places it in a SheetBuilder. Every failure is thrown as an Error carrying an
 * ErrorKind.
 */
#include "platform/workbook/xlsxReader.h"

#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>
#include <optional>

namespace Workbook {

namespace {

// Always throws, so callers may treat the code after it as unreachable.
[[noreturn]] void fail(ErrorKind k) { throw Error(k, errorMessage(k)); }

// A zip member as a sequential device, so that the XML reader pulls the
// unpacked bytes as it goes. Errors of the zip layer are kept and raised by
// the caller once the XML reader has stopped.
class MemberDevice : public QIODevice {
public:
    // Opened at construction so the XML reader can pull from it straight away; Unbuffered passes
    // each read directly to readData.
    MemberDevice(const ZipReader &zip, const ZipReader::Entry &e) : m_stream(zip, e)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    void check() const
    {
        if (m_error) throw *m_error;
    }

protected:
    // A zip error is swallowed here and turned into -1, so the XML reader simply stops. Later
    // reads keep failing, and check() rethrows the stored error.
    qint64 readData(char *data, qint64 max) override
    {
        if (m_error) return -1;
        try {
            return m_stream.read(data, max);
        } catch (const Error &e) {
            m_error = e;
            return -1;
        }
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    ZipReader::Stream m_stream;
    std::optional<Error> m_error;
};

// After the XML reader stopped: a zip error wins, then a malformed document.
void finish(const QXmlStreamReader &xml, const MemberDevice *dev)
{
    // A failed read cuts the stream short, so the XML reader reports an error as well; checking
    // the device first reports the real cause instead of a generic Corrupt.
    if (dev) dev->check();
    if (xml.hasError()) fail(ErrorKind::Corrupt);
}

QString attr(const QXmlStreamReader &xml, QLatin1StringView name)
{
    return xml.attributes().value(name).toString();
}

// Relationships of a part: id -> (type, target resolved against baseDir).
struct Rel {
    QString type;
    QString target;
};

// Skips external targets. A leading '/' makes the target package-absolute; otherwise it is joined
// to baseDir. cleanPath then folds "..", so baseDir "xl" with "../customXml/item1.xml" gives
// "customXml/item1.xml". A duplicate Id replaces the earlier entry.
QHash<QString, Rel> parseRels(const QByteArray &data, const QString &baseDir)
{
    QHash<QString, Rel> rels;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"Relationship") {
            if (attr(xml, QLatin1StringView("TargetMode")) == QLatin1String("External")) continue;
            QString target = attr(xml, QLatin1StringView("Target"));
            if (target.startsWith(QLatin1Char('/')))
                target = target.mid(1);
            else
                target = baseDir.isEmpty() ? target : baseDir + QLatin1Char('/') + target;
            target = QDir::cleanPath(target);
            rels.insert(attr(xml, QLatin1StringView("Id")), {attr(xml, QLatin1StringView("Type")), target});
        }
    }
    if (xml.hasError()) fail(ErrorKind::Corrupt);
    return rels;
}

// "xl/workbook.xml" gives "xl"; a name without a slash gives an empty string.
QString dirOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "workbook.xml" gives
// "_rels/workbook.xml.rels".
QString relsPathOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return (slash < 0 ? QString() : part.left(slash + 1)) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// Characters XML cannot carry are written as _xHHHH_.
QString decodeEscapes(const QString &s)
{
    if (!s.contains(QLatin1String("_x"))) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        // Needs exactly four characters between "_x" and the closing "_" and a valid hex number,
        // so "_x0041_" becomes "A". Otherwise the underscore is copied as it is and scanning moves
        // on one character.
        if (i + 7 <= s.size() && s[i] == u'_' && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(s).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 7;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// Text of a rich or plain string element (<si> or <is>): its <t> pieces,
// leaving out phonetic runs.
QString readStringItem(QXmlStreamReader &xml)
{
    // Expects the reader to be on the opening tag. depth counts the other nested elements until
    // that element's end tag. readElementText and skipCurrentElement consume their own end tags,
    // so they leave depth unchanged.
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto tok = xml.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            if (xml.name() == u"t") {
                text += xml.readElementText();
            } else if (xml.name() == u"rPh" || xml.name() == u"phoneticPr") {
                xml.skipCurrentElement();
            } else {
                ++depth;
            }
        } else if (tok == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return decodeEscapes(text);
}

// "AB12" -> column 27 (0-based), row 11 (0-based). Missing parts stay -1.
void parseRef(QStringView ref, int &row, int &col)
{
    // Letters count in bijective base 26 (A=1 … Z=26), so "AB" is 1*26+2 = 28, stored 0-based as
    // 27. Any non-digit after the letters is Corrupt, and the caps stop overflow on long
    // references.
    qint64 c = 0, r = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t ch = ref[i].unicode();
        if (ch >= u'A' && ch <= u'Z')
            c = c * 26 + (ch - u'A' + 1);
        else if (ch >= u'a' && ch <= u'z')
            c = c * 26 + (ch - u'a' + 1);
        else
            break;
        if (c > 100000) fail(ErrorKind::TooLarge);
    }
    for (; i < ref.size(); ++i) {
        const char16_t ch = ref[i].unicode();
        if (ch < u'0' || ch > u'9') fail(ErrorKind::Corrupt);
        r = r * 10 + (ch - u'0');
        if (r > 100000000) fail(ErrorKind::TooLarge);
    }
    col = c > 0 ? int(c - 1) : -1;
    row = r > 0 ? int(r - 1) : -1;
}

} // namespace

// ---------------------------------------------------------------- formats

XlsxReader::NumKind XlsxReader::classifyFormat(int id, const QString &code)
{
    // An empty code means the id names a built-in format. Custom codes are in the styles part and
    // are handled by the scan below.
    if (code.isEmpty()) {
        // Built-in formats, including those of the East Asian versions.
        if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 ||
            id == 58)
            return NumKind::Date;
        if (id == 22) return NumKind::DateTime;
        if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
            return NumKind::Time;
        return NumKind::Number;
    }
    // Scans only the first section. Quoted text, escaped or filler characters, and bracketed
    // colours or conditions are skipped; a bracket holding only h, m or s marks elapsed time. An
    // 'm' is a month unless h or s appear, in which case it is minutes. So "yyyy-mm-dd" is Date,
    // "hh:mm" is Time, "yyyy-mm-dd hh:mm" is DateTime, and "mm" alone is Date.
    bool date = false, time = false, month = false;
    bool inQuote = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (inQuote) {
            if (ch == u'"') inQuote = false;
            continue;
        }
        switch (ch.unicode()) {
        case u'"': inQuote = true; continue;
        case u'\\':
        case u'_':
        case u'*': ++i; continue;          // the next character is literal or a filler
        case u';': i = code.size(); continue; // only the first section counts
        case u'[': {
            const qsizetype close = code.indexOf(u']', i);
            // An unclosed bracket ends the scan and falls back to a plain number.
            if (close < 0) return NumKind::Number;
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            if (!inner.isEmpty() && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's') &&
                inner.count(inner[0]) == inner.size())
                time = true; // elapsed time [h]:mm
            i = close;
            continue;
        }
        default: break;
        }
        const char16_t c = ch.toLower().unicode();
        if (c == u'y' || c == u'd') date = true;
        else if (c == u'h' || c == u's') time = true;
        else if (c == u'm') month = true;
        else if (c == u'g' && code.mid(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) i += 6;
    }
    if (date || (month && !time)) return time ? NumKind::DateTime : NumKind::Date;
    if (time) return NumKind::Time;
    return NumKind::Number;
}

// ---------------------------------------------------------------- reader

XlsxReader::XlsxReader(QByteArray data, const Limits &limits) : m_zip(std::move(data), limits.maxPartBytes), m_limits(limits)
{
    // The package's relationships name the workbook part.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    // Without root relationships or an officeDocument relation, the conventional "xl/workbook.xml"
    // path is kept.
    const QByteArray rootRels = part(QStringLiteral("_rels/.rels"), false);
    if (!rootRels.isNull()) {
        for (const Rel &r : parseRels(rootRels, QString()))
            if (r.type.endsWith(QLatin1String("/officeDocument"))) {
                workbookPart = r.target;
                break;
            }
    }
    const QByteArray wb = part(workbookPart, false);
    if (wb.isNull()) fail(ErrorKind::NotWorkbook);

    QHash<QString, Rel> rels;
    const QByteArray wbRels = part(relsPathOf(workbookPart), false);
    // Sheet, shared string and style targets all come from the workbook's own relationships,
    // resolved against the workbook's folder.
    if (!wbRels.isNull()) rels = parseRels(wbRels, dirOf(workbookPart));
    for (const Rel &r : std::as_const(rels)) {
        if (r.type.endsWith(QLatin1String("/sharedStrings"))) m_sharedPart = r.target;
        if (r.type.endsWith(QLatin1String("/styles"))) m_stylesPart = r.target;
    }

    QXmlStreamReader xml(wb);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"workbookPr") {
            const QString v = attr(xml, QLatin1StringView("date1904"));
            m_date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (xml.name() == u"sheet") {
            QString id;
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == u"id") id = a.value().toString(); // r:id, whatever the prefix
            auto it = rels.constFind(id);
            if (it == rels.constEnd()) continue;
            // Sheets whose relation is not a worksheet are left out, so sheet indices count
            // worksheets only.
            if (!it->type.endsWith(QLatin1String("/worksheet"))) continue; // chart and dialog sheets
            m_sheets.append({attr(xml, QLatin1StringView("name")), it->target});
        }
    }
    if (xml.hasError()) fail(ErrorKind::Corrupt);
    if (m_sheets.isEmpty()) fail(ErrorKind::NoSheet);

    // Styles: which cell styles show numbers as dates or times.
    if (m_stylesPart.isEmpty()) m_stylesPart = dirOf(workbookPart) + QStringLiteral("/styles.xml");
    const QByteArray styles = part(m_stylesPart, false);
    if (!styles.isNull()) {
        // Maps custom numFmtId to format code. This relies on numFmts preceding cellXfs, as the
        // styles schema orders them; an xf whose code is not yet known is classified as built-in.
        QHash<int, QString> codes;
        QXmlStreamReader sx(styles);
        bool inCellXfs = false;
        while (!sx.atEnd()) {
            const auto tok = sx.readNext();
            if (tok == QXmlStreamReader::StartElement) {
                if (sx.name() == u"numFmt") {
                    codes.insert(attr(sx, QLatin1StringView("numFmtId")).toInt(), attr(sx, QLatin1StringView("formatCode")));
                } else if (sx.name() == u"cellXfs") {
                    inCellXfs = true;
                } else if (inCellXfs && sx.name() == u"xf") {
                    const int id = attr(sx, QLatin1StringView("numFmtId")).toInt();
                    // Appended in cellXfs order, so a cell's s attribute indexes m_xfKinds
                    // directly. The xf entries of cellStyleXfs are not counted, because inCellXfs
                    // is false there.
                    m_xfKinds.append(classifyFormat(id, codes.value(id)));
                    sx.skipCurrentElement();
                }
            } else if (tok == QXmlStreamReader::EndElement && sx.name() == u"cellXfs") {
                inCellXfs = false;
            }
        }
        if (sx.hasError()) fail(ErrorKind::Corrupt);
    }
}

// Returns a null array for a missing member (or throws Corrupt when required). A present but empty
// member comes back as a non-null empty array, so callers can tell the two apart with isNull.
QByteArray XlsxReader::part(const QString &name, bool required)
{
    const ZipReader::Entry *e = m_zip.find(name);
    if (!e) {
        if (required) fail(ErrorKind::Corrupt);
        return {};
    }
    QByteArray data = m_zip.readAll(*e);
    if (data.isNull()) data = QByteArray(""); // present but empty
    return data;
}

QStringList XlsxReader::sheetNames()
{
    QStringList names;
    for (const SheetRef &s : m_sheets) names << s.name;
    return names;
}

void XlsxReader::loadSharedStrings()
{
    // The flag is set before parsing, so the shared strings are read at most once per reader.
    if (m_sharedLoaded) return;
    m_sharedLoaded = true;
    QString partName = m_sharedPart;
    const ZipReader::Entry *e = partName.isEmpty() ? nullptr : m_zip.find(partName);
    if (!e) return;
    MemberDevice dev(m_zip, *e);
    QXmlStreamReader xml(&dev);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"sst") {
            const qint64 n = attr(xml, QLatin1StringView("uniqueCount")).toLongLong();
            // The declared count only reserves space, and it is capped at maxCells so a large
            // count in the file cannot force a huge allocation.
            if (n > 0) m_shared.reserve(qsizetype(std::min<qint64>(n, m_limits.maxCells)));
        } else if (xml.name() == u"si") {
            // Shared string indices in cells follow the order of si elements.
            m_shared.append(readStringItem(xml));
        }
    }
    finish(xml, &dev);
}

SheetData XlsxReader::readSheet(int index)
{
    if (index < 0 || index >= m_sheets.size()) fail(ErrorKind::NoSheet);
    const ZipReader::Entry *e = m_zip.find(m_sheets[index].part);
    if (!e) fail(ErrorKind::Corrupt);
    // Shared strings must be loaded before any cell of type "s" is resolved against m_shared.
    loadSharedStrings();

    SheetBuilder grid(m_limits);
    MemberDevice dev(m_zip, *e);
    QXmlStreamReader xml(&dev);
    int row = -1, col = -1;
    bool inData = false;
    while (!xml.atEnd()) {
        const auto tok = xml.readNext();
        if (tok == QXmlStreamReader::EndElement) {
            // Stops at the end of sheetData without reading merges, columns or other layout.
            if (xml.name() == u"sheetData") break; // the rest is layout
            continue;
        }
        if (tok != QXmlStreamReader::StartElement) continue;
        const QStringView name = xml.name();
        if (name == u"sheetData") {
            inData = true;
        } else if (inData && name == u"row") {
            const QStringView r = xml.attributes().value(QLatin1StringView("r"));
            bool ok = false;
            const qint64 n = r.toLongLong(&ok);
            // Row numbers from 1 to 1048576 are taken as given; any other present value is
            // Corrupt; a row without r follows the previous one.
            if (ok && n >= 1 && n <= 1048576)
                row = int(n - 1);
            else if (!r.isEmpty())
                fail(ErrorKind::Corrupt);
            else
                ++row;
            // Reset so that a first cell without a reference lands in column 0.
            col = -1;
        } else if (inData && name == u"c") {
            const QXmlStreamAttributes at = xml.attributes();
            const QStringView ref = at.value(QLatin1StringView("r"));
            const QStringView type = at.value(QLatin1StringView("t"));
            const QStringView style = at.value(QLatin1StringView("s"));
            if (!ref.isEmpty()) {
                int rr = -1, cc = -1;
                parseRef(ref, rr, cc);
                if (cc < 0) fail(ErrorKind::Corrupt);
                col = cc;
                if (rr >= 0) row = rr;
            } else {
                ++col;
            }
            // A cell met before any row element goes into the first row.
            if (row < 0) row = 0;
            QString value;
            bool hasValue = false;
            QString inlineText;
            bool hasInline = false;
            while (!xml.atEnd()) {
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::EndElement && xml.name() == u"c") break;
                if (t != QXmlStreamReader::StartElement) continue;
                if (xml.name() == u"v") {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == u"is") {
                    inlineText = readStringItem(xml);
                    hasInline = true;
                } else {
                    xml.skipCurrentElement(); // formulas, extensions
                }
            }
            QString text;
            if (type == u"inlineStr") {
                text = hasInline ? inlineText : decodeEscapes(value);
            } else if (!hasValue) {
                // Cells with a style but no value are skipped, so they never reach the grid.
                continue;
            } else if (type == u"s") {
                bool ok = false;
                const qint64 i = value.trimmed().toLongLong(&ok);
                if (!ok || i < 0 || i >= m_shared.size()) fail(ErrorKind::Corrupt);
                text = m_shared[qsizetype(i)];
            } else if (type == u"str") {
                text = decodeEscapes(value);
            } else if (type == u"b") {
                // Any value other than "0" reads as TRUE.
                text = value.trimmed() == u"0" ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
            } else if (type == u"e") {
                text = value;
            } else if (type == u"d") {
                // ISO 8601 date, time or both
                const QString v = value.trimmed();
                const qsizetype tpos = v.indexOf(u'T');
                const QString d = tpos < 0 ? v : v.left(tpos);
                // Keeps at most eight characters of the time part (hh:mm:ss) and drops an exact
                // midnight, so a date-only value shows just the date.
                QString tm = tpos < 0 ? QString() : v.mid(tpos + 1, 8);
                if (tm == u"00:00:00") tm.clear();
                text = d.isEmpty() ? tm : (tm.isEmpty() ? d : d + QLatin1Char(' ') + tm);
            } else {
                bool ok = false;
                const double num = value.toDouble(&ok);
                if (!ok) {
                    text = value;
                } else {
                    NumKind kind = NumKind::Number;
                    if (!style.isEmpty()) {
                        // A missing or out-of-range style index leaves the value as a plain
                        // number.
                        const int si = style.toInt();
                        if (si >= 0 && si < m_xfKinds.size()) kind = m_xfKinds[si];
                    }
                    switch (kind) {
                    case NumKind::Number: text = numberText(num); break;
                    case NumKind::Date: text = serialText(num, m_date1904, false); break;
                    case NumKind::DateTime: text = serialText(num, m_date1904, true); break;
                    // Passes whether the value has no day part (below 1) as the extra argument.
                    case NumKind::Time: text = serialText(num, m_date1904, true, num < 1); break;
                    }
                }
            }
            grid.set(row, col, text);
        }
    }
    finish(xml, &dev);
    return grid.take();
}

} // namespace Workbook
