// Signing in: the account sets and operators offered, the password check in
// its stored form, start-up and re-login outcomes, sets that cannot be opened.
#include "shell/tf_login.h"
#include "books/auto_backup.h"
#include "books/book_copy.h"
#include "base/file_use.h"
#include "books/book_work.h"
#include "books/schema_upgrade.h"
#include "books/settlement.h"
#include "engine/stock_repair.h"
#include "ui/keyed_combo.h"
#include "tests/shell/shell_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class LoginTest : public ShellTest {
protected:
    // Shows the dialog and runs the steps inside it (they close it).
    bool run(TF_Login &login, const std::function<void(TF_Login *)> &steps)
    {
        dialogs.expect("F_Login", [steps](QDialog *d) {
            steps(static_cast<TF_Login *>(d));
            if (d->isVisible()) ui::key(d, Qt::Key_Escape);
        });
        login.showModal();
        return login.confirmed();
    }
    QStringList items(KeyedCombo *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};
} // namespace

TEST_F(LoginTest, AdminWithEmptyPasswordSignsInAtStartUp)
{
    execSql("update jxc_xtcs set cs_employdate=''");
    QStringList hooked;
    setReleaseCzzsHook([&hooked] {
        hooked << queryScalar("select cs_employdate from jxc_xtcs"); // after the upgrade
        throw SqlError(1, 1, "instalments failed");                   // never stops the sign-in
    });
    TF_Login login(LoginMode::StartUp);
    const bool ok = run(login, [this](TF_Login *d) {
        EXPECT_EQ(d->windowTitle(), "TamselHalvora ---- 操作员登录");
        EXPECT_EQ(items(d->comZt), QStringList{"默认帐套"});
        EXPECT_EQ(d->comAdmin->currentText(), "admin");
        EXPECT_EQ(d->lMsg->text(), "初始密码为空");
        d->grab();
        ui::key(d, Qt::Key_F5);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(login.loginAccepted());
    EXPECT_EQ(adminName, "admin");
    EXPECT_EQ(adminSn, "100001");
    EXPECT_EQ(roleSn, "100001");
    EXPECT_EQ(ztName, "默认帐套");
    EXPECT_EQ(ztDbName, "jxc.mdb");
    EXPECT_EQ(log(), QStringList{"登录系统"});
    EXPECT_FALSE(csXswsText.isEmpty()) << "parameters were not loaded";
    EXPECT_EQ(hooked, QStringList{upgradeStepDates().last()});
    setReleaseCzzsHook(nullptr);
}

// A book a newer program has upgraded is refused in the system's words:
// nothing is written to it and the dialog stays open.
TEST_F(LoginTest, ABookANewerProgramUpgradedIsRefused)
{
    execSql("update jxc_xtcs set cs_employdate='2099-01-01'");
    TF_Login login(LoginMode::StartUp);
    const bool ok = run(login, [this](TF_Login *d) {
        boxes.expect(kNewerBookRefused);
        ui::key(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->btnOK->isEnabled());
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(queryScalar("select cs_employdate from jxc_xtcs"), "2099-01-01");
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(LoginTest, PasswordsMatchInTheirStoredForm)
{
    struct Case {
        const char *stored, *typed;
        bool ok;
    } cases[] = {
        {"abc", "  abc  ", true},        {"abc", "abd", false},          {"a(b)+c-d/e", "a(b)+c-d/e", true},
        {" a(b) ", "a(b)", true},        {"", "", true},                 {"", "x", false},
        {"x", "", false},                {"密码'1", "密码'1", true},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString name = QStringLiteral("op%1").arg(++n);
        addOperator(QStringLiteral("2000%1").arg(n), name, "100001", QString::fromUtf8(c.stored));
        EXPECT_EQ(checkOperatorPassword(name, QString::fromUtf8(c.typed)).found(), c.ok) << c.stored << " / " << c.typed;
    }
    // the stored value is a hash, never the text
    EXPECT_NE(queryScalar("select a_pwd from jxc_admin where a_name='op3'"), "a(b)+c-d/e");

    // Through the dialog: a wrong password clears the field and changes nothing.
    TF_Login login(LoginMode::StartUp);
    const bool ok = run(login, [this](TF_Login *d) {
        ui::select(d, "comAdmin", "op3");
        EXPECT_EQ(d->lMsg->text(), "");
        ui::setText(d, "tpwd2", "a(b)+c-d");
        boxes.expect("用户密码不正确，请重新输入！");
        ui::key(d, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->tpwd2->text(), "");
        EXPECT_EQ(adminName, "");
        ui::setText(d, "tpwd2", " a(b)+c-d/e ");
        ui::click(d, "btnOK");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(adminName, "op3");
}

TEST_F(LoginTest, CancellingTheStartUpLoginEndsTheProgram)
{
    TF_Login login(LoginMode::StartUp);
    EXPECT_FALSE(run(login, [](TF_Login *d) { ui::click(d, "btnCancel"); }));
    EXPECT_FALSE(login.loginAccepted());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(LoginTest, SetsListTheirOwnEnabledOperators)
{
    addOperator("100002", "张三", "100001", "");
    addOperator("100003", "停用", "100001", "", 1);
    addSet("100002", "分公司", "jxc_100002.mdb", true);
    addSet("100003", "停用帐套", "jxc_100003.mdb", false, true);
    onSet("jxc_100002.mdb", {"delete from jxc_admin where a_sn<>'100001'",
                             "insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values ('100005','李四','100001','',0)",
                             "update jxc_admin set a_jyt=1 where a_sn='100001'"});
    TF_Login login(LoginMode::StartUp);
    run(login, [this](TF_Login *d) {
        // the default set first, forbidden sets not offered
        EXPECT_EQ(items(d->comZt), (QStringList{"分公司", "默认帐套"}));
        EXPECT_EQ(items(d->comAdmin), QStringList{"李四"});
        ui::select(d, "comZt", "默认帐套");
        EXPECT_EQ(items(d->comAdmin), (QStringList{"admin", "张三"}));
        EXPECT_EQ(d->comAdmin->currentText(), "admin");
        ui::select(d, "comZt", "分公司");
        ui::select(d, "comAdmin", "李四");
        ui::key(d, Qt::Key_F5);
    });
    EXPECT_EQ(adminName, "李四");
    EXPECT_EQ(ztDbName, "jxc_100002.mdb");
    EXPECT_TRUE(db().path().endsWith("jxc_100002.mdb"));
    EXPECT_EQ(log(), QStringList{"登录系统"});
}

TEST_F(LoginTest, CancelledReloginKeepsOperatorSetAndConnection)
{
    addSet("100002", "分公司", "jxc_100002.mdb");
    TF_Login start(LoginMode::StartUp);
    ASSERT_TRUE(run(start, [](TF_Login *d) { ui::click(d, "btnOK"); }));

    TF_Login again(LoginMode::Relogin);
    run(again, [this](TF_Login *d) {
        EXPECT_EQ(d->comZt->currentText(), "默认帐套"); // the set in use is preselected
        ui::select(d, "comZt", "分公司");
        EXPECT_TRUE(db().path().endsWith("jxc_100002.mdb"));
        ui::click(d, "btnCancel");
    });
    EXPECT_TRUE(again.loginAccepted());
    EXPECT_FALSE(again.confirmed());
    EXPECT_EQ(adminName, "admin");
    EXPECT_EQ(ztName, "默认帐套");
    EXPECT_TRUE(db().path().endsWith("/jxc.mdb")) << db().path().toStdString();
    EXPECT_EQ(log(), QStringList{"登录系统"});
}

TEST_F(LoginTest, ASetThatCannotBeOpenedIsNamedAndCannotBeConfirmed)
{
    addSet("100002", "坏帐套", "jxc_100002.mdb", false, false, false);
    {
        QFile f(dataDir() + "jxc_100002.mdb");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    addSet("100003", "丢失帐套", "jxc_100003.mdb", false, false, false);
    TF_Login login(LoginMode::StartUp);
    const bool ok = run(login, [this](TF_Login *d) {
        boxes.expect("帐套“坏帐套”的数据库文件已损坏");
        ui::select(d, "comZt", "坏帐套");
        EXPECT_EQ(d->comAdmin->count(), 0);
        EXPECT_FALSE(d->btnOK->isEnabled());
        ui::key(d, Qt::Key_F5); // nothing to confirm
        EXPECT_TRUE(d->isVisible());
        boxes.expect("帐套“丢失帐套”的数据库文件不存在");
        ui::select(d, "comZt", "丢失帐套");
        EXPECT_FALSE(d->btnOK->isEnabled());
        ui::select(d, "comZt", "默认帐套");
        EXPECT_TRUE(d->btnOK->isEnabled());
        ui::click(d, "btnOK");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ztName, "默认帐套");
    EXPECT_FALSE(QFile::exists(dataDir() + "jxc_100003.mdb")) << "a missing set must not be created";
}

TEST_F(LoginTest, NoSetToChooseLeavesNothingToConfirm)
{
    connectRegistryDb();
    execSqlZT("update jxc_xtzt set zt_forbid=1");
    disconnectRegistryDb();
    TF_Login login(LoginMode::StartUp);
    EXPECT_FALSE(run(login, [](TF_Login *d) {
        EXPECT_EQ(d->comZt->count(), 0);
        EXPECT_FALSE(d->btnOK->isEnabled());
        ui::key(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
    }));
    EXPECT_EQ(adminName, "");
}

TEST_F(LoginTest, ASetLockedByAnotherWorkstationIsNamed)
{
    addSet("100002", "占用帐套", "jxc_100002.mdb");
    Connection other(QStringLiteral("lock"));
    other.open(dataDir() + "jxc_100002.mdb", false);
    other.exec("begin exclusive");
    db().setBusyTimeout(100);
    TF_Login login(LoginMode::StartUp);
    const bool ok = run(login, [this](TF_Login *d) {
        boxes.expect("帐套“占用帐套”的数据库正被其他用户使用");
        ui::select(d, "comZt", "占用帐套");
        EXPECT_EQ(d->comAdmin->count(), 0);
        EXPECT_FALSE(d->btnOK->isEnabled());
        ui::select(d, "comZt", "默认帐套");
        ui::click(d, "btnOK");
    });
    other.exec("rollback");
    EXPECT_TRUE(ok);
    EXPECT_EQ(ztName, "默认帐套");
}

// A recalculation killed part-way is told at every sign-in, with the date to
// run it again from, until a run completes it.
TEST_F(LoginTest, ARecalculationThatDidNotFinishIsToldAtSignIn)
{
    execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_zhxs) values ('1001','体温计',0,5,1),('1002','血压计',0,5,1)");
    for (const char *g : {"1001", "1002"}) {
        execSql("insert into jxc_goodslist (g_sn,ck_sn,ck_name,gl_flag,gl_kdrq,gl_sl,gl_dj,gl_je,gl_zje,gl_kc,gl_pjjj,"
                "gl_kczje,ghs_name,g_name) values (?,'100001','仓','qc','2026-03-01 08:00',10,5,50,50,99,5,495,'','x')",
                {g});
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values (?,'100001',10,10,0,5,50)", {g});
    }
    struct Killed {};
    EXPECT_THROW(recalcStock("-1", "2026-03-01",
                             [](const RepairProgress &p) {
                                 if (p.done >= 1) throw Killed{}; // nothing after it runs
                                 return true;
                             }),
                 Killed);
    const auto signIn = [this] {
        TF_Login login(LoginMode::StartUp);
        return run(login, [](TF_Login *d) { ui::key(d, Qt::Key_F5); });
    };
    boxes.expect("上次的“重新计算结存数据”（开始计算日期 2026-03-01）没有完成");
    EXPECT_TRUE(signIn());
    EXPECT_TRUE(boxes.shown().back().text.contains("再次运行"));
    boxes.expect("重新计算结存数据");
    EXPECT_TRUE(signIn()); // told again: nothing completed it yet
    EXPECT_EQ(boxes.pending(), 0);

    EXPECT_TRUE(recalcStock("-1", "2026-03-01").completed());
    const size_t shown = boxes.shown().size();
    EXPECT_TRUE(signIn());
    EXPECT_EQ(boxes.shown().size(), shown);
}

// Another workstation restores the book (it holds the book's write gate, and
// its note says what and since when): a sign-in meanwhile is refused with
// that, writes nothing and leaves the running restore's note where it is.
TEST_F(LoginTest, ASignInWhileAnotherWorkstationRestoresIsRefused)
{
    const QString book = db().path();
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    if (child == 0) {
        char c = claimSoleFileWrite(book, 0) == FileClaim::Held ? '1' : '0';
        BookWorkNote note(book, BookWork::Restore, QStringLiteral("/备份/甲.DAT"));
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    TF_Login login(LoginMode::StartUp);
    boxes.expect("其他工作站正在从“/备份/甲.DAT”恢复帐套数据（开始于 ");
    const bool ok = run(login, [](TF_Login *d) {
        ui::key(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(QFileInfo::exists(bookWorkNotePath(book)));
    EXPECT_TRUE(log().isEmpty());
    (void)!write(release[1], &c, 1);
    waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
    QFile::remove(bookWorkNotePath(book));
}

// A program that cannot mark its use of the book it writes (the use mark
// file beside it is another account's alone; here one nobody may open for
// writing) is refused at sign-in, naming the file, and writes nothing; the
// mark is tried again at the next sign-in, which goes in once the file is
// mended.
TEST_F(LoginTest, AProgramThatCannotMarkItsUseOfTheBookIsRefusedUntilTheFileIsMended)
{
    const QString book = db().path(), use = fileUseMarkPath(book);
    db().close();
    const auto setFixed = [&use](bool fixed) {
        const int fd = ::open(QFile::encodeName(use).constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = fixed ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) ::close(fd);
        return done;
    };
    if (!setFixed(true)) {
        db().open(book, false);
        GTEST_SKIP() << "the folder's file system cannot fix a file";
    }
    db().open(book, false);
    TF_Login login(LoginMode::StartUp);
    const bool ok = run(login, [&](TF_Login *d) {
        boxes.expect(QStringLiteral("帐套旁的使用标记文件“%1”无法使用，其他工作站进行“备份恢复”或“年终结算”时不能发现本工作站，"
                                    "不能登录或保存数据。")
                         .arg(QDir::toNativeSeparators(use)));
        ui::key(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_TRUE(setFixed(false));
        ui::key(d, Qt::Key_F5);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(log(), QStringList{"登录系统"});
    EXPECT_EQ(unmarkedBookUseRefusal(book), "");
}

// What a killed backup or restore left beside the book (a copy the size of
// the book) is cleared at the next sign-in; the copy a running backup
// holds stays.
TEST_F(LoginTest, ASignInClearsTheCopiesAKilledWorkLeftBesideTheBook)
{
    execSql("insert into jxc_goods (g_sn,g_name) values ('G1','甲')");
    backupBook(db(), dir() + "b.DAT");
    const QString book = db().path();
    const auto copies = [&book] {
        return QDir(QFileInfo(book).absolutePath()).entryList({QFileInfo(book).fileName() + "-copy*"}, QDir::Files);
    };
    // a backup stopped while it copies on from its copy beside the book
    const pid_t running = fork();
    if (running == 0) {
        backupBookFile(book, dir() + "c.DAT", [](int p) {
            if (p > 0) raise(SIGSTOP);
        });
        _exit(0);
    }
    struct Reap {
        pid_t pid;
        ~Reap()
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } reap{running};
    int status = 0;
    ASSERT_EQ(waitpid(running, &status, WUNTRACED), running);
    ASSERT_TRUE(WIFSTOPPED(status));
    const QStringList held = copies();
    ASSERT_EQ(held.size(), 1);
    // a restore killed while it copies the backup beside the book
    const pid_t killed = fork();
    if (killed == 0) {
        try {
            restoreBookFile(book, dir() + "b.DAT", [](int p) {
                if (p > 0) raise(SIGKILL);
            });
        } catch (...) {
        }
        _exit(0);
    }
    waitpid(killed, nullptr, 0);
    ASSERT_EQ(copies().size(), 2);
    boxes.expect("恢复数据（开始于 "); // the restore killed is told
    TF_Login login(LoginMode::StartUp);
    EXPECT_TRUE(run(login, [](TF_Login *d) { ui::key(d, Qt::Key_F5); }));
    EXPECT_EQ(copies(), held);
    kill(running, SIGCONT);
    waitpid(running, nullptr, 0);
    EXPECT_EQ(copies(), QStringList());
    EXPECT_EQ(checkBookFile(dir() + "c.DAT"), "");
}

// A sign-in window that opened the book before another workstation's
// restore put a file in its place signs in on the book as it is now: it
// reads the restored book, and writes it.
TEST_F(LoginTest, ASignInAfterARestoreReplacedTheBookOpensItAnew)
{
    execSql("insert into jxc_goods (g_sn,g_name) values ('G1','甲')");
    backupBook(db(), dir() + "b.DAT");
    execSql("insert into jxc_goods (g_sn,g_name) values ('G2','乙')");
    TF_Login login(LoginMode::StartUp);
    const bool ok = run(login, [this](TF_Login *d) {
        restoreBookFile(db().path(), dir() + "b.DAT", {}, nullptr, true); // the book replaced whole
        ui::key(d, Qt::Key_F5);
    });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(db().fileReplaced());
    EXPECT_EQ(queryScalar("select group_concat(g_sn) from jxc_goods where g_sn like 'G%'"), "G1");
    EXPECT_EQ(log(), QStringList{"登录系统"});
}

// A restore or a settlement killed part-way (here: stopped by something no
// failure handling catches, as a kill leaves it) leaves the book as it was;
// the next sign-in says which work did not finish, once. A failure, told
// when it happens, leaves nothing to tell.
TEST_F(LoginTest, ARestoreOrSettlementThatDidNotFinishIsToldAtSignIn)
{
    execSql("insert into jxc_goods (g_sn,g_name) values ('G1','甲')");
    backupBook(db(), dir() + "b.DAT");
    execSql("insert into jxc_goods (g_sn,g_name) values ('G2','乙')");
    execSql("insert into jxc_jhd (gl_djh,j_jhrq,j_status,j_yfje) values ('CJ1','2024-05-01',1,300)");
    struct Killed {};
    struct Case {
        const char *what;
        std::function<void()> work;
        QString told;
    } cases[] = {
        {"restore killed as its safety copy ends",
         [this] {
             restoreSetInUse(dir() + "b.DAT", [](int p) {
                 if (p == 50) throw Killed{};
             });
         },
         "上次从“" + dir() + "b.DAT”恢复数据（开始于 "},
        {"restore",
         [this] {
             int halves = 0; // the safety copy ends at 50, where the restore starts
             restoreSetInUse(dir() + "b.DAT", [&halves](int p) {
                 if (p >= 50 && ++halves == 2) throw Killed{};
             });
         },
         "上次从“" + dir() + "b.DAT”恢复数据（开始于 "},
        {"settlement",
         [] { settleBooks("2024-12-31", [](const QString &stage) { if (stage == "结转库存台帐") throw Killed{}; }); },
         "上次的“年终结算”（结算日期 2024-12-31，开始于 "},
    };
    const auto signIn = [this] {
        TF_Login login(LoginMode::StartUp);
        return run(login, [](TF_Login *d) { ui::key(d, Qt::Key_F5); });
    };
    const auto rows = [] { return queryScalar("select (select group_concat(g_sn) from jxc_goods where g_sn like 'G%')||'|'||"
                                              "(select count(*) from jxc_jhd)"); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.work(), Killed);
        boxes.expect(c.told);
        EXPECT_TRUE(signIn());
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_TRUE(boxes.shown().back().text.contains("）没有完成：帐套数据仍是")) << boxes.shown().back().text.toStdString();
        EXPECT_EQ(rows(), "G1,G2|1");
        const size_t shown = boxes.shown().size();
        EXPECT_TRUE(signIn()); // told once
        EXPECT_EQ(boxes.shown().size(), shown);
    }
    // Stopped by a failure: the operator saw it there and then.
    EXPECT_THROW(settleBooks("2024-12-31", [](const QString &) { throw SqlError::error("磁盘已满"); }), SqlError);
    EXPECT_FALSE(QFileInfo::exists(bookWorkNotePath(db().path())));
}

// Killed just after its write committed, before it took its note away: the
// book is settled or restored, and the sign-in finds the work's mark in it
// and says the work was done rather than inviting it again, whatever tables
// the work changed: here money and members only (a member's top-up of 500,
// its cash row and an expense), nothing of stock or products.
TEST_F(LoginTest, ARestoreOrSettlementKilledJustAfterItsCommitIsToldAsDone)
{
    backupBook(db(), dir() + "b.DAT");
    execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_zhje) values ('H1','8001',500)");
    execSql("insert into jxc_xjyh (xj_kmmc,xj_rq,xj_je,xj_ljje,xj_chk) values ('现金','2024-05-01',500,500,'1')");
    execSql("insert into jxc_yyfy (fy_rq,fy_je,fy_flag) values ('2024-05-01',80,'1')");
    struct Killed {};
    struct Case {
        const char *what;
        std::function<void()> work;
        QString told, rows;
    } cases[] = {
        {"settlement",
         [] {
             // the note as it stood at the commit, put back as the kill leaves it
             const QString note = bookWorkNotePath(db().path()), kept = note + "-kept";
             settleBooks("2024-12-31", [&](const QString &stage) {
                 if (stage == "提交") QFile::copy(note, kept);
             });
             QFile::rename(kept, note);
             throw Killed{};
         },
         "上次的“年终结算”（结算日期 2024-12-31，开始于 ", "1|0"},
        {"restore",
         [this] {
             int whole = 0; // the safety copy ends at 50, the restore's last step at 100
             restoreSetInUse(dir() + "b.DAT", [&whole](int p) {
                 if (p == 100 && ++whole == 1) throw Killed{};
             });
         },
         "上次从“" + dir() + "b.DAT”恢复数据（开始于 ", "0|0"},
    };
    const auto rows = [] { return queryScalar("select (select count(*) from jxc_hyxx where hy_sn='H1')||'|'||"
                                              "(select count(*) from jxc_yyfy)"); };
    ASSERT_EQ(rows(), "1|1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.work(), Killed);
        boxes.expect(c.told);
        TF_Login login(LoginMode::StartUp);
        EXPECT_TRUE(run(login, [](TF_Login *d) { ui::key(d, Qt::Key_F5); }));
        ASSERT_FALSE(boxes.shown().empty());
        const QString text = boxes.shown().back().text;
        EXPECT_TRUE(text.contains("）已经完成：帐套数据已是")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.what == QLatin1String("restore") ? "“备份恢复”" : "“年终结算”")) << text.toStdString();
        EXPECT_EQ(rows(), c.rows);
    }
}
