// The maintenance and service record queries from their registry entries:
// both views, the key through the same safe form as the records, presets,
// the worker and place filters (a bound operator's "所有仓库" is his own
// warehouses), correction with the quantity check, deletion, export and print.
#include "base/clock.h"
#include "books/login_state.h"
#include "care/care_records.h"
#include "care/forms.h"
#include "care/tf_fwcx.h"
#include "care/tf_yhcx.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QRadioButton>

namespace {
class QueryTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        registerCareForms();
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_yjlx) values "
                "('A001','血压计','XYJ','台','臂式','二类'),('A002','体温计','TWJ','支','电子','二类')");
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','100002,')");
        execSql("insert into jxc_azg (az_sn,az_name) values ('100002','李明')");
        execSql("insert into jxc_yhjl (yh_rq,yh_sl,yh_wgzl,yh_wd,yh_csjg,g_sn,ck_sn,a_name,az_name,t_ph) values "
                "('2026-03-15',1,'良好','－5','误差－5','A001','100001','admin','默认维护员','P1'),"
                "('2026-03-02',2,'良好','20','合格','A002','100001','admin','李明','Q1'),"
                "('2026-03-03',4,'良好','20','合格','A002','100001','admin','李明','Q2'),"
                "('2026-03-10',3,'破损','20','不合格','A001','100002','admin','李明','P2'),"
                "('2026-02-28',5,'良好','20','合格','A001','100001','admin','默认维护员','P0'),"
                "('2026-01-20',1,'良好','20','合格','A002','100001','admin','王五','W1'),"
                "('2026-03-05',1,'良好','20','合格','GONE','100001','admin','李明','X')");
    }
    void TearDown() override
    {
        delete F_Yhcx;
        F_Yhcx = nullptr;
        delete F_Fwcx;
        F_Fwcx = nullptr;
        setFixedNow(QDateTime());
        AdminDbTest::TearDown();
    }
    template <class F>
    void inEntry(const char *objectName, const char *entry, const std::function<void(F *)> &steps)
    {
        dialogs.expect(QLatin1String(objectName), [steps](QDialog *d) {
            steps(static_cast<F *>(d));
            d->grab();
            ui::key(d, Qt::Key_Escape);
        });
        openForm(QLatin1String(entry));
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(boxes.pending(), 0);
    }
};
} // namespace

TEST_F(QueryTest, MaintenanceQueryViewsFiltersEditDeleteExportPrint)
{
    QDir().mkpath(dir() + "report");
    for (const char *t : {"yhjl.fr3", "yhjlhzb.fr3"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + t, dir() + "report/" + t));
    companyName = "测试公司";
    RecordingReportOutput out;
    inEntry<TF_Yhcx>("F_Yhcx", "TF_Yhcx", [&](TF_Yhcx *f) {
        // this month, the default warehouse; a record of a deleted product drops out
        EXPECT_EQ(ui::text(f, "comCk"), "主仓库");
        EXPECT_EQ(f->gridMx->rowCount(), 3);
        EXPECT_EQ(f->Q_Yhdj.text("yh_rq"), "2026-03-03"); // newest first
        EXPECT_TRUE(f->Q_Yhdj.locate("yh_rq", "2026-03-15")); // a record of today is inside
        ui::select(f, "comCk", "所有仓库");
        EXPECT_EQ(f->gridMx->rowCount(), 4);
        // the key passes the same safe form as the stored texts (a typed minus finds the full-width one)
        ui::setText(f, "tkey", "-5");
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->gridMx->rowCount(), 1);
        EXPECT_EQ(f->Q_Yhdj.text("g_sn"), "A001");
        ui::setText(f, "tkey", "不合格");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(f->gridMx->rowCount(), 1);
        ui::setText(f, "tkey", "");
        ui::select(f, "comAzg", "李明");
        EXPECT_EQ(f->gridMx->rowCount(), 3);

        // the summary per product, worker and warehouse
        f->rHzb->click();
        ASSERT_EQ(f->gridHz->rowCount(), 2);
        f->Q_Yhhz.locate("g_sn", "A002");
        EXPECT_EQ(f->Q_Yhhz.num("yhsl"), 6);
        EXPECT_EQ(f->Q_Yhhz.text("ck_name"), "主仓库");
        ui::click(f, "btn_Modi"); // nothing in the summary view
        ui::click(f, "btn_Prin2");

        // correct a record: a negative quantity and an empty finding are refused
        f->rMxb->click();
        f->Q_Yhdj.locate("t_ph", "Q1");
        boxes.expect(kCareNegativeQty).expect(kYhjlNoWgzl);
        dialogs.expect("F_Yhjl_Modi", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tsl"), "2.00");
            EXPECT_EQ(ui::text(d, "comAzg"), "李明");
            ui::setText(d, "tsl", "-1");
            ui::key(d, Qt::Key_F5);
            ui::setText(d, "tsl", "7");
            ui::setText(d, "twgzl", " ");
            ui::key(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible());
            ui::setText(d, "twgzl", "轻微划痕");
            ui::setText(d, "twd", "-2");
            ui::select(d, "comAzg", "默认维护员");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btn_Modi");
        EXPECT_EQ(f->Q_Yhdj.text("yh_wgzl"), "轻微划痕"); // the row at once
        EXPECT_EQ(rowsText(openSelect("select yh_sl,yh_wd,az_name from jxc_yhjl where t_ph='Q1'")), "7|－2|默认维护员");

        // delete after the question
        f->Q_Yhdj.locate("t_ph", "Q2");
        boxes.expect(kYhjlDeleteQuestion, Msg::Answer::No);
        ui::click(f, "btn_Dele");
        boxes.expect(kYhjlDeleteQuestion, Msg::Answer::Yes);
        ui::click(f, "btn_Dele");
        EXPECT_EQ(queryScalar("select count(*) from jxc_yhjl where t_ph='Q2'"), "0");

        // presets: last month ends on its last day
        ui::select(f, "comAzg", "所有养护员");
        f->applyPreset("上月");
        EXPECT_EQ(f->tdate21->date(), QDate(2026, 2, 1));
        EXPECT_EQ(f->tdate22->date(), QDate(2026, 2, 28));
        ASSERT_EQ(f->gridMx->rowCount(), 1);
        EXPECT_EQ(f->Q_Yhdj.text("t_ph"), "P0");

        // a name typed without extension gets the first kind offered
        dialogs.expectFile(dir() + "yh");
        ui::click(f, "btn_Export2");
        ui::click(f, "btn_Prin2");

        // a record whose worker is no longer on the list keeps him when corrected
        f->applyPreset("所有时间");
        ASSERT_TRUE(f->Q_Yhdj.locate("t_ph", "W1"));
        dialogs.expect("F_Yhjl_Modi", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "comAzg"), "王五");
            ui::setText(d, "tsl", "1.126");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btn_Modi");
        EXPECT_EQ(rowsText(openSelect("select yh_sl,az_name from jxc_yhjl where t_ph='W1'")), "1.13|王五");

        // a correction stored at another workstation since the list was read stays
        ASSERT_TRUE(f->Q_Yhdj.locate("t_ph", "P1"));
        execSql("update jxc_yhjl set yh_sl=9,yh_csjg='复检合格' where t_ph='P1'");
        dialogs.expect("F_Yhjl_Modi", [](QDialog *d) {
            ui::setText(d, "twd", "25");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btn_Modi");
        EXPECT_EQ(rowsText(openSelect("select yh_sl,yh_wd,yh_csjg from jxc_yhjl where t_ph='P1'")), "9|25|复检合格");
        ASSERT_TRUE(f->Q_Yhdj.locate("t_ph", "W1"));

        // a record deleted at another workstation meanwhile is not corrected
        boxes.expect(kRowGone);
        dialogs.expect("F_Yhjl_Modi", [](QDialog *d) {
            execSql("delete from jxc_yhjl where t_ph='W1'");
            ui::key(d, Qt::Key_F5);
            EXPECT_FALSE(d->isVisible());
        });
        ui::click(f, "btn_Modi");
        EXPECT_EQ(queryScalar("select count(*) from jxc_yhjl where t_ph='W1'"), "0");
        EXPECT_FALSE(f->Q_Yhdj.locate("t_ph", "W1"));
    });
    EXPECT_TRUE(QFile::exists(dir() + "yh.xlsx"));
    ASSERT_EQ(out.previewed.size(), 2);
    EXPECT_TRUE(out.previewed[0].text().contains("测试公司医疗器械养护记录汇总表"));
    EXPECT_TRUE(out.previewed[1].text().contains("2026-02-01"));
    EXPECT_TRUE(out.previewed[1].text().contains("P0"));
    EXPECT_TRUE(out.previewed[1].text().contains("5.00")); // quantities with two decimals, as the grid
}

TEST_F(QueryTest, BoundOperatorsAllWarehousesAreHisOwn)
{
    execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','小王','100002')");
    signIn("100002", "小王", "100002");
    csCgyh = "1";
    inEntry<TF_Yhcx>("F_Yhcx", "TF_Yhcx", [](TF_Yhcx *f) {
        ASSERT_EQ(f->comCk->count(), 2);
        EXPECT_EQ(f->comCk->itemText(1), "所有仓库"); // last for a bound operator
        ui::select(f, "comCk", "所有仓库");
        ASSERT_EQ(f->gridMx->rowCount(), 1);
        EXPECT_EQ(f->Q_Yhdj.text("ck_name"), "二号库");
        f->rHzb->click();
        EXPECT_EQ(f->gridHz->rowCount(), 1);
    });
}

TEST_F(QueryTest, ServiceQueryByCustomerAndWorker)
{
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid) values ('100002','张记医院','ZJYY',0)");
    execSql("insert into jxc_fwjl (fw_rq,fw_sl,fw_nr,fw_cljg,g_sn,kh_sn,a_name,az_name,t_ph) values "
            "('2026-03-10',1,'更换袖带','已修复','A001','100002','admin','李明','P1'),"
            "('2026-03-11',2,'校准','正常','A002','100001','admin','默认维护员','Q1'),"
            "('2026-03-12',3,'校准','正常','A002','100002','admin','默认维护员','Q1')");
    inEntry<TF_Fwcx>("F_Fwcx", "TF_Fwcx", [this](TF_Fwcx *f) {
        EXPECT_EQ(f->gridMx->rowCount(), 3);
        ui::setText(f, "tkh", "张记");
        EXPECT_TRUE(f->RzPanel_Kh2->isVisible());
        ASSERT_EQ(f->gridKh->rowCount(), 1);
        ui::key(f, Qt::Key_F2); // typed, not chosen: no customer's records, not every customer's
        EXPECT_EQ(f->gridMx->rowCount(), 0);
        ui::click(f, "btnOK2");
        EXPECT_EQ(f->gridMx->rowCount(), 2);
        // the worker box does not search by itself; the next search uses it
        ui::select(f, "comAzg", "李明");
        EXPECT_EQ(f->gridMx->rowCount(), 2);
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->gridMx->rowCount(), 1);
        EXPECT_EQ(f->Q_Yhdj.text("kh_name"), "张记医院");
        // all customers again: the earlier choice no longer narrows
        ui::select(f, "comAzg", "所有养护员");
        f->chkKhAll->click();
        EXPECT_EQ(ui::text(f, "tkh"), "");
        EXPECT_EQ(f->gridMx->rowCount(), 3);
        ui::select(f, "comMX", "汇总表");
        EXPECT_EQ(f->gridHz->rowCount(), 3);
        ui::select(f, "comMX", "明细表");

        f->Q_Yhdj.locate("t_ph", "P1");
        boxes.expect(kFwjlNoCljg);
        dialogs.expect("F_Fwcx_Modi", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tkh"), "张记医院");
            ui::setText(d, "tcljg", "");
            ui::key(d, Qt::Key_F5);
            ui::setText(d, "tcljg", "换新");
            ui::setText(d, "tsl", "2");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btn_Modi");
        EXPECT_EQ(rowsText(openSelect("select fw_sl,fw_cljg from jxc_fwjl where t_ph='P1'")), "2|换新");
        boxes.expect(kFwjlDeleteQuestion, Msg::Answer::Yes);
        ui::click(f, "btn_Dele");
        EXPECT_EQ(f->gridMx->rowCount(), 2);
        // only .xls is offered: a name typed without it gets it
        dialogs.expectFile(dir() + "fw");
        ui::click(f, "btn_Export2");
    });
    QFile xls(dir() + "fw.xls");
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    EXPECT_EQ(xls.read(4), QByteArray("\xD0\xCF\x11\xE0")); // a 97-2003 workbook
}
