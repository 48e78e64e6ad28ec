#pragma once
// A small pull reader of UTF-8 XML for the large parts of a workbook (the
// sheet data and the shared strings), several times faster than a general
// reader because it hands out views into its buffer and decodes text only when
// asked. It checks what matters for safety: tags are closed and nested
// properly, entities are the predefined or numeric ones (no DTD is accepted),
// and neither a token nor the nesting grows past a bound. Errors raise Workbook::Error(Corrupt).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>
#include <functional>
#include <string>

namespace Workbook {

class XmlScanner {
public:
    using Source = std::function<qsizetype(char *, qsizetype)>; // 0 at the end
    explicit XmlScanner(Source source);

    enum Token { StartElement, EndElement, Text, End };
    // The next token. An empty element <a/> gives StartElement then EndElement.
    Token next();

    // Of the current StartElement or EndElement: the name without its prefix.
    QByteArrayView localName() const { return m_name; }
    bool is(const char *local) const { return m_name == QByteArrayView(local); }
    // Attribute of the current StartElement by local name, raw (entities not
    // decoded); false when absent.
    bool attr(const char *local, QByteArrayView &value) const;
    // The same, decoded.
    QString attrText(const char *local) const;
    // Of the current Text token: the raw text.
    QByteArrayView rawText() const { return m_text; }

    // After StartElement: the decoded text of the element's own text and of
    // its children, up to and including its end tag.
    QString readElementText();
    // The same as UTF-8 bytes, into out (its capacity is reused).
    void readElementBytes(QByteArray &out);
    // After StartElement: skips to and including its end tag.
    void skipElement();

    static QString decode(QByteArrayView raw);
    // UTF-8 as text, where the three bytes of half a surrogate pair (what a
    // reference such as &#xD800; decodes to) stay that half: the cell then
    // reads as a text that cannot be stored, never as another character.
    static QString utf8Text(QByteArrayView raw);
    // Decodes raw and appends it to out.
    static void decodeInto(QByteArrayView raw, QByteArray &out);

private:
    bool fill(qsizetype need);   // makes need bytes available from m_pos; false at the end
    qsizetype find(char c, qsizetype from);
    qsizetype findSeq(const char *seq, qsizetype from);
    void parseTag(qsizetype end);

    Source m_source;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_pendingEnd = false;
    bool m_seenRoot = false;
    bool m_cdata = false;
    Token m_lastToken = End;
    QByteArrayView m_name;
    QByteArrayView m_text;
    struct Attr {
        QByteArrayView name;
        QByteArrayView value;
    };
    QVector<Attr> m_attrs;
    // open elements: names one after another, with their start offsets
    std::string m_stack;
    QVector<qsizetype> m_starts;
};

} // namespace Workbook
