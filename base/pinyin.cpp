/*
 * Maps each character to an uppercase letter: a character in the table's range takes its initial,
 * and lowercase ASCII is upper-cased. Every other character stays, so the output keeps the input's
 * length. The Ansi form passes the text through GBK first.
 */
#include "base/pinyin.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString pinyinInitials(const QString &text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (const QChar ch : text) {
        char16_t c = ch.unicode();
        if (c >= kPinyinFirst && c <= kPinyinLast) {
            const char initial = kPinyinInitials[c - kPinyinFirst];
            // A blank table entry leaves the character as it was.
            if (initial != ' ') c = char16_t(initial);
        }
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
        *dst++ = QChar(c);
    }
    return out;
}

QString throughAnsi(const QString &text)
{
    QStringEncoder enc("GBK");
    QStringDecoder dec("GBK");
    if (!enc.isValid() || !dec.isValid()) return text;
    const QByteArray bytes = enc.encode(text);
    return dec.decode(bytes);
}

QString pinyinInitialsAnsi(const QString &text) { return pinyinInitials(throughAnsi(text)); }
