// Opening stock from the main window's entry: a batch added through the
// entry dialog, a product with business refused, the batch changed and
// deleted; without a warehouse the warehouse list opens instead.
#include "base/clock.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "shell/tf_main_form.h"
#include "stock/tf_qcjzxc.h"
#include "stock/tf_qcjzxc_add.h"
#include "tests/shell/shell_fixture.h"
#include "ui/data_grid.h"

#include <QDateEdit>
#include <QLineEdit>

namespace {
// P starts without business; Q gets a 'cj' goods-list row in SetUp, and that row is why the form
// refuses opening stock for Q.
const QString P = QStringLiteral("30010001"), Q = QStringLiteral("30010002");

class OpeningFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The clock is pinned so every date the forms derive is fixed. TearDown clears it again.
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_posrq=0");
        // Both products are inserted alike with g_jj 8 and g_bzq 12. The entry dialog's cost of 8
        // and its expiry a year after the production date come from these values.
        for (const QString &g : {P, Q})
            execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_jj,g_sj,g_zhxs,g_jy,gc_sn,g_bzq) "
                    "values (?,'额温枪','EWQ','台','标准',0,0,8,9,1,0,'1000',12)",
                    {g});
        execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_zje,gl_dj) "
                "values ('cj','CJ24060110001','2024-06-01 09:00',?,'100001',1,8,8,8)",
                {Q});
    }
    void TearDown() override
    {
        // The main window is released before the clock is cleared and the base fixture tears down,
        // so it is destroyed while the fixture's state still exists.
        main.reset();
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        // The handler is registered before FormShow, which opens and runs the login dialog.
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
    }
    QString rows(const QString &sql) { return rowsText(openSelect(sql)); }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(OpeningFormTest, BatchAddedChangedAndDeletedFromTheMenuEntry)
{
    signIn();
    // Everything inside runs only when the menu entry opens the dialog at the end of the test, so
    // all expectations are queued before that click.
    dialogs.expect("F_QcjzXc", [this](QDialog *d) {
        auto *f = static_cast<TF_QcjzXc *>(d);
        ASSERT_TRUE(f->qGoods1.locate("g_sn", Q));
        boxes.expect("该商品已经发生业务，不能重复建账！");
        // F2 on Q, which already has business, brings the refusal and opens no entry dialog.
        ui::key(f, Qt::Key_F2);
        ASSERT_TRUE(f->qGoods1.locate("g_sn", P));
        dialogs.expect("F_QcjzXc_Add", [this](QDialog *e) {
            auto *a = static_cast<TF_QcjzXc_Add *>(e);
            EXPECT_EQ(a->tcbj->text(), "8");
            ui::setText(a, "tsl", "-5");
            boxes.expect("期初数量不能小于0，不能保存！");
            ui::click(a, "btnOK");
            ui::setText(a, "tsl", "5");
            ui::setText(a, "tph", "A-1/2");
            // 2024-01-31 plus the product's 12 months gives 2025-01-31.
            a->tdate1->setDate(QDate(2024, 1, 31));
            EXPECT_EQ(a->tyxq->date(), QDate(2025, 1, 31));
            ui::render(a);
            ui::click(a, "btnOK");
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qKcsp.recordCount(), 1);
        // The opening row is dated 2019-01-01 rather than by the pinned clock. 5 at cost 8 gives
        // 40, and the expiry keeps only year and month.
        EXPECT_EQ(rows("select gl_kdrq,gl_sl,gl_zje,t_ph,t_yxq from jxc_goodslist where gl_flag='qc'"), "2019-01-01|5|40|A-1/2|2025-01");
        dialogs.expect("F_QcjzXc_Add", [](QDialog *e) {
            ui::setText(e, "tsl", "6");
            ui::click(e, "btnOK");
        });
        // F3 opens the entry for the current batch. 6 at 8 gives 48, and the product's stock
        // follows to 6.
        ui::key(f, Qt::Key_F3);
        EXPECT_EQ(rows("select gl_sl,gl_zje from jxc_goodslist where gl_flag='qc'"), "6|48");
        EXPECT_EQ(rows("select g_kc from jxc_goods where g_sn='30010001'"), "6");
        dialogs.expect("F_QcjzXc_Dele", [this](QDialog *e) {
            boxes.expect("您确定要删除选中期初建账商品信息吗！", Msg::Answer::Yes);
            boxes.expect("成功删除：1  个商品信息。");
            ui::render(e);
            // F5 deletes the chosen rows after the confirmation is answered Yes, then Escape
            // closes the delete dialog.
            ui::key(e, Qt::Key_F5);
            ui::key(e, Qt::Key_Escape);
        });
        f->btnDeleClick();
        EXPECT_EQ(f->qKcsp.recordCount(), 0);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu6_BtnA");
    // Once the form has closed, no opening row is left and P's stock is back at 0.
    EXPECT_EQ(rows("select count(*) from jxc_goodslist where gl_flag='qc'"), "0");
    EXPECT_EQ(rows("select g_kc from jxc_goods where g_sn='30010001'"), "0");
}

TEST_F(OpeningFormTest, WithoutWarehouseTheWarehouseListOpens)
{
    signIn();
    // Warehouses are removed after sign-in, so the entry meets an empty list.
    execSql("delete from jxc_ckxx");
    boxes.expect("没有仓库信息，需要先添加仓库信息！");
    // The opening-stock dialog's handler leaves it as it is. The warehouse list dialog is rejected
    // so the entry click returns.
    dialogs.expect("F_QcjzXc", [](QDialog *) {});
    dialogs.expect("F_Ckgl", [](QDialog *d) { d->reject(); });
    main->entryClick("btn_Menu6_BtnA");
}
