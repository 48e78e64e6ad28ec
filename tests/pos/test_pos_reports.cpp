// The till's reports from the main window's POS popup on a small book.
#include "books/login_state.h"
#include "books/rights.h"
#include "pos/tf_posxs_tc.h"
#include "shell/tf_main_form.h"
#include "tests/support/main_window.h"
#include "tests/support/posting_fixture.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"

#include <QComboBox>
#include <QFile>

namespace {

const QString LI = QStringLiteral("100003");

class PosReportsTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // 李四: 10 % of the profit above 2 a unit.
        execSql("insert into jxc_user (u_sn,u_name,u_jm,u_xs,u_jy,u_tcfs,u_tc,u_zdlr) values (?,'李四','LS',1,0,1,10,2)", {LI});
        // A till sale of two at 12 less 10 % over a cost of 9 (1.80 a unit
        // at the discounted price: below his minimum), and the bill's
        // discount of 5 on the pseudo-product.
        till(P1, 2, 12, 0.9, 9, 3.6);
        till(QStringLiteral("00000000"), 1, -5, 1, 0, -5);
    }
    void TearDown() override
    {
        delete F_Posxs_Tc;
        F_Posxs_Tc = nullptr;
        PostingTest::TearDown();
    }
    void till(const QString &g, double sl, double dj, double dzl, double cbj, double lr)
    {
        execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,u_name,ck_sn,ghs_sn,gl_sl,gl_dj,gl_dzl,gl_cbj,"
                "gl_zje,gl_je,gl_lr,gl_zcb,gl_fdmc) values ('xs','XS24061010001','2024-06-10 10:00:00',?,"
                "(select g_name from jxc_goods where g_sn=?),'李四','100001','100001',?,?,?,?,?,?,?,?,'99')",
                {g, g, sl, dj, dzl, cbj, sl * dj * dzl, sl * dj * dzl, lr, sl * cbj});
    }
    void setPosRight(bool on)
    {
        QString rights = text("select xsgl from jxc_role where r_sn='100001'");
        rights[21] = on ? QLatin1Char('1') : QLatin1Char('0');
        execSql("update jxc_role set xsgl=? where r_sn='100001'", {rights});
    }
};

TEST_F(PosReportsTest, CommissionCountsTheDiscountOnceAndExportsEvenWhenEmpty)
{
    TF_MainForm main;
    signInToMain(main, dialogs);
    dialogs.expect("F_Posxs_Tc", [&](QDialog *d) {
        auto *f = static_cast<TF_Posxs_Tc *>(d);
        EXPECT_EQ(f->comUser1->currentText(), QStringLiteral("所有员工"));
        // Only the discount counts: -5 at 10 %.
        ASSERT_EQ(f->Q_Xstj5.recordCount(), 1);
        EXPECT_EQ(f->Q_Xstj5.text(QStringLiteral("hz_flag")), QStringLiteral("2001"));
        EXPECT_DOUBLE_EQ(f->Q_Xstj5.num(QStringLiteral("hz_rkzje")), -5);
        EXPECT_DOUBLE_EQ(f->Q_Xstj5.num(QStringLiteral("hz_ckzje")), -0.5);
        EXPECT_EQ(f->cxGrid4View->cellText(0, QStringLiteral("hz_glkczje")), QStringLiteral("10.0000"));
        EXPECT_FALSE(f->cxGrid4View->column(QStringLiteral("hz_rksl"))->visible);
        // Another kind: nothing, and the empty grid still exports.
        ui::select(d, "comTcfs", QStringLiteral("商品按件数提成"));
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(f->Q_Xstj5.recordCount(), 0);
        const QString file = dir() + "tc.xlsx";
        dialogs.expectFile(file);
        ui::click(d, "btn_Export2");
        EXPECT_TRUE(QFile::exists(file));
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("act_Pos_Tc");
    EXPECT_EQ(dialogs.pending(), 0);

    // Without the till's reports right: refused.
    setPosRight(false);
    rightsChanged();
    boxes.expect(QStringLiteral("您没有权限进行POS销售提成！"));
    main.entryClick("act_Pos_Tc");
}

} // namespace
