// The backup window from its main-window entry: settings, a backup at once,
// the restore of the set in use with the sign-in that follows; the automatic
// backup as the main window runs it.
#include "base/clock.h"
#include "base/paths.h"
#include "books/auto_backup.h"
#include "shell/admin_support.h"
#include "shell/backup_hook.h"
#include "shell/forms.h"
#include "shell/tf_backup.h"
#include "shell/tf_main_form.h"
#include "tests/shell/shell_fixture.h"
#include "ui/form_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace
{
class BackupWindowTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        adminName = "admin";
        adminSn = "100001";
        roleSn = "100001";
        ztName = "甲公司";
        rightsChanged();
        registerShellForms();
        setFixedNow(QDateTime(QDate(2024, 6, 20), QTime(9, 8, 7)));
        main = std::make_unique<TF_MainForm>();
    }
    void TearDown() override
    {
        setBackupRoutine(nullptr);
        main.reset();
        ShellTest::TearDown();
    }
    // Opens the window from "备份恢复" and runs the steps in it.
    void inBackup(const std::function<void(TF_Backup *)> &steps)
    {
        dialogs.expect("F_Backup", [steps](QDialog *d) {
            steps(static_cast<TF_Backup *>(d));
            if (d->isVisible()) {
                d->grab();
                ui::key(d, Qt::Key_Escape);
            }
        });
        main->entryClick("btn_Menu6_BtnB");
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(BackupWindowTest, SettingsAndABackupAtOnce)
{
    const QString folder = dir() + "备份";
    QDir().mkpath(folder);
    dialogs.expectFile(folder);
    boxes.expect(QStringLiteral("备份完成！备份文件保存在：") + QDir::toNativeSeparators(folder + "/甲公司24_06_20_09_08_07.DAT"));
    inBackup([&](TF_Backup *f) {
        EXPECT_FALSE(f->tsj->isEnabled());
        EXPECT_EQ(f->comDays->currentText(), "7");
        ui::check(f, "chkAuto", true);
        EXPECT_TRUE(f->tsj->isEnabled());
        f->tsj->setValue(2);
        ui::select(f, "comDays", "10");
        ui::click(f, "btnPath");
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->pbBackup->value(), 100);
    });
    EXPECT_EQ(rowsText(openSelect("select back_auto,back_sj,back_days,back_path,back_exit from "
                                  "jxc_backup")),
              "True|2|10|" + folder + "|False");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"甲公司24_06_20_09_08_07.DAT"});
    EXPECT_EQ(backAuto, "1");
    EXPECT_TRUE(main->TimerBackUp->isActive());
    EXPECT_EQ(main->TimerBackUp->interval(), 7200000);

    // read back; a typed folder that is not there is refused before any
    // setting is kept: the timed and exit backups never go to it
    execSql("update jxc_backup set back_days=3");
    boxes.expect("备份失败，文件夹不存在！");
    inBackup([&](TF_Backup *f) {
        EXPECT_TRUE(f->chkAuto->isChecked());
        EXPECT_EQ(f->tsj->value(), 2);
        EXPECT_EQ(f->comDays->currentText(), "7");
        ui::check(f, "chkAuto", false);
        ui::check(f, "chkExit", true);
        ui::setText(f, "tPath", dir() + "gone");
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_EQ(rowsText(openSelect("select back_auto,back_sj,back_days,back_path,back_exit from jxc_backup")),
              "True|2|3|" + folder + "|False");
    EXPECT_TRUE(main->TimerBackUp->isActive());
    EXPECT_EQ(backAuto, "1");
    EXPECT_EQ(backExit, "0");
    EXPECT_FALSE(QDir(dir() + "gone").exists());

    // timed backup off stops the timer at once; the second backup of the same
    // second is named "(2)" and the message says so
    boxes.expect(QStringLiteral("备份完成！备份文件保存在：") + QDir::toNativeSeparators(folder + "/甲公司24_06_20_09_08_07(2).DAT"));
    inBackup([&](TF_Backup *f) {
        ui::check(f, "chkAuto", false);
        ui::check(f, "chkExit", true);
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_FALSE(main->TimerBackUp->isActive());
    EXPECT_EQ(rowsText(openSelect("select back_auto,back_days,back_exit from jxc_backup")), "False|7|True");
    EXPECT_EQ(backExit, "1");
    EXPECT_TRUE(QFile::exists(folder + "/甲公司24_06_20_09_08_07(2).DAT"));
}

TEST_F(BackupWindowTest, EmptyPathsAndTheExplanation)
{
    boxes.expect("备份路径必须填写！").expect("恢复路径必须填写！");
    inBackup([](TF_Backup *f) {
        ui::setText(f, "tPath", "  ");
        ui::key(f, Qt::Key_F5);
        ui::click(f, "imgHelp");
        EXPECT_TRUE(f->pnlHelp->isVisible());
        ui::key(f, Qt::Key_Escape);
        EXPECT_FALSE(f->pnlHelp->isVisible());
        EXPECT_TRUE(f->isVisible());
        f->cxPage->setCurrentIndex(1);
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_backup"), "0");
}

// Before any setting the window offers the backup folder beside the data,
// made by the first backup into it; a folder may be typed as well.
TEST_F(BackupWindowTest, ThePathOffersTheFolderBesideTheDataOrTakesATypedOne)
{
    const QString backup = "甲公司24_06_20_09_08_07.DAT";
    boxes.expect(backupDoneMessage(exeDir() + "数据备份/" + backup));
    inBackup([](TF_Backup *f) {
        EXPECT_EQ(f->tPath->text(), QDir::toNativeSeparators(exeDir() + "数据备份/"));
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_EQ(QDir(exeDir() + "数据备份").entryList(QDir::Files), QStringList{backup});

    const QString typed = dir() + "typed";
    QDir().mkpath(typed);
    boxes.expect(backupDoneMessage(typed + "/" + backup));
    inBackup([&](TF_Backup *f) {
        EXPECT_EQ(f->tPath->text(), QDir::toNativeSeparators(exeDir() + "数据备份/"));
        QTest::keyClick(f->tPath, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->tPath, typed);
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_EQ(QDir(typed).entryList(QDir::Files), QStringList{backup});
    EXPECT_EQ(queryScalar("select back_path from jxc_backup"), typed);
}

TEST_F(BackupWindowTest, RestoreAsksChecksAndSignsInAgain)
{
    execSql("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,1,7,?,0)", {dir() + "数据备份"});
    execSql("insert into jxc_goods (g_sn,g_name) values ('G1','甲')");
    backupBook(db(), dir() + "one.DAT");
    execSql("insert into jxc_goods (g_sn,g_name) values ('G2','乙')");
    QFile text(dir() + "text.DAT");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no database");
    text.close();

    // No to the question, then a file that is no book: nothing changes
    dialogs.expectFile(dir() + "one.DAT").expectFile(dir() + "text.DAT");
    boxes.expect("恢复数据将覆盖当前帐套的全部数据，确定要恢复吗？", Msg::Answer::No)
        .expect("恢复数据将覆盖当前帐套的全部数据，确定要恢复吗？", Msg::Answer::Yes)
        .expect("恢复文件不是有效的帐套数据库文件！");
    inBackup([this](TF_Backup *f) {
        f->cxPage->setCurrentIndex(1);
        ui::click(f, "btnPath1");
        ui::key(f, Qt::Key_F5);
        ui::click(f, "btnPath1");
        ui::key(f, Qt::Key_F5);
        // The restore chooser starts in the backup folder, not the source folder.
        EXPECT_EQ(dialogs.fileDirs().last(), dir() + "数据备份");
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_goods where g_sn like 'G%'"), "2");

    // the backup: replaced, then the sign-in of a start once the window has
    // closed
    bool signedIn = false;
    dialogs.expectFile(dir() + "one.DAT");
    boxes.expect("恢复数据将覆盖当前帐套的全部数据，确定要恢复吗？", Msg::Answer::Yes).expect("恢复完成！恢复之前的帐套数据已另存为：" + dir() + "数据备份/甲公司(恢复之前)24_06_20_09_08_07.DAT");
    dialogs.expect("F_Backup", [](QDialog *d) {
        auto *f = static_cast<TF_Backup *>(d);
        f->cxPage->setCurrentIndex(1);
        ui::click(f, "btnPath1");
        ui::key(f, Qt::Key_F5);
        EXPECT_FALSE(f->isVisible());
    });
    dialogs.expect("F_Login", [&signedIn](QDialog *d) {
        signedIn = true;
        d->grab();
        ui::click(d, "btnOK");
    });
    main->entryClick("btn_Menu6_BtnB");
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(queryScalar("select count(*) from jxc_goods where g_sn like 'G%'"), "1");
    EXPECT_EQ(QDir(dir() + "数据备份").entryList(QDir::Files), QStringList{"甲公司(恢复之前)24_06_20_09_08_07.DAT"});
}

TEST_F(BackupWindowTest, AFailedAutomaticBackupIsShown)
{
    installBackupRoutine();
    execSql("insert into jxc_backup "
            "(back_auto,back_sj,back_days,back_path,back_exit) values (1,3,5,?,1)",
            {dir() + "gone/"});
    boxes.expect("数据备份失败：");
    main->TimerBackUpTimer();
    EXPECT_EQ(boxes.pending(), 0);
}
