// Sales order rules: the editor's checks of an order (no stock or expiry,
// the margins at 2 decimals whatever cs_xsws), the picker's answers of one
// add action, a typed total with price 0, and the audit keeping another
// workstation's pending order under the same number.
#include "tests/sales/sales_fixture.h"
#include "base/prompter.h"
#include "sales/orders.h"
#include "sales/sales_docs.h"
#include "sales/tf_spdd_add.h"
#include "sales/tf_spdd_sele.h"
#include "tests/support/dialogs.h"
#include "tests/support/scripted_prompter.h"
#include "ui/data_grid.h"

#include <QDoubleSpinBox>
#include <gtest/gtest.h>

namespace {
const QString NO = QStringLiteral("XD24063010001");

PickTarget pickTarget()
{
    PickTarget t;
    t.docNo = NO;
    t.date = QStringLiteral("2024-06-30");
    t.ckSn = WH;
    t.ghsSn = KH;
    return t;
}
} // namespace

using OrderRules = SalesTest;

TEST_F(OrderRules, EditorChecksOfAnOrder)
{
    params({{"cs_xsws", "4"}, {"cs_zdzk", "0.8"}});
    // S1: purchase price 10; cost per base unit as given; no stock at all.
    stock(S1, 0, 10);
    const struct {
        double price, discount, qty, cost;
        const char *refusal; // "" none
        const char *question; // the first question asked ("" none); answered No
    } cases[] = {
        {9.996, 1, 1, 0, "", ""},                           // 10.00 at 2 decimals: not below the purchase price
        {9.994, 1, 1, 0, "", "打折后售价小于进价"},          // 9.99
        {12, 1, 1, 12.004, "", ""},                         // the cost 12.00 at 2 decimals
        {12, 1, 1, 12.006, "", "该商品销售价格低于其成本价格"}, // 12.01
        {13, 0.8, 5, 0, "", ""},                            // the lowest discount itself, more than the stock
        {12, 0.79, 1, 0, "商品的最低折扣为：“0.8”", ""},
        {12, 0, 1, 0, "打折率错误，重新输入！", ""},
        {12, 1, 0, 0, "数量不能为0或负数，重新输入！", ""},
    };
    for (const auto &c : cases) {
        sale::LineCheck l;
        l.gSn = S1;
        l.price = c.price;
        l.discount = c.discount;
        l.qty = c.qty;
        l.costPerBase = c.cost;
        l.stock = 0;
        l.ph = QStringLiteral("B1");
        l.yxq = QStringLiteral("2020-01"); // expired: not an order's concern
        l.goodsLeave = false;
        ScriptedPrompter ask;
        if (*c.question) ask.expect(QString::fromUtf8(c.question), false);
        bool declined = false;
        const QString r = sale::checkLine(l, ask, &declined);
        if (*c.refusal)
            EXPECT_TRUE(r.startsWith(QString::fromUtf8(c.refusal))) << c.price << " " << r.toStdString();
        else
            EXPECT_EQ(r, QString()) << c.price;
        EXPECT_EQ(declined, *c.question != 0) << c.price;
        EXPECT_EQ(ask.pending(), 0) << c.price;
    }
}

TEST_F(OrderRules, TypedTotalWithPriceZeroAndTheDeliveredQuantity)
{
    execSql("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,g_zhxs,dw_name,ls_dzl,ls_tax,ls_taxdj,ls_je,ls_taxje,"
            "ls_zje,ls_cksl) values (?,?,'admin',20,1,1,1,'台',1,0,20,20,0,20,1)",
            {NO, S1});
    const qint64 lineId = db().lastInsertId();
    LineTarget t{LineEditMode::DocModi, S1, lineId, NO, QStringLiteral("2024-06-30"), WH, KH};
    TF_Spdd_Sele e(t);
    dialogs.expect("F_Spdd_Sele", [this](QDialog *d) {
        ui::setText(d, "tgsj", QStringLiteral("0"));
        ui::setText(d, "tsl", QStringLiteral("3"));
        ui::setText(d, "tzje", QStringLiteral("45"));
        boxes.expect("打折后售价小于进价", Msg::Answer::Yes);
        boxes.expect("该商品销售价格低于其成本价格", Msg::Answer::Yes);
        ui::click(d, "btnOK");
    });
    e.showModal();
    EXPECT_EQ(text("select ls_dj||'/'||ls_sl||'/'||ls_dzl||'/'||ls_tax||'/'||ls_taxdj||'/'||ls_zje||'/'||ls_cksl from jxc_xssp where id=?",
                   {lineId}),
              QStringLiteral("15/3/1/0/15/45/3"));
}

// A figure no line can hold is refused where it is typed, the line as it was.
TEST_F(OrderRules, TheEditorRefusesImpossibleFiguresWhereTyped)
{
    execSql("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,g_zhxs,dw_name,ls_dzl,ls_tax,ls_taxdj,ls_je,ls_taxje,"
            "ls_zje,ls_cksl) values (?,?,'admin',20,1,1,1,'台',1,0,20,20,0,20,1)",
            {NO, S1});
    const qint64 lineId = db().lastInsertId();
    struct Case { const char *price, *qty, *says; };
    const Case cases[] = {
        {"20", "1e15", "“1e15”不是有效的数值"},
        {"1e300", "1", "参考售价“1e300”不是有效的数值"},
        {"20", "1e300", "“1e300”不是有效的数值"},
        {"5e13", "2", "总计“100000000000000”不是有效的数值"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.price + std::string("x") + c.qty);
        LineTarget t{LineEditMode::DocModi, S1, lineId, NO, QStringLiteral("2024-06-30"), WH, KH};
        TF_Spdd_Sele e(t);
        dialogs.expect("F_Spdd_Sele", [this, &c](QDialog *d) {
            ui::setText(d, "tgsj", QString::fromLatin1(c.price));
            ui::setText(d, "tsl", QString::fromLatin1(c.qty));
            boxes.expect(QString::fromUtf8(c.says));
            ui::click(d, "btnOK");
            EXPECT_TRUE(d->isVisible());
            d->reject();
        });
        e.showModal();
        EXPECT_EQ(text("select ls_dj||'/'||ls_sl||'/'||ls_zje from jxc_xssp where id=?", {lineId}), QStringLiteral("20/1/20"));
    }
}

TEST_F(OrderRules, PickerAnswersHoldForOneAddAction)
{
    // Less than one in stock: with cs_kc off one refusal, then silent skips.
    stock(S1, 0.5, 10);
    stock(S2, 0.5, 4);
    TF_Spdd_Add p;
    dialogs.expect("F_Spdd_Add", [this](QDialog *d) {
        auto *p = static_cast<TF_Spdd_Add *>(d);
        ASSERT_EQ(p->cxGridView->rowCount(), 3);
        p->cxGridView->selectRows({0, 1, 2});
        boxes.expect("库存数量小于销售数量，不能销售！");
        ui::key(p, Qt::Key_F8);
        EXPECT_EQ(p->qCart.recordCount(), 1);
        // In stock now: the two added, the wheelchair's duplicate answered No.
        salesStock(S1, 10, 10);
        salesStock(S2, 10, 4);
        boxes.expect("该商品已添加，需要重复添加吗？", Msg::Answer::No);
        p->cxGridView->selectRows({0, 1, 2});
        ui::key(p, Qt::Key_F8);
        EXPECT_EQ(p->qCart.recordCount(), 3);
        // All three again: No to the first duplicate leaves out the rest silently.
        boxes.expect("该商品已添加，需要重复添加吗？", Msg::Answer::No);
        p->cxGridView->selectRows({0, 1, 2});
        ui::key(p, Qt::Key_F8);
        EXPECT_EQ(p->qCart.recordCount(), 3);
        ui::render(p);
        ui::key(p, Qt::Key_F5);
    });
    EXPECT_EQ(p.pick(pickTarget()), NO);
    EXPECT_EQ(text("select count(*) from jxc_xssp where gl_djh=?", {NO}), QStringLiteral("3"));
    EXPECT_EQ(text("select g_sn||'/'||ls_sl||'/'||ls_cksl||'/'||ls_zhje from jxc_xssp where gl_djh=? and g_sn=?", {NO, S3}),
              QStringLiteral("10010003/1/1/100"));
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(OrderRules, AuditKeepsAnotherWorkstationsPendingOrder)
{
    auto order = [](const QString &op) {
        execSql("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zje,ls_cksl) values (?,?,?,10,3,30,3)", {NO, S1, op});
        execSql("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,a_name,ls_status,ls_qk) "
                "values (?,'100001','100001','2024-06-30 10:00',30,30,'100001',?,0,0)",
                {NO, op});
        return db().lastInsertId();
    };
    const qint64 mine = order("admin"), theirs = order("other");
    EXPECT_EQ(sorder::checkDj(mine, NO), "");
    EXPECT_EQ(text("select ls_status||'/'||ls_checker from jxc_xsd where id=?", {mine}), QStringLiteral("1/admin"));
    EXPECT_EQ(text("select ls_cksl||'/'||(id2=id) from jxc_xssp where gl_djh=?", {NO}), QStringLiteral("0/1"));
    const QString moved = text("select gl_djh from jxc_xsd where id=?", {theirs});
    ASSERT_NE(moved, NO);
    EXPECT_EQ(text("select ls_status from jxc_xsd where id=?", {theirs}), QStringLiteral("0"));
    EXPECT_EQ(text("select count(*) from jxc_xssp where gl_djh=? and a_name='other'", {moved}), QStringLiteral("1"));
}
