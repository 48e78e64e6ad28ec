#pragma once
// Driving the report designer's canvas in tests: mouse presses, drags and
// drops at the places of bands and objects, as the operator's hand would.
#include "ui/designer/design_canvas.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTreeWidget>

namespace designer {

inline void mouse(QWidget *w, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

inline void click(DesignCanvas *c, const QPointF &pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    mouse(c, QEvent::MouseButtonPress, pos, Qt::LeftButton, mods);
    mouse(c, QEvent::MouseButtonRelease, pos, Qt::NoButton, mods);
}

// Presses at from, moves in steps to to, releases there.
inline void drag(DesignCanvas *c, const QPointF &from, const QPointF &to, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    mouse(c, QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
    for (int i = 1; i <= 4; ++i) mouse(c, QEvent::MouseMove, from + (to - from) * i / 4.0, Qt::LeftButton, mods);
    mouse(c, QEvent::MouseButtonRelease, to, Qt::NoButton, mods);
}

// The widget point of a place (mm) in a band.
inline QPointF at(DesignCanvas *c, int band, double x, double y) { return c->toWidget(band, QPointF(x, y)); }

// The entry of the field list that inserts this text ("[frxDBDataset1.g_ybbh]").
inline QTreeWidgetItem *fieldItem(QTreeWidget *tree, const QString &insert)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == insert) return *it;
    return nullptr;
}

// Drops what dragging the entry carries onto the canvas at pos.
inline void dropField(QTreeWidget *tree, QTreeWidgetItem *item, DesignCanvas *c, const QPointF &pos)
{
    // What the list puts on the drag (its own mime data for the item).
    tree->setCurrentItem(item);
    QMimeData *mime = tree->model()->mimeData({tree->currentIndex()});
    QDragEnterEvent enter(pos.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c, &enter);
    QDropEvent drop(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c, &drop);
    delete mime;
}

// Types a value into the designer's property list.
inline bool setPropOf(QWidget *designerWindow, const QString &key, const QString &value)
{
    auto *t = designerWindow->findChild<QTableWidget *>(QStringLiteral("props"));
    for (int r = 0; t && r < t->rowCount(); ++r)
        if (t->item(r, 0)->data(Qt::UserRole).toString() == key) {
            t->item(r, 1)->setText(value);
            QCoreApplication::processEvents();
            return true;
        }
    return false;
}

} // namespace designer
