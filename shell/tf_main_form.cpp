/*
 * Builds and runs the main window: a painted background, a top bar, seven checkable group buttons
 * and a stack holding one flow panel per group. Every clickable entry comes from mainEntries:
 * group 0 goes to the top bar, -1 to the popup menu and 1–7 to the panels. All of them route
 * through entryClick, which checks registration and rights before openEntry opens the form. The
 * window stays hidden until the start-up sign-in succeeds. The m_mainClosing flag, set to "1" by
 * endProgram and cleared on activation, silences painting, the exit question and the backup retry.
 */
#include "shell/tf_main_form.h"
#include "ui/notice_pane.h"
#include "base/clock.h"
#include "base/paths.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/para.h"
#include "books/rights.h"
#include "engine/stock_rows.h"
#include "shell/backup_hook.h"
#include "ui/desktop_open.h"
#include "shell/error_handler.h"
#include "shell/flow_panel.h"
#include "shell/main_entries.h"
#include "shell/tf_login.h"
#include "ui/form.h"
#include "ui/form_registry.h"
#include "ui/msg_box.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

TF_MainForm *F_MainForm = nullptr;

namespace {

// Index 0 is empty and unused: groups are numbered 1–7, and the arrays m_menuBtn and m_panels are
// sized 8 to match.
const char *const kGroupCaptions[8] = {"", "入库管理 ", "出库管理 ", "库存管理 ", "统计报表 ", "往来账款 ", "系统设置 ", "养护管理"};

// The window's background, painted in place of a bitmap.
class DeskBackground : public QWidget {
public:
    explicit DeskBackground(const QString *closing, QWidget *parent) : QWidget(parent), m_closing(closing) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Nothing is painted once the program is ending, so a hidden window being torn down does
        // no work.
        if (*m_closing == QLatin1String("1")) return;
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(226, 236, 246));
        g.setColorAt(1, QColor(200, 220, 236));
        p.fillRect(rect(), g);
        // a quiet pattern of crosses, tiled over the window
        p.setPen(QPen(QColor(255, 255, 255, 110), 2));
        // Crosses sit 80 px apart; each odd row is shifted 40 px, giving a staggered grid, e.g.
        // y=20 starts at x=20 while y=100 (100/80=1) starts at x=60.
        for (int y = 20; y < height(); y += 80)
            for (int x = 20 + (y / 80 % 2) * 40; x < width(); x += 80) {
                p.drawLine(x - 5, y, x + 5, y);
                p.drawLine(x, y - 5, x, y + 5);
            }
    }

private:
    const QString *m_closing;
};

} // namespace

TF_MainForm::TF_MainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("F_MainForm"));
    // Only the first instance becomes the global F_MainForm; the destructor clears it only if it
    // still points here.
    if (!F_MainForm) F_MainForm = this;
    setProductInfo();
    setWindowTitle(brandName + productTitle + QLatin1Char(' ') + productVersion);
    resize(1200, 780);

    auto *central = new DeskBackground(&m_mainClosing, this);
    central->setObjectName(QStringLiteral("desk"));
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(8, 6, 8, 6);
    auto *top = new QWidget(central);
    top->setObjectName(QStringLiteral("topBar"));
    buildTopBar(top);
    outer->addWidget(top);
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    for (int g = 1; g <= 7; ++g) {
        auto *b = new QPushButton(QString::fromUtf8(kGroupCaptions[g]), central);
        b->setObjectName(QStringLiteral("menu%1_btn").arg(g));
        b->setCheckable(true);
        // Checkable and auto-exclusive, so exactly one group button stays checked, the one
        // menuClick last set.
        b->setAutoExclusive(true);
        b->setMinimumSize(132, 52);
        b->setIcon(functionIcon(b->text().trimmed(), groupColor(g), 28));
        b->setIconSize(QSize(28, 28));
        connect(b, &QPushButton::clicked, this, [this, g] { menuClick(g); });
        m_menuBtn[g] = b;
        left->addWidget(b);
    }
    left->addStretch();
    body->addLayout(left);
    // One group's panel shows at a time, and the window asks the same
    // minimum size whichever it is: a switch never resizes the window.
    m_stack = new QStackedWidget(central);
    m_stack->setObjectName(QStringLiteral("panels"));
    for (int g = 1; g <= 7; ++g) {
        QWidget *panel = buildPanel(g);
        m_panels[g] = panel;
        m_stack->addWidget(panel);
    }
    body->addWidget(m_stack, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    RzStatusPane_Admin = new QLabel(this);
    RzStatusPane_Admin->setObjectName(QStringLiteral("RzStatusPane_Admin"));
    RzStatusPane_Rj = new QLabel(this);
    RzStatusPane_Rj->setObjectName(QStringLiteral("RzStatusPane_Rj"));
    RzStatusPane_LoginTime = new QLabel(this);
    RzStatusPane_LoginTime->setObjectName(QStringLiteral("RzStatusPane_LoginTime"));
    for (QLabel *l : {RzStatusPane_Admin, RzStatusPane_Rj, RzStatusPane_LoginTime}) {
        l->setMinimumWidth(220);
        statusBar()->addWidget(l);
    }
    // The news of work started here (a message's outcome), after the panes.
    RzStatusPane_Notice = new QLabel(this);
    RzStatusPane_Notice->setObjectName(QStringLiteral("RzStatusPane_Notice"));
    notices::markPane(RzStatusPane_Notice);
    statusBar()->addWidget(RzStatusPane_Notice, 1);

    PopupMenu_Pos = new QMenu(this);
    PopupMenu_Pos->setObjectName(QStringLiteral("PopupMenu_Pos"));
    // Only entries of group -1 become popup items; their actions are kept by object name so
    // refreshEntries can enable them.
    for (const MainEntry &e : mainEntries()) {
        if (e.group != -1) continue;
        QAction *a = PopupMenu_Pos->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QLatin1String(e.object));
        const QString name = QLatin1String(e.object);
        connect(a, &QAction::triggered, this, [this, name] { entryClick(name); });
        m_actions.insert(name, a);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TF_MainForm::Timer1Timer);
    TimerBackUp = new QTimer(this);
    TimerBackUp->setObjectName(QStringLiteral("TimerBackUp"));
    connect(TimerBackUp, &QTimer::timeout, this, &TF_MainForm::TimerBackUpTimer);

    m_watcher = new ActivationWatcher(this, [this] { FormActivate(); });
    // An application-wide filter sees key presses before any control does; eventFilter narrows
    // them to this window.
    qApp->installEventFilter(this);
    // Selects group 1 before the first showing, and hides the window until FormShow's sign-in has
    // been accepted.
    menuClick(1);
    hide();
}

TF_MainForm::~TF_MainForm()
{
    qApp->removeEventFilter(this);
    if (F_MainForm == this) F_MainForm = nullptr;
}

void TF_MainForm::buildTopBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(bar);
    title->setObjectName(QStringLiteral("lTitle"));
    title->setText(QStringLiteral("<span style='font-size:20px;font-weight:bold;color:#1c5d8c'>%1</span>").arg(productTitle));
    row->addWidget(title);
    row->addStretch();
    for (const MainEntry &e : mainEntries()) {
        if (e.group != 0) continue;
        auto *b = new QToolButton(bar);
        b->setObjectName(QLatin1String(e.object));
        b->setText(QString::fromUtf8(e.caption));
        b->setIcon(functionIcon(b->text(), groupColor(0), 24));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        const QString name = QLatin1String(e.object);
        connect(b, &QToolButton::clicked, this, [this, name] { entryClick(name); });
        m_buttons.insert(name, b);
        row->addWidget(b);
    }
}

QWidget *TF_MainForm::buildPanel(int group)
{
    // The caption's trailing space is trimmed for the panel title. Hidden (Never) buttons are
    // still registered in m_buttons; applyModes keeps them hidden.
    auto *panel = new FlowPanel(group, QString::fromUtf8(kGroupCaptions[group]).trimmed());
    for (const MainEntry &e : mainEntries()) {
        if (e.group != group) continue;
        QToolButton *b = panel->addEntry(e);
        const QString name = QLatin1String(e.object);
        connect(b, &QToolButton::clicked, this, [this, name] { entryClick(name); });
        m_buttons.insert(name, b);
        if (e.shown == EntryShown::Never) b->hide();
    }
    // Group 5 takes its background images under number 8; every other group uses its own number.
    // Groups 1 and 2 get two backgrounds each, which applyModes switches between.
    const int n = group == 5 ? 8 : group;
    if (group == 1 || group == 2) {
        panel->addBackground(QStringLiteral("img_Menu%1_Bg1").arg(n), flowArrows(group, false));
        panel->addBackground(QStringLiteral("img_Menu%1_Bg2").arg(n), flowArrows(group, true));
    } else {
        panel->addBackground(QStringLiteral("img_Menu%1_Bg").arg(n), flowArrows(group, false));
    }
    return panel;
}

void TF_MainForm::startUp()
{
    // Deferred to the event loop; the flag check skips the call if FormShow already ran by another
    // route.
    QTimer::singleShot(0, this, [this] {
        if (!m_firstShown) FormShow();
    });
}

void TF_MainForm::FormShow()
{
    // The guard makes the start-up sign-in run once at most, and never once the program is ending.
    if (m_mainClosing == QLatin1String("1") || m_firstShown) return;
    m_firstShown = true;
    setWindowTitle(brandName + productTitle + QLatin1Char(' ') + productVersion);
    RzStatusPane_Rj->setText(brandName + QStringLiteral("软件"));
    {
        TF_Login login(LoginMode::StartUp);
        login.showModal();
        // A cancelled start-up dialog ends the program with code 0 before any pane or timer is
        // touched.
        if (!login.loginAccepted()) {
            endProgram(0);
            return;
        }
    }
    setPanes();
    showLoginTime();
    // One-shot, so the tip and reminder forms open once, 200 ms after sign-in.
    Timer1->start(200);
    m_watcher->shown(); // the activation after the start-up sign-in
}

void TF_MainForm::showLoginTime()
{
    RzStatusPane_LoginTime->setText(QStringLiteral("登录时间:") + sysNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void TF_MainForm::setPanes()
{
    RzStatusPane_Admin->setText(QStringLiteral("操作员：") + adminName);
    RzStatusPane_Rj->setText(QStringLiteral("当前帐套:") + ztName);
}

void TF_MainForm::FormActivate()
{
    // Called on each activation, so every activation returns to group 1 and reloads the
    // parameters. It also clears the closing flag and prepares the current month's records, passed
    // as "yyyy-MM" text.
    try {
        menuClick(1);
        loadSysParams();
        m_mainClosing.clear();
        ensureYhspKcsp(sysNow().toString(QStringLiteral("yyyy-MM")));
        setWindowTitle(brandName + productTitle + QStringLiteral(" [") + companyJc + QStringLiteral("] ") + productVersion);
        if (backAuto == QLatin1String("1")) setBackupTimer(backSj);
    } catch (const std::exception &e) {
        // Only when the handler answers true does the program end, with code 1; otherwise the
        // entries are refreshed and the window is shown anyway.
        if (ApplicationEvents1Exception(e)) {
            endProgram(1);
            return;
        }
    }
    refreshEntries();
    // The first activation after sign-in is what makes the hidden window appear, maximised.
    if (!isVisible()) showMaximized();
}

int TF_MainForm::activationCount() const { return m_watcher->count(); }

void TF_MainForm::menuClick(int group)
{
    // Out-of-range groups are ignored, so index 0 of the arrays is never read here.
    if (group < 1 || group > 7) return;
    m_group = group;
    // A maximised window stays maximised (with its status bar) whatever the
    // panel's buttons ask.
    const bool maximised = isMaximized();
    m_stack->setCurrentWidget(m_panels[group]);
    m_menuBtn[group]->setChecked(true);
    applyModes();
    if (maximised && !isMaximized()) setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_MainForm::applyModes()
{
    // Group 1 entries follow the purchase-order mode; entries of every other group follow the
    // sales-order mode. PosOn entries follow the csPosblur setting alone.
    const bool acceptance = sysParams.purchaseOrders, checkout = sysParams.salesOrders, pos = isTrue(csPosblur);
    for (const MainEntry &e : mainEntries()) {
        if (e.group < 1) continue;
        QAbstractButton *b = m_buttons.value(QLatin1String(e.object));
        if (!b) continue;
        const bool modeOn = e.group == 1 ? acceptance : checkout;
        bool show = true;
        switch (e.shown) {
        case EntryShown::Always: show = true; break;
        case EntryShown::ModeOff: show = !modeOn; break;
        case EntryShown::ModeOn: show = modeOn; break;
        case EntryShown::PosOn: show = pos; break;
        case EntryShown::Never: show = false; break;
        }
        b->setVisible(show);
    }
    // Only groups 1 and 2 own the paired backgrounds: Bg1 shows with the mode off, Bg2 with it on.
    for (int g : {1, 2}) {
        const bool modeOn = g == 1 ? acceptance : checkout;
        if (auto *bg1 = m_panels[g]->findChild<QWidget *>(QStringLiteral("img_Menu%1_Bg1").arg(g))) bg1->setVisible(!modeOn);
        if (auto *bg2 = m_panels[g]->findChild<QWidget *>(QStringLiteral("img_Menu%1_Bg2").arg(g))) bg2->setVisible(modeOn);
    }
    refreshEntries();
}

// An entry whose form no part of the program registered yet stays disabled.
void TF_MainForm::refreshEntries()
{
    for (const MainEntry &e : mainEntries()) {
        const QString name = QLatin1String(e.object);
        // An entry with an empty form name, such as re-login or exit, is always enabled.
        const bool usable = *e.form == '\0' || formRegistered(QLatin1String(e.form));
        if (QAbstractButton *b = m_buttons.value(name)) b->setEnabled(usable);
        if (QAction *a = m_actions.value(name)) a->setEnabled(usable);
    }
}

bool TF_MainForm::allowed(const MainEntry &e)
{
    switch (e.gate) {
    case EntryGate::None: return true;
    case EntryGate::AdminOnly:
        // An admin-only entry passes only for the admin role; anyone else gets the admin-only
        // notice.
        if (roleSn == kAdminRole) return true;
        Msg::info(kAdminOnly);
        return false;
    case EntryGate::Rights: break;
    }
    // The rights list ends at the first 0. Any one right held in the entry's module is enough to
    // pass.
    for (int pos : e.rights) {
        if (pos == 0) break;
        if (hasRight(QLatin1String(e.module), pos)) return true;
    }
    bool modeOn = false;
    if (e.action == EntryAction::Receipt) modeOn = sysParams.purchaseOrders;
    if (e.action == EntryAction::Sale) modeOn = sysParams.salesOrders;
    // In order mode the mode-specific refusal text is used if it is non-empty; otherwise the plain
    // refusal text is used.
    const QString name = QString::fromUtf8(modeOn && *e.refusalInMode ? e.refusalInMode : e.refusal);
    Msg::info(rightRefusal(name));
    return false;
}

void TF_MainForm::entryClick(const QString &object)
{
    const MainEntry *e = mainEntry(object);
    if (!e) return;
    switch (e->action) {
    // Re-login, help and exit skip both the registration test and the rights test.
    case EntryAction::Relogin: relogin(); return;
    case EntryAction::Help: openWithDesktop(QUrl::fromLocalFile(exeDir() + QStringLiteral("readme2.htm"))); return;
    case EntryAction::Exit: close(); return;
    default: break;
    }
    // Registration is tested again because the button's enabled state may predate a form's
    // registration.
    if (*e->form && !formRegistered(QLatin1String(e->form))) return;
    if (!allowed(*e)) return;
    openEntry(*e);
}

void TF_MainForm::openEntry(const MainEntry &e)
{
    const QString form = QLatin1String(e.form);
    switch (e.action) {
    case EntryAction::PosMenu: {
        QAbstractButton *b = m_buttons.value(QLatin1String(e.object));
        // The popup opens 35 px left of and 82 px below the button's top-left corner, or at the
        // cursor if the button is missing.
        const QPoint at = b ? b->mapToGlobal(QPoint(0, 0)) + QPoint(-35, 82) : QCursor::pos();
        PopupMenu_Pos->popup(at);
        return;
    }
    case EntryAction::Receipt: {
        // The form's result is a map. A non-empty whole-return value opens TF_Cgth with it, then a
        // non-empty whole-issue value opens TF_Bmly.
        const QVariantMap r = openForm(form, this).toMap();
        const QString back = r.value(QLatin1String(kHandOffReturnWhole)).toString();
        if (!back.isEmpty()) openForm(QStringLiteral("TF_Cgth"), this, back);
        const QString issue = r.value(QLatin1String(kHandOffIssueWhole)).toString();
        if (!issue.isEmpty()) openForm(QStringLiteral("TF_Bmly"), this, issue);
        return;
    }
    case EntryAction::Sale: {
        const QVariantMap r = openForm(form, this).toMap();
        const QString back = r.value(QLatin1String(kHandOffReturnWhole)).toString();
        if (!back.isEmpty()) openForm(QStringLiteral("TF_Xsth"), this, back);
        return;
    }
    default:
        openForm(form, this);
        return;
    }
}

void TF_MainForm::relogin()
{
    // The shared dialog is created on first use and reused after. Its mode is forced each time
    // because the same object may have been set otherwise.
    if (!F_Login) F_Login = new TF_Login(LoginMode::Relogin);
    F_Login->setMode(LoginMode::Relogin);
    F_Login->showModal();
    if (F_Login->confirmed()) showLoginTime(); // the new sign-in's time, not the first
    // The panes are refreshed even on cancel, since a cancelled re-login keeps the operator and
    // book set.
    setPanes();
    m_watcher->shown(); // the activation at the end of every re-login
}

void TF_MainForm::signInAgain()
{
    {
        // A fresh local dialog in start-up mode, so cancelling ends the program instead of keeping
        // the old session.
        TF_Login login(LoginMode::StartUp);
        login.showModal();
        if (!login.loginAccepted()) {
            endProgram(0);
            return;
        }
    }
    showLoginTime();
    setPanes();
    m_watcher->shown();
}

void TF_MainForm::setBackupTimer(int hours)
{
    if (hours < 1) {
        TimerBackUp->stop();
        return;
    }
    // Hours become milliseconds, capped at INT_MAX: 24 h gives 86,400,000 ms, while 600 h
    // (2,160,000,000 ms) is cut to 2,147,483,647, about 596.5 hours.
    const qint64 ms = qMin<qint64>(qint64(hours) * 3600000, INT_MAX);
    if (TimerBackUp->isActive() && TimerBackUp->interval() == int(ms)) return;
    TimerBackUp->start(int(ms));
}

void TF_MainForm::Timer1Timer()
{
    Timer1->stop();
    // Each form opens only when its setting is true and its form is registered.
    if (isTrue(csMryt) && formRegistered(QStringLiteral("TF_Mryt"))) openForm(QStringLiteral("TF_Mryt"), this);
    if (isTrue(csTx) && formRegistered(QStringLiteral("TF_Sjtx"))) openForm(QStringLiteral("TF_Sjtx"), this);
}

void TF_MainForm::TimerBackUpTimer()
{
    // A save waiting on a question of its own: the book is half-written on
    // this connection, so the backup waits a minute.
    if (db().isOpen() && db().txDepth() > 0) {
        // The retry re-runs the same test, so it keeps waiting minute by minute until the depth is
        // 0, and stops if the program is ending.
        QTimer::singleShot(60000, this, [this] {
            if (m_mainClosing != QLatin1String("1")) TimerBackUpTimer();
        });
        return;
    }
    runBackupRoutine();
}

bool TF_MainForm::pressKey(int key)
{
    if (key == Qt::Key_F1) {
        openWithDesktop(QUrl::fromLocalFile(exeDir() + QStringLiteral("readme.htm")));
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Esc goes through close(), so closeEvent still asks before exiting.
        close();
        return true;
    }
    return false;
}

bool TF_MainForm::eventFilter(QObject *o, QEvent *e)
{
    // Only presses in a widget of this window, with no popup or modal dialog active, reach
    // pressKey. Any modifier lets the key pass on to the control.
    if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QWidget *>(o)->window() == this &&
        !QApplication::activePopupWidget() && !QApplication::activeModalWidget()) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() == Qt::NoModifier && pressKey(k->key())) return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void TF_MainForm::closeEvent(QCloseEvent *e)
{
    // After endProgram has set the flag, closing is accepted at once without the question.
    if (m_mainClosing == QLatin1String("1")) {
        e->accept();
        return;
    }
    if (!Msg::yesNo(QStringLiteral("是否要退出系统？"))) {
        e->ignore();
        return;
    }
    try {
        // A failed log write is ignored so that the exit still proceeds.
        writeLog(QStringLiteral("退出系统"));
    } catch (const std::exception &) {
    }
    // A backup error is reported, but the close is still accepted.
    if (backupOnExit(backExit, backAuto)) {
        try {
            runBackupRoutine();
        } catch (const std::exception &ex) {
            ApplicationEvents1Exception(ex);
        }
    }
    e->accept();
    endProgram(0);
}

void TF_MainForm::endProgram(int code)
{
    // The flag is set first, so that closeEvent, painting and the backup retry all see the program
    // ending before the signal goes out. Actually quitting is left to whoever receives
    // programEnded.
    m_mainClosing = QStringLiteral("1");
    Timer1->stop();
    TimerBackUp->stop();
    hide();
    emit programEnded(code);
}
