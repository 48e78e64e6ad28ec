// Maintenance workers from the registry entry "TF_Azg": add with the next
// code and the short code, the name checks on the stored form, a rename
// carried into the care and service records, the delete guards, the
// begins-with search and the printout.
#include "books/login_state.h"
#include "care/forms.h"
#include "care/tf_azg.h"
#include "care/tf_azg_sele.h"
#include "care/workers.h"
#include "books/row_stamp.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>

namespace {
class WorkerTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        registerCareForms();
    }
    void inList(const std::function<void(TF_Azg *)> &steps)
    {
        dialogs.expect("F_Azg", [steps](QDialog *d) {
            steps(static_cast<TF_Azg *>(d));
            d->grab();
            ui::key(d, Qt::Key_Escape);
        });
        openForm("TF_Azg");
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // Fills the dialog and presses F5; the dialog is expected to close unless a refusal is named.
    void save(TF_Azg *list, const char *button, const QString &name, const QString &refusal = {},
              const QString &tele = {})
    {
        if (!refusal.isEmpty()) boxes.expect(refusal);
        dialogs.expect("F_Azg_Sele", [=](QDialog *d) {
            ui::setText(d, "tname", name);
            if (!tele.isEmpty()) ui::setText(d, "ttele", tele);
            ui::key(d, Qt::Key_F5);
            EXPECT_EQ(d->isVisible(), !refusal.isEmpty());
            if (d->isVisible()) ui::key(d, Qt::Key_Escape);
        });
        ui::click(list, button);
    }
    QString worker(const QString &col, const QString &sn)
    {
        return queryScalar(QStringLiteral("select %1 from jxc_azg where az_sn=?").arg(col), {sn});
    }
};
} // namespace

TEST_F(WorkerTest, AddModifyRenameIntoRecordsAndDeleteGuards)
{
    inList([this](TF_Azg *list) {
        EXPECT_EQ(list->grid->rowCount(), 1); // the built-in worker
        save(list, "btnAdd", "  ", kAzgNameRequired);
        save(list, "btnAdd", " 李明 ", {}, "1008");
        EXPECT_EQ(worker("az_name", "100002"), "李明");
        EXPECT_EQ(worker("az_jm", "100002"), "LM");
        EXPECT_EQ(worker("az_tele", "100002"), "1008");
        EXPECT_EQ(dmSet("Q_Azg").text("az_sn"), "100002");
        EXPECT_EQ(list->grid->rowCount(), 2);

        // A name is compared as it is stored: "甲,乙" is kept as "甲，乙" and refused the second time.
        save(list, "btnAdd", "甲,乙");
        EXPECT_EQ(worker("az_name", "100003"), "甲，乙");
        save(list, "btnAdd", "甲,乙", kAzgNameTaken);
        save(list, "btnAdd", "甲，乙", kAzgNameTaken);
        EXPECT_EQ(queryScalar("select count(*) from jxc_azg"), "3");

        // Records under 李明; a rename to another worker's name is refused, an unchanged save passes.
        execSql("insert into jxc_yhjl (g_sn,az_name) values ('1','李明'),('2','别人')");
        execSql("insert into jxc_fwjl (g_sn,az_name) values ('1','李明')");
        dmSet("Q_Azg").locate("az_sn", "100002");
        save(list, "btn_Modi", "默认维护员", kAzgNameTaken);
        save(list, "btn_Modi", "李明");
        save(list, "btn_Modi", "李小明");
        EXPECT_EQ(queryScalar("select count(*) from jxc_yhjl where az_name='李小明'"), "1");
        EXPECT_EQ(queryScalar("select count(*) from jxc_fwjl where az_name='李小明'"), "1");
        EXPECT_EQ(queryScalar("select count(*) from jxc_yhjl where az_name='别人'"), "1");
        EXPECT_EQ(worker("az_jm", "100002"), "LXM");
        EXPECT_EQ(dmSet("Q_Azg").text("az_name"), "李小明"); // the grid shows the change at once

        // Deleting: never the built-in one, nor one named in records; otherwise after the question.
        boxes.expect(kAzgInUse);
        ui::click(list, "btnDele");
        dmSet("Q_Azg").locate("az_sn", "100001");
        boxes.expect(kAzgBuiltIn);
        list->actDele->trigger();
        dmSet("Q_Azg").locate("az_sn", "100003");
        boxes.expect("您确定要删除当前维护员吗！", Msg::Answer::No);
        ui::click(list, "btnDele");
        EXPECT_EQ(worker("az_name", "100003"), "甲，乙");
        boxes.expect("您确定要删除当前维护员吗！", Msg::Answer::Yes);
        ui::click(list, "btnDele");
        EXPECT_EQ(worker("az_name", "100003"), "");
        EXPECT_EQ(list->grid->rowCount(), 2);
    });
}

TEST_F(WorkerTest, RenameOfTheBuiltInWorkerRewritesItsRecords)
{
    execSql("insert into jxc_fwjl (g_sn,az_name) values ('1','默认维护员')");
    inList([this](TF_Azg *list) {
        dmSet("Q_Azg").locate("az_sn", "100001");
        save(list, "btn_Modi", "老王");
        EXPECT_EQ(queryScalar("select az_name from jxc_fwjl"), "老王");
        boxes.expect(kAzgBuiltIn);
        ui::click(list, "btnDele");
    });
}

TEST_F(WorkerTest, AWorkerGoneOrNamedMeanwhileIsNeitherChangedNorDeleted)
{
    execSql("insert into jxc_azg (az_sn,az_name) values ('100002','李明'),('100003','王二')");
    execSql("insert into jxc_yhjl (g_sn,az_name) values ('1','')");
    inList([this](TF_Azg *list) {
        // Another workstation deletes him while the dialog is open: refused, no record renamed.
        dmSet("Q_Azg").locate("az_sn", "100002");
        boxes.expect(kAzgGone);
        dialogs.expect("F_Azg_Sele", [](QDialog *d) {
            execSql("delete from jxc_azg where az_sn='100002'");
            ui::setText(d, "tname", "赵六");
            ui::key(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible());
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(list, "btn_Modi");
        EXPECT_EQ(queryScalar("select count(*) from jxc_yhjl where az_name=''"), "1");
        EXPECT_EQ(queryScalar("select count(*) from jxc_azg where az_name='赵六'"), "0");
    });
    // A record naming him is saved after the guards passed and before the delete: refused.
    Dataset &q = dmSet("Q_Azg");
    searchWorkers(q, "");
    ASSERT_TRUE(q.locate("az_sn", "100003"));
    ASSERT_EQ(workerDeleteRefusal("100003", "王二"), "");
    execSql("insert into jxc_fwjl (g_sn,az_name) values ('1','王二')");
    EXPECT_EQ(deleteWorker(q), kAzgInUse);
    EXPECT_EQ(worker("az_name", "100003"), "王二");
}

TEST_F(WorkerTest, SearchBeginsWithOverFiveColumnsAndPrints)
{
    QDir().mkpath(dir() + "report");
    ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/azg.fr3"), dir() + "report/azg.fr3"));
    companyName = "测试公司";
    execSql("insert into jxc_azg (az_sn,az_name,az_jm,az_duty,az_tele,az_address) values "
            "('100002','张一','ZY','10组','2001','东街'),('100003','王二','WE','','1088','西街'),"
            "('100004','赵三','ZS','','3001','10号院'),('100005','孙_四','SS','','','')");
    RecordingReportOutput out;
    inList([this](TF_Azg *list) {
        EXPECT_EQ(list->grid->rowCount(), 5);
        // code, telephone and address begin with "10"; the post is not searched
        ui::setText(list, "tkey", " 10 ");
        ui::key(list, Qt::Key_F2);
        EXPECT_EQ(list->grid->rowCount(), 5); // every code begins with "10"
        ui::setText(list, "tkey", "10组");
        ui::click(list, "btnSearch2");
        EXPECT_EQ(list->grid->rowCount(), 0);
        ui::setText(list, "tkey", "10号");
        ui::click(list, "btnSearch2");
        EXPECT_EQ(dmSet("Q_Azg").text("az_name"), "赵三");
        ui::setText(list, "tkey", "108");
        ui::click(list, "btnSearch2");
        EXPECT_EQ(list->grid->rowCount(), 1);
        ui::setText(list, "tkey", "zy");
        ui::click(list, "btnSearch2");
        EXPECT_EQ(dmSet("Q_Azg").text("az_name"), "张一");
        ui::setText(list, "tkey", "_"); // a wildcard of the engine is a plain character here
        ui::click(list, "btnSearch2");
        EXPECT_EQ(list->grid->rowCount(), 0);
        ui::setText(list, "tkey", "西");
        ui::click(list, "btnSearch2");
        EXPECT_EQ(list->grid->rowCount(), 1);
        ui::click(list, "btnPrin");
        ui::setText(list, "tkey", "无此人");
        ui::click(list, "btnSearch2");
        EXPECT_EQ(list->grid->rowCount(), 0);
        ui::click(list, "btnPrin"); // an empty list prints nothing
        ui::click(list, "btn_Modi"); // nor opens the dialog
    });
    ASSERT_EQ(out.previewed.size(), 1);
    const QString text = out.previewed[0].text();
    EXPECT_TRUE(text.contains("测试公司维护员信息")) << text.toStdString();
    EXPECT_TRUE(text.contains("王二"));
    EXPECT_FALSE(text.contains("张一"));
}

// The phone another workstation set is never blanked: set before the dialog
// opened, the dialog shows and keeps it; set while it is open, the save is
// refused and the dialog closes to be opened again.
TEST_F(WorkerTest, APhoneSetAtAnotherWorkstationIsNeverBlanked)
{
    execSql("insert into jxc_azg (az_sn,az_name) values ('100002','李明')");
    OtherWorkstation b;
    inList([&](TF_Azg *list) {
        dmSet("Q_Azg").locate("az_sn", "100002");
        b.exec("update jxc_azg set az_tele='111' where az_sn='100002'"); // after the list was read
        dialogs.expect("F_Azg_Sele", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "ttele"), "111");
            ui::setText(d, "tname", "李明明");
            ui::key(d, Qt::Key_F5);
            EXPECT_FALSE(d->isVisible());
        });
        ui::click(list, "btn_Modi");
        EXPECT_EQ(worker("az_name||'/'||az_tele", "100002"), "李明明/111");

        dmSet("Q_Azg").locate("az_sn", "100002");
        boxes.expect(kRowChangedElsewhere);
        dialogs.expect("F_Azg_Sele", [&b](QDialog *d) {
            b.exec("update jxc_azg set az_tele='222' where az_sn='100002'"); // while it is open
            ui::setText(d, "tname", "李小明");
            ui::key(d, Qt::Key_F5);
            EXPECT_FALSE(d->isVisible());
        });
        ui::click(list, "btn_Modi");
        EXPECT_EQ(worker("az_name||'/'||az_tele", "100002"), "李明明/222");
    });
}
