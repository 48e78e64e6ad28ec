#include "ui/form.h"
#include "ui/box_wheel.h"
#include "ui/modal.h"
#include "books/login_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QAbstractItemView>

// ---------------------------------------------------------------- activation

namespace {
// What we know of the window that had the focus last (captured when it got it:
// it may be gone by the time the next window is activated).
struct LastWindow {
    const void *window = nullptr;
    bool modal = false;
    QVector<const void *> owners; // its openers and parents, innermost first
};
LastWindow g_last;

LastWindow describe(QWidget *w)
{
    LastWindow d;
    d.window = w;
    d.modal = w->isModal() || w->windowModality() != Qt::NonModal;
    QWidget *cur = w;
    for (int guard = 0; cur && guard < 32; ++guard) {
        QWidget *next = Modal::openerOf(cur);
        if (!next && cur->parentWidget()) next = cur->parentWidget()->window();
        // A modal window with neither (a message box shown while no window of
        // the program was active) belongs to the innermost form running.
        if (!next && cur == w && d.modal && Modal::current() != w) next = Modal::current();
        if (next) d.owners << next;
        cur = next;
    }
    return d;
}

// Tracks the focused window of the program; installed once.
class FocusTracker : public QObject {
public:
    static void ensure()
    {
        static FocusTracker *t = nullptr;
        if (!t && qApp) {
            t = new FocusTracker;
            qApp->installEventFilter(t);
        }
    }
    // Key preview: the first delivery of a key event to a widget of an HvForm.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            // Windows with a watcher record themselves after deciding.
            if (w->isWindow() && !w->findChild<ActivationWatcher *>(QString(), Qt::FindDirectChildrenOnly))
                g_last = describe(w);
        }
        if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
            // Only the first delivery: to the focused control (or the form
            // itself when nothing has the focus), not the copies that travel
            // up to the parents of a control that ignored the key.
            auto *w = static_cast<QWidget *>(o);
            QWidget *win = w->window();
            QWidget *focus = win->focusWidget();
            if (w != focus && !(focus == nullptr && w == win)) return false;
            if (auto *form = qobject_cast<HvForm *>(win)) return form->previewKey(static_cast<QKeyEvent *>(e));
        }
        return false;
    }
};
} // namespace

ActivationWatcher::ActivationWatcher(QWidget *window, std::function<void()> onActivate)
    : QObject(window), m_window(window), m_onActivate(std::move(onActivate))
{
    FocusTracker::ensure();
    window->installEventFilter(this);
}

void ActivationWatcher::shown()
{
    m_active = true;
    g_last = describe(m_window);
    ++m_count;
    if (m_onActivate) m_onActivate();
}

bool ActivationWatcher::eventFilter(QObject *o, QEvent *e)
{
    if (o != m_window) return false;
    if (e->type() == QEvent::WindowDeactivate) {
        m_active = false;
    } else if (e->type() == QEvent::WindowActivate) {
        const LastWindow prev = g_last;
        g_last = describe(m_window);
        if (m_active) return false; // never lost the focus
        m_active = true;
        if (!prev.window || prev.window == m_window) return false; // back from another program
        if (prev.modal && prev.owners.contains(m_window)) return false; // its own dialog closed
        ++m_count;
        if (m_onActivate) m_onActivate();
    }
    return false;
}

// ---------------------------------------------------------------- font size

static std::function<int()> g_fontSource;
int formFontSize() { return g_fontSource ? g_fontSource() : fontSize; }
void setFormFontSizeSource(std::function<int()> source) { g_fontSource = std::move(source); }

// ---------------------------------------------------------------- HvForm

QPushButton *addButton(QWidget *form, QBoxLayout *row, const char *objName, const QString &text)
{
    auto *b = new QPushButton(text, form);
    b->setObjectName(QLatin1String(objName));
    row->addWidget(b);
    return b;
}

QString keyCaptionName(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    if (key == Qt::Key_Escape) return QStringLiteral("Esc");
    return {};
}

HvForm::HvForm(QWidget *parent) : QDialog(parent)
{
    FocusTracker::ensure();
    installBoxWheelRule();
    m_watcher = new ActivationWatcher(this, [this] {
        applyFontSize();
        FormActivate();
    });
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

HvForm::~HvForm() = default;

int HvForm::showModal() { return Modal::run(this); }

void HvForm::bindKey(int key, QAbstractButton *button)
{
    m_unbound.removeAll(key);
    m_keys.insert(key, button);
}

void HvForm::unbindKey(int key)
{
    m_keys.remove(key);
    if (!m_unbound.contains(key)) m_unbound << key;
}

namespace {
// The key a caption's closing "(F5)" or "(Esc)" names; 0 for none.
int captionKey(const QString &name)
{
    if (name == QLatin1String("Esc")) return Qt::Key_Escape;
    const int n = name.size() >= 2 && name[0] == u'F' ? name.mid(1).toInt() : 0;
    return n >= 1 && n <= 12 ? Qt::Key_F1 + n - 1 : 0;
}
} // namespace

void HvForm::bindCaptionKeys()
{
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        const QString t = b->text();
        const int open = t.lastIndexOf(u'(');
        if (open < 0 || !t.endsWith(u')')) continue;
        const int key = captionKey(t.mid(open + 1, t.size() - open - 2));
        if (key && !m_keys.contains(key) && !m_unbound.contains(key)) m_keys.insert(key, b);
    }
    for (QPushButton *b : findChildren<QPushButton *>())
        if (!b->isDefault()) b->setAutoDefault(false);
}

namespace {
// A button of the form shown (within the form) whose caption names the key.
QAbstractButton *shownCaptionButton(const QWidget *form, int key)
{
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(form)) continue;
        const QString t = b->text();
        const int open = t.lastIndexOf(u'(');
        if (open >= 0 && t.endsWith(u')') && captionKey(t.mid(open + 1, t.size() - open - 2)) == key) return b;
    }
    return nullptr;
}
} // namespace

bool HvForm::pressKey(int key, Qt::KeyboardModifiers shift)
{
    int k = key;
    FormKeyDown(k, shift);
    if (k == 0) return true;
    auto it = m_keys.constFind(k);
    if (it != m_keys.constEnd()) {
        QAbstractButton *b = it.value();
        // A button on a panel that is hidden now hands its key to another
        // shown button whose caption names it; with none, Esc is the form's.
        if (!b || !b->isVisibleTo(this)) b = shownCaptionButton(this, k);
        if (b) {
            if (b->isVisible() && b->isEnabled()) b->click();
            return true; // a bound key never reaches the controls
        }
        if (k != Qt::Key_Escape) return true;
    }
    if (k == Qt::Key_Escape) {
        if (!m_unbound.contains(k)) reject();
        return true;
    }
    return false;
}

bool HvForm::previewKey(QKeyEvent *e)
{
    const int key = e->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterMoves) {
        QWidget *f = QApplication::focusWidget();
        const bool keepsEnter = qobject_cast<QTextEdit *>(f) || qobject_cast<QPlainTextEdit *>(f) ||
                                qobject_cast<QAbstractButton *>(f) || qobject_cast<QAbstractItemView *>(f);
        if (f && !keepsEnter) {
            focusNextChild();
            return true;
        }
    }
    return pressKey(key, e->modifiers());
}

void HvForm::applyFontSize()
{
    const int size = formFontSize();
    if (size > 0 && font().pointSize() != size) {
        QFont f = font();
        f.setPointSize(size);
        setFont(f);
    }
}

namespace {
// An empty box's hint reads like a caption: the box is at least as wide as
// its hint wherever the layout lets it grow (a combo box's own edit aside).
void fitHints(QWidget *form)
{
    bool widened = false;
    for (QLineEdit *e : form->findChildren<QLineEdit *>()) {
        if (e->placeholderText().isEmpty() || qobject_cast<QComboBox *>(e->parentWidget())) continue;
        const QFontMetrics fm = e->fontMetrics();
        const int frame = e->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
        const int need = fm.horizontalAdvance(e->placeholderText()) + frame + 2;
        if (e->width() < need && e->minimumWidth() < need && e->maximumWidth() >= need) {
            e->setMinimumWidth(need);
            widened = true;
        }
    }
    // The window grows with the box rather than take the room of its neighbours.
    if (widened && form->layout()) {
        form->layout()->activate();
        form->resize(form->size().expandedTo(form->sizeHint()));
    }
}
} // namespace

bool HvForm::event(QEvent *e)
{
    // The forms' font is set before the window takes its first size: set
    // only when it is first activated, it would grow the text of a window
    // already sized for the platform's font and cut it.
    if (e->type() == QEvent::Polish) applyFontSize();
    return QDialog::event(e);
}

void HvForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    m_closing = false;
    fitHints(this);
    bindCaptionKeys();
    FormShow();
    m_watcher->shown();
}

void HvForm::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    if (!e->spontaneous()) m_watcher->hidden();
}

void HvForm::done(int r)
{
    if (!m_closing && isVisible()) {
        m_closing = true;
        FormClose();
    }
    QDialog::done(r);
}
