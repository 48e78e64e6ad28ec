#include "ui/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QVector>
#include <utility>

namespace Modal {
namespace {
Handler *g_handler = nullptr;
QVector<QPointer<QDialog>> g_stack;
const char *kOpener = "hvOpener";
} // namespace

Handler *setHandler(Handler *h) { return std::exchange(g_handler, h); }
Handler *handler() { return g_handler; }

QDialog *current()
{
    for (int i = g_stack.size() - 1; i >= 0; --i)
        if (g_stack[i]) return g_stack[i];
    return nullptr;
}

QWidget *openerOf(const QWidget *dlg)
{
    if (!dlg) return nullptr;
    auto p = dlg->property(kOpener).value<QPointer<QWidget>>();
    return p.data();
}

int run(QDialog *dlg)
{
    QWidget *opener = current();
    if (!opener) opener = QApplication::activeWindow();
    if (opener == dlg) opener = nullptr;
    dlg->setProperty(kOpener, QVariant::fromValue(QPointer<QWidget>(opener)));
    g_stack.push_back(dlg);
    struct Pop {
        ~Pop() { g_stack.removeLast(); }
    } pop;
    if (g_handler) {
        dlg->setResult(QDialog::Rejected);
        dlg->setModal(true);
        dlg->show();
        g_handler->shown(dlg);
        if (dlg->isVisible()) dlg->reject();
        return dlg->result();
    }
    return dlg->exec();
}

QString askOpenFile(const QString &caption, const QString &dir, const QString &filter)
{
    if (g_handler) return g_handler->fileName({false, caption, dir, filter});
    return QFileDialog::getOpenFileName(current(), caption, dir, filter);
}

QString askSaveFile(const QString &caption, const QString &dir, const QString &filter)
{
    if (g_handler) return g_handler->fileName({true, caption, dir, filter});
    return QFileDialog::getSaveFileName(current(), caption, dir, filter);
}

QStringList visibleTexts(const QWidget *w)
{
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>())
        if (!l->text().isEmpty()) out << l->text();
    for (const QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (!b->text().isEmpty()) out << b->text();
    return out;
}

} // namespace Modal
