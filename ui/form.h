#pragma once
// The base of every form (`TF_<Name>`): a dialog shown modally with a result,
// the handler names the forms use (FormShow, FormActivate, FormKeyDown,
// FormClose), keys seen before the controls, function keys bound to the
// buttons whose captions name them ("保存(F5)", "退出(Esc)"), the global font
// size applied on activation.
//
// Activation (the one rule, kept in ActivationWatcher): a window is activated
//  - when it is shown, and
//  - when it becomes the focused window again after ANOTHER window of the
//    program had the focus,
// except when that other window was a modal dialog (message boxes and report
// previews included) that this window itself opened, directly or through one
// of its own dialogs (a modal window without a parent or an opener counts as
// opened by the innermost form running). Focus coming back from another
// program, or a window that never lost the focus, is no activation either.
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <utility>

class QAbstractButton;
class QBoxLayout;
class QPushButton;

// Watches one top-level window and calls back on each activation by the rule above.
class ActivationWatcher : public QObject {
    Q_OBJECT
public:
    ActivationWatcher(QWidget *window, std::function<void()> onActivate);
    int count() const { return m_count; }
    // Called when the window is shown (the first activation of a showing).
    void shown();
    void hidden() { m_active = false; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *m_window;
    std::function<void()> m_onActivate;
    bool m_active = false;
    int m_count = 0;
};

// The global font size of the forms (points; 0 = leave the font alone): the
// login state's fontSize unless a source is set (tests).
int formFontSize();
void setFormFontSizeSource(std::function<int()> source);

class HvForm : public QDialog {
    Q_OBJECT
public:
    explicit HvForm(QWidget *parent = nullptr);
    ~HvForm() override;

    // Shows the form modally through the modal runner; returns the result.
    int showModal();

    // Handlers, named as the forms name them.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormClose() {}
    // Sees every key before the controls; set key to 0 when handled.
    virtual void FormKeyDown(int &key, Qt::KeyboardModifiers shift) {}

    // Binds a key to a button: the key clicks it while it is visible and enabled.
    void bindKey(int key, QAbstractButton *button);
    // The key does nothing (a caption that names a key it is not bound to).
    void unbindKey(int key);
    // Enter moves the focus to the next control (edit dialogs).
    void setEnterMovesFocus(bool on) { m_enterMoves = on; }

    // Runs the key handling as if the key was pressed in the form; true when used.
    bool pressKey(int key, Qt::KeyboardModifiers shift = Qt::NoModifier);
    int activationCount() const { return m_watcher->count(); }
    bool previewKey(QKeyEvent *e);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void done(int r) override;
    void applyFontSize();

private:
    void bindCaptionKeys();
    ActivationWatcher *m_watcher;
    QHash<int, QPointer<QAbstractButton>> m_keys;
    QList<int> m_unbound;
    bool m_enterMoves = false;
    bool m_closing = false;
};

// Forms kept for the life of the program: created on first use; the
// pointer is cleared when the form is freed (the program's end frees every
// window), so it never names a freed form.
template <class T>
T &keptForm(T *&global)
{
    if (!global) {
        global = new T;
        T **slot = &global;
        QObject::connect(global, &QObject::destroyed, [slot] { *slot = nullptr; });
    }
    return *global;
}

// Forms per use: created, shown modally, freed; returns the result.
template <class T, class... Args>
int showPerUse(Args &&...args)
{
    T form(std::forward<Args>(args)...);
    return form.showModal();
}

// Name of a key as the captions write it: "F5", "Esc", "" for others.
QString keyCaptionName(int key);

// A push button of the form with its control name, added at the end of the row.
QPushButton *addButton(QWidget *form, QBoxLayout *row, const char *objName, const QString &text);
