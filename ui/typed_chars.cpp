/*
 * Installs a key filter that swallows typed characters from a given set. The filter is parented to
 * the widget, so it is deleted along with it.
 */
#include "ui/typed_chars.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {
class CharDropper : public QObject {
public:
    CharDropper(QObject *parent, const QString &chars) : QObject(parent), m_chars(chars) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent *>(e)->text();
            // Only key presses whose text is exactly one character are checked. Returning true
            // consumes the key, and everything else passes through.
            if (t.size() == 1 && m_chars.contains(t[0])) return true;
        }
        return false;
    }

private:
    QString m_chars;
};
} // namespace

void dropTypedChars(QWidget *edit, const QString &chars) { edit->installEventFilter(new CharDropper(edit, chars)); }
