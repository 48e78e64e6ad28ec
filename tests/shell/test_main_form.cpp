// The main window: the start-up sign-in, groups and modes, every entry's
// rights and refusal, the hand-offs of the receipt and the sale, re-login,
// keys, timers and the exit.
#include "base/clock.h"
#include "shell/backup_hook.h"
#include "ui/desktop_open.h"
#include "shell/forms.h"
#include "shell/main_entries.h"
#include "shell/tf_login.h"
#include "shell/tf_main_form.h"
#include "ui/form_registry.h"
#include "tests/shell/shell_fixture.h"

#include <QStatusBar>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace {
// What the running test's stand-ins record into (the registry outlives the
// test that registered them).
QStringList *s_opened = nullptr;

class MainFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        s_opened = &opened;
        // Desktop opens are recorded as local file paths in the same list as forms;
        // KeysHelpAndExit relies on this to compare them with dir() + "readme.htm".
        setDesktopOpener([this](const QUrl &u) { opened << u.toLocalFile(); });
    }
    void TearDown() override
    {
        setDesktopOpener(nullptr);
        setBackupRoutine(nullptr);
        main.reset();
        s_opened = nullptr;
        registerAllForms(); // the real forms again in place of the stand-ins
        setBackupRoutine(nullptr);
        ShellTest::TearDown();
    }
    // The window after signing in as `name` (empty password).
    TF_MainForm &signIn(const QString &name = "admin")
    {
        // Each call builds a fresh window; replacing the pointer destroys any previous one.
        main = std::make_unique<TF_MainForm>();
        // The login handler has to be queued before FormShow, because FormShow runs the sign-in
        // and the window is already visible when it returns.
        dialogs.expect("F_Login", [name](QDialog *d) {
            ui::select(d, "comAdmin", name);
            ui::click(d, "btnOK");
        });
        main->FormShow();
        return *main;
    }
    // Stand-in forms that record what was opened with which argument.
    void standIn(const QString &form, QVariant result = {})
    {
        // Form and result are captured by value. An invalid argument records only the form name; a
        // valid one records "form:arg", e.g. "TF_Cgth:CJ2412310001".
        registerForm(form, [form, result](QWidget *, const QVariant &arg) {
            if (s_opened) *s_opened << (arg.isValid() ? form + ":" + arg.toString() : form);
            return result;
        });
    }
    // Returns null when no button has that name; callers dereference it directly.
    QAbstractButton *button(const QString &name) { return main->findChild<QAbstractButton *>(name); }
    bool shown(const QString &name)
    {
        // Throws on an unknown name so a misspelt control fails the test rather than reading as
        // hidden.
        auto *w = main->findChild<QWidget *>(name);
        if (!w) throw std::runtime_error(("no control " + name).toStdString());
        // isVisibleTo(main) judges visibility relative to the window, so it holds even where the
        // window itself is not on screen.
        return w->isVisibleTo(main.get());
    }

    std::unique_ptr<TF_MainForm> main;
    QStringList opened;
};
} // namespace

TEST_F(MainFormTest, StartUpSignInReachesGroupOneWithItsPanes)
{
    TF_MainForm &m = signIn();
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(m.closing());
    EXPECT_EQ(m.activationCount(), 1);
    EXPECT_EQ(m.visibleGroup(), 1);
    EXPECT_TRUE(m.findChild<QWidget *>("RzPanel_Menu1")->isVisible());
    EXPECT_EQ(m.RzStatusPane_Admin->text(), "操作员：admin");
    EXPECT_EQ(m.RzStatusPane_Rj->text(), "当前帐套:默认帐套");
    EXPECT_TRUE(m.RzStatusPane_LoginTime->text().startsWith("登录时间:"));
    EXPECT_EQ(m.windowTitle(), "TamselHalvora [Tamsel] 2023V2");
    EXPECT_TRUE(m.Timer1->isActive());
    EXPECT_EQ(m.Timer1->interval(), 200);
    // The row for goods code 00000000 must exist exactly once after sign-in.
    EXPECT_EQ(queryScalar("select count(*) from jxc_kcsp where g_sn='00000000'"), "1"); // ensureYhspKcsp ran
    m.grab();
}

TEST_F(MainFormTest, CancellingTheStartUpSignInEndsWithoutAWindow)
{
    main = std::make_unique<TF_MainForm>();
    int ended = -1;
    QObject::connect(main.get(), &TF_MainForm::programEnded, [&ended](int c) { ended = c; });
    dialogs.expect("F_Login", [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
    main->FormShow();
    // Escape in the sign-in dialog emits programEnded with code 0, and the window is never shown
    // or activated.
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->activationCount(), 0);
    // No log row is written, whereas a completed sign-in logs "登录系统" (see KeysHelpAndExit).
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(MainFormTest, GroupsShowOnePanelAndModesSwapTheirButtons)
{
    TF_MainForm &m = signIn();
    EXPECT_TRUE(shown("btn_Menu1_Btn1") && shown("btn_Menu1_Btn2") && shown("img_Menu1_Bg1"));
    EXPECT_FALSE(shown("btn_Menu1_Btn7") || shown("btn_Menu1_BtnA") || shown("btn_Menu1_Btn9") || shown("btn_Menu1_Btn8") ||
                 shown("img_Menu1_Bg2"));
    // These two buttons stay hidden until cs_posblur is set below.
    EXPECT_FALSE(shown("btn_Menu2_BtnA") || shown("btn_Menu2_BtnB")); // point of sale off

    // Parameters change: the next display of the group follows.
    execSql("update jxc_xtcs set cs_cs007=1, cs_cs008=1, cs_posblur=1");
    // The in-memory parameters are reloaded; the buttons change only at the next group display,
    // hence the group clicks that follow.
    loadSysParams();
    ui::click(&m, "menu7_btn");
    ui::click(&m, "menu4_btn"); // group 4 after group 7 hides group 7
    EXPECT_TRUE(m.findChild<QWidget *>("RzPanel_Menu4")->isVisible());
    EXPECT_FALSE(m.findChild<QWidget *>("RzPanel_Menu7")->isVisible());
    ui::click(&m, "menu1_btn");
    EXPECT_TRUE(shown("btn_Menu1_Btn7") && shown("btn_Menu1_BtnA") && shown("btn_Menu1_Btn9") && shown("img_Menu1_Bg2"));
    EXPECT_FALSE(shown("btn_Menu1_Btn1") || shown("btn_Menu1_Btn2") || shown("btn_Menu1_Btn8") || shown("img_Menu1_Bg1"));
    ui::click(&m, "menu2_btn");
    EXPECT_TRUE(shown("btn_Menu2_Btn3") && shown("btn_Menu2_BtnC") && shown("btn_Menu2_Btn9") && shown("img_Menu2_Bg2"));
    EXPECT_FALSE(shown("btn_Menu2_Btn1") || shown("btn_Menu2_Btn4") || shown("btn_Menu2_Btn8") || shown("img_Menu2_Bg1"));
    EXPECT_TRUE(shown("btn_Menu2_BtnA") && shown("btn_Menu2_BtnB"));
    ui::click(&m, "menu5_btn");
    // The fifth group button shows panel RzPanel_Menu8, not RzPanel_Menu5.
    EXPECT_TRUE(m.findChild<QWidget *>("RzPanel_Menu8")->isVisible());
    m.grab();
}

TEST_F(MainFormTest, EveryEntryOpensItsFormOrGivesTheExactRefusal)
{
    for (const MainEntry &e : mainEntries())
        if (*e.form) standIn(QLatin1String(e.form));
    // Operator "op" starts on role 100002, whose rights are emptied again before each gated entry.
    addOperator("100002", "op", "100002", "");
    addRole("100002", {});
    signIn("op");
    for (const MainEntry &e : mainEntries()) {
        if (e.action != EntryAction::Open && e.action != EntryAction::Receipt && e.action != EntryAction::Sale &&
            e.action != EntryAction::PosMenu)
            continue;
        const QString name = QLatin1String(e.object);
        SCOPED_TRACE(name.toStdString());
        opened.clear();
        // without the right: the refusal, nothing opens
        if (e.gate == EntryGate::Rights) {
            addRole("100002", {});
            boxes.expect(rightRefusal(QString::fromUtf8(e.refusal)));
            main->entryClick(name);
            // Zero pending boxes means the expected refusal was shown and consumed.
            EXPECT_EQ(boxes.pending(), 0);
            EXPECT_TRUE(opened.isEmpty());
            // the last position listed suffices
            int last = 0;
            // Only the last non-zero position is granted, e.g. rights {1, 0, 3} give last = 3, so
            // the test proves that position alone unlocks the entry.
            for (int p : e.rights)
                if (p) last = p;
            addRole("100002", {{QLatin1String(e.module), {last}}});
        } else if (e.gate == EntryGate::AdminOnly) {
            // Even a role holding qtcz positions 1 to 9 is refused here; continue skips the open
            // check because nothing may open.
            addRole("100002", {{"qtcz", QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}}});
            boxes.expect(kAdminOnly);
            main->entryClick(name);
            EXPECT_TRUE(opened.isEmpty());
            continue;
        }
        // Entries with neither gate go straight to this click without any refusal step.
        main->entryClick(name);
        if (e.action == EntryAction::PosMenu) {
            EXPECT_TRUE(main->PopupMenu_Pos->isVisible());
            // The popup is hidden so it does not carry into the next entry.
            main->PopupMenu_Pos->hide();
        } else {
            EXPECT_EQ(opened, QStringList{QLatin1String(e.form)});
        }
    }
}

TEST_F(MainFormTest, RefusalsNameTheModeAndTheAdministratorOpensRoles)
{
    standIn("TF_Cgjh");
    standIn("TF_Spxs");
    standIn("TF_Role");
    addOperator("100002", "op", "100002", "");
    addRole("100002", {{"cggl", {2}}});
    execSql("update jxc_xtcs set cs_cs007=1, cs_cs008=1");
    signIn("op");
    // Role 100002 holds only position 2 of cggl, and that is enough to open the receipt.
    main->entryClick("btn_Menu1_BtnA"); // audit alone opens the receipt
    EXPECT_EQ(opened, QStringList{"TF_Cgjh"});
    addRole("100002", {});
    boxes.expect(rightRefusal("验收入库！"));
    main->entryClick("btn_Menu1_BtnA");
    boxes.expect(rightRefusal("复核出库！"));
    main->entryClick("btn_Menu2_BtnC");
    // The refusal for this entry adds a second line about having no usable warehouse.
    EXPECT_EQ(boxes.shown().back().text, "您没有权限进行复核出库！\r\n\r\n或者没有可用的仓库。");

    // the administrator role opens the roles whatever its strings hold
    execSql("update jxc_role set qtcz='0' where r_sn='100001'");
    // The old window is destroyed before signIn builds the new one.
    main.reset();
    signIn("admin");
    opened.clear();
    main->entryClick("btn_Menu6_Btn7");
    EXPECT_EQ(opened, QStringList{"TF_Role"});
}

TEST_F(MainFormTest, UnregisteredFormsLeaveTheirEntriesDisabled)
{
    TF_MainForm &m = signIn();
    int checked = 0;
    for (const MainEntry &e : mainEntries()) {
        // Entries without a form, or with group below 1, have no group button to check.
        if (!*e.form || e.group < 1) continue;
        EXPECT_EQ(button(QLatin1String(e.object))->isEnabled(), formRegistered(QLatin1String(e.form))) << e.object;
        ++checked;
    }
    // Guards against the loop passing vacuously if the entry table or the filter stopped matching.
    EXPECT_GT(checked, 50);
    EXPECT_TRUE(button("btn_Menu6_Btn9")->isEnabled()); // staff, registered by its feature
    // a form registered later lights its entry up at the next display
    const MainEntry *later = nullptr;
    for (const MainEntry &e : mainEntries())
        if (*e.form && e.group == 7 && !formRegistered(QLatin1String(e.form))) later = &e;
    if (later) {
        standIn(QLatin1String(later->form));
        // Redisplaying group 7 re-evaluates the enabled state against the registry.
        ui::click(&m, "menu7_btn");
        EXPECT_TRUE(button(QLatin1String(later->object))->isEnabled());
        ui::click(&m, QLatin1String(later->object));
        EXPECT_EQ(opened, QStringList{QLatin1String(later->form)});
    }
}

TEST_F(MainFormTest, ReceiptAndSaleHandOnToTheirFollowUps)
{
    struct Case {
        const char *entry;
        // The map the receipt or sale form returns: returnWhole names a bill to return in full,
        // issueWhole one to issue in full.
        QVariantMap result;
        QStringList expected;
    } cases[] = {
        {"btn_Menu1_Btn1", {}, {"TF_Cgjh"}},
        {"btn_Menu1_Btn1", {{"returnWhole", "CJ2412310001"}}, {"TF_Cgjh", "TF_Cgth:CJ2412310001"}},
        {"btn_Menu1_Btn1", {{"issueWhole", "CJ2412310002"}}, {"TF_Cgjh", "TF_Bmly:CJ2412310002"}},
        {"btn_Menu1_Btn1", {{"returnWhole", "CJ1"}, {"issueWhole", "CJ2"}}, {"TF_Cgjh", "TF_Cgth:CJ1", "TF_Bmly:CJ2"}},
        {"btn_Menu2_Btn1", {}, {"TF_Spxs"}},
        {"btn_Menu2_Btn1", {{"returnWhole", "XS2412310001"}}, {"TF_Spxs", "TF_Xsth:XS2412310001"}},
    };
    signIn();
    for (const Case &c : cases) {
        standIn("TF_Cgjh", c.result);
        standIn("TF_Spxs", c.result);
        standIn("TF_Cgth");
        standIn("TF_Bmly");
        standIn("TF_Xsth");
        opened.clear();
        main->entryClick(c.entry);
        EXPECT_EQ(opened, c.expected) << c.entry;
    }
}

// "登录时间" shows the sign-in just made: a re-login's own time, and a
// cancelled one keeps the time shown.
TEST_F(MainFormTest, ReloginShowsItsLoginTimeAndActivatesAgain)
{
    TF_MainForm &m = signIn();
    // "op" is put on role 100001, the role the administrator uses.
    addOperator("100002", "op", "100001", "");
    // Stopping the timer first makes the later isActive check show that re-login did not restart
    // it.
    m.Timer1->stop();
    // A fixed clock gives the pane a known time to compare.
    setFixedNow(QDateTime(QDate(2026, 5, 6), QTime(14, 30, 0)));
    dialogs.expect("F_Login", [](QDialog *d) {
        EXPECT_EQ(static_cast<TF_Login *>(d)->mode(), LoginMode::Relogin);
        ui::select(d, "comAdmin", "op");
        ui::click(d, "btnOK");
    });
    ui::click(&m, "btn_Top_Cxdl");
    EXPECT_EQ(m.RzStatusPane_Admin->text(), "操作员：op");
    EXPECT_EQ(m.RzStatusPane_LoginTime->text(), "登录时间:2026-05-06 14:30:00");
    EXPECT_EQ(m.activationCount(), 2);
    EXPECT_FALSE(m.Timer1->isActive()) << "a re-login does not start the start-up timer again";
    // cancelled: the operator and the time stay, the window is activated all the same
    setFixedNow(QDateTime(QDate(2026, 5, 6), QTime(15, 0, 0)));
    dialogs.expect("F_Login", [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
    ui::click(&m, "btn_Top_Cxdl");
    // The clock is reset to an empty QDateTime before the checks.
    setFixedNow(QDateTime());
    EXPECT_EQ(adminName, "op");
    // The time of the cancelled attempt (15:00) must not appear; the pane keeps 14:30.
    EXPECT_EQ(m.RzStatusPane_LoginTime->text(), "登录时间:2026-05-06 14:30:00");
    EXPECT_EQ(m.activationCount(), 3);
    EXPECT_TRUE(m.isVisible());
    // Another group's panel leaves the window maximised.
    m.showMaximized();
    for (int g : {3, 7, 1}) {
        // menuClick is called directly for groups 3, 7 and 1 in turn.
        m.menuClick(g);
        EXPECT_TRUE(m.isMaximized()) << g;
        EXPECT_TRUE(m.statusBar()->isVisible());
    }
}

TEST_F(MainFormTest, KeysHelpAndExit)
{
    int backups = 0;
    setBackupRoutine([&backups] { ++backups; });
    TF_MainForm &m = signIn();
    int ended = -1;
    QObject::connect(&m, &TF_MainForm::programEnded, [&ended](int c) { ended = c; });
    ui::key(&m, Qt::Key_F1);
    ui::click(&m, "btn_Top_Rmcz");
    // F1 and the help button each open one file through the desktop opener: readme.htm, then
    // readme2.htm.
    EXPECT_EQ(opened, (QStringList{dir() + "readme.htm", dir() + "readme2.htm"}));

    // Esc and the exit button ask; No changes nothing.
    boxes.expect("是否要退出系统？", Msg::Answer::No);
    ui::key(&m, Qt::Key_Escape);
    boxes.expect("是否要退出系统？", Msg::Answer::No);
    ui::click(&m, "btn_Top_Tcxt");
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(ended, -1);
    // Answering No twice adds no exit row; only the sign-in row is there.
    EXPECT_EQ(log(), QStringList{"登录系统"});
    EXPECT_EQ(boxes.shown().back().caption, "信息提醒");

    // Yes: the log row, the backup of a first exit, the end.
    boxes.expect("是否要退出系统？", Msg::Answer::Yes);
    // Closing the window asks the same question as Escape and the exit button.
    m.close();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(m.closing());
    EXPECT_EQ(log(), (QStringList{"登录系统", "退出系统"}));
    EXPECT_EQ(backups, 1);
}

TEST_F(MainFormTest, ExitBackupFollowsTheSettings)
{
    struct Case {
        const char *exit, *timed;
        bool backup;
    } cases[] = {{"1", "0", true}, {"0", "0", true}, {"0", "1", false}, {"1", "1", true}};
    // Backup on exit is skipped only when the exit flag is "0" and the timed flag is "1".
    for (const Case &c : cases) EXPECT_EQ(backupOnExit(c.exit, c.timed), c.backup) << c.exit << c.timed;
}

TEST_F(MainFormTest, BackupTimerRunsEveryPeriodFromTheActivation)
{
    execSql("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (1,12,15,'',0)");
    TF_MainForm &m = signIn();
    EXPECT_TRUE(m.TimerBackUp->isActive());
    // back_auto=1 with back_sj=12 gives an interval of 12 × 3,600,000 = 43,200,000 ms.
    EXPECT_EQ(m.TimerBackUp->interval(), 12 * 3600000);
    // the backup window switches it off and on; a period under an hour never runs
    stopBackupTimer();
    EXPECT_FALSE(m.TimerBackUp->isActive());
    // A period of 0 leaves the timer stopped.
    startBackupTimer(0);
    EXPECT_FALSE(m.TimerBackUp->isActive());
    startBackupTimer(2);
    // Two hours restarts it at 7,200,000 ms.
    EXPECT_EQ(m.TimerBackUp->interval(), 2 * 3600000);
    int backups = 0;
    setBackupRoutine([&backups] { ++backups; });
    // Calling the slot directly runs the installed backup routine once, without waiting a period.
    m.TimerBackUpTimer();
    EXPECT_EQ(backups, 1);
}

TEST_F(MainFormTest, StartUpTimerShowsTipsThenReminders)
{
    standIn("TF_Mryt");
    standIn("TF_Sjtx");
    execSql("update jxc_xtcs set cs_tx=1, cs_mryt=1");
    TF_MainForm &m = signIn();
    QEventLoop loop;
    // The wait ends after one second at most, in case the timer never fires.
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    // Queued, so the quit is delivered only after the form has handled the first timeout.
    QObject::connect(m.Timer1, &QTimer::timeout, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
    // With cs_mryt and cs_tx set, the tips form opens before the reminders form.
    EXPECT_EQ(opened, (QStringList{"TF_Mryt", "TF_Sjtx"}));
    // The start-up timer stops after its first run.
    EXPECT_FALSE(m.Timer1->isActive());
}

TEST_F(MainFormTest, ClosingADialogItOpenedIsNoActivation)
{
    TF_MainForm &m = signIn();
    ui::click(&m, "menu6_btn");
    dialogs.expect("F_Dept", [](QDialog *d) {
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    ui::click(&m, "btn_Menu6_Btn4");
    // Pending events, such as any activation from the dialog closing, are flushed before counting.
    QCoreApplication::processEvents();
    EXPECT_EQ(m.activationCount(), 1);
    // Group 6 stays visible, confirming that no activation ran.
    EXPECT_EQ(m.visibleGroup(), 6) << "an activation would have shown group 1";
}
