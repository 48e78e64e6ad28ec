// The till's payment through its windows: a bill left by a till that stopped
// mid-bill comes back with its total and is paid for it; moving through the
// payment editors with Enter or Tab never moves an amount.
#include "tests/pos/till_window_fixture.h"
#include "books/line_owner.h"
#include "pos/tf_posxs_fk.h"

#include <QTest>

namespace {
class TillPayment : public TillWindow {};

// The six payment editors as "cash|card|bank|voucher|wechat|alipay".
QString amounts(QDialog *f)
{
    QStringList out;
    for (const char *e : {"tfkje", "tczk", "tyhk", "tdjq", "twxje", "tzfbje"}) out << ui::text(f, e);
    return out.join('|');
}

void typeKeys(QDialog *f, const char *keys) { QTest::keyClicks(f->focusWidget(), QString::fromUtf8(keys)); }

void clickOn(QDialog *f, const char *editor)
{
    QTest::mouseClick(ui::find<QLineEdit>(f, editor), Qt::LeftButton);
    QApplication::processEvents();
}
} // namespace

TEST_F(TillPayment, ABillLeftByAStoppedTillComesBackWithItsTotal)
{
    // The program ended with two lines on the bill: they are under the
    // number the next bill draws, with no sale saved.
    pos::Till left;
    left.djh = pos::newBillNo();
    left.ckSn = kCk;
    pos::addLine(left, pos::lookupGoods("6900001", kCk).rows, 0);
    pos::addLine(left, pos::lookupGoods("6900002", kCk).rows, 0);
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        auto *till = static_cast<TF_PosMainForm *>(d);
        EXPECT_EQ(till->gldjh->text(), left.djh);
        EXPECT_EQ(till->hjje->text(), "120.00");
        EXPECT_EQ(ui::text(d, "pos_Status"), "销售状态");
        dialogs.expect("F_Posxs_Fk", [](QDialog *f) {
            EXPECT_EQ(ui::text(f, "yfje"), "120.00");
            EXPECT_EQ(amounts(f), "120.00|0|0|0|0|0");
            ui::key(f, Qt::Key_F5);
        });
        ui::key(d, Qt::Key_F5);
        EXPECT_NE(till->gldjh->text(), left.djh);
        EXPECT_EQ(ui::text(d, "pos_Status"), "待销售状态");
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    {
        TF_PosMainForm till;
        till.showModal();
    }
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(rowsText(openSelect("select pos_yfje,pos_xj from jxc_posxsd where gl_djh=?", {left.djh})), "120|120");
    EXPECT_EQ(text("select ls_yfje from jxc_lsxsd where gl_djh=?", {left.djh}), "120");
    EXPECT_DOUBLE_EQ(num("select sum(xj_je) from jxc_xjyh where gl_djh=?", {left.djh}), 120);
}

// A member's bill left by a stopped till after another till sold (its number
// no longer the next one) comes back with its member and member prices. The
// bill's lines change while the payment dialog is open: the refused payment
// is asked again for what the lines now come to.
TEST_F(TillPayment, AMembersBillLeftUnderAnOlderNumberComesBackWithItsMember)
{
    pos::Till left;
    left.djh = pos::newBillNo();
    left.ckSn = kCk;
    left.cardNo = "2024-001";
    left.hlZk = "0.9";
    pos::addLine(left, pos::lookupGoods("6900001", kCk).rows, 0);
    pos::addLine(left, pos::lookupGoods("6900002", kCk).rows, 0);
    pos::repriceBill(left, "100003");
    execSql("insert into jxc_lsxsd (gl_djh,a_name,ls_status) values (?,'李四',1)", {left.djh.left(8) + "10002"});
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        auto *till = static_cast<TF_PosMainForm *>(d);
        EXPECT_EQ(till->gldjh->text(), left.djh);
        EXPECT_EQ(ui::text(d, "hy_bh"), "2024-001");
        EXPECT_EQ(till->hjje->text(), "108.00");
        EXPECT_EQ(ui::text(d, "pos_Status"), "销售状态");
        dialogs.expect("F_Posxs_Fk", [&](QDialog *f) {
            EXPECT_EQ(ui::text(f, "yfje"), "108.00");
            execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_zhje,ls_je,ls_dzl,ls_dhdj,ls_cbj,ls_zcb,g_zhxs,"
                    "ls_zsl,a_name,a_owner,ls_hysn,t_ph,t_yxq,t_scrq,t_mjph) values (?,'10010002',20,1,20,20,20,1,20,8,8,1,1,"
                    "'admin',?,'100002','B1','2026-01-01','2024-01-01','')",
                    {left.djh, tillOwner()});
            boxes.expect("该会员卡余额不足", Msg::Answer::Yes);
            boxes.expect("应付金额与商品合计金额不符，请重新结账！");
            ui::key(f, Qt::Key_F5);
            EXPECT_EQ(ui::text(f, "yfje"), "128.00");
            EXPECT_EQ(amounts(f), "128.00|0|0|0|0|0");
            boxes.expect("该会员卡余额不足", Msg::Answer::Yes);
            ui::key(f, Qt::Key_F5);
        });
        ui::key(d, Qt::Key_F5);
        EXPECT_NE(till->gldjh->text(), left.djh);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    {
        TF_PosMainForm till;
        till.showModal();
    }
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(rowsText(openSelect("select hy_sn,pos_yfje from jxc_posxsd where gl_djh=?", {left.djh})), "100002|128");
}

// With mixed payment off the editors act as one choice, but only what the
// cashier types or chooses moves an amount: Enter and Tab pass through.
TEST_F(TillPayment, EnterAndTabThroughTheEditorsMoveNoAmount)
{
    const struct Case {
        const char *name;
        std::function<void(QDialog *)> steps;
        const char *amounts;
        bool short_; // F5 refuses the payment as short
    } cases[] = {
        {"cash typed, Enter", [](QDialog *f) { typeKeys(f, "50"); ui::key(f, Qt::Key_Return); }, "50|0|0|0|0|0", true},
        {"cash typed, Tab, Tab",
         [](QDialog *f) {
             typeKeys(f, "50");
             ui::key(f, Qt::Key_Tab);
             ui::key(f, Qt::Key_Tab);
         },
         "50|0|0|0|0|0", true},
        {"through every editor and back",
         [](QDialog *f) {
             for (int i = 0; i < 5; ++i) ui::key(f, Qt::Key_Return);
             for (int i = 0; i < 5; ++i) ui::key(f, Qt::Key_Backtab);
         },
         "80|0|0|0|0|0", false},
        {"bank chosen while cash holds the due", [](QDialog *f) { clickOn(f, "tyhk"); }, "80|0|0|0|0|0", false},
        {"bank chosen, then typed",
         [](QDialog *f) {
             clickOn(f, "tyhk");
             ui::setText(f, "tyhk", "80");
         },
         "0|0|80|0|0|0", false},
        {"cash typed, Tab, clicked back", [](QDialog *f) {
             ui::setText(f, "tfkje", "100");
             ui::key(f, Qt::Key_Tab);
             clickOn(f, "tfkje");
         },
         "100|0|0|0|0|0", false},
        {"bank chosen with every other editor empty",
         [](QDialog *f) {
             ui::setText(f, "tfkje", "");
             clickOn(f, "tyhk");
         },
         "0|0|80|0|0|0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TF_Posxs_Fk::Context ctx;
        ctx.due = "80";
        ctx.balance = "0";
        QString seen;
        dialogs.expect("F_Posxs_Fk", [&](QDialog *f) {
            ASSERT_EQ(f->focusWidget(), ui::findWidget(f, "tfkje"));
            c.steps(f);
            seen = amounts(f);
            if (c.short_) {
                boxes.expect("付款金额不足，不能保存！");
                ui::key(f, Qt::Key_F5);
                EXPECT_TRUE(f->isVisible());
            }
            ui::key(f, Qt::Key_Escape);
        });
        TF_Posxs_Fk fk(ctx);
        fk.showModal();
        EXPECT_EQ(seen, c.amounts);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(boxes.pending(), 0);
    }
}
