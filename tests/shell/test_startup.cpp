#include "shell/error_handler.h"
#include "tests/support/test_support.h"
#include "base/date_formats.h"
#include "base/instance_lock.h"
#include "base/settings_store.h"
#include "shell/halvora.h"
#include "shell/tf_loading.h"
#include "shell/tf_main_form.h"
#include "books/login_state.h"
#include "ui/date_box.h"
#include "ui/form_registry.h"
#include "ui/msg_box.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <QDir>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTranslator>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QTest>
#include <QTreeView>
#include <QHeaderView>
#include <QScrollBar>
#include "ui/modal.h"
#include <QTemporaryDir>
#include "printing/report.h"
#include "shell/tf_backup.h"
#include "ui/report_preview.h"
#include <QIdentityProxyModel>
#include <QPushButton>

// One running copy per program folder and user: a second start of the same
// folder asks the running copy to show its window and ends; another program
// folder starts (a copy beside it is no reason to refuse).
TEST(Startup, SecondCopyBringsTheRunningWindowForward)
{
    QTemporaryDir dir, other;
    const QString name = instanceName(dir.path());
    EXPECT_EQ(name, instanceName(dir.path() + "/"));
    EXPECT_NE(name, instanceName(other.path()));
    EXPECT_TRUE(name.startsWith(kInstanceLockName + "-"));
    InstanceLock first(name, dir.path());
    ASSERT_TRUE(first.acquire());
    QLocalServer running;
    QLocalServer::removeServer(name);
    ASSERT_TRUE(running.listen(name));
    // The real program, started while we hold the lock, asks us to show our
    // window and ends with no window of its own.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HALVORA_LOCK_DIR", dir.path());
    env.insert("HALVORA_HOME", dir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HV_TEST_BIN), {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(dir.path() + "/data/jxc.mdb")) << "the second copy went on starting";
    ASSERT_TRUE(running.waitForNewConnection(2000));
    QLocalSocket *asked = running.nextPendingConnection();
    ASSERT_TRUE(asked);
    if (asked->bytesAvailable() == 0) asked->waitForReadyRead(2000);
    EXPECT_EQ(asked->readAll(), "show\n");
    running.close();
    first.release();
    // With the lock free the program starts and creates its default database.
    env.insert("HALVORA_QUIT_AFTER_START", "1");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HV_TEST_BIN), {});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QByteArray said = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(QFile::exists(dir.path() + "/data/jxc.mdb"));
    // The end closes its windows while the application runs: no timer is
    // started after it.
    EXPECT_FALSE(said.contains("QBasicTimer")) << said.toStdString();
}

namespace {
// Shows each window and closes it at once; a message box is answered no.
struct CloseEveryWindow : Modal::Handler, Msg::Handler {
    void shown(QDialog *dlg) override { dlg->reject(); }
    QString fileName(const Modal::FileAsk &) override { return {}; }
    Msg::Answer show(const Msg::Box &) override { return Msg::Answer::No; }
};
} // namespace

// A day's work ended: the program signed in with every window of its menus
// opened once (the kept ones stay, hidden, with their lists), then ended as
// the program ends. Nothing is said after the application has gone.
TEST(Startup, AnEndAfterADaysWorkPrintsNothing)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HV_EXIT_CHILD", "1");
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ExitChild.*", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray out = p.readAllStandardOutput(), said = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    EXPECT_FALSE(said.contains("QBasicTimer")) << said.toStdString();
}

class ExitChild : public AdminDbTest {};

TEST_F(ExitChild, DISABLED_WorkThenEnd)
{
    if (!qEnvironmentVariableIsSet("HV_EXIT_CHILD")) GTEST_SKIP();
    CloseEveryWindow all;
    Modal::Handler *dialogs = Modal::setHandler(&all);
    Msg::Handler *boxes = Msg::setHandler(&all);
    F_MainForm = new TF_MainForm;
    for (const QString &name : registeredForms()) openForm(name);
    closeInOrder();
    Msg::setHandler(boxes);
    Modal::setHandler(dialogs);
}

// The standard dialogs speak Chinese: Qt's own translations are loaded.
TEST(Startup, QtsOwnDialogsAreTranslated)
{
    QTranslator *t = installQtTranslations();
    ASSERT_TRUE(t);
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), "Print");
    QCoreApplication::removeTranslator(t);
    delete t;
}

// The file dialogs of the exports and imports read Chinese on a machine with
// no LANG set: the kind of an entry in Qt's words the translations lack
// ("Folder"), its date in the program's locale, not the machine's, and
// whole at the dialog's first size.
TEST(Startup, FileDialogsListInChinese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("单据"));
    QTranslator *t = installQtTranslations();
    ASSERT_TRUE(t);
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "文件夹");
    useChineseLocale();
    const QDateTime modified = QFileInfo(dir.filePath("单据")).lastModified();
    QString type, date;
    int dateWidth = 0;
    bool scrolled = true;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dlg) return; // no dialog shown: nothing read
        if (auto *view = dlg->findChild<QTreeView *>("treeView")) {
            QAbstractItemModel *m = view->model();
            const auto root = [view] { return view->rootIndex(); };
            QTest::qWaitFor([&] { return m->rowCount(root()) > 0 && !m->index(0, 2, root()).data().toString().isEmpty(); }, 5000);
            if (m->rowCount(root()) > 0) {
                type = m->index(0, 2, root()).data().toString();
                date = m->index(0, 3, root()).data().toString();
                // the date whole at the dialog's first size, no column scrolled away
                dateWidth = view->header()->sectionSize(3) - view->fontMetrics().horizontalAdvance(date);
                scrolled = view->horizontalScrollBar()->maximum() > 0;
            }
        }
        dlg->reject();
    });
    Modal::Handler *scripted = Modal::setHandler(nullptr);
    EXPECT_EQ(Modal::askOpenFile("导入", dir.path(), "(*.xlsx)|*.xlsx"), "");
    Modal::setHandler(scripted);
    EXPECT_EQ(type, "文件夹");
    EXPECT_EQ(date, QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
    EXPECT_GE(dateWidth, 8) << "date column cut"; // the text and the cell's margins
    EXPECT_FALSE(scrolled);
    QCoreApplication::removeTranslator(t);
    delete t;
    QLocale::setDefault(QLocale::c());
}

// Every road to a file or folder chooser opens the program's own dialog
// (the one above, with its Chinese dates), none the platform's directly.
class FileDialogRoads : public AdminDbTest {};

TEST_F(FileDialogRoads, EveryChooserIsTheProgramsOwn)
{
    Report rep;
    rep.setTemplate(ReportTemplate::parse(R"(<report title="清单"><page paper="sheet" width="100" height="100" margins="10,10,10,10"/>
      <band kind="reportTitle" height="10"><text x="0" y="0" w="80" h="10">清单</text></band></report>)",
                                          "t.fr3"));
    const struct {
        const char *caption;
        std::function<void()> open;
    } roads[] = {
        {"导入", [] { Modal::askOpenFile("导入", QString(), "(*.xlsx)|*.xlsx"); }},
        {"导出PDF",
         [&rep] {
             ReportPreview preview(rep, rep.prepare());
             preview.show();
             for (QPushButton *b : preview.findChildren<QPushButton *>())
                 if (b->text() == "导出PDF") b->click();
         }},
        {"选择备份目录",
         [] {
             TF_Backup backup;
             backup.show();
             ui::click(&backup, "btnPath");
         }},
    };
    Modal::Handler *scripted = Modal::setHandler(nullptr);
    for (const auto &road : roads) {
        SCOPED_TRACE(road.caption);
        QString caption;
        bool own = false;
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dlg) return;
            caption = dlg->windowTitle();
            own = dlg->testOption(QFileDialog::DontUseNativeDialog) && qobject_cast<QIdentityProxyModel *>(dlg->proxyModel());
            dlg->reject();
        });
        road.open();
        EXPECT_EQ(caption, QString::fromUtf8(road.caption));
        EXPECT_TRUE(own) << "the platform's dialog";
    }
    Modal::setHandler(scripted);
}

// Calendars speak Chinese and start the week on Sunday whatever the machine's
// locale says (here an English one, as with no LANG set).
TEST(Startup, CalendarsAreChineseOnAnyMachine)
{
    for (const QLocale &machine : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                   QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(machine);
        useChineseLocale();
        DateBox box;
        QCalendarWidget *cal = box.calendarWidget();
        EXPECT_EQ(cal->firstDayOfWeek(), Qt::Sunday) << machine.name().toStdString();
        EXPECT_EQ(cal->locale().standaloneMonthName(12), "十二月");
        EXPECT_EQ(cal->locale().dayName(7, QLocale::ShortFormat), "周日");
    }
    QLocale::setDefault(QLocale::c());
}

TEST(Startup, DateFormatsAreFixedOnlyWhenTheyDiffer)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    processFormats().shortDate = "dd/MM/yyyy";
    processFormats().longTime = "h:mm:ss AP";
    EXPECT_TRUE(fixDateFormats(when));
    EXPECT_EQ(defaultDateTimeText(when), "2026-03-04 05:06:07");
    EXPECT_EQ(processFormats().dateSeparator, "-");
    EXPECT_FALSE(fixDateFormats(when)); // already right: untouched
    resetProcessFormats();
}

TEST(Startup, SplashClosesWhenWorkIsDoneAndCyclesItsText)
{
    QTemporaryDir dir;
    SettingsStore::setFilePath(dir.filePath("machine.ini"));
    TF_Loading splash;
    EXPECT_EQ(splash.exec(), QDialog::Accepted);
    EXPECT_EQ(splash.state(), 1);
    EXPECT_EQ(splash.lMsg->text(), QStringLiteral("正在装载系统......"));
    splash.Timer1Timer();
    EXPECT_EQ(splash.lMsg->text(), QStringLiteral("正在设置环境参数......"));
    splash.Timer1Timer();
    EXPECT_EQ(splash.lMsg->text(), QStringLiteral("系统即将启动......"));
    EXPECT_EQ(splash.state(), 3);

    // The compatibility mark is written once and never overwritten.
    const QString exe = QCoreApplication::applicationFilePath();
    EXPECT_EQ(SettingsStore::value("AppCompatFlags/Layers", exe).toString(), "DisableNXShowUI");
    SettingsStore::setValue("AppCompatFlags/Layers", exe, "Other");
    TF_Loading::setRegDEP();
    EXPECT_EQ(SettingsStore::value("AppCompatFlags/Layers", exe).toString(), "Other");
}

TEST(Startup, ALockFolderWhereNoLockCanBeMadeDoesNotStopTheStart)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("plain-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Refusing here would end every start silently, as if another copy ran.
    InstanceLock lock(kInstanceLockName, dir.filePath("plain-file/sub"));
    EXPECT_TRUE(lock.acquire());
    // A copy that holds the lock still refuses the next one.
    InstanceLock first(kInstanceLockName, dir.path()), second(kInstanceLockName, dir.path());
    ASSERT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
}

class StartupDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        delete F_DataModule; // start-up makes its own
        F_DataModule = nullptr;
        file = dataDir() + "jxc.mdb";
    }
    QString file;
};

TEST_F(StartupDb, DefaultFileThatCannotBeOpenedEndsTheProgram)
{
    // the data folder is a plain file: nothing can be opened or made in it
    QDir(dataDir()).removeRecursively();
    QFile f(dir() + "data");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    boxes.expect(QStringLiteral("数据库文件无法打开"));
    EXPECT_FALSE(startDataModule());
}

TEST_F(StartupDb, GarbageDefaultFileEndsTheProgramButALockDoesNot)
{
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    boxes.expect(kFatalDbMessage);
    EXPECT_FALSE(startDataModule());
    delete F_DataModule;
    F_DataModule = nullptr;

    QFile::remove(file);
    Connection other(QStringLiteral("other"));
    other.open(file, true);
    other.exec("create table t (a int)");
    other.exec("begin exclusive");
    dataModule()->ADOConn.setBusyTimeout(100);
    boxes.expect(kDbLockedMessage);
    EXPECT_TRUE(startDataModule());
    other.exec("rollback");
}

TEST_F(StartupDb, DefaultFileWithoutTablesIsMadeLikeANewOne)
{
    {
        QFile f(file); // a first start cut short left an empty file
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(startDataModule());
    EXPECT_TRUE(db().tableExists("jxc_xtcs"));
    EXPECT_TRUE(db().tableExists("jxc_goods"));
}

// The whole start in a fresh program folder: the sign-in, the desk, the
// reminders of the start-up timer, the exit.
TEST_F(StartupDb, FreshFolderSignsInReachesTheDeskAndExits)
{
    ASSERT_TRUE(startDataModule());
    TF_MainForm desk;
    QEventLoop loop;
    QObject::connect(&desk, &TF_MainForm::programEnded, &loop, &QEventLoop::exit);
    dialogs.expect("F_Login", [](QDialog *d) {
        EXPECT_EQ(ui::text(d, "comZt"), "默认帐套");
        d->grab();
        ui::click(d, "btnOK");
    });
    // reminders are on in a new book: they come 200 ms after the sign-in
    dialogs.expect("F_Sjtx", [&desk](QDialog *d) {
        d->grab();
        EXPECT_EQ(desk.RzStatusPane_Admin->text(), "操作员：admin");
        EXPECT_TRUE(desk.findChild<QWidget *>("RzPanel_Menu1")->isVisible());
        ui::key(d, Qt::Key_Escape);
        QTimer::singleShot(0, &desk, [&desk] { desk.close(); });
    });
    boxes.expect("是否要退出系统？", Msg::Answer::Yes);
    QTimer::singleShot(20000, &loop, [&loop] { loop.exit(99); });
    desk.startUp();
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(rowsText(openSelect("select log_note from jxc_log order by rowid")), "登录系统\n退出系统");
    resetLoginState();
}

TEST_F(StartupDb, CancellingTheSignInEndsWithoutADesk)
{
    ASSERT_TRUE(startDataModule());
    TF_MainForm desk;
    QEventLoop loop;
    QObject::connect(&desk, &TF_MainForm::programEnded, &loop, &QEventLoop::exit);
    dialogs.expect("F_Login", [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
    QTimer::singleShot(20000, &loop, [&loop] { loop.exit(99); });
    desk.startUp();
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_FALSE(desk.isVisible());
    EXPECT_EQ(queryScalar("select count(*) from jxc_log"), "0");
}
