#pragma once
// Answering the program's modal dialogs in tests, and reaching into forms by
// the object names of their controls.
//
//   ScriptedDialogs dialogs;            // (DbTest has one)
//   dialogs.expect("F_User_Add", [](QDialog *d) {
//       ui::setText(d, "tname", "张三");
//       ui::click(d, "btnOK");          // closes the dialog
//   });
//
// Each expected dialog is matched by its object name ("F_User_Add") or class
// name ("TF_User_Add") in order; a dialog nobody expected fails the test with
// its caption and texts and is rejected, as is an expected one its answer
// left open. Nothing ever waits for a dialog. Every dialog is rendered (its
// pending events processed and painted to an image) before its answer runs,
// so a fault in painting a form fails the test that opens it.
#include "ui/modal.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <deque>
#include <functional>
#include <stdexcept>

class QWidget;

class ScriptedDialogs : public Modal::Handler {
public:
    using Answer = std::function<void(QDialog *)>;
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs &expect(const QString &name, Answer answer);
    // Answers the next file-name question (empty = cancelled).
    ScriptedDialogs &expectFile(const QString &path);
    void shown(QDialog *dlg) override;
    QString fileName(const Modal::FileAsk &ask) override;
    int pending() const { return int(m_expected.size() + m_files.size()); }
    const QStringList &seen() const { return m_seen; }
    // The folder each file question started in, in order.
    const QStringList &fileDirs() const { return m_fileDirs; }

private:
    struct Expected { QString name; Answer answer; };
    std::deque<Expected> m_expected;
    std::deque<QString> m_files;
    QStringList m_seen, m_fileDirs;
    Modal::Handler *m_previous;
};

// Fails every dialog and file question (installed by the test main so that
// no test can hang on a window).
class RefuseAllDialogs : public Modal::Handler {
public:
    void shown(QDialog *dlg) override;
    QString fileName(const Modal::FileAsk &ask) override;
};

// Fails every message box (installed by the test main; ScriptedBoxes replaces it).
#include "ui/msg_box.h"
class RefuseAllBoxes : public Msg::Handler {
public:
    Msg::Answer show(const Msg::Box &box) override;
};

namespace ui {
// The named child (or the root itself when its name matches); throws when missing.
QWidget *findWidget(QWidget *root, const QString &name);
template <class T>
T *find(QWidget *root, const QString &name)
{
    auto *t = qobject_cast<T *>(findWidget(root, name));
    if (!t) throw std::runtime_error(("control of another type: " + name).toStdString());
    return t;
}
// Types into a line edit, text edit or editable combo (replacing its text).
void setText(QWidget *root, const QString &name, const QString &text);
QString text(QWidget *root, const QString &name);
// Clicks a button the operator could click (visible and enabled); throws otherwise.
void click(QWidget *root, const QString &name);
void check(QWidget *root, const QString &name, bool on);
// Selects the combo item with exactly this text; throws when there is none.
void select(QWidget *root, const QString &name, const QString &itemText);
// A key pressed in the form (reaches the form's key handling first).
void key(QWidget *form, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
bool isShown(QWidget *root, const QString &name);
// Lets the window render: processes the pending events (layouts, shows) and
// paints it with every child to an image, as the screen would.
QImage render(QWidget *window);
} // namespace ui
