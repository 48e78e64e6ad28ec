// The stock repair tools from the current stock's "库存核对": the check list,
// the recalculation (取消 first, then to the end), the synchronisation and
// the single-product batch check from the batch page; every figure by hand.
#include "base/clock.h"
#include "books/login_state.h"
#include "shell/tf_main_form.h"
#include "stock/tf_kccx.h"
#include "stock/tf_kccx_hd.h"
#include "stock/repair_run.h"
#include "engine/stock_repair.h"
#include "ui/data_grid.h"
#include "ui/work_progress.h"
#include "tests/support/main_window.h"
#include "tests/support/test_support.h"

#include <utility>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>

namespace {
// Clicks the button as soon as it shows (the 取消 of running work).
void clickWhenShown(QWidget *d, const QString &name)
{
    QTimer::singleShot(0, d, [d, name] {
        if (ui::isShown(d, name)) ui::click(d, name);
        else clickWhenShown(d, name);
    });
}

class StockToolsTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        execSql("update jxc_xtcs set cs_xsws=2");
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号仓库',0)");
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_kc,g_pjjj,g_zhxs,dw_name) values ('1001','体温计','TWJ',0,5,1,'支'),"
                "('1002','血压计','XYJ',0,5,1,'台'),('1003','听诊器','TZQ',0,5,1,'个')");
        // 1001: the sale's balance is stale (99), the stock row says 6;
        // 1002: the ledger says 5, the stock row 7; 1003 agrees.
        row("1001", "100001", "qc", "2026-03-01 08:00", 10, 10);
        row("1001", "100001", "xs", "2026-03-05 08:00", 4, 99);
        stock("1001", "100001", 6);
        row("1002", "100001", "qc", "2026-03-01 08:00", 5, 5);
        stock("1002", "100001", 7);
        row("1003", "100002", "qc", "2026-03-01 08:00", 3, 3);
        stock("1003", "100002", 3);
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_mjph,t_scrq,t_yxq,t_sl) values "
                "('1003','100002','B1','M1','2025-05-06','2027-08',2),('1003','100002','B2','','','',1)");
    }
    void TearDown() override
    {
        delete F_Kccx;
        F_Kccx = nullptr;
        setFixedNow(QDateTime());
        AdminDbTest::TearDown();
    }
    void row(const char *g, const char *ck, const char *flag, const char *date, double sl, double kc)
    {
        execSql("insert into jxc_goodslist (g_sn,ck_sn,ck_name,gl_flag,gl_kdrq,gl_sl,gl_dj,gl_je,gl_zje,gl_kc,gl_pjjj,"
                "gl_kczje,ghs_name,g_name) values (?,?,'仓',?,?,?,5,?,?,?,5,?,'','x')",
                {g, ck, flag, date, sl, sl * 5, sl * 5, kc, kc * 5});
    }
    void stock(const char *g, const char *ck, double sl)
    {
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values (?,?,?,?,0,5,?)",
                {g, ck, sl, sl, sl * 5});
    }
    static double latestKc(const char *g, const char *ck)
    {
        return queryScalar("select gl_kc from jxc_goodslist where g_sn=? and ck_sn=? order by gl_kdrq desc,id desc limit 1",
                           {g, ck})
            .toDouble();
    }
    static QStringList listed(TF_kccx_Hd *hd)
    {
        QStringList out;
        for (int r = 0; r < hd->Q_GhsDjFk.recordCount(); ++r)
            out << hd->Q_GhsDjFk.textAt(r, "g_sn") + "/" + hd->Q_GhsDjFk.textAt(r, "ck_sn");
        return out;
    }
    // From the main window's "当前库存", signed in as admin.
    void fromEntry(const std::function<void(TF_Kccx *)> &steps)
    {
        TF_MainForm main;
        signInToMain(main, dialogs);
        ui::click(&main, "menu1_btn");
        dialogs.expect("F_Kccx", [steps](QDialog *d) {
            steps(static_cast<TF_Kccx *>(d));
            ui::render(d);
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(&main, "img_Menu1_Cangku");
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // The check list opened from the current stock's "库存核对".
    void checkList(TF_Kccx *f, const std::function<void(TF_kccx_Hd *)> &steps)
    {
        dialogs.expect("F_kccx_Hd", [steps](QDialog *d) {
            steps(static_cast<TF_kccx_Hd *>(d));
            ui::render(d);
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(f, "btnKchd");
    }
};
} // namespace

TEST_F(StockToolsTest, CheckListRecalculationCancelledThenDoneAndSync)
{
    fromEntry([&](TF_Kccx *f) {
        checkList(f, [&](TF_kccx_Hd *hd) {
            EXPECT_EQ(listed(hd), QStringList({"1001/100001", "1002/100001"}));
            EXPECT_EQ(hd->cxGrid1->footerText("g_sn"), "记录数：2");
            EXPECT_FALSE(hd->cxGrid1->column("kc_zsl")->visible); // no separate receiving

            // 取消 before the first pair: nothing changes, the box says how far
            dialogs.expect("F_Kccx_Js", [](QDialog *d) {
                EXPECT_EQ(ui::find<QDateEdit>(d, "tdate")->date(), QDate(2026, 2, 1));
                ui::find<QDateEdit>(d, "tdate")->setDate(QDate(2026, 3, 1));
                clickWhenShown(d, "btnCancel");
                ui::key(d, Qt::Key_F5);
            });
            boxes.expect("重新计算会修改期末结存及其他数据", Msg::Answer::Yes);
            boxes.expect("已完成 0 / 3 个商品仓库");
            ui::click(hd, "btnJs");
            EXPECT_EQ(latestKc("1001", "100001"), 99);
            EXPECT_EQ(listed(hd), QStringList({"1001/100001", "1002/100001"}));

            // to the end: the stale balance mended, 1002 still differs
            dialogs.expect("F_Kccx_Js", [](QDialog *d) {
                ui::find<QDateEdit>(d, "tdate")->setDate(QDate(2026, 3, 1));
                ui::key(d, Qt::Key_F5);
            });
            boxes.expect("重新计算会修改期末结存及其他数据", Msg::Answer::Yes);
            boxes.expect("重新计算完成！");
            ui::click(hd, "btnJs");
            EXPECT_EQ(latestKc("1001", "100001"), 6);
            EXPECT_EQ(listed(hd), QStringList({"1002/100001"}));

            // No on the question changes nothing
            dialogs.expect("F_Kccx_Tb", [](QDialog *d) { ui::click(d, "btnOK"); });
            boxes.expect("库存数据同步将修改商品的库存", Msg::Answer::No);
            ui::click(hd, "btnTb");
            EXPECT_EQ(listed(hd), QStringList({"1002/100001"}));

            // the current stock into the ledger: a "qc" row of +2, and a
            // second sync finds nothing to do
            dialogs.expect("F_Kccx_Tb", [](QDialog *d) {
                ui::select(d, "comFs", "用当前库存数量替换结存数量");
                ui::key(d, Qt::Key_F5); // no key here
                ui::click(d, "btnOK");
            });
            boxes.expect("库存数据同步将修改商品的库存", Msg::Answer::Yes);
            boxes.expect("同步完成！");
            ui::click(hd, "btnTb");
            EXPECT_TRUE(listed(hd).isEmpty());
            EXPECT_EQ(latestKc("1002", "100001"), 7);
            EXPECT_EQ(queryScalar("select gl_sl||'/'||gl_kdrq||'/'||gl_note from jxc_goodslist where ghs_name='同步'"),
                      "2/2026-03-15 10:00/库存同步");
            ui::click(hd, "btnTb"); // an empty list: nothing to synchronise
        });
    });
}

TEST_F(StockToolsTest, SingleProductBatchCheckThenThePairIsListed)
{
    fromEntry([&](TF_Kccx *f) {
        f->tabs()->setCurrentIndex(2);
        ASSERT_EQ(f->Q_Tkc.recordCount(), 2);
        f->Q_Tkc.setCurrentRow(0);
        // a quantity that is not a number changes nothing
        dialogs.expect("F_Kccx_Dphd", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "lsn"), "1003");
            EXPECT_EQ(ui::text(d, "tsl"), "2.00");
            EXPECT_EQ(ui::find<QDateEdit>(d, "tyxq")->date(), QDate(2027, 8, 1));
            EXPECT_EQ(ui::find<QDateEdit>(d, "tyxq")->displayFormat(), "yyyy-MM");
            ui::setText(d, "tsl", "abc");
            ui::key(d, Qt::Key_F5);
            ui::key(d, Qt::Key_Escape);
        });
        boxes.expect("本批次库存必须是数字");
        ui::click(f, "btnDphd");
        EXPECT_EQ(queryScalar("select t_sl from jxc_tkc where t_ph='B1'").toDouble(), 2);

        dialogs.expect("F_Kccx_Dphd", [](QDialog *d) {
            ui::setText(d, "tsl", "5");
            ui::setText(d, "tph", " B9 ");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btnDphd");
        EXPECT_EQ(queryScalar("select t_sl||'/'||t_ph||'/'||t_yxq from jxc_tkc where t_mjph='M1'"), "5/B9/2027-08");
        EXPECT_EQ(queryScalar("select kc_sl from jxc_kcsp where g_sn='1003'").toDouble(), 6);
        EXPECT_EQ(queryScalar("select g_kc from jxc_goods where g_sn='1003'").toDouble(), 6);
        EXPECT_EQ(queryScalar("select log_note from jxc_log order by id desc limit 1"),
                  "单品核对1003，数量：2改成5，批号：B1改成B9，有效期：2027-08-01改成2027-08，灭菌批号：M1改成M1");
        EXPECT_DOUBLE_EQ(f->Q_Tkc.numAt(0, "t_sl"), 5); // the batch page read again

        // the ledger is untouched: the check list now shows the pair
        f->tabs()->setCurrentIndex(0);
        checkList(f, [&](TF_kccx_Hd *hd) {
            EXPECT_TRUE(listed(hd).contains("1003/100002"));
        });
    });
}

TEST_F(StockToolsTest, RecalculationFailingHalfWayKeepsThePairsDoneAndARerunCompletes)
{
    // the second pair fails: the first stays done, the second and third as they were
    execSql("update jxc_goodslist set gl_kc=99 where g_sn='1003'");
    execSql("create trigger boom before update on jxc_goods when new.g_sn='1002' begin select raise(abort,'boom'); end");
    fromEntry([&](TF_Kccx *f) {
        checkList(f, [&](TF_kccx_Hd *hd) {
            auto recalc = [&](const char *box) {
                dialogs.expect("F_Kccx_Js", [](QDialog *d) {
                    ui::find<QDateEdit>(d, "tdate")->setDate(QDate(2026, 3, 1));
                    ui::key(d, Qt::Key_F5);
                });
                boxes.expect("重新计算会修改期末结存及其他数据", Msg::Answer::Yes);
                boxes.expect(box);
                ui::click(hd, "btnJs");
            };
            recalc("已完成 1 / 3 个商品仓库");
            EXPECT_EQ(latestKc("1001", "100001"), 6);
            EXPECT_EQ(latestKc("1003", "100002"), 99);
            EXPECT_TRUE(listed(hd).contains("1003/100002"));
            execSql("drop trigger boom");
            recalc("重新计算完成！");
            EXPECT_EQ(latestKc("1003", "100002"), 3);
            EXPECT_EQ(listed(hd), QStringList({"1002/100001"}));
        });
    });
}

TEST_F(StockToolsTest, AnotherWorkstationWritesBetweenTwoPairs)
{
    // The work holds no lock before its first step (later ones run in short
    // commits, which a waiting workstation waits out): another connection, not
    // willing to wait, writes a sale of the last pair then, and the walk takes it in.
    Connection other(QStringLiteral("other"));
    other.open(db().path(), false);
    other.setBusyTimeout(0);
    bool written = false;
    const RepairResult r = recalcStock("-1", "2026-03-01", [&](const RepairProgress &p) {
        if (p.done == 0 && !std::exchange(written, true))
            other.exec("insert into jxc_goodslist (g_sn,ck_sn,ck_name,gl_flag,gl_kdrq,gl_sl,gl_dj,gl_je,gl_zje,gl_kc,gl_pjjj,"
                       "gl_kczje,ghs_name,g_name) values ('1003','100002','仓','xs','2026-03-12 08:00',1,5,5,5,0,5,0,'','x')");
        return true;
    });
    EXPECT_TRUE(r.completed());
    EXPECT_EQ(latestKc("1003", "100002"), 2);
}

TEST_F(StockToolsTest, WithSeparateReceivingTheBookStockIsCompared)
{
    execSql("update jxc_xtcs set cs_sprk=1");
    execSql("update jxc_kcsp set kc_zsl=5 where g_sn='1002'"); // its book stock agrees, the current stock does not
    fromEntry([&](TF_Kccx *f) {
        csSprk = "1";
        checkList(f, [&](TF_kccx_Hd *hd) {
            EXPECT_EQ(listed(hd), QStringList({"1001/100001"}));
            EXPECT_TRUE(hd->cxGrid1->column("kc_zsl")->visible);
            dialogs.expect("F_Kccx_Tb", [](QDialog *d) {
                EXPECT_EQ(ui::find<QComboBox>(d, "comFs")->count(), 4);
                EXPECT_EQ(ui::text(d, "comFs"), "用结存数量替换帐面库存数量");
                ui::click(d, "btnOK");
            });
            boxes.expect("库存数据同步将修改商品的库存", Msg::Answer::Yes);
            boxes.expect("同步完成！");
            ui::click(hd, "btnTb");
            EXPECT_TRUE(listed(hd).isEmpty());
            EXPECT_EQ(queryScalar("select kc_sl||'/'||kc_zsl from jxc_kcsp where g_sn='1001'"), "6/99");
        });
    });
    csSprk = "0";
}

// A stop says what the work did: the pairs finished and, when it rewrote
// pairs it had not come to (a transfer's receiving warehouse), every pair it
// changed; it never claims the rest untouched.
TEST_F(StockToolsTest, AStopNoticeSaysWhatTheWorkChanged)
{
    QDialog d;
    auto *progress = new WorkProgress(&d);
    const struct {
        RepairResult result;
        const char *notice;
    } cases[] = {
        {{1, 24, 0}, "已取消。已完成 1 / 24 个商品仓库；再次运行可完成其余部分。"},
        {{1, 24, 1}, "已取消。已完成 1 / 24 个商品仓库，连同调拨的收货仓库共改动 2 个商品仓库；再次运行可完成其余部分。"},
        {{24, 24, 0}, "单价同步完成！"},
    };
    for (const auto &c : cases) {
        boxes.expect(c.notice);
        runRepair(&d, progress, "单价同步完成！", [&c](const RepairProgressFn &) { return c.result; });
        EXPECT_EQ(boxes.shown().back().text, c.notice);
    }
    // a failure: as far as the progress was last told
    boxes.expect("出错");
    runRepair(&d, progress, "单价同步完成！", [](const RepairProgressFn &fn) -> RepairResult {
        fn({1, 3, "1002", "100001", 1});
        throw SqlError(1, 1, "boom");
    });
    EXPECT_TRUE(boxes.shown().back().text.endsWith(
        "已完成 1 / 3 个商品仓库，连同调拨的收货仓库共改动 2 个商品仓库；再次运行可完成其余部分。"));
}
