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

bool ApplicationEvents1Exception(const std::exception &e)
{
    if (auto *se = dynamic_cast<const SqlError *>(&e)) {
        if (se->isFatal()) {
            Msg::plain(kFatalDbMessage);
            return true;
        }
        // A file that cannot be opened is named as it is spelled: a folder's
        // name in lower case would name another folder.
        if (se->isCantOpen()) {
            Msg::plain(se->message());
            return false;
        }
        Msg::plain(asciiLower(se->message()));
        return false;
    }
    Msg::plain(asciiLower(QString::fromUtf8(e.what())));
    return false;
}
