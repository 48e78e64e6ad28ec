// 差额核对 from 进销存汇总: a receipt entered after a sale but dated before
// it leaves the sale at the old cost, which the summary's cost view shows as
// a difference; the repair, asked to carry the price into the documents,
// puts the new average on the sale and its line and the difference goes.
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "reports/tf_jxchz.h"
#include "tests/reports/reports_fixture.h"

#include <QCheckBox>

namespace {

class CostDifferenceTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        execSql("update jxc_goods set gc_sn='1000'");
        addReceipt({"CJ24060110001", "2024-06-01 09:00:00", W1, {}, 100, 100}, {{P1, 10, 10, 10, 100}});
        ASSERT_EQ(auditCj(QStringLiteral("CJ24060110001")), QString());
        // 20 sold against the 10 in stock (the book allows negative stock): 10 a unit, 200.
        execSql("update jxc_xtcs set cs_kc=1");
        csKc = QStringLiteral("1");
        addSale({"XS24060310001", "2024-06-03 10:00:00", W1, {}, 600, 600}, {{P1, 20, 20, 30, 600, -1, {}, {}, 200}});
        ASSERT_EQ(auditXs(QStringLiteral("XS24060310001")), QString());
        // Entered afterwards, dated the day before the sale.
        addReceipt({"CJ24060210001", "2024-06-02 09:00:00", W1, {}, 200, 200}, {{P1, 10, 10, 20, 200}});
        ASSERT_EQ(auditCj(QStringLiteral("CJ24060210001")), QString());
        afterSignIn = [] { sysParams.summaryDifference = true; };
    }
    void TearDown() override
    {
        delete F_Jxchz;
        F_Jxchz = nullptr;
        ReportsTest::TearDown();
    }
};

TEST_F(CostDifferenceTest, RepairFromTheSummaryCarriesTheCostIntoTheSale)
{
    const QStringList cols = {"g_sn", "rksl", "rkzje", "cksl", "ckzje", "glkc", "ceje"};
    fromEntry(4, "btn_Menu4_Btn2", "F_Jxchz", [&](QDialog *d) {
        auto *f = static_cast<TF_Jxchz *>(d);
        ui::setText(d, "tkey", P1);
        ui::check(d, "chkJq", true);
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(shown(f->page(0).grid, cols), P1 + QStringLiteral(" 20 300 20 200 0 100"));
        dialogs.expect("F_Jxctj_Cehd", [](QDialog *c) {
            ui::check(c, "chkXg", true);
            ui::key(c, Qt::Key_F5);
        });
        boxes.expect(QStringLiteral("金额核对会修改数据"), Msg::Answer::Yes);
        boxes.expect(QStringLiteral("单价同步完成！"));
        ui::click(d, "btn_Jgtb");
        // Searched again: the sale at 15 a unit, no difference.
        EXPECT_EQ(shown(f->page(0).grid, cols), P1 + QStringLiteral(" 20 300 20 300 0 0"));
    });
    EXPECT_EQ(num("select ls_zcb from jxc_lsxssp where gl_djh='XS24060310001'"), 300);
    EXPECT_EQ(num("select ls_cbj from jxc_lsxssp where gl_djh='XS24060310001'"), 15);
}

} // namespace
