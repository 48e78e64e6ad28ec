// The account-set window from the maintenance panel: create, modify, delete,
// and backup and restore of another set.
#include "base/clock.h"
#include "base/file_use.h"
#include "books/account_sets.h"
#include "books/schema.h"
#include "shell/forms.h"
#include "shell/tf_ztgl.h"
#include "shell/tf_ztgl_add.h"
#include "tests/shell/shell_fixture.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRadioButton>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Signs in as admin of the default set on jxc.mdb, registers the shell's forms and fixes the
// clock, so every backup name built here ends in the same stamp.
class AccountSetsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        adminName = "admin";
        adminSn = "100001";
        roleSn = "100001";
        ztName = "默认帐套";
        ztDbName = "jxc.mdb";
        rightsChanged();
        registerShellForms();
        // 2024-05-06 07:08:09 gives the stamp 24_05_06_07_08_09 in the backup and safety-copy
        // names below: two-digit year, month, day, hour, minute, second.
        setFixedNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    }
    // Opens the list from "帐套管理" and runs the steps in it.
    // `children`: the dialogs the steps open, queued after the list.
    void inList(const std::function<void(TF_Ztgl *)> &steps, const std::function<void()> &children = {})
    {
        // Dialogs are answered in the order they open: the panel first, whose account-set button
        // opens F_Ztgl modally; Escape closes the panel only if it is still open.
        dialogs.expect("F_Xtwh", [](QDialog *d) {
            ui::click(d, "btn_Menu6_BtnC");
            if (d->isVisible()) ui::key(d, Qt::Key_Escape);
        });
        dialogs.expect("F_Ztgl", [steps](QDialog *d) {
            steps(static_cast<TF_Ztgl *>(d));
            // The steps may already have closed the list; otherwise it is painted once with their
            // state and then closed.
            if (d->isVisible()) {
                d->grab();
                ui::key(d, Qt::Key_Escape);
            }
        });
        // Children are queued after F_Ztgl because they open from inside its steps, while it is
        // showing.
        if (children) children();
        openForm("TF_Xtwh", nullptr);
    }
    QString list(const QString &cols = "zt_sn,zt_name,zt_default,zt_forbid,zt_dbname")
    {
        // Each read opens and closes the registry, so it sees what the window wrote; fields come
        // back joined by | and rows by newlines, in id order.
        connectRegistryDb();
        const QString s = rowsText(dbZT().select("select " + cols + " from jxc_xtzt order by id"));
        disconnectRegistryDb();
        return s;
    }
    static void focus(TF_Ztgl *f, const QString &sn) { ASSERT_TRUE(f->list().locate("zt_sn", sn)); }
    static QByteArray hashOf(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file hashes to an empty array, so two such files compare equal.
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
};
} // namespace

TEST_F(AccountSetsTest, FirstSetOfAnEmptyListIsMadeFromTheSchemaAlone)
{
    connectRegistryDb();
    execSqlZT("delete from jxc_xtzt");
    disconnectRegistryDb();
    // A goods row in the book in use lets the new set be shown to start from the schema alone, not
    // from a copy of this book.
    execSql("insert into jxc_goods (g_sn,g_name) values ('G1','甲')");
    // Queued for the blank name in the first add dialog below: a name of spaces counts as empty.
    boxes.expect("帐套名称必须填写！");
    inList([](TF_Ztgl *f) {
        EXPECT_EQ(f->list().recordCount(), 0);
        ui::click(f, "btnModi"); // nothing on an empty list
        ui::click(f, "btnDele");
    });
    dialogs.expect("F_Xtwh", [](QDialog *d) {
        ui::click(d, "btn_Menu6_BtnC");
        ui::key(d, Qt::Key_Escape);
    });
    dialogs.expect("F_Ztgl", [](QDialog *d) {
        ui::click(d, "btnAdd");
        ui::click(d, "btnAdd");
        EXPECT_EQ(static_cast<TF_Ztgl *>(d)->list().recordCount(), 1);
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    dialogs.expect("F_Ztgl_Add", [](QDialog *d) {
        ui::setText(d, "tname", "   ");
        ui::key(d, Qt::Key_F5);
        ui::key(d, Qt::Key_Escape);
    });
    dialogs.expect("F_Ztgl_Add", [](QDialog *d) {
        ui::setText(d, "tname", " 乙公司 ");
        ui::setText(d, "tnote", "分店");
        ui::key(d, Qt::Key_F5);
    });
    openForm("TF_Xtwh", nullptr);
    // The first serial on an empty list is 100001, the name is stored trimmed, the set is not
    // default, and its file name is built from the serial.
    EXPECT_EQ(list("zt_sn,zt_name,zt_note,zt_default,zt_dbname,zt_dbpwd"), "100001|乙公司|分店|False|jxc_100001.mdb|");
    const QString file = dataDir() + "jxc_100001.mdb";
    EXPECT_EQ(checkBookFile(file), "");
    EXPECT_FALSE(QFile::exists(file + ".part"));
    Connection c("peek");
    c.open(file, false);
    EXPECT_EQ(c.scalar("select count(*) from jxc_goods where g_sn='G1'"), "0");
    EXPECT_EQ(c.scalar("select a_name from jxc_admin"), "admin");
    c.close();
    // the book in use is still open and unchanged
    EXPECT_EQ(queryScalar("select g_name from jxc_goods where g_sn='G1'"), "甲");
}

TEST_F(AccountSetsTest, ANewSetNeverReplacesABookAlreadyInTheDataFolder)
{
    // a book left in data/ by a set taken off the list
    QFile::copy(dataDir() + "jxc.mdb", dataDir() + "jxc_100002.mdb");
    // Filled after the copy, so the hash below would change if the new set overwrote this file.
    onSet("jxc_100002.mdb", {"insert into jxc_goods (g_sn,g_name) values ('G1','甲')"});
    const QByteArray before = hashOf(dataDir() + "jxc_100002.mdb");
    connectRegistryDb();
    QString sn;
    EXPECT_EQ(createAccountSet({"乙", "", false, false}, &sn), "");
    disconnectRegistryDb();
    // 100002 is skipped because its file is already in the data folder, though no registry row
    // holds it.
    EXPECT_EQ(sn, "100003");
    EXPECT_EQ(hashOf(dataDir() + "jxc_100002.mdb"), before);
    EXPECT_EQ(list("zt_sn,zt_dbname"), "100001|jxc.mdb\n100003|jxc_100003.mdb");
    EXPECT_EQ(checkBookFile(dataDir() + "jxc_100003.mdb"), "");
}

TEST_F(AccountSetsTest, ADamagedSetIsRestoredAndItsBytesKept)
{
    addSet("100002", "乙", "jxc_100002.mdb");
    onSet("jxc_100002.mdb", {"insert into jxc_goods (g_sn,g_name) values ('G1','甲')"});
    backupBookFile(dataDir() + "jxc_100002.mdb", dir() + "b.DAT");
    const QString setFile = dataDir() + "jxc_100002.mdb";
    // Overwriting the set's file with 5000 'z' bytes leaves it unreadable as a book.
    QFile f(setFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'z'));
    f.close();
    connectRegistryDb();
    const QString id = queryScalarZT("select id from jxc_xtzt where zt_sn='100002'");
    // The restore returns the path of its copy of the file it replaced; that copy must hold the
    // damaged bytes exactly.
    const QString safety = restoreAccountSet(id, dir() + "b.DAT");
    disconnectRegistryDb();
    EXPECT_EQ(checkBookFile(setFile), "");
    Connection c("peek");
    c.open(setFile, false);
    EXPECT_EQ(c.scalar("select count(*) from jxc_goods where g_sn='G1'"), "1");
    c.close();
    QFile kept(safety);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(5000, 'z'));
}

TEST_F(AccountSetsTest, OneDefaultAfterCreateAndModify)
{
    addSet("100002", "乙", "jxc_100002.mdb");
    inList([](TF_Ztgl *f) { ui::click(f, "btnAdd"); },
           [this] {
               dialogs.expect("F_Ztgl_Add", [](QDialog *d) {
                   ui::setText(d, "tname", "丙");
                   ui::click(d, "chkDefault");
                   ui::key(d, Qt::Key_F5);
               });
           });
    // Created as default, 丙 clears the flag on every other row, leaving one True.
    EXPECT_EQ(list("zt_sn,zt_default"), "100001|False\n100002|False\n100003|True");

    inList(
        [](TF_Ztgl *f) {
            // Each focus and click opens one F_Ztgl_Modi, answered by the three handlers below in
            // the same order: 100003, then 100001, then 100002.
            focus(f, "100003");
            ui::click(f, "btnModi");
            focus(f, "100001");
            ui::click(f, "btnModi");
            focus(f, "100002");
            ui::click(f, "btnModi");
        },
        [this] {
            // the only default made neither: the built-in set takes the flag
            dialogs.expect("F_Ztgl_Modi", [](QDialog *d) {
                auto *m = static_cast<TF_Ztgl_Add *>(d);
                EXPECT_TRUE(m->chkDefault->isChecked());
                EXPECT_TRUE(m->chkForbid->isEnabled());
                ui::check(d, "chkDefault", false);
                EXPECT_FALSE(m->chkDefault->isChecked() || m->chkForbid->isChecked());
                ui::key(d, Qt::Key_F5);
            });
            // the built-in set offers no forbidding; made default, it takes the
            // flag alone
            dialogs.expect("F_Ztgl_Modi", [](QDialog *d) {
                EXPECT_FALSE(static_cast<TF_Ztgl_Add *>(d)->chkForbid->isEnabled());
                ui::click(d, "chkDefault");
                ui::key(d, Qt::Key_F5);
            });
            dialogs.expect("F_Ztgl_Modi", [](QDialog *d) {
                ui::setText(d, "tname", "乙二");
                ui::click(d, "chkDefault");
                ui::key(d, Qt::Key_F5);
            });
        });
    EXPECT_EQ(list("zt_sn,zt_name,zt_default"), "100001|默认帐套|False\n100002|乙二|True\n100003|丙|False");
}

TEST_F(AccountSetsTest, DeletingRefusesTheProtectedSetsAndTakesRowAndFile)
{
    addSet("100002", "乙", "jxc_100002.mdb");
    addSet("100003", "丙", "jxc_100003.mdb");
    addSet("100004", "丁", "jxc_100004.mdb");
    // The boxes follow the clicks below: the default set, then the set in use, then 100002
    // declined once and confirmed the second time.
    boxes.expect("默认帐套不能删除！")
        .expect(kSetInUseNoDelete)
        .expect("删除帐套后", Msg::Answer::No)
        .expect("删除帐套后", Msg::Answer::Yes);
    // Making the current book 丙's file is what marks 100003 as in use.
    ztDbName = "jxc_100003.mdb"; // signed in to 丙
    inList([](TF_Ztgl *f) {
        focus(f, "100001");
        ui::click(f, "btnDele");
        focus(f, "100003");
        ui::click(f, "btnDele");
        focus(f, "100002");
        ui::click(f, "btnDele");
        focus(f, "100002");
        ui::click(f, "btnDele");
    });
    EXPECT_EQ(list("zt_sn"), "100001\n100003\n100004");
    // Only the confirmed deletion removes a file; the refused set in use keeps its own.
    EXPECT_FALSE(QFile::exists(dataDir() + "jxc_100002.mdb"));
    EXPECT_TRUE(QFile::exists(dataDir() + "jxc_100003.mdb"));
    // the built-in set without the default flag
    connectRegistryDb();
    // The comparison stores true only for 100004, so 100001 is refused below for being built in,
    // not for being default.
    execSqlZT("update jxc_xtzt set zt_default=(zt_sn='100004')");
    disconnectRegistryDb();
    boxes.expect("系统内置帐套不能删除！");
    inList([](TF_Ztgl *f) {
        focus(f, "100001");
        ui::click(f, "btnDele");
    });
    EXPECT_EQ(list("zt_sn"), "100001\n100003\n100004");
}

TEST_F(AccountSetsTest, BackupAndRestoreOfAnotherSet)
{
    addSet("100002", "乙", "jxc_100002.mdb");
    onSet("jxc_100002.mdb", {"insert into jxc_goods (g_sn,g_name) values ('G1','甲')"});
    const QString folder = dir() + "out";
    QDir().mkpath(folder);
    inList(
        [](TF_Ztgl *f) {
            focus(f, "100002");
            f->backupClick();
        },
        [&, this] {
            // After the empty path is refused, the folder chooser, answered with `folder` by the
            // expectFile below, fills the path for the second F5.
            dialogs.expect("F_Ztgl_BackUp", [&folder](QDialog *d) {
                EXPECT_EQ(ui::text(d, "lblName"), "乙");
                // The set's backup folder is offered; an empty path is refused.
                EXPECT_EQ(ui::text(d, "tPath"), QDir::toNativeSeparators(setBackupFolder("100002")));
                ui::setText(d, "tPath", "");
                ui::key(d, Qt::Key_F5);
                ui::click(d, "btnPath");
                ui::key(d, Qt::Key_F5);
            });
            dialogs.expectFile(folder);
            // The file name is the set's name, the fixed clock's stamp and .DAT.
            boxes.expect("备份路径必须填写！").expect("备份完成！备份文件保存在：" + QDir::toNativeSeparators(folder + "/乙24_05_06_07_08_09.DAT"));
        });
    const QString backup = folder + "/乙24_05_06_07_08_09.DAT";
    ASSERT_EQ(checkBookFile(backup), "");

    // A goods row written after the backup, which must be gone once the backup is restored.
    onSet("jxc_100002.mdb", {"insert into jxc_goods (g_sn,g_name) values ('G2','乙')"});
    const QString setFile = dataDir() + "jxc_100002.mdb";
    QFile junk(dir() + "junk.DAT");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no book");
    junk.close();
    // Taken before the junk restore, to show it leaves the set's file unchanged byte for byte.
    const QByteArray before = hashOf(setFile);
    // the set in use goes to the backup window; a non-book changes nothing
    dialogs.expectFile(dir() + "junk.DAT");
    // Restoring 100001, the set in use, is refused with a box and opens no dialog; only 100002's
    // restore dialog gets the junk file.
    boxes.expect(kSetInUseRestoreHere).expect(kNotABookMessage);
    inList(
        [](TF_Ztgl *f) {
            focus(f, "100001");
            f->restoreClick();
            focus(f, "100002");
            f->restoreClick();
        },
        [this] {
            dialogs.expect("F_Ztgl_Restore", [](QDialog *d) {
                EXPECT_EQ(ui::text(d, "tPath"), ""); // a file is asked for, not a folder
                ui::click(d, "btnPath");
                ui::key(d, Qt::Key_F5);
                ui::key(d, Qt::Key_Escape);
            });
        });
    EXPECT_EQ(hashOf(setFile), before);
    // the backup: restored, with a copy of what it replaced
    dialogs.expectFile(backup);
    // The copy of the replaced data goes to the 数据备份 folder, named with the set's name, (恢复之前) and
    // the stamp.
    boxes.expect("恢复完成！恢复之前的帐套数据已另存为：" + dir() + "数据备份/乙(恢复之前)24_05_06_07_08_09.DAT");
    inList(
        [](TF_Ztgl *f) {
            focus(f, "100002");
            f->restoreClick();
        },
        [this] {
            dialogs.expect("F_Ztgl_Restore", [](QDialog *d) {
                ui::click(d, "btnPath");
                ui::key(d, Qt::Key_F5);
            });
        });
    onSet("jxc_100002.mdb", {});
    Connection c("peek");
    c.open(setFile, false);
    EXPECT_EQ(c.scalar("select group_concat(g_sn) from jxc_goods where g_sn like 'G%'"), "G1");
    c.close();
    // A single file there shows the refused junk restore made no copy.
    EXPECT_EQ(QDir(dir() + "数据备份").entryList(QDir::Files), QStringList{"乙(恢复之前)24_05_06_07_08_09.DAT"});
}

TEST_F(AccountSetsTest, RestoreWhileAnotherProcessHasTheSetOpenChangesNothing)
{
    addSet("100002", "乙", "jxc_100002.mdb");
    const QString setFile = dataDir() + "jxc_100002.mdb";
    backupBook(db(), dir() + "b.DAT");
    onSet("jxc_100002.mdb", {"insert into jxc_goods (g_sn,g_name) values ('G1','甲')"});
    const QByteArray before = hashOf(setFile);
    // ready lets the child report that it holds the lock before the parent restores; release keeps
    // the child, and so its lock, alive until the parent's checks are done.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const QByteArray mark = QFile::encodeName(fileUseMarkPath(setFile));
    {
        // The mark file must exist first, because the child opens it without O_CREAT.
        QFile m(QString::fromLocal8Bit(mark));
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = ::open(mark.constData(), O_RDWR);
        // A read lock on the mark's first byte, taken with F_SETLK so the child does not wait; it
        // reports '1' only if the lock was granted.
        struct flock fl = {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_len = 1;
        char c = (fd >= 0 && fcntl(fd, F_SETLK, &fl) == 0) ? '1' : '0';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // _exit ends the child without running exit handlers or flushing the output buffers it
        // shares with the parent.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    connectRegistryDb();
    const QString id = queryScalarZT("select id from jxc_xtzt where zt_sn='100002'");
    try {
        // The restore must throw; reaching the next line records a failure.
        restoreAccountSet(id, dir() + "b.DAT");
        ADD_FAILURE() << "restored";
    } catch (const BookCopyError &e) {
        EXPECT_EQ(e.reason(), kAccountSetInUseMessage);
    }
    // Deleting the same set is refused while the lock is held.
    EXPECT_EQ(deleteSetRefusal(id), kSetInUseNoDelete);
    disconnectRegistryDb();
    (void)!write(release[1], &c, 1);
    // The byte sent on release lets the child exit, which drops its lock; waitpid reaps it before
    // the pipes are closed.
    waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
    EXPECT_EQ(hashOf(setFile), before);
}

// Both choosers of another set start in that set's backup folder, or in the
// default backup folder while the set has none (the restore's own copy goes
// there too), never in the program's working folder.
TEST_F(AccountSetsTest, ChoosersStartInTheSetsBackupFolder)
{
    addSet("100002", "乙", "jxc_100002.mdb");
    const QString own = dir() + "乙的备份";
    // Each case runs its statements on the set's file before both windows open; the second adds a
    // jxc_backup row naming `own` as the set's backup path.
    const struct {
        QStringList statements;
        QString expected;
    } cases[] = {{{}, dir() + "数据备份/"},
                 {{"insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,1,7,'" + own + "',0)"},
                  own}};
    for (const auto &c : cases) {
        onSet("jxc_100002.mdb", c.statements);
        // Both choosers are answered with an empty path; only the folders they start in are
        // checked.
        dialogs.expectFile(QString()).expectFile(QString());
        inList(
            [](TF_Ztgl *f) {
                focus(f, "100002");
                f->backupClick();
                f->restoreClick();
            },
            [this] {
                for (const char *name : {"F_Ztgl_BackUp", "F_Ztgl_Restore"})
                    dialogs.expect(name, [](QDialog *d) {
                        ui::click(d, "btnPath");
                        ui::key(d, Qt::Key_Escape);
                    });
            });
        ASSERT_GE(dialogs.fileDirs().size(), 2);
        // fileDirs keeps every chooser's start folder; the last two belong to this case's backup
        // and restore.
        EXPECT_EQ(dialogs.fileDirs().mid(dialogs.fileDirs().size() - 2), QStringList({c.expected, c.expected}));
    }
}
