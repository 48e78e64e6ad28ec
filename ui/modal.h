#pragma once
// Every modal child of a form (pickers, line editors, dialogs, the forms the
// main window opens) runs through Modal::run, so tests can answer it the way
// they answer message boxes: a handler receives the dialog once it is shown,
// fills its fields and accepts or rejects it. With no handler the dialog runs
// its own event loop on screen.
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace Modal {

// A file name asked of the operator (open or save dialogs).
struct FileAsk {
    bool save = false;
    QString caption;
    QString dir;
    QString filter;
};

class Handler {
public:
    virtual ~Handler() = default;
    // The dialog is shown; answer it (accept()/reject()/done()) before returning.
    virtual void shown(QDialog *dlg) = 0;
    // A file name for an open/save question; empty means cancelled.
    virtual QString fileName(const FileAsk &ask) = 0;
};

// Installs a handler; nullptr restores on-screen dialogs. Returns the previous one.
Handler *setHandler(Handler *h);
Handler *handler();

// Shows the dialog modally and returns its result (QDialog::Accepted/Rejected).
// The dialog's opener is the innermost dialog running here (or the active
// window); a dialog's opener does not count its closing as an activation.
int run(QDialog *dlg);
// The innermost modal dialog running through run(), or nullptr.
QDialog *current();
// The form that opened a dialog (set by run()).
QWidget *openerOf(const QWidget *dlg);

// The file dialogs. `filter` may be written as the dialog reads it
// ("Name (*.a *.b);;Name (*.c)") or as the forms' tables keep it
// ("Name (*.a;*.b)|*.a;*.b|(*.c)|*.c"). A name saved without extension gets
// that of the kind chosen. Without `dir` a question starts in the folder
// last chosen in this run (while it is there), else in the program folder.
QString askOpenFile(const QString &caption, const QString &dir = {}, const QString &filter = {});
QString askSaveFile(const QString &caption, const QString &dir = {}, const QString &filter = {});
// The filter as the file dialog reads it; one without "|" is kept as it is.
QString dialogFilter(const QString &filter);
// The extension of the first pattern of a dialog filter ("xlsx"), "" for none.
QString firstExtension(const QString &dialogFilter);

// Texts of the labels and buttons of a dialog (for reports of unexpected dialogs).
QStringList visibleTexts(const QWidget *w);

} // namespace Modal
