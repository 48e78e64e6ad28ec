/*
 * Reads an .xlsx package held in memory: the root relationships name the workbook part, whose
 * relationships give the shared strings, the styles and each worksheet part. The constructor lists
 * the worksheets, the 1904 date flag and, for each cell style, whether its number format shows a
 * date, a time or a plain number. readSheet loads the shared strings once, on its first call, then
 * streams the sheet's XML through XmlScanner and hands each cell's text to a SheetBuilder, numbers
 * being turned into text by their style's kind.
 */
#include "base/workbook/xlsx_reader.h"
#include "base/workbook/xml_scanner.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>

namespace Workbook {

namespace {

[[noreturn]] void fail(ErrorKind k) { throw Error(k, errorMessage(k)); }

QString attr(const QXmlStreamReader &xml, QLatin1StringView name)
{
    return xml.attributes().value(name).toString();
}

// Relationships of a part: id -> (type, target resolved against baseDir).
struct Rel {
    QString type;
    QString target;
};

// Relationships with TargetMode External are left out; a target starting with / is taken from the
// package root, any other from baseDir, so with baseDir "xl", "worksheets/sheet1.xml" becomes
// "xl/worksheets/sheet1.xml" and "../a.xml" becomes "a.xml" after cleanPath.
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

QString dirOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part at the root gives "_rels/" plus its
// name plus ".rels".
QString relsPathOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return (slash < 0 ? QString() : part.left(slash + 1)) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// Characters XML cannot carry are written as _xHHHH_.
QString decodeEscapes(const QString &s)
{
    // Only an underscore, x, four hex digits and an underscore are replaced, as one UTF-16 unit:
    // "_x000A_" becomes a line break, while a shorter or non-hex run is kept as written.
    if (!s.contains(QLatin1String("_x"))) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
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
QString readStringItem(XmlScanner &xml)
{
    // depth starts at 1 for the item element already open; nested elements other than t and the
    // phonetic ones raise it, so the loop ends at the item's own end tag. A document ending inside
    // the item is Corrupt.
    QString text;
    int depth = 1;
    while (depth > 0) {
        switch (xml.next()) {
        case XmlScanner::StartElement:
            if (xml.is("t"))
                text += xml.readElementText();
            else if (xml.is("rPh") || xml.is("phoneticPr"))
                xml.skipElement();
            else
                ++depth;
            break;
        case XmlScanner::EndElement: --depth; break;
        case XmlScanner::Text: break;
        case XmlScanner::End: fail(ErrorKind::Corrupt);
        }
    }
    return decodeEscapes(text);
}

// Digits with an optional minus, no leading zero, at most 15 digits: the
// text of the number as it stands.
bool isPlainInteger(QByteArrayView v)
{
    // Such text is kept as written rather than read as a double: "42" and "-7" pass, "007", "-0",
    // "1.5" and a 16-digit number do not.
    qsizetype i = v.startsWith('-') ? 1 : 0;
    const qsizetype digits = v.size() - i;
    if (digits < 1 || digits > 15 || (v[i] == '0' && digits > 1) || (i == 1 && digits == 1 && v[1] == '0')) return false;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return false;
    return true;
}

// "AB12" -> column 27 (0-based), row 11 (0-based). Missing parts stay -1.
void parseRef(QByteArrayView ref, int &row, int &col)
{
    // Letters are a base-26 column with A as 1: "AB" gives 1 × 26 + 2 = 28, so column 27. Columns
    // beyond 100000 or rows beyond 100000000 throw TooLarge, a non-digit after the letters
    // Corrupt.
    qint64 c = 0, r = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const char ch = ref[i];
        if (ch >= 'A' && ch <= 'Z')
            c = c * 26 + (ch - 'A' + 1);
        else if (ch >= 'a' && ch <= 'z')
            c = c * 26 + (ch - 'a' + 1);
        else
            break;
        if (c > 100000) fail(ErrorKind::TooLarge);
    }
    for (; i < ref.size(); ++i) {
        const char ch = ref[i];
        if (ch < '0' || ch > '9') fail(ErrorKind::Corrupt);
        r = r * 10 + (ch - '0');
        if (r > 100000000) fail(ErrorKind::TooLarge);
    }
    col = c > 0 ? int(c - 1) : -1;
    row = r > 0 ? int(r - 1) : -1;
}

} // namespace

// ---------------------------------------------------------------- formats

XlsxReader::NumKind XlsxReader::classifyFormat(int id, const QString &code)
{
    // Built-in ids, which have no code in the styles, are classified by a fixed list; 22 alone is
    // a date with time.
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
    // A custom code is scanned in its first section outside quotes, escapes and brackets: y or d
    // marks a date, h or s a time, and m a date only when no h or s appears. "yyyy-mm-dd" gives
    // Date, "h:mm" Time, "dd hh:mm" DateTime, "0.00" Number.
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
        // Brackets hold colours, conditions or elapsed-time units; only a run of one letter among
        // h, m or s, such as [hh] or [mm], counts as time, and an unclosed bracket makes the code
        // a Number.
        case u'[': {
            const qsizetype close = code.indexOf(u']', i);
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
    // With no root relationships, or none of officeDocument type, xl/workbook.xml is tried.
    const QByteArray rootRels = part(QStringLiteral("_rels/.rels"));
    if (!rootRels.isNull()) {
        for (const Rel &r : parseRels(rootRels, QString()))
            if (r.type.endsWith(QLatin1String("/officeDocument"))) {
                workbookPart = r.target;
                break;
            }
    }
    const QByteArray wb = part(workbookPart);
    if (wb.isNull()) fail(ErrorKind::NotWorkbook);

    QHash<QString, Rel> rels;
    // The workbook's relationships resolve against its folder; without them no sheet id resolves,
    // so NoSheet is thrown below.
    const QByteArray wbRels = part(relsPathOf(workbookPart));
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
            if (!it->type.endsWith(QLatin1String("/worksheet"))) continue; // chart and dialog sheets
            m_sheets.append({attr(xml, QLatin1StringView("name")), it->target});
        }
    }
    if (xml.hasError()) fail(ErrorKind::Corrupt);
    if (m_sheets.isEmpty()) fail(ErrorKind::NoSheet);

    // Styles: which cell styles show numbers as dates or times.
    if (m_stylesPart.isEmpty()) m_stylesPart = dirOf(workbookPart) + QStringLiteral("/styles.xml");
    // Without a styles part m_xfKinds stays empty, every style index is out of range and each
    // number reads as a plain Number.
    const QByteArray styles = part(m_stylesPart);
    if (!styles.isNull()) {
        QHash<int, QString> codes;
        QHash<int, NumKind> kinds; // by format id: many styles share a few formats
        QXmlStreamReader sx(styles);
        bool inCellXfs = false;
        while (!sx.atEnd()) {
            const auto tok = sx.readNext();
            if (tok == QXmlStreamReader::StartElement) {
                if (sx.name() == u"numFmt") {
                    // Codes are looked up by id when an xf is met, so numFmt entries must come
                    // before cellXfs, as the schema orders them.
                    codes.insert(attr(sx, QLatin1StringView("numFmtId")).toInt(), attr(sx, QLatin1StringView("formatCode")));
                } else if (sx.name() == u"cellXfs") {
                    inCellXfs = true;
                } else if (inCellXfs && sx.name() == u"xf") {
                    // Only xf entries inside cellXfs are collected, in order, so m_xfKinds[s] is
                    // the kind for a cell's s attribute; xf entries of cellStyleXfs are not
                    // counted.
                    const int id = attr(sx, QLatin1StringView("numFmtId")).toInt();
                    auto kind = kinds.constFind(id);
                    if (kind == kinds.constEnd()) kind = kinds.insert(id, classifyFormat(id, codes.value(id)));
                    m_xfKinds.append(*kind);
                    sx.skipCurrentElement();
                }
            } else if (tok == QXmlStreamReader::EndElement && sx.name() == u"cellXfs") {
                inCellXfs = false;
            }
        }
        if (sx.hasError()) fail(ErrorKind::Corrupt);
    }
}

QByteArray XlsxReader::part(const QString &name)
{
    // A null array means the part is absent; a present but empty part comes back as an empty,
    // non-null array, so callers can tell the two apart.
    const ZipReader::Entry *e = m_zip.find(name);
    if (!e) return {};
    // the workbook, its relationships and the styles are read whole: keep them small
    if (e->size > quint64(std::min<qint64>(m_limits.maxPartBytes, 64LL << 20))) fail(ErrorKind::TooLarge);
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
    // The flag is set before reading, so the strings are loaded at most once per reader.
    if (m_sharedLoaded) return;
    m_sharedLoaded = true;
    const ZipReader::Entry *e = m_sharedPart.isEmpty() ? nullptr : m_zip.find(m_sharedPart);
    if (!e) return;
    // The strings are held (twice their UTF-8 size), unlike the sheet that
    // streams: a smaller bound keeps a packed bomb of text from taking gigabytes.
    if (e->size > quint64(std::min<qint64>(m_limits.maxPartBytes, 256LL << 20))) fail(ErrorKind::TooLarge);
    ZipReader::Stream stream(m_zip, *e);
    XmlScanner xml([&stream](char *d, qsizetype n) { return stream.read(d, n); });
    for (auto tok = xml.next(); tok != XmlScanner::End; tok = xml.next()) {
        if (tok != XmlScanner::StartElement) continue;
        if (xml.is("sst")) {
            QByteArrayView n;
            if (xml.attr("uniqueCount", n)) {
                // With uniqueCount 10000000 in a 1000-byte part the reservation is 1000 / 5 + 1 =
                // 201 items.
                const qint64 count = n.toLongLong();
                // a count is only a hint: each item takes at least "<si/>" of the part
                if (count > 0)
                    m_shared.reserve(qsizetype(std::min<qint64>({count, m_limits.maxCells, qint64(e->size / 5) + 1})));
            }
        } else if (xml.is("si")) {
            // More shared strings than maxCells throws TooLarge.
            if (m_shared.size() >= m_limits.maxCells) fail(ErrorKind::TooLarge);
            m_shared.append(readStringItem(xml));
        }
    }
}

SheetData XlsxReader::readSheet(int index)
{
    if (index < 0 || index >= m_sheets.size()) fail(ErrorKind::NoSheet);
    const ZipReader::Entry *e = m_zip.find(m_sheets[index].part);
    if (!e) fail(ErrorKind::Corrupt);
    loadSharedStrings();

    SheetBuilder grid(m_limits);
    QByteArray raw;     // value of the current cell
    QByteArray formula; // its formula
    ZipReader::Stream stream(m_zip, *e);
    XmlScanner xml([&stream](char *d, qsizetype n) { return stream.read(d, n); });
    // row and col carry the last position: a row without r is the next row, a cell without r the
    // next column, and each row restarts before column 0.
    int row = -1, col = -1;
    bool inData = false;
    for (auto tok = xml.next(); tok != XmlScanner::End; tok = xml.next()) {
        if (tok == XmlScanner::EndElement) {
            if (xml.is("sheetData")) break; // the rest is layout
            continue;
        }
        if (tok != XmlScanner::StartElement) continue;
        if (xml.is("sheetData")) {
            inData = true;
        } else if (inData && xml.is("row")) {
            QByteArrayView r;
            if (xml.attr("r", r)) {
                bool ok = false;
                const qint64 n = r.toLongLong(&ok);
                // r must lie from 1 to 1048576, the row count of a sheet; anything else is
                // Corrupt.
                if (!ok || n < 1 || n > 1048576) fail(ErrorKind::Corrupt);
                row = int(n - 1);
            } else {
                ++row;
            }
            col = -1;
        } else if (inData && xml.is("c")) {
            QByteArrayView ref, typeRaw, styleRaw;
            if (xml.attr("r", ref)) {
                int rr = -1, cc = -1;
                parseRef(ref, rr, cc);
                // A reference without a column is Corrupt; one without a row keeps the current
                // row, and a cell before any row lands on row 0.
                if (cc < 0) fail(ErrorKind::Corrupt);
                col = cc;
                if (rr >= 0) row = rr;
            } else {
                ++col;
            }
            if (row < 0) row = 0;
            xml.attr("t", typeRaw);
            int style = -1;
            if (xml.attr("s", styleRaw)) style = styleRaw.toInt();
            // The type is copied because the scanner's views hold only until the next token, and
            // the loop below reads on.
            const QByteArray type = typeRaw.toByteArray(); // the views end with the next token

            QString inlineText;
            bool hasValue = false, hasInline = false, hasFormula = false;
            raw.resize(0);
            formula.resize(0);
            // Reads the cell's children up to its end tag: v into raw, an inline string, f into
            // formula; anything else is skipped whole.
            for (int depth = 1; depth > 0;) {
                const auto t = xml.next();
                if (t == XmlScanner::End) fail(ErrorKind::Corrupt);
                if (t == XmlScanner::EndElement) {
                    --depth;
                } else if (t == XmlScanner::StartElement) {
                    if (xml.is("v")) {
                        xml.readElementBytes(raw);
                        hasValue = true;
                    } else if (xml.is("is")) {
                        inlineText = readStringItem(xml);
                        hasInline = true;
                    } else if (xml.is("f")) {
                        xml.readElementBytes(formula);
                        hasFormula = true;
                    } else {
                        xml.skipElement(); // extensions
                    }
                }
            }
            // Never calculated (no value, or an empty one as scripts write
            // it; only a text result may be empty): its value is unknown.
            if (hasFormula && (!hasValue || (type != "str" && QByteArrayView(raw).trimmed().isEmpty()))) {
                // The cell keeps the first 256 bytes of its formula and no value.
                grid.setNoResult(row, col, formula.left(256));
                continue;
            }
            // A cell with neither a value nor an inline string, such as a styled blank, gives
            // nothing.
            if (!hasValue && type != "inlineStr") continue;
            const QByteArrayView rawValue = QByteArrayView(raw).trimmed();
            if (type.isEmpty() || type == "n") {
                // numbers: the common case, read from the bytes
                const NumKind kind = style >= 0 && style < m_xfKinds.size() ? m_xfKinds[style] : NumKind::Number;
                // A plain integer in a Number style keeps its digits as written, so
                // "123456789012345" is not reformatted through a double.
                if (kind == NumKind::Number && isPlainInteger(rawValue)) {
                    grid.set(row, col, QString::fromLatin1(rawValue));
                    continue;
                }
                double num = 0;
                const auto res = std::from_chars(rawValue.data(), rawValue.data() + rawValue.size(), num);
                QString text;
                // from_chars must take every byte; "12abc" or an empty value falls back to the raw
                // text.
                if (res.ec != std::errc() || res.ptr != rawValue.data() + rawValue.size()) {
                    text = XmlScanner::utf8Text(raw);
                } else {
                    switch (kind) {
                    case NumKind::Number: text = numberText(num); break;
                    case NumKind::Date: text = serialText(num, m_date1904, false); break;
                    case NumKind::DateTime: text = serialText(num, m_date1904, true); break;
                    // For a Time style the last argument is true only for values below 1.
                    case NumKind::Time: text = serialText(num, m_date1904, true, num < 1); break;
                    }
                }
                grid.set(row, col, text);
                continue;
            }
            if (type == "s") {
                qint64 i = -1;
                const auto res = std::from_chars(rawValue.data(), rawValue.data() + rawValue.size(), i);
                // A shared index must be a whole integer within the loaded list: "3" with three
                // strings is Corrupt.
                if (res.ec != std::errc() || res.ptr != rawValue.data() + rawValue.size() || i < 0 || i >= m_shared.size())
                    fail(ErrorKind::Corrupt);
                grid.set(row, col, m_shared[qsizetype(i)]);
                continue;
            }
            const QString value = XmlScanner::utf8Text(raw);
            QString text;
            if (type == "inlineStr") {
                text = hasInline ? inlineText : decodeEscapes(value);
            } else if (type == "str") {
                text = decodeEscapes(value);
            } else if (type == "b") {
                // Any boolean value but "0" reads as TRUE, including an empty one.
                text = value.trimmed() == u"0" ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
            } else if (type == "e") {
                text = value;
            } else if (type == "d") {
                // ISO 8601 date, time or both
                const QString v = value.trimmed();
                // The time part is the 8 characters after T, so "T12:30:45.5" keeps 12:30:45, and
                // midnight is dropped to leave only the date.
                const qsizetype tpos = v.indexOf(u'T');
                const QString d = tpos < 0 ? v : v.left(tpos);
                QString tm = tpos < 0 ? QString() : v.mid(tpos + 1, 8);
                if (tm == u"00:00:00") tm.clear();
                text = d.isEmpty() ? tm : (tm.isEmpty() ? d : d + QLatin1Char(' ') + tm);
            } else {
                text = value; // a type we do not know: as written
            }
            grid.set(row, col, text);
        }
    }
    return grid.take();
}

} // namespace Workbook
