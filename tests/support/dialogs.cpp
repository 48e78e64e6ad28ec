/*
 * Answers the program's modal dialogs, file questions and message boxes in tests, and finds
 * controls by object name. ScriptedDialogs installs itself as the Modal handler when constructed
 * and puts the previous handler back when destroyed, so its lifetime bounds the script. A shown
 * dialog is matched only against the front expectation, which is consumed before its answer runs.
 * Mismatches become gtest failures through ADD_FAILURE and the dialog is rejected, so the
 * program's code goes on. The ui helpers throw runtime_error on a missing or unusable control, and
 * shown turns that into a failure.
 */
#include "tests/support/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {
// Caption, object name, class and visible texts, so a failure message shows which window appeared.
std::string describe(QDialog *dlg)
{
    return "[" + dlg->windowTitle().toStdString() + "] " + dlg->objectName().toStdString() + " (" +
           dlg->metaObject()->className() + ") " + Modal::visibleTexts(dlg).join(QStringLiteral(" | ")).toStdString();
}
} // namespace

ScriptedDialogs::ScriptedDialogs() : m_previous(Modal::setHandler(this)) {}
ScriptedDialogs::~ScriptedDialogs() { Modal::setHandler(m_previous); }

ScriptedDialogs &ScriptedDialogs::expect(const QString &name, Answer answer)
{
    m_expected.push_back({name, std::move(answer)});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectFile(const QString &path)
{
    m_files.push_back(path);
    return *this;
}

void ScriptedDialogs::shown(QDialog *dlg)
{
    // Every dialog is recorded here, including unexpected ones.
    m_seen << dlg->objectName();
    if (!m_expected.empty()) {
        const QString &n = m_expected.front().name;
        // Only the front expectation is checked, so order is strict: a dialog that fits a later
        // expectation still fails.
        if (n == dlg->objectName() || n == QLatin1String(dlg->metaObject()->className())) {
            // Popped before the answer runs so that a dialog opened from inside the answer meets
            // the next expectation, as nested expect calls rely on.
            Answer a = std::move(m_expected.front().answer);
            m_expected.pop_front();
            try {
                ui::render(dlg);
                if (a) a(dlg);
            } catch (const std::exception &e) {
                ADD_FAILURE() << "answering dialog " << describe(dlg) << ": " << e.what();
            }
            // An answer must close its dialog; one left open fails the test even though it was
            // expected.
            if (dlg->isVisible()) ADD_FAILURE() << "dialog left open by its answer: " << describe(dlg);
            return;
        }
    }
    ADD_FAILURE() << "unexpected dialog " << describe(dlg)
                  << (m_expected.empty() ? std::string()
                                         : " (expected " + m_expected.front().name.toStdString() + ")");
    // Rejecting lets the modal call return instead of blocking the test.
    dlg->reject();
}

QString ScriptedDialogs::fileName(const Modal::FileAsk &ask)
{
    // The start folder is recorded even for an unexpected question.
    m_fileDirs << ask.dir;
    if (m_files.empty()) {
        ADD_FAILURE() << "unexpected file question [" << ask.caption.toStdString() << "]";
        return {};
    }
    QString p = m_files.front();
    m_files.pop_front();
    return p;
}

void RefuseAllDialogs::shown(QDialog *dlg)
{
    ADD_FAILURE() << "unexpected dialog " << describe(dlg);
    dlg->reject();
}

QString RefuseAllDialogs::fileName(const Modal::FileAsk &ask)
{
    ADD_FAILURE() << "unexpected file question [" << ask.caption.toStdString() << "]";
    return {};
}

Msg::Answer RefuseAllBoxes::show(const Msg::Box &box)
{
    ADD_FAILURE() << "unexpected message box [" << box.caption.toStdString() << "] " << box.text.toStdString();
    // Each kind gets its most refusing choice: No, then Cancel, otherwise Ok.
    if (box.kind == Msg::Kind::YesNo) return Msg::Answer::No;
    if (box.kind == Msg::Kind::YesNoCancel) return Msg::Answer::Cancel;
    return Msg::Answer::Ok;
}

namespace ui {
QWidget *findWidget(QWidget *root, const QString &name)
{
    if (!root) throw std::runtime_error("no form");
    if (root->objectName() == name) return root;
    // findChild searches all descendants, not only direct children.
    auto *w = root->findChild<QWidget *>(name);
    if (!w) throw std::runtime_error(("no control named " + name + " in " + root->objectName()).toStdString());
    return w;
}

void setText(QWidget *root, const QString &name, const QString &text)
{
    QWidget *w = findWidget(root, name);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setFocus();
        e->selectAll();
        // Selecting all and deleting before the insert makes the typed text replace what was
        // there.
        e->del();
        e->insert(text); // as typed: validators, max length and textEdited apply
        return;
    }
    if (auto *e = qobject_cast<QTextEdit *>(w)) return e->setPlainText(text);
    if (auto *e = qobject_cast<QPlainTextEdit *>(w)) return e->setPlainText(text);
    // A combo that is not editable falls through to the exception; use select for those.
    if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable()) return c->setEditText(text);
    throw std::runtime_error(("cannot type into " + name).toStdString());
}

QString text(QWidget *root, const QString &name)
{
    QWidget *w = findWidget(root, name);
    if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text();
    if (auto *e = qobject_cast<QTextEdit *>(w)) return e->toPlainText();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w)) return e->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->currentText();
    if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
    // Any other widget falls back to its "text" property, which is empty when it has none.
    return w->property("text").toString();
}

void click(QWidget *root, const QString &name)
{
    auto *b = find<QAbstractButton>(root, name);
    // Refusing hidden or disabled buttons keeps tests from pressing what an operator could not.
    if (!b->isVisible() || !b->isEnabled())
        throw std::runtime_error(("button not clickable: " + name).toStdString());
    b->click();
}

void check(QWidget *root, const QString &name, bool on) { find<QAbstractButton>(root, name)->setChecked(on); }

void select(QWidget *root, const QString &name, const QString &itemText)
{
    auto *c = find<QComboBox>(root, name);
    const int i = c->findText(itemText, Qt::MatchExactly);
    if (i < 0) throw std::runtime_error(("no item " + itemText + " in " + name).toStdString());
    c->setCurrentIndex(i);
}

void key(QWidget *form, int k, Qt::KeyboardModifiers mods)
{
    // The focused child gets the key when there is one, otherwise the form itself.
    QWidget *target = form->focusWidget() ? form->focusWidget() : form;
    QTest::keyClick(target, Qt::Key(k), mods);
}

bool isShown(QWidget *root, const QString &name) { return findWidget(root, name)->isVisible(); }

QImage render(QWidget *window)
{
    // Pending events are processed first so layouts and shows are done before the grab.
    QApplication::processEvents();
    return window->grab().toImage();
}
} // namespace ui
