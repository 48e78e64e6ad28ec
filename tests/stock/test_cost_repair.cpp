// The cost difference repair as the summary's 差额核对 opens it, with the
// summary's rows: a receipt entered after a sale but dated before it leaves
// the sale at the old cost; a difference of exactly 1 is not repaired unless
// asked, and "修改原始单据的价格" carries the new cost into the sale's lines.
#include "engine/post_docs.h"
#include "ui/form_registry.h"
#include "ui/query_form/query_args.h"
#include "tests/support/posting_fixture.h"

#include <QComboBox>
#include <QDateEdit>

namespace {
class CostRepairTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addReceipt({"CJ1", "2024-06-01"}, {{P1, 10, 10, 5, 50}});
        checkCj("CJ1");
        addSale({"XS1", "2024-06-05"}, {{P1, 4, 4, 20, 80, -1, {}, {}, 20}});
        checkXs("XS1");
        addReceipt({"CJ2", "2024-06-03"}, {{P1, 10, 10, 8, 80}}); // entered later, dated before the sale
        checkCj("CJ2");
    }
    // Opens the repair as the summary does; true when it ran.
    bool repair(double difference, const std::function<void(QDialog *)> &answer)
    {
        CostDifferenceRows rows;
        rows.rows = {{"00000000", "折扣", 50}, {P1, "血压计", difference}};
        rows.current = 1;
        rows.from = "2024-06-01";
        dialogs.expect("F_Jxctj_Cehd", [answer](QDialog *d) {
            EXPECT_TRUE(ui::text(d, "tmsg").startsWith("当前商品：10010001  血压计，差额："));
            EXPECT_EQ(ui::find<QDateEdit>(d, "tdate")->date(), QDate(2024, 6, 1));
            answer(d);
        });
        return openForm("TF_Jxctj_Cehd", nullptr, QVariant::fromValue(rows)).toBool();
    }
    double saleCost() { return num("select ls_cbj from jxc_lsxssp where gl_djh='XS1'"); }
};
} // namespace

TEST_F(CostRepairTest, DifferenceOfOneOnlyWhenAskedAndTheSaleLinesWithTheFlag)
{
    const double before = saleCost();
    ASSERT_NE(before, 6.5);
    const QString ledgerBefore = text("select gl_cbj from jxc_goodslist where gl_djh='XS1'");

    // No: nothing runs
    boxes.expect("金额核对会修改数据", Msg::Answer::No);
    EXPECT_FALSE(repair(1, [](QDialog *d) { ui::key(d, Qt::Key_F5); }));

    // a difference of exactly 1 is left alone
    boxes.expect("金额核对会修改数据", Msg::Answer::Yes);
    boxes.expect("单价同步完成！");
    EXPECT_TRUE(repair(1, [](QDialog *d) { ui::key(d, Qt::Key_F5); }));
    EXPECT_EQ(text("select gl_cbj from jxc_goodslist where gl_djh='XS1'"), ledgerBefore);

    // asked for: the ledger's sale at the average (50 + 80) / 20, the
    // document's line untouched without the flag
    boxes.expect("金额核对会修改数据", Msg::Answer::Yes);
    boxes.expect("单价同步完成！");
    EXPECT_TRUE(repair(1, [](QDialog *d) {
        ui::check(d, "chkZero", true);
        ui::key(d, Qt::Key_F5);
    }));
    EXPECT_EQ(num("select gl_cbj from jxc_goodslist where gl_djh='XS1'"), 6.5);
    EXPECT_EQ(saleCost(), before);

    // every product in every warehouse, with the documents' prices
    boxes.expect("金额核对会修改数据", Msg::Answer::Yes);
    boxes.expect("单价同步完成！");
    EXPECT_TRUE(repair(-3, [](QDialog *d) {
        ui::select(d, "comFw", "所有商品");
        ui::check(d, "chkXg", true);
        ui::key(d, Qt::Key_F5);
    }));
    EXPECT_EQ(saleCost(), 6.5);
    EXPECT_EQ(num("select ls_zcb from jxc_lsxssp where gl_djh='XS1'"), 26);
}
