// The till from the main window's "POS销售": a member sale from scan to
// receipt, the missing right, a checkout cancelled at closing.
#include "tests/pos/till_window_fixture.h"

#include <QAction>

TEST_F(TillWindow, MemberSaleFromScanToReceipt)
{
    TF_MainForm main;
    QString djh;
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        auto *till = static_cast<TF_PosMainForm *>(d);
        djh = till->gldjh->text();
        EXPECT_EQ(pole.take(), pos::poleFrame("0.00"));

        type(d, "6900003000010"); // the box of 10
        EXPECT_EQ(pole.take(), pos::poleFrame("280.00"));
        type(d, "计"); // two products: the list, Enter picks the first row
        EXPECT_TRUE(ui::isShown(d, "RzPanel_Goods"));
        EXPECT_EQ(pole.take(), "");
        ui::key(d, Qt::Key_Return);
        EXPECT_FALSE(ui::isShown(d, "RzPanel_Goods"));
        EXPECT_EQ(pole.take(), pos::poleFrame("380.00"));

        dialogs.expect("F_Posxs_SeleHy", [](QDialog *m) {
            ui::setText(m, "tbh", "2024-001");
            ui::setText(m, "tpwd", "1234");
            ui::key(m, Qt::Key_F5);
        });
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(ui::text(d, "hy_name"), "王五");
        EXPECT_EQ(till->hjje->text(), "342");
        EXPECT_EQ(pole.take(), pos::poleFrame("342.00"));

        ui::key(d, Qt::Key_F4); // quantity of the current (last) line
        ASSERT_TRUE(ui::isShown(d, "RzPanel_Spsl"));
        ui::setText(d, "xsl", "2");
        ui::key(d, Qt::Key_F5);
        EXPECT_EQ(till->hjje->text(), "432");
        EXPECT_EQ(pole.take(), pos::poleFrame("432.00"));

        dialogs.expect("F_Posxs_Fk", [&](QDialog *f) {
            EXPECT_EQ(printer.take(), pos::drawerCommand()); // the drawer opened before the payment
            EXPECT_EQ(ui::text(f, "yfje"), "432");
            ui::key(f, Qt::Key_F8); // mixed payment
            ui::setText(f, "tczk", "100");
            ui::setText(f, "tmlje", "0.3");
            ui::setText(f, "tfkje", "331.7");
            ui::render(f);
            boxes.expect("该会员卡余额不足", Msg::Answer::Yes);
            ui::key(f, Qt::Key_F5);
        });
        ui::key(d, Qt::Key_F5);
        EXPECT_NE(till->gldjh->text(), djh); // a new empty bill
        EXPECT_EQ(till->hjje->text(), "0");
        EXPECT_EQ(ui::text(d, "hy_bh"), "");
        EXPECT_EQ(pole.take(), pos::poleFrame("0.00"));

        ui::key(d, Qt::Key_F6); // the drawer on its key
        EXPECT_EQ(printer.take(), pos::drawerCommand());
        ui::render(d);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("btn_Menu2_BtnA");
    EXPECT_EQ(dialogs.pending(), 0);

    EXPECT_EQ(rowsText(openSelect("select pos_yfje,pos_mlje,pos_xj,pos_czk,pos_zffs,hy_sn from jxc_posxsd where gl_djh=?", {djh})),
              "431.7|0.3|331.7|100|5|100002");
    EXPECT_EQ(queryScalar("select count(*) from jxc_posxssp where gl_djh=?", {djh}), "2");
    EXPECT_EQ(rowsText(openSelect("select ls_status,ls_dhbz,ls_kmmc,ls_checker from jxc_lsxsd where gl_djh=?", {djh})),
              "1|1|现金|admin");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc<>'99'", {djh}), "0");
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='10010003'"), 90);
    EXPECT_DOUBLE_EQ(num("select t_sl from jxc_tkc where g_sn='10010001' and t_ph='A0'"), 3);
    EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='10010001'"), 13);
    EXPECT_DOUBLE_EQ(num("select sum(xj_je) from jxc_xjyh where gl_djh=?", {djh}), 431.7);
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk where gl_djh=?", {djh}), "1");
    EXPECT_DOUBLE_EQ(num("select hy_zhje from jxc_hyxx where hy_sn='100002'"), 0);
    const double points = num("select hy_jf from jxc_hyxx where hy_sn='100002'");
    EXPECT_GT(points, 0);
    EXPECT_DOUBLE_EQ(num("select pos_zjf from jxc_posxsd where gl_djh=?", {djh}), points);

    ASSERT_EQ(out.printed.size(), 1);
    const QString receipt = out.printed[0].text();
    EXPECT_TRUE(receipt.contains("轮椅")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("联合结账"));
    EXPECT_TRUE(receipt.contains("2024-001"));

    waitFor([this] { return !server.requests.isEmpty(); });
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(QByteArray::fromPercentEncoding(server.requests[0].rawValue("msg")))
                    .startsWith("王五消费431.7元，积分"));
    EXPECT_FALSE(exited);
}

TEST_F(TillWindow, WithoutTheRightTheProgramEnds)
{
    execSql("update jxc_admin set r_sn='100002' where a_sn='100001'");
    execSql("insert into jxc_role (r_sn,r_name,xsgl) values ('100002','收银','')");
    signIn("100001", "admin", "100002");
    boxes.expect("您没有使用POS系统的权限，系统将退出！");
    dialogs.expect("F_PosMainForm", [](QDialog *d) { d->reject(); });
    TF_PosMainForm till;
    till.showModal();
    EXPECT_TRUE(exited);
}

TEST_F(TillWindow, CancelledCheckoutAtCloseKeepsTheBillAndNoPoleWithoutPort)
{
    execSql("update jxc_poscs set pos_kxjk=0,pos_qxjk=0");
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        type(d, "6900002");
        boxes.expect("所选商品还未保存，是否保存？", Msg::Answer::Yes);
        dialogs.expect("F_Posxs_Fk", [](QDialog *f) { ui::key(f, Qt::Key_Escape); });
        ui::key(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui::text(d, "pos_Status"), "销售状态");
        boxes.expect("所选商品还未保存，是否保存？", Msg::Answer::No);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    TF_PosMainForm till;
    till.showModal();
    EXPECT_EQ(pole.take(), "");
    EXPECT_EQ(printer.take(), "");
    EXPECT_EQ(queryScalar("select count(*) from jxc_lsxssp"), "0");
}

TEST_F(TillWindow, GiftRedemptionFromTheTillMenuLeavesTheCardBalance)
{
    execSql("update jxc_hyxx set hy_zhje=80 where hy_sn='100002'");
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        dialogs.expect("F_Posxs_SeleHy", [](QDialog *m) {
            ui::setText(m, "tbh", "2024-001");
            ui::setText(m, "tpwd", "1234");
            ui::key(m, Qt::Key_F5);
        });
        ui::key(d, Qt::Key_F2);
        const QString balance = ui::text(d, "hy_zhye");
        ASSERT_FALSE(balance.isEmpty());
        auto *action = d->findChild<QAction *>("N_Dhzp");
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), "兑换赠品(&S)");
        EXPECT_TRUE(action->isEnabled());
        dialogs.expect("F_Dhzp", [](QDialog *g) {
            g->grab();
            ui::click(g, "btnExit");
        });
        action->trigger();
        EXPECT_EQ(ui::text(d, "hy_bh"), "2024-001");
        EXPECT_EQ(ui::text(d, "hy_zhye"), balance);
        ui::render(d);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    TF_PosMainForm till;
    till.showModal();
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_DOUBLE_EQ(num("select hy_zhje from jxc_hyxx where hy_sn='100002'"), 80);
}
