// The care records from the main window's maintenance group on a small
// book, each step opened through its entry: a worker added in 维护员管理
// records two batches in 养护记录, the records are found, corrected and
// deleted in 养护查询, the worker's rename reaches them and his deletion is
// refused; a service record for a customer's batch sold twice is saved in
// 售后服务记录 and found in 售后服务查询 by customer and by worker.
#include "base/clock.h"
#include "care/care_queries.h"
#include "care/care_records.h"
#include "care/tf_azg.h"
#include "care/tf_fwcx.h"
#include "care/tf_fwjl.h"
#include "care/tf_yhcx.h"
#include "care/tf_yhjl.h"
#include "care/workers.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "tests/shell/shell_fixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {
class CareChainTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        execSql("update jxc_xtcs set cs_tmzdsc=1");
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_yjlx,gc_sn,g_jy) values "
                "('A001','血压计','XYJ','台','臂式','械注1','二类','1000',0),"
                "('A002','体温计','TWJ','支','电子','械注2','二类','1000',0)");
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','')");
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_mjph,t_scrq,t_yxq,t_sl) values "
                "('A001','100001','P1','M1','2025-01-01','2027-01-01',5),"
                "('A001','100001','P2','M2','2025-02-01','2028-01-01',0),"
                "('A002','100001','Q1','','2025-03-01','2026-12-31',3),"
                "('A002','100002','Q9','','','',1)");
    }
    void TearDown() override
    {
        main.reset();
        // Kept per book: the next test opens fresh ones.
        delete F_Yhjl;
        F_Yhjl = nullptr;
        delete F_Fwjl;
        F_Fwjl = nullptr;
        delete F_Yhcx;
        F_Yhcx = nullptr;
        delete F_Fwcx;
        F_Fwcx = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
    }
    // Clicks the main window's entry and runs the steps in the form it opens;
    // the form paints and is closed with Esc.
    template <class F>
    void inEntry(const char *entry, const char *objectName, const std::function<void(F *)> &steps)
    {
        dialogs.expect(QLatin1String(objectName), [steps](QDialog *d) {
            steps(static_cast<F *>(d));
            if (d->isVisible()) {
                ui::render(d);
                ui::key(d, Qt::Key_Escape);
            }
        });
        main->entryClick(QLatin1String(entry));
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(boxes.pending(), 0);
    }
    // A double click on a shown row of a grid, as the operator gives it.
    static void doubleClick(DataGrid *g, int viewRow)
    {
        QTableView *v = g->view();
        ui::render(g->window());
        const QRect r = v->visualRect(v->model()->index(viewRow, 0));
        // the events a double click makes: press, release, double click, release
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The worker dialog filled with a name and saved with F5.
    void saveWorker(TF_Azg *list, const char *button, const QString &name, const QString &refusal = {})
    {
        if (!refusal.isEmpty()) boxes.expect(refusal);
        dialogs.expect("F_Azg_Sele", [=](QDialog *d) {
            ui::setText(d, "tname", name);
            ui::key(d, Qt::Key_F5);
            EXPECT_EQ(d->isVisible(), !refusal.isEmpty());
            if (d->isVisible()) ui::key(d, Qt::Key_Escape);
        });
        ui::click(list, button);
    }
    QString rows(const QString &sql) { return rowsText(openSelect(sql)); }

    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(CareChainTest, MaintenanceFromWorkerToRecordsQueryAndRename)
{
    signIn();
    inEntry<TF_Azg>("btn_Menu7_Btn5", "F_Azg", [this](TF_Azg *list) {
        saveWorker(list, "btnAdd", "李明");
        EXPECT_EQ(list->grid->rowCount(), 2);
    });
    EXPECT_EQ(rows("select az_sn,az_name,az_jm from jxc_azg where az_name='李明'"), "100002|李明|LM");

    inEntry<TF_Yhjl>("btn_Menu7_Btn1", "F_Yhjl", [this](TF_Yhjl *f) {
        Dataset &cart = f->Q_Tempspxf;
        EXPECT_EQ(ui::text(f, "comCk"), "主仓库");
        ui::select(f, "comAzg", "李明");
        // the main warehouse's batches, zero stock included, in their columns
        ASSERT_EQ(f->gridJh->rowCount(), 3);
        EXPECT_EQ(f->gridJh->visibleFields(), QStringList({"g_sn", "g_name", "dw_name", "gg_name", "kc_sl", "t_ph", "t_scrq",
                                                           "t_yxq", "t_mjph", "g_sccs"}));
        EXPECT_EQ(f->gridJh->cellText(1, "kc_sl"), "0.00");
        boxes.expect(kYhjlEmpty);
        ui::key(f, Qt::Key_F5);

        // three batches: a double click adds at once, the zero-stock one and
        // another through the line dialog
        doubleClick(f->gridJh, 0);
        ASSERT_EQ(cart.recordCount(), 1);
        EXPECT_EQ(cart.num("ts_sl"), 1);
        EXPECT_FALSE(f->comCk->isEnabled());
        f->Q_GoodsJh.moveTo(1);
        dialogs.expect("F_Yhjl_Sele", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tkc"), "0.00");
            EXPECT_EQ(ui::text(d, "tph"), "P2");
            ui::setText(d, "tsl", "2");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btnSele");
        f->Q_GoodsJh.moveTo(2);
        dialogs.expect("F_Yhjl_Sele", [](QDialog *d) {
            ui::setText(d, "tsl", "3");
            ui::key(d, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F8);
        ASSERT_EQ(cart.recordCount(), 3);
        // the first batch again: refused
        boxes.expect(kCareDuplicate);
        doubleClick(f->gridJh, 0);
        EXPECT_EQ(cart.recordCount(), 3);

        // a quantity changed, a line deleted: the warehouse stays locked while lines remain
        ASSERT_TRUE(cart.locate("t_ph", "Q1"));
        dialogs.expect("F_Yhjl_Sele", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tsl"), "3.00");
            ui::setText(d, "tsl", "4");
            ui::key(d, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F9);
        ASSERT_TRUE(cart.locate("t_ph", "P1"));
        boxes.expect(kCareDeleteLine, Msg::Answer::Yes);
        ui::click(f, "btnDel");
        EXPECT_EQ(cart.recordCount(), 2);
        EXPECT_FALSE(f->comCk->isEnabled());

        // the refusals in their order, the question declined, then the save
        boxes.expect(kYhjlNoWgzl);
        ui::key(f, Qt::Key_F5);
        ui::setText(f, "twgzl", " 包装完好 ");
        boxes.expect(kYhjlNoCsjg);
        ui::key(f, Qt::Key_F5);
        ui::setText(f, "tcsjg", "误差-5以内");
        ui::setText(f, "twd", "-5");
        ui::setText(f, "tsd", "45%");
        boxes.expect(kYhjlConfirm, Msg::Answer::No);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(queryScalar("select count(*) from jxc_yhjl"), "0");
        EXPECT_EQ(cart.recordCount(), 2);
        boxes.expect(kYhjlConfirm, Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(cart.recordCount(), 0);
        EXPECT_TRUE(f->comCk->isEnabled());
    });
    EXPECT_EQ(rows("select yh_rq,yh_sl,yh_wgzl,yh_wd,yh_sd,yh_csjg,g_sn,ck_sn,a_name,az_name,t_ph,t_mjph,t_scrq,t_yxq "
                   "from jxc_yhjl order by id"),
              "2026-03-15|2|包装完好|－5|45％|误差－5以内|A001|100001|admin|李明|P2|M2|2025-02-01|2028-01-01\n"
              "2026-03-15|4|包装完好|－5|45％|误差－5以内|A002|100001|admin|李明|Q1||2025-03-01|2026-12-31");

    inEntry<TF_Yhcx>("btn_Menu7_Btn2", "F_Yhcx", [this](TF_Yhcx *f) {
        ASSERT_EQ(f->gridMx->rowCount(), 2);
        EXPECT_EQ(f->Q_Yhdj.text("ck_name"), "主仓库");
        EXPECT_EQ(f->Q_Yhdj.text("az_name"), "李明");
        // the typed minus finds the stored full-width one
        ui::setText(f, "tkey", "-5");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(f->gridMx->rowCount(), 2);
        ui::setText(f, "tkey", "");
        ui::select(f, "comCk", "二号库");
        EXPECT_EQ(f->gridMx->rowCount(), 0);
        ui::select(f, "comCk", "主仓库");

        f->rHzb->click();
        ASSERT_EQ(f->gridHz->rowCount(), 2);
        ASSERT_TRUE(f->Q_Yhhz.locate("g_sn", "A002"));
        EXPECT_EQ(f->Q_Yhhz.num("yhsl"), 4);
        EXPECT_EQ(f->Q_Yhhz.text("az_name"), "李明");
        EXPECT_EQ(f->Q_Yhhz.text("ck_name"), "主仓库");

        // edit one record, delete the other
        f->rMxb->click();
        ASSERT_TRUE(f->Q_Yhdj.locate("t_ph", "Q1"));
        dialogs.expect("F_Yhjl_Modi", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tsl"), "4.00");
            EXPECT_EQ(ui::text(d, "comAzg"), "李明");
            ui::setText(d, "tsl", "6");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btn_Modi");
        ASSERT_TRUE(f->Q_Yhdj.locate("t_ph", "P2"));
        boxes.expect(kYhjlDeleteQuestion, Msg::Answer::Yes);
        ui::click(f, "btn_Dele");
        EXPECT_EQ(f->gridMx->rowCount(), 1);
    });
    EXPECT_EQ(rows("select g_sn,yh_sl,az_name from jxc_yhjl"), "A002|6|李明");

    // the rename reaches the record; a worker named in records is not deleted
    inEntry<TF_Azg>("btn_Menu7_Btn5", "F_Azg", [this](TF_Azg *list) {
        ASSERT_TRUE(dmSet("Q_Azg").locate("az_sn", "100002"));
        saveWorker(list, "btn_Modi", "李小明");
        ASSERT_TRUE(dmSet("Q_Azg").locate("az_sn", "100002"));
        boxes.expect(kAzgInUse);
        ui::click(list, "btnDele");
        EXPECT_EQ(list->grid->rowCount(), 2);
    });
    inEntry<TF_Yhcx>("btn_Menu7_Btn2", "F_Yhcx", [](TF_Yhcx *f) {
        ui::select(f, "comAzg", "李小明");
        ASSERT_EQ(f->gridMx->rowCount(), 1);
        EXPECT_EQ(f->Q_Yhdj.text("az_name"), "李小明");
    });
}

TEST_F(CareChainTest, ServiceOfABatchSoldTwiceFoundByCustomerAndWorker)
{
    execSql("insert into jxc_azg (az_sn,az_name,az_jm) values ('100002','李明','LM')");
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid) values ('100002','张记医院','ZJYY',0)");
    execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ls_status) values ('XS1','100002',1),('XS2','100002',1)");
    execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_zsl,t_ph,t_mjph,t_scrq,t_yxq) values "
            "('XS1','A001',2,'P1','M1','2025-01-01','2027-01-01'),('XS2','A001',3,'P1','M1','2025-01-01','2027-01-01')");
    signIn();
    inEntry<TF_Fwjl>("btn_Menu7_Btn3", "F_Fwjl", [this](TF_Fwjl *f) {
        EXPECT_EQ(ui::text(f, "tkh"), "普通客户");
        ui::setText(f, "tkh", "张记");
        ASSERT_TRUE(f->RzPanel_Kh2->isVisible());
        ui::click(f, "btnOK2");
        EXPECT_EQ(ui::text(f, "tkh"), "张记医院");
        // the batch sold in two quantities is listed twice; the second is refused
        ASSERT_EQ(f->gridJh->rowCount(), 2);
        EXPECT_EQ(f->gridJh->column("kc_sl")->caption, "销售数量");
        EXPECT_EQ(f->gridJh->cellText(1, "kc_sl"), "3.00");
        f->Q_GoodsJh.moveTo(1);
        dialogs.expect("F_Fwjl_Sele", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tkc"), "3.00");
            ui::setText(d, "tsl", "1");
            ui::key(d, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F8);
        f->Q_GoodsJh.moveTo(0);
        boxes.expect(kCareDuplicate);
        ui::key(f, Qt::Key_F8);
        EXPECT_EQ(f->Q_Tempspxf.recordCount(), 1);
        EXPECT_FALSE(f->tkh->isEnabled());

        ui::select(f, "comAzg", "李明");
        ui::setText(f, "tfwnr", "更换袖带");
        ui::setText(f, "tcljg", "已修复");
        boxes.expect(kFwjlConfirm, Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->Q_Tempspxf.recordCount(), 0);
    });
    EXPECT_EQ(rows("select fw_rq,fw_sl,fw_nr,fw_cljg,kh_sn,a_name,az_name,g_sn,t_ph,t_yxq from jxc_fwjl"),
              "2026-03-15|1|更换袖带|已修复|100002|admin|李明|A001|P1|2027-01-01");

    inEntry<TF_Fwcx>("btn_Menu7_Btn4", "F_Fwcx", [](TF_Fwcx *f) {
        EXPECT_EQ(f->gridMx->rowCount(), 1);
        // by customer
        ui::setText(f, "tkh", "张记");
        ui::click(f, "btnOK2");
        ASSERT_EQ(f->gridMx->rowCount(), 1);
        EXPECT_EQ(f->Q_Yhdj.text("kh_name"), "张记医院");
        ui::setText(f, "tkh", "普通");
        ui::click(f, "btnOK2");
        EXPECT_EQ(f->gridMx->rowCount(), 0);
        // by worker, over all customers
        f->chkKhAll->click();
        ui::select(f, "comAzg", "默认维护员");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(f->gridMx->rowCount(), 0);
        ui::select(f, "comAzg", "李明");
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->gridMx->rowCount(), 1);
        EXPECT_EQ(f->Q_Yhdj.text("az_name"), "李明");
        EXPECT_EQ(f->Q_Yhdj.text("fw_nr"), "更换袖带");
    });
}
