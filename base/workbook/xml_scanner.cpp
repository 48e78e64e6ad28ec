/*
 * Pulls XML tokens from a byte source on demand: fill grows m_buf in chunks from the Source, next
 * cuts off the next start tag, end tag or text, and parseTag splits a tag into name and attributes
 * while matching it against the stack of open elements. Names, attribute values and text are views
 * into m_buf, so they hold only until the following call to next, which may drop consumed bytes.
 * Entity and UTF-8 decoding are separate static helpers, run only when a caller asks for text.
 */
#include "base/workbook/xml_scanner.h"
#include "base/workbook/workbook.h"

#include <cstring>

namespace Workbook {

namespace {

[[noreturn]] void corrupt() { throw Error(ErrorKind::Corrupt, errorMessage(ErrorKind::Corrupt)); }

// kMaxToken caps the unconsumed bytes fill keeps for one unfinished token; past 64 MiB the part is
// treated as corrupt instead of being read into memory.
constexpr qsizetype kChunk = 256 * 1024;
constexpr qsizetype kMaxToken = 64LL << 20;
// Workbook parts nest a few levels; deeper is a hostile file.
constexpr qsizetype kMaxDepth = 256;

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "x:row" gives "row", and a name without a colon comes back whole, so lookups by local name
// ignore whichever prefix a part chose.
QByteArrayView localOf(QByteArrayView qname)
{
    const qsizetype colon = qname.lastIndexOf(':');
    return colon < 0 ? qname : qname.sliced(colon + 1);
}

// One to four bytes by range; 0x1F600 becomes F0 9F 98 80. Surrogate values are encoded like any
// other three-byte value, which utf8Text relies on.
void appendUtf8(QByteArray &out, uint cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

XmlScanner::XmlScanner(Source source) : m_source(std::move(source)) {}

// Once the source returns 0 or less, m_eof stays set. Growing may move m_buf, so callers keep
// offsets, not pointers, across a fill.
bool XmlScanner::fill(qsizetype need)
{
    while (m_buf.size() - m_pos < need) {
        if (m_eof) return false;
        if (m_buf.size() - m_pos > kMaxToken) corrupt();
        const qsizetype old = m_buf.size();
        m_buf.resize(old + kChunk);
        const qsizetype got = m_source(m_buf.data() + old, kChunk);
        m_buf.resize(old + std::max<qsizetype>(got, 0));
        if (got <= 0) m_eof = true;
    }
    return true;
}

// Each miss moves from to the old end, so only newly read bytes are searched again; -1 when input
// ends first.
qsizetype XmlScanner::find(char c, qsizetype from)
{
    for (;;) {
        const void *hit = from < m_buf.size() ? memchr(m_buf.constData() + from, c, size_t(m_buf.size() - from)) : nullptr;
        if (hit) return static_cast<const char *>(hit) - m_buf.constData();
        from = std::max(from, m_buf.size());
        if (!fill(m_buf.size() - m_pos + 1)) return -1;
    }
}

qsizetype XmlScanner::findSeq(const char *seq, qsizetype from)
{
    const qsizetype n = qsizetype(strlen(seq));
    for (;;) {
        const qsizetype at = m_buf.indexOf(QByteArrayView(seq, n), from);
        if (at >= 0) return at;
        // The last n-1 bytes are searched again, so a sequence such as "?>" split across two
        // chunks is still found.
        from = std::max(m_pos, m_buf.size() - n + 1);
        if (!fill(m_buf.size() - m_pos + 1)) return -1;
    }
}

XmlScanner::Token XmlScanner::next()
{
    if (m_pendingEnd) {
        m_pendingEnd = false;
        return EndElement;
    }
    // Dropping consumed bytes keeps the buffer near one chunk plus the current token; this is why
    // views from earlier tokens do not outlive this call.
    if (m_pos >= 64 * 1024) {
        m_buf.remove(0, m_pos);
        m_pos = 0;
    }
    for (;;) {
        if (!fill(1)) {
            // With an element still open, or no root seen at all, the input was cut short.
            if (!m_starts.isEmpty() || !m_seenRoot) corrupt(); // cut short
            return End;
        }
        if (m_buf[m_pos] != '<') {
            qsizetype lt = find('<', m_pos);
            if (lt < 0) lt = m_buf.size();
            m_text = QByteArrayView(m_buf.constData() + m_pos, lt - m_pos);
            m_pos = lt;
            m_cdata = false;
            return Text;
        }
        if (!fill(2)) corrupt();
        const char c1 = m_buf[m_pos + 1];
        if (c1 == '?') {
            const qsizetype end = findSeq("?>", m_pos + 2);
            if (end < 0) corrupt();
            m_pos = end + 2;
            continue;
        }
        if (c1 == '!') {
            // The result can be ignored: a rest shorter than nine bytes simply matches neither
            // prefix below.
            fill(9);
            const QByteArrayView rest(m_buf.constData() + m_pos, std::min<qsizetype>(9, m_buf.size() - m_pos));
            if (rest.startsWith("<!--")) {
                const qsizetype end = findSeq("-->", m_pos + 4);
                if (end < 0) corrupt();
                m_pos = end + 3;
                continue;
            }
            if (rest.startsWith("<![CDATA[")) {
                // CDATA is taken only inside an element and handed out as is, with m_cdata telling
                // callers to skip entity decoding.
                if (m_starts.isEmpty()) corrupt();
                const qsizetype end = findSeq("]]>", m_pos + 9);
                if (end < 0) corrupt();
                m_text = QByteArrayView(m_buf.constData() + m_pos + 9, end - m_pos - 9);
                m_pos = end + 3;
                m_cdata = true;
                return Text;
            }
            corrupt(); // document type declarations are not taken
        }
        // a tag: find its '>' outside quoted values
        qsizetype p = m_pos + 1;
        char quote = 0;
        for (;;) {
            // The need counts from m_pos, so the whole tag stays in the buffer; a '<' outside
            // quotes before '>' means a broken tag.
            if (p >= m_buf.size() && !fill(p - m_pos + 1)) corrupt();
            const char c = m_buf[p];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            } else if (c == '<') {
                corrupt();
            }
            ++p;
        }
        parseTag(p);
        m_pos = p + 1;
        return m_lastToken;
    }
}

// end is the offset of the tag's '>'. The name stops at a space or '/', so "<a/>" yields "a" and
// the slash is later read as the self-closing mark.
void XmlScanner::parseTag(qsizetype end)
{
    const char *b = m_buf.constData();
    qsizetype p = m_pos + 1;
    const bool closing = b[p] == '/';
    if (closing) ++p;
    const qsizetype nameStart = p;
    while (p < end && !isSpace(b[p]) && b[p] != '/') ++p;
    const QByteArrayView qname(b + nameStart, p - nameStart);
    if (qname.isEmpty()) corrupt();
    m_name = localOf(qname);

    // The full prefixed name must match the innermost open element, compared against the copy in
    // m_stack because the start tag's bytes may have been compacted away. With "sheetData" and
    // "row" open, "</row>" truncates m_stack to where "row" began.
    if (closing) {
        while (p < end && isSpace(b[p])) ++p;
        if (p != end || m_starts.isEmpty()) corrupt();
        const qsizetype top = m_starts.last();
        if (QByteArrayView(m_stack.data() + top, qsizetype(m_stack.size()) - top) != qname) corrupt();
        m_stack.resize(size_t(top));
        m_starts.removeLast();
        m_lastToken = EndElement;
        return;
    }

    if (m_starts.isEmpty() && m_seenRoot) corrupt(); // a second root
    m_seenRoot = true;
    m_attrs.clear();
    bool selfClosing = false;
    for (;;) {
        while (p < end && isSpace(b[p])) ++p;
        if (p >= end) break;
        if (b[p] == '/') {
            if (p + 1 != end) corrupt();
            selfClosing = true;
            break;
        }
        const qsizetype an = p;
        while (p < end && b[p] != '=' && !isSpace(b[p])) ++p;
        const QByteArrayView aname(b + an, p - an);
        while (p < end && isSpace(b[p])) ++p;
        if (p >= end || b[p] != '=' || aname.isEmpty()) corrupt();
        ++p;
        while (p < end && isSpace(b[p])) ++p;
        if (p >= end || (b[p] != '"' && b[p] != '\'')) corrupt();
        const char q = b[p++];
        const qsizetype vs = p;
        while (p < end && b[p] != q) ++p;
        if (p >= end) corrupt();
        // Namespace declarations never answer an attr lookup; other attributes keep their local
        // name and raw value.
        if (!aname.startsWith("xmlns")) m_attrs.append({localOf(aname), QByteArrayView(b + vs, p - vs)});
        ++p;
    }
    // A self-closing element is never pushed, so the depth bound counts only elements still
    // awaiting an end tag.
    if (selfClosing) {
        m_pendingEnd = true;
    } else {
        if (m_starts.size() >= kMaxDepth) corrupt();
        m_starts.append(qsizetype(m_stack.size()));
        m_stack.append(qname.data(), size_t(qname.size()));
    }
    m_lastToken = StartElement;
}

bool XmlScanner::attr(const char *local, QByteArrayView &value) const
{
    const QByteArrayView want(local);
    for (const Attr &a : m_attrs)
        if (a.name == want) {
            value = a.value;
            return true;
        }
    return false;
}

QString XmlScanner::attrText(const char *local) const
{
    QByteArrayView v;
    return attr(local, v) ? decode(v) : QString();
}

// Runs between entities are copied unchanged; an entity without ';' or longer than eleven
// characters is corrupt. "a&amp;b&#65;" appends "a&bA".
void XmlScanner::decodeInto(QByteArrayView raw, QByteArray &out)
{
    for (qsizetype i = 0; i < raw.size();) {
        const qsizetype amp = raw.indexOf('&', i);
        if (amp < 0) {
            out.append(raw.sliced(i));
            return;
        }
        out.append(raw.sliced(i, amp - i));
        const qsizetype semi = raw.indexOf(';', amp);
        if (semi < 0 || semi - amp > 12) corrupt();
        const QByteArrayView ent = raw.sliced(amp + 1, semi - amp - 1);
        if (ent == "lt") out.append('<');
        else if (ent == "gt") out.append('>');
        else if (ent == "amp") out.append('&');
        else if (ent == "quot") out.append('"');
        else if (ent == "apos") out.append('\'');
        else if (ent.size() >= 2 && ent[0] == '#') {
            bool ok = false;
            const uint cp = (ent[1] == 'x' || ent[1] == 'X') ? ent.sliced(2).toUInt(&ok, 16) : ent.sliced(1).toUInt(&ok, 10);
            if (!ok || cp == 0 || cp > 0x10FFFF) corrupt();
            // Half of a surrogate pair goes out in the three bytes UTF-8
            // would give its code; utf8Text turns them back into that half,
            // and a pair of such references into the character.
            appendUtf8(out, cp);
        } else {
            corrupt();
        }
        i = semi + 1;
    }
}

// An ED byte followed by A0..BF and a continuation byte is the UTF-8 shape of U+D800..U+DFFF; it
// becomes one UTF-16 unit. ED A0 80 gives 0xD000 | (0x20 << 6) | 0 = 0xD800.
QString XmlScanner::utf8Text(QByteArrayView raw)
{
    QString out;
    qsizetype from = 0;
    for (qsizetype i = raw.indexOf('\xED'); i >= 0 && i + 2 < raw.size(); i = raw.indexOf('\xED', i + 1)) {
        const uchar b1 = uchar(raw[i + 1]), b2 = uchar(raw[i + 2]);
        if (b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80) continue; // an ordinary character of U+D000..U+D7FF
        out += QString::fromUtf8(raw.sliced(from, i - from));
        out += QChar(char16_t(0xD000 | ((b1 & 0x3F) << 6) | (b2 & 0x3F)));
        from = i + 3;
        i += 2;
    }
    if (from == 0) return QString::fromUtf8(raw);
    out += QString::fromUtf8(raw.sliced(from));
    return out;
}

QString XmlScanner::decode(QByteArrayView raw)
{
    if (!raw.contains('&')) return utf8Text(raw);
    QByteArray out;
    out.reserve(raw.size());
    decodeInto(raw, out);
    return utf8Text(out);
}

// Depth starts at 1 for the start tag already read, so the loop ends after this element's own end
// tag and nested markup adds only its text.
void XmlScanner::readElementBytes(QByteArray &out)
{
    out.resize(0);
    int depth = 1;
    while (depth > 0) {
        switch (next()) {
        case Text:
            if (m_cdata)
                out.append(m_text);
            else
                decodeInto(m_text, out);
            break;
        case StartElement: ++depth; break;
        case EndElement: --depth; break;
        case End: corrupt();
        }
    }
}

QString XmlScanner::readElementText()
{
    QString text;
    int depth = 1;
    while (depth > 0) {
        switch (next()) {
        // Each piece is decoded on its own; CDATA skips entities but still keeps surrogate halves.
        case Text: text += m_cdata ? utf8Text(m_text) : decode(m_text); break;
        case StartElement: ++depth; break;
        case EndElement: --depth; break;
        case End: corrupt();
        }
    }
    return text;
}

void XmlScanner::skipElement()
{
    int depth = 1;
    while (depth > 0) {
        switch (next()) {
        case StartElement: ++depth; break;
        case EndElement: --depth; break;
        case Text: break;
        case End: corrupt();
        }
    }
}

} // namespace Workbook
