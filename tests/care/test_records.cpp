// Maintenance and service record forms from their registry entries: the batch
// lists, the cart of this program run with its duplicate key, the line
// dialogs, the context lock, the save refusals in their order and the save,
// the closing question, two runs under one operator name, a failing save.
#include "books/login_state.h"
#include "care/care_records.h"
#include "care/forms.h"
#include "care/tf_fwjl.h"
#include "care/tf_yhjl.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "tests/support/test_support.h"

#include <QFrame>
#include <QLineEdit>
#include <QSysInfo>
#include <QTabWidget>

namespace {
class RecordTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        registerCareForms();
        execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values ('诊断器械',1,3,'1001','ZDQX',3)");
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_sccs,g_bz,gc_sn,g_jy) values "
                "('A001','血压计','XYJ','台','臂式','械注1','甲厂','',  '1001',0),"
                "('A002','体温计','TWJ','支','电子','械注2','乙厂','易碎','1000',0),"
                "('A003','停用品','TYP','个','','','','','1000',1)");
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_mjph,t_scrq,t_yxq,t_sl) values "
                "('A001','100001','P1','M1','2025-01-01','2027-01-01',5),"
                "('A001','100001','P1','M1','2025-02-01','2028-01-01',0),"
                "('A002','100001','Q1','','2025-03-01','2026-12-31',3),"
                "('A003','100001','Z1','','','',1),"
                "('A002','100002','Q9','','','',1)");
    }
    void TearDown() override
    {
        delete F_Yhjl; // kept per book: the next test opens a fresh one
        F_Yhjl = nullptr;
        delete F_Fwjl;
        F_Fwjl = nullptr;
        AdminDbTest::TearDown();
    }
    template <class F>
    void inEntry(const char *objectName, const char *entry, const std::function<void(F *)> &steps)
    {
        dialogs.expect(QLatin1String(objectName), [steps](QDialog *d) {
            steps(static_cast<F *>(d));
            if (d->isVisible()) {
                d->grab();
                ui::key(d, Qt::Key_Escape);
            }
        });
        openForm(QLatin1String(entry));
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(boxes.pending(), 0);
    }
    void inYhjl(const std::function<void(TF_Yhjl *)> &steps) { inEntry<TF_Yhjl>("F_Yhjl", "TF_Yhjl", steps); }
    void inFwjl(const std::function<void(TF_Fwjl *)> &steps) { inEntry<TF_Fwjl>("F_Fwjl", "TF_Fwjl", steps); }
    static Dataset &cart() { return (F_Fwjl ? static_cast<CareRecordForm *>(F_Fwjl) : F_Yhjl)->Q_Tempspxf; }
    // Adds the batch at list position pos through the line dialog with that quantity.
    void addThroughDialog(CareRecordForm *f, int pos, const QString &qty, const char *dialog = "F_Yhjl_Sele")
    {
        ASSERT_TRUE(f->visibleBatches().moveTo(pos));
        dialogs.expect(QLatin1String(dialog), [qty](QDialog *d) {
            ui::setText(d, "tsl", qty);
            ui::key(d, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F8);
    }
    QString records(const QString &sql) { return rowsText(openSelect(sql)); }
};
} // namespace

TEST_F(RecordTest, MaintenanceFromListsToRecords)
{
    csTmzdsc = "1";
    inYhjl([this](TF_Yhjl *f) {
        EXPECT_EQ(ui::text(f, "comCk"), "主仓库");
        EXPECT_EQ(ui::text(f, "comAzg"), "默认维护员");
        // every batch of the warehouse, zero stock included; not the disabled product
        ASSERT_EQ(f->gridJh->rowCount(), 3);
        Dataset &list = f->visibleBatches();

        // a double click adds at once with the automatic quantity
        list.moveTo(0);
        f->batchDoubleClicked();
        ASSERT_EQ(cart().recordCount(), 1);
        EXPECT_EQ(cart().num("ts_sl"), 1);
        EXPECT_FALSE(f->comCk->isEnabled());

        // the zero-stock batch through the dialog: negative and non-numbers refused, zero taken
        list.moveTo(1);
        boxes.expect(kCareNegativeQty).expect(kCareQtyNotNumber);
        dialogs.expect("F_Yhjl_Sele", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tkc"), "0.00");
            EXPECT_EQ(ui::text(d, "tyxq"), "2028-01-01");
            EXPECT_EQ(ui::text(d, "tsl"), "1.00");
            ui::setText(d, "tsl", "-1");
            ui::key(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible());
            ui::setText(d, "tsl", "abc");
            ui::key(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible());
            ui::setText(d, "tsl", "0");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btnSele");
        ASSERT_EQ(cart().recordCount(), 2);
        EXPECT_EQ(cart().num("ts_sl"), 0); // newest first

        // the same product, batch and expiry again: refused
        list.moveTo(0);
        boxes.expect(kCareDuplicate);
        f->batchDoubleClicked();
        EXPECT_EQ(cart().recordCount(), 2);

        // the class tab lists exactly the first class without subclasses ("默认类别")
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->gridGoods2->rowCount(), 1);
        addThroughDialog(f, 0, "2.5");
        EXPECT_EQ(cart().text("g_sn"), "A002");
        EXPECT_EQ(cart().num("ts_sl"), 2.5);

        // the search filters the visible list in memory
        f->cxPage->setCurrentIndex(0);
        ui::setText(f, "tkey", "xyj");
        EXPECT_EQ(f->gridJh->rowCount(), 2);
        ui::setText(f, "tkey", "");
        EXPECT_EQ(f->gridJh->rowCount(), 3);

        // modify and delete a cart line; the warehouse stays locked while lines remain
        cart().locate("g_sn", "A002");
        dialogs.expect("F_Yhjl_Sele", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tsl"), "2.50");
            EXPECT_EQ(ui::text(d, "tkc"), "3.00");
            ui::setText(d, "tsl", "3");
            ui::key(d, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F9);
        EXPECT_EQ(queryScalar("select ts_sl from jxc_tempspxf where g_sn='A002'").toDouble(), 3);
        cart().locate("g_sn", "A002");
        boxes.expect(kCareDeleteLine, Msg::Answer::No);
        ui::click(f, "btnDel");
        EXPECT_EQ(cart().recordCount(), 3);
        boxes.expect(kCareDeleteLine, Msg::Answer::Yes);
        ui::click(f, "btnDel");
        EXPECT_EQ(cart().recordCount(), 2);
        EXPECT_FALSE(f->comCk->isEnabled());

        // the save refusals in their order, then the question
        boxes.expect(kYhjlNoWgzl);
        ui::key(f, Qt::Key_F5);
        ui::setText(f, "twgzl", " 良好 ");
        boxes.expect(kYhjlNoCsjg);
        ui::key(f, Qt::Key_F5);
        ui::setText(f, "tcsjg", "合格");
        ui::setText(f, "twd", "-5");
        ui::setText(f, "tsd", "45%");
        boxes.expect(kYhjlConfirm, Msg::Answer::No);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(queryScalar("select count(*) from jxc_yhjl"), "0");
        boxes.expect(kYhjlConfirm, Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(cart().recordCount(), 0);
        EXPECT_TRUE(f->comCk->isEnabled());
        EXPECT_EQ(ui::text(f, "twgzl"), "");
        EXPECT_EQ(ui::text(f, "comAzg"), "默认维护员");
        boxes.expect(kYhjlEmpty);
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_EQ(records("select yh_rq=date('now','localtime'),yh_sl,yh_wgzl,yh_wd,yh_sd,yh_csjg,g_sn,ck_sn,a_name,az_name,"
                      "t_ph,t_mjph,t_scrq,t_yxq from jxc_yhjl order by id"),
              "1|1|良好|－5|45％|合格|A001|100001|admin|默认维护员|P1|M1|2025-01-01|2027-01-01\n"
              "1|0|良好|－5|45％|合格|A001|100001|admin|默认维护员|P1|M1|2025-02-01|2028-01-01");
}

TEST_F(RecordTest, ClosingQuestionKeepsTheFormUntilSavedOrDiscarded)
{
    inYhjl([this](TF_Yhjl *f) {
        addThroughDialog(f, 2, "1");
        // Yes with an empty finding: the save is refused and the form stays with its line
        boxes.expect(kYhjlUnsaved, Msg::Answer::Yes).expect(kYhjlNoWgzl);
        ui::key(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(cart().recordCount(), 1);
        // Yes and then No to the save question: still open
        ui::setText(f, "twgzl", "良好");
        ui::setText(f, "tcsjg", "合格");
        boxes.expect(kYhjlUnsaved, Msg::Answer::Yes).expect(kYhjlConfirm, Msg::Answer::No);
        ui::key(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        boxes.expect(kYhjlUnsaved, Msg::Answer::Cancel);
        ui::key(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(cart().recordCount(), 1);
        boxes.expect(kYhjlUnsaved, Msg::Answer::No);
        ui::key(f, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_tempspxf"), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_yhjl"), "0");

    // Yes with everything filled saves and closes
    inYhjl([this](TF_Yhjl *f) {
        EXPECT_EQ(cart().recordCount(), 0);
        addThroughDialog(f, 2, "1");
        ui::setText(f, "twgzl", "良好");
        ui::setText(f, "tcsjg", "合格");
        boxes.expect(kYhjlUnsaved, Msg::Answer::Yes).expect(kYhjlConfirm, Msg::Answer::Yes);
        ui::key(f, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(queryScalar("select g_sn from jxc_yhjl"), "A002");
}

TEST_F(RecordTest, TwoRunsUnderOneOperatorKeepTheirOwnCarts)
{
    const CareBatch b{"A002", "Q1", "", "2025-03-01", "2026-12-31"};
    const CareCart other{"admin", "care:otherhost:1"};
    ASSERT_TRUE(other.add(b, 4));
    const QString stale = "care:" + QSysInfo::machineHostName().left(40) + ":old";
    execSql("insert into jxc_tempspxf (a_name,ts_bz2,g_sn,ts_sl) values ('admin',?,'A001',1)", {stale});
    inYhjl([&](TF_Yhjl *f) {
        // the other run's line is neither shown nor emptied; an earlier run of this workstation's is
        EXPECT_EQ(cart().recordCount(), 0);
        EXPECT_EQ(other.count(), 1);
        EXPECT_EQ(queryScalar("select count(*) from jxc_tempspxf where ts_bz2=?", {stale}), "0");
        // the same batch is no duplicate of the other run's line
        addThroughDialog(f, 2, "1");
        ui::setText(f, "twgzl", "良好");
        ui::setText(f, "tcsjg", "合格");
        // the worker chosen is renamed on another workstation before the save: the record follows
        execSql("update jxc_azg set az_name='老王' where az_sn='100001'");
        boxes.expect(kYhjlConfirm, Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_EQ(records("select g_sn,yh_sl,az_name from jxc_yhjl"), "A002|1|老王");
    EXPECT_EQ(other.count(), 1);
}

TEST_F(RecordTest, FailingSaveStoresNothingAndKeepsTheCart)
{
    const CareCart c{"admin", "care:test:1"};
    ASSERT_TRUE(c.add({"A001", "P1", "M1", "2025-01-01", "2027-01-01"}, 2));
    ASSERT_TRUE(c.add({"A002", "Q1", "", "2025-03-01", "2026-12-31"}, 1));
    EXPECT_FALSE(c.add({"A002", "Q1", "other", "", "2026-12-31"}, 1)); // the sterilisation batch is not part of the key
    execSql("create trigger fail_cart before delete on jxc_tempspxf begin select raise(abort,'injected'); end");
    EXPECT_THROW(saveMaintenance(c, {"2026-01-05", "良好", "", "", "合格", "100001", "默认维护员"}), SqlError);
    EXPECT_EQ(queryScalar("select count(*) from jxc_yhjl"), "0");
    EXPECT_EQ(c.count(), 2);
    execSql("drop trigger fail_cart");
    EXPECT_EQ(saveMaintenance(c, {"2026-01-05", "良好", "", "", "合格", "100001", "默认维护员"}), 2);
    EXPECT_EQ(c.count(), 0);
}

TEST_F(RecordTest, BoundOperatorSeesOnlyHisWarehouses)
{
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','100002,'),('100003','三号库','1000021,')");
    execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','小王','100002')");
    signIn("100002", "小王", "100002");
    csCgyh = "1";
    inYhjl([](TF_Yhjl *f) {
        ASSERT_EQ(f->comCk->count(), 1);
        EXPECT_EQ(ui::text(f, "comCk"), "二号库");
        EXPECT_EQ(f->gridJh->rowCount(), 1);
        EXPECT_EQ(f->visibleBatches().text("t_ph"), "Q9");
    });
}

TEST_F(RecordTest, ServiceForACustomerWithABatchSoldTwice)
{
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid) values ('100002','张记医院','ZJYY',0),('100003','停用客户','TYKH',1)");
    execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ls_status) values ('XS1','100002',1),('XS2','100002',1),('XS3','100002',0),"
            "('XS4','100001',1)");
    execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_zsl,t_ph,t_mjph,t_scrq,t_yxq) values "
            "('XS1','A001',2,'P1','M1','2025-01-01','2027-01-01'),('XS2','A001',3,'P1','M1','2025-01-01','2027-01-01'),"
            "('XS2','A001',2,'P1','M1','2025-01-01','2027-01-01'),('XS3','A002',1,'Q1','','',''),"
            "('XS4','A002',1,'Q1','','','')");
    inFwjl([this](TF_Fwjl *f) {
        EXPECT_EQ(ui::text(f, "tkh"), "普通客户");
        EXPECT_EQ(f->gridJh->rowCount(), 1); // the default customer's sale
        // a name typed but not chosen: the line is the default customer's, and the locked box says so
        ui::setText(f, "tkh", "zj");
        ui::click(f, "btnExit2");
        dialogs.expect("F_Fwjl_Sele", [](QDialog *d) { ui::key(d, Qt::Key_F5); });
        ui::key(f, Qt::Key_F8);
        EXPECT_EQ(ui::text(f, "tkh"), "普通客户");
        boxes.expect(kCareDeleteLine, Msg::Answer::Yes);
        ui::key(f, Qt::Key_Delete);
        // typing in the customer box shows the panel filtered; the active customers only
        ui::setText(f, "tkh", "zj");
        EXPECT_TRUE(f->RzPanel_Kh2->isVisible());
        ASSERT_EQ(f->gridKh->rowCount(), 1);
        ui::click(f, "btnOK2");
        EXPECT_FALSE(f->RzPanel_Kh2->isVisible());
        EXPECT_EQ(f->curKhSn(), "100002");
        EXPECT_EQ(ui::text(f, "tkh"), "张记医院");
        // one batch sold in two quantities is listed twice; the second is a duplicate
        ASSERT_EQ(f->gridJh->rowCount(), 2);
        f->visibleBatches().moveTo(1);
        dialogs.expect("F_Fwjl_Sele", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tkc"), "3.00");
            EXPECT_EQ(ui::text(d, "tname"), "血压计");
            ui::setText(d, "tsl", "1");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btnSeleGhs"); // the panel open while the first line is added
        ui::key(f, Qt::Key_F8);
        EXPECT_FALSE(f->tkh->isEnabled());
        EXPECT_FALSE(f->btnSeleGhs->isEnabled());
        // the customer is locked with the lines: the panel can no longer choose another
        EXPECT_FALSE(f->RzPanel_Kh2->isVisible());
        EXPECT_FALSE(f->btnOK2->isEnabled());
        f->visibleBatches().moveTo(0);
        boxes.expect(kCareDuplicate);
        ui::key(f, Qt::Key_F8);
        // the changed line shows no sold quantity
        dialogs.expect("F_Fwjl_Sele", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tkc"), "");
            ui::setText(d, "tsl", "2");
            ui::key(d, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F9);

        boxes.expect(kFwjlNoNr);
        ui::key(f, Qt::Key_F5);
        ui::setText(f, "tfwnr", " 更换袖带 ");
        boxes.expect(kFwjlNoCljg);
        ui::key(f, Qt::Key_F5);
        ui::setText(f, "tcljg", "已修复");
        boxes.expect(kFwjlConfirm, Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(ui::text(f, "tfwnr"), "");
        EXPECT_TRUE(f->tkh->isEnabled());
        boxes.expect(kFwjlEmpty);
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_EQ(records("select fw_sl,fw_nr,fw_cljg,kh_sn,a_name,az_name,g_sn,t_ph,t_yxq from jxc_fwjl"),
              "2|更换袖带|已修复|100002|admin|默认维护员|A001|P1|2027-01-01");
}
