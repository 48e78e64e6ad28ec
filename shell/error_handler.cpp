#include "shell/error_handler.h"
#include "base/sql_conn.h"
#include "ui/msg_box.h"

QString asciiLower(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
    return r;
}

// The message lower-cased but for the names of files and folders it holds:
// what stands between “ and ”, and every word with a / or \ in it, stays as
// spelled, since a folder's name in lower case would name another folder.
QString lowerButNames(const QString &s)
{
    QString r = s;
    int quoted = 0;
    for (int i = 0; i < r.size();) {
        if (r[i] == QChar(0x201C)) ++quoted;
        if (r[i] == QChar(0x201D) && quoted > 0) --quoted;
        int end = i;
        while (end < r.size() && !r[end].isSpace() && r[end] != QChar(0x201C) && r[end] != QChar(0x201D)) ++end;
        if (end == i) {
            ++i;
            continue;
        }
        const QStringView word = QStringView(r).mid(i, end - i);
        const bool name = quoted > 0 || word.contains(u'/') || word.contains(u'\\');
        if (!name) r.replace(i, end - i, asciiLower(word.toString()));
        i = end;
    }
    return r;
}

bool ApplicationEvents1Exception(const std::exception &e)
{
    if (auto *se = dynamic_cast<const SqlError *>(&e)) {
        if (se->isFatal()) {
            Msg::plain(kFatalDbMessage);
            return true;
        }
        // A file that cannot be opened is named whole as it is spelled, its
        // path's spaces and all.
        if (se->isCantOpen()) {
            Msg::plain(se->message());
            return false;
        }
        Msg::plain(lowerButNames(se->message()));
        return false;
    }
    Msg::plain(lowerButNames(QString::fromUtf8(e.what())));
    return false;
}
