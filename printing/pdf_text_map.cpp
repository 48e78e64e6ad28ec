/*
 * Rewrites the ToUnicode maps of a written PDF wherever a map ties a code to a character that was
 * never printed but shares its glyph with one that was, so the code names the printed character.
 * namePrintedCharacters reads the file and follows the cross-reference chain to get object offsets
 * and the newest trailer. It then reads each referenced map that is an unfiltered stream and asks
 * Glyphs for each entry's printed twin. Changed maps are written again as plain bfchar lists and
 * appended as an incremental update whose trailer points back with /Prev.
 */
#include "printing/pdf_text_map.h"
#include "printing/report_template.h"
#include "printing/report_text.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRawFont>
#include <QRegularExpression>

namespace {

// The glyphs of the report's fonts, and of each the characters printed
// with a glyph.
class Glyphs {
public:
    // The fonts are the report default, the Latin font, then each named family not already listed,
    // ignoring case and blanks. For each valid raw font, byGlyph maps a glyph index to the printed
    // character drawn with it; a later character replaces an earlier one with the same glyph.
    Glyphs(const QSet<char32_t> &printed, const QStringList &families) : m_printed(printed)
    {
        QStringList all{kReportDefaultFont, kReportLatinFont};
        for (const QString &f : families)
            if (!f.trimmed().isEmpty() && !all.contains(f, Qt::CaseInsensitive)) all << f;
        for (const QString &f : all) {
            const QRawFont raw = QRawFont::fromFont(reportFont(f, 9, false, false, false));
            if (!raw.isValid()) continue;
            QHash<quint32, char32_t> byGlyph;
            for (char32_t c : printed)
                if (const quint32 g = glyph(raw, c)) byGlyph.insert(g, c);
            m_fonts.append({raw, byGlyph});
        }
    }
    // The printed character drawn like c where c itself was not printed; 0 when none.
    char32_t printedTwin(char32_t c) const
    {
        // Fonts are tried in list order, and the first one whose glyph for c was also used by a
        // printed character decides. 0 and the printed characters themselves are never remapped.
        if (c == 0 || m_printed.contains(c)) return 0;
        for (const Font &f : m_fonts) {
            const quint32 g = glyph(f.raw, c);
            if (g != 0 && f.byGlyph.contains(g)) return f.byGlyph.value(g);
        }
        return 0;
    }

private:
    static quint32 glyph(const QRawFont &raw, char32_t c)
    {
        // Glyph index 0 counts as no glyph, so characters a font lacks never pair up.
        const QList<quint32> g = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        return g.isEmpty() ? 0 : g.first();
    }
    struct Font {
        QRawFont raw;
        QHash<quint32, char32_t> byGlyph;
    };
    // This is a reference, so the set must outlive the object, as it does in
    // namePrintedCharacters.
    const QSet<char32_t> &m_printed;
    QList<Font> m_fonts;
};

// Where the objects of the file are: the offsets of its cross-reference
// sections (the latest section wins) and the latest trailer's dictionary.
struct CrossReference {
    qint64 start = -1;      // of the latest section
    // Maps object number to byte offset. The first offset seen for a number stays, and the
    // sections are read newest first.
    QMap<int, qint64> offsets;
    QByteArray trailer;     // the latest trailer's entries, without << >>
};

// The dictionary's inside from the "<<" at or after `from`.
QByteArray dictionaryAt(const QByteArray &pdf, qsizetype from)
{
    // Nested << >> pairs are counted, so "<< /A << /B 1 >> >>" returns " /A << /B 1 >> ". An
    // unbalanced dictionary gives an empty result.
    const qsizetype open = pdf.indexOf("<<", from);
    if (open < 0) return {};
    int depth = 0;
    for (qsizetype i = open; i + 1 < pdf.size(); ++i) {
        if (pdf[i] == '<' && pdf[i + 1] == '<') ++depth, ++i;
        else if (pdf[i] == '>' && pdf[i + 1] == '>') {
            if (--depth == 0) return pdf.mid(open + 2, i - open - 2);
            ++i;
        }
    }
    return {};
}

bool readCrossReference(const QByteArray &pdf, CrossReference &x)
{
    static const QRegularExpression startRe(QStringLiteral("startxref\\s+(\\d+)"));
    static const QRegularExpression prevRe(QStringLiteral("/Prev\\s+(\\d+)"));
    const qsizetype last = pdf.lastIndexOf("startxref");
    if (last < 0) return false;
    const QRegularExpressionMatch m = startRe.match(QString::fromLatin1(pdf.mid(last, 64)));
    if (!m.hasMatch()) return false;
    qint64 pos = m.captured(1).toLongLong();
    x.start = pos;
    // At most 64 sections are followed along /Prev. A section that does not begin with the keyword
    // xref, as a cross-reference stream would not, fails the whole read, and the file is then left
    // unchanged.
    for (int sections = 0; pos >= 0 && sections < 64; ++sections) {
        if (pos >= pdf.size() || !pdf.mid(pos, 4).startsWith("xref")) return false;
        const qsizetype t = pdf.indexOf("trailer", pos);
        if (t < 0) return false;
        // Between xref and trailer come subsection headers "first count", each followed by count
        // entries of offset, generation and type. "0 3" followed by three entries covers objects
        // 0, 1 and 2, and only in-use "n" entries are kept.
        const QList<QByteArray> tok = pdf.mid(pos + 4, t - pos - 4).simplified().split(' ');
        for (qsizetype i = 0; i + 1 < tok.size();) {
            const int first = tok[i].toInt();
            const int n = tok[i + 1].toInt();
            i += 2;
            for (int k = 0; k < n && i + 2 < tok.size(); ++k, i += 3)
                if (tok[i + 2] == "n" && !x.offsets.contains(first + k)) x.offsets.insert(first + k, tok[i].toLongLong());
        }
        const QByteArray dict = dictionaryAt(pdf, t);
        // Only the newest trailer is kept. The older ones only supply their /Prev, and a trailer
        // without one ends the chain.
        if (x.trailer.isEmpty()) x.trailer = dict;
        const QRegularExpressionMatch prev = prevRe.match(QString::fromLatin1(dict));
        pos = prev.hasMatch() ? prev.captured(1).toLongLong() : -1;
    }
    return !x.trailer.isEmpty();
}

// The data of a stream object written without a filter and with a direct
// length; empty when it is not one.
QByteArray plainStream(const QByteArray &pdf, int number, qint64 offset)
{
    static const QRegularExpression lengthRe(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    const QByteArray head = QByteArray::number(number) + " 0 obj";
    qsizetype at = offset;
    while (at < pdf.size() && QChar::isSpace(uchar(pdf[at]))) ++at;
    if (pdf.mid(at, head.size()) != head) return {};
    const qsizetype kw = pdf.indexOf("stream", at);
    if (kw < 0) return {};
    const QString dict = QString::fromLatin1(pdf.mid(at, kw - at));
    const QRegularExpressionMatch m = lengthRe.match(dict);
    // Only a direct integer /Length is accepted. A length given as a reference, or any /Filter,
    // makes the stream unusable here.
    if (!m.hasMatch() || !m.captured(2).isEmpty() || dict.contains(QLatin1String("/Filter"))) return {};
    qsizetype data = kw + 6;
    // The data starts after one end-of-line following the stream keyword, with CR LF counting as
    // one.
    if (pdf.mid(data, 2) == "\r\n") data += 2;
    else if (data < pdf.size() && (pdf[data] == '\n' || pdf[data] == '\r')) ++data;
    const qint64 length = m.captured(1).toLongLong();
    if (data + length > pdf.size()) return {};
    return pdf.mid(data, length);
}

struct CodeText {
    quint32 code = 0;
    // bytes is the width of the source code, kept so that the rewritten map writes each code with
    // the same number of hex digits.
    int bytes = 2;
    QString text;
};

QString utf16be(const QByteArray &bytes)
{
    QString s;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) s += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    return s;
}

QByteArray hex(quint32 code, int bytes)
{
    // For example, code 0x41 in two bytes becomes "0041".
    return QByteArray::number(code, 16).toUpper().rightJustified(bytes * 2, '0');
}

// The mappings of a ToUnicode map (bfchar and bfrange, both forms of a range).
QList<CodeText> readMap(const QByteArray &cmap)
{
    QList<CodeText> out;
    enum class Mode { None, Char, Range } mode = Mode::None;
    QList<QByteArray> pending; // hex strings of the mapping being read
    bool inArray = false;
    QList<QByteArray> array;
    const auto code = [](const QByteArray &h) {
        quint32 v = 0;
        for (char b : h) v = (v << 8) | uchar(b);
        return v;
    };
    // Hex strings count only inside bfchar or bfrange sections, so codespace ranges are read past.
    // "<<" and ">>" are skipped before a single "<" can be taken as a hex string.
    for (qsizetype i = 0; i < cmap.size();) {
        const char c = cmap[i];
        if (cmap.mid(i, 2) == "<<" || cmap.mid(i, 2) == ">>") {
            i += 2;
        } else if (c == '<') {
            const qsizetype end = cmap.indexOf('>', i);
            if (end < 0) break;
            const QByteArray h = QByteArray::fromHex(cmap.mid(i + 1, end - i - 1));
            i = end + 1;
            if (mode == Mode::None) continue;
            if (inArray) {
                array << h;
                continue;
            }
            pending << h;
            if (mode == Mode::Char && pending.size() == 2) {
                out.append({code(pending[0]), int(pending[0].size()), utf16be(pending[1])});
                pending.clear();
            } else if (mode == Mode::Range && pending.size() == 3) {
                // A range gives each code from lo to hi the destination with its last UTF-16 unit
                // raised by one per step: <0010> <0012> <0041> maps 0x10, 0x11 and 0x12 to A, B
                // and C.
                const quint32 lo = code(pending[0]), hi = code(pending[1]);
                QString t = utf16be(pending[2]);
                for (quint32 k = lo; k <= hi && !t.isEmpty(); ++k) {
                    out.append({k, int(pending[0].size()), t});
                    t[t.size() - 1] = QChar(char16_t(t.back().unicode() + 1));
                }
                pending.clear();
            }
        } else if (c == '[') {
            inArray = true;
            array.clear();
            ++i;
        } else if (c == ']') {
            inArray = false;
            // The array form gives consecutive codes from lo one array element each. The array's
            // length, not hi, decides how many codes are mapped.
            if (mode == Mode::Range && pending.size() == 2) {
                const quint32 lo = code(pending[0]);
                for (qsizetype k = 0; k < array.size(); ++k) out.append({lo + quint32(k), int(pending[0].size()), utf16be(array[k])});
            }
            pending.clear();
            ++i;
        } else if (QChar::isLetter(uchar(c))) {
            qsizetype end = i;
            while (end < cmap.size() && QChar::isLetterOrNumber(uchar(cmap[end]))) ++end;
            const QByteArray word = cmap.mid(i, end - i);
            if (word == "beginbfchar") mode = Mode::Char;
            else if (word == "beginbfrange") mode = Mode::Range;
            else if (word == "endbfchar" || word == "endbfrange") mode = Mode::None;
            pending.clear();
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

// The map again, its header kept, every code a single mapping.
QByteArray writeMap(const QByteArray &original, const QList<CodeText> &entries)
{
    const qsizetype codespace = original.indexOf("endcodespacerange");
    QByteArray out = codespace < 0 ? QByteArray() : original.left(codespace + 17) + '\n';
    // Entries go out in bfchar blocks of at most 100, the most one CMap block may hold, each block
    // starting with its count.
    for (qsizetype i = 0; i < entries.size(); i += 100) {
        const qsizetype n = qMin<qsizetype>(100, entries.size() - i);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = i; k < i + n; ++k) {
            QByteArray dest;
            // Each UTF-16 unit becomes four hex digits, so a character outside the BMP keeps its
            // two surrogate units.
            for (QChar ch : entries[k].text) dest += hex(ch.unicode(), 2);
            out += '<' + hex(entries[k].code, entries[k].bytes) + "> <" + dest + ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

} // namespace

bool namePrintedCharacters(const QString &path, const QSet<char32_t> &printed, const QStringList &families)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray pdf = file.readAll();
    file.close();
    CrossReference xref;
    if (!readCrossReference(pdf, xref)) return true; // not laid out as our writer lays it out: left as it is

    static const QRegularExpression refRe(QStringLiteral("^\\s*(\\d+)\\s+0\\s+R"));
    QList<int> maps;
    // Every /ToUnicode followed by an "n 0 R" reference names a map object, and each number is
    // taken once.
    for (qsizetype at = pdf.indexOf("/ToUnicode"); at >= 0; at = pdf.indexOf("/ToUnicode", at + 10)) {
        const QRegularExpressionMatch m = refRe.match(QString::fromLatin1(pdf.mid(at + 10, 32)));
        if (m.hasMatch() && !maps.contains(m.captured(1).toInt())) maps << m.captured(1).toInt();
    }
    const Glyphs glyphs(printed, families);
    QMap<int, QByteArray> corrected;
    for (int n : maps) {
        if (!xref.offsets.contains(n)) continue;
        const QByteArray cmap = plainStream(pdf, n, xref.offsets.value(n));
        if (!cmap.contains("endcodespacerange")) continue;
        QList<CodeText> entries = readMap(cmap);
        bool changed = false;
        for (CodeText &e : entries) {
            const QList<uint> ucs = e.text.toUcs4();
            // Only entries that stand for one character are checked, and only maps with at least
            // one change are rewritten.
            if (ucs.size() != 1) continue;
            if (const char32_t twin = glyphs.printedTwin(ucs.first())) {
                e.text = QString::fromUcs4(&twin, 1);
                changed = true;
            }
        }
        if (changed) corrected.insert(n, writeMap(cmap, entries));
    }
    if (corrected.isEmpty()) return true;

    // An update appended to the file: the maps again under their numbers,
    // a cross-reference section for them and a trailer that points back.
    QByteArray update = "\n";
    QMap<int, qint64> at;
    for (auto it = corrected.cbegin(); it != corrected.cend(); ++it) {
        // The update is appended, so each new object sits at the old file size plus the update
        // bytes before it. The leading newline keeps the first object off the old %%EOF line.
        at.insert(it.key(), pdf.size() + update.size());
        update += QByteArray::number(it.key()) + " 0 obj\n<< /Length " + QByteArray::number(it.value().size()) +
                  " >>\nstream\n" + it.value() + "\nendstream\nendobj\n";
    }
    const qint64 xrefAt = pdf.size() + update.size();
    update += "xref\n";
    for (auto it = at.cbegin(); it != at.cend(); ++it)
        update += QByteArray::number(it.key()) + " 1\n" + QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n\r\n";
    static const QRegularExpression prevRe(QStringLiteral("/Prev\\s+\\d+"));
    // The newest trailer is reused without its /Prev, and the new /Prev points at the newest old
    // section, so a reader still finds the untouched objects through the old chain.
    QByteArray trailer = QString::fromLatin1(xref.trailer).remove(prevRe).toLatin1().trimmed();
    update += "trailer\n<< " + trailer + " /Prev " + QByteArray::number(xref.start) + " >>\nstartxref\n" +
              QByteArray::number(xrefAt) + "\n%%EOF\n";

    if (!file.open(QIODevice::Append)) return false;
    if (file.write(update) != update.size() || !file.flush()) {
        // A failed or short write is cut back to the original size.
        file.resize(pdf.size()); // the file as it was written
        return false;
    }
    return true;
}
