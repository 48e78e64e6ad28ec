#include "ui/box_wheel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace {
bool isBox(const QWidget *w) { return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w); }

// The box a widget is, or is part of (the text field of a spin or list box).
QWidget *boxOf(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (isBox(w)) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool hasFocus(const QWidget *box)
{
    const QWidget *f = box->window()->focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

class BoxWheelRule : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Polish && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (isBox(w) && w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (e->type() != QEvent::Wheel || !o->isWidgetType()) return false;
        auto *w = static_cast<QWidget *>(o);
        QWidget *box = boxOf(w);
        if (!box || hasFocus(box)) return false;
        // Handed on up from the box as a wheel nobody took goes: the first
        // that takes it (the page's scroll area) scrolls.
        auto *we = static_cast<QWheelEvent *>(e);
        for (QWidget *up = box->parentWidget(); up; up = up->parentWidget()) {
            QWheelEvent passed(w->mapTo(up, we->position()), we->globalPosition(), we->pixelDelta(), we->angleDelta(),
                               we->buttons(), we->modifiers(), we->phase(), we->inverted(), we->source(),
                               we->pointingDevice());
            QCoreApplication::sendEvent(up, &passed);
            if (passed.isAccepted() || up->isWindow() || up->testAttribute(Qt::WA_NoMousePropagation)) break;
        }
        we->accept();
        return true;
    }
};
} // namespace

void installBoxWheelRule()
{
    static BoxWheelRule *rule = nullptr;
    if (!rule && qApp) {
        rule = new BoxWheelRule;
        qApp->installEventFilter(rule);
    }
}
