// One small book worked by hand and posted through the rules the forms
// call: two receipts at 10 and 13, a sale of 8 picked through the sales
// cart, a sales return of 2, a transfer of 4 to the second warehouse, a
// stocktake counting one short, a requisition of 3 and the return of 1
// through the return picker's cart. After every step and after every
// cancel (newest first) the stock rows, the batch rows and the ledger agree,
// and the figures are the hand-computed ones.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "base/prompter.h"
#include "books/doc_cart.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "engine/post_stock_docs.h"
#include "engine/un_check.h"
#include "production/dept_docs.h"
#include "sales/sales_docs.h"
#include "stock/stocktake.h"

#include <cmath>
#include <functional>
#include <iterator>

namespace {

// Each step posts or cancels through the real document rules, and figures() and expectAgreement()
// compare all three stores after every change.
class BookChainTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
        adminName = "admin";
        csKc = "0";
        csShdj = "1";
        execSql("update jxc_goods set g_sj=20,g_lsj=20 where g_sn=?", {P1});
        execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-06',?,0,0)", {W1});
    }
    void TearDown() override
    {
        // Every scripted answer must have been used by the end of the test.
        EXPECT_EQ(ask.pending(), 0);
        resetLoginState();
        PostingTest::TearDown();
    }
    ScriptedPrompter ask;

    // Stock and value of each warehouse, then each batch holding stock.
    QString figures()
    {
        // The result reads "warehouse:qty/value | warehouse:batch=qty". Zero rows are left out and
        // both halves are sorted, so the string depends only on the figures, not on row order.
        return text("select group_concat(f,' ') from (select ck_sn||':'||kc_sl||'/'||kc_zcb as f from jxc_kcsp where g_sn=? "
                    "and (kc_sl<>0 or kc_zcb<>0) order by ck_sn)",
                    {P1}) +
               " | " +
               text("select group_concat(f,' ') from (select ck_sn||':'||t_ph||'='||t_sl as f from jxc_tkc where g_sn=? "
                    "and t_sl<>0 order by ck_sn,t_ph)",
                    {P1});
    }
    // Each warehouse's stock row holds what its batches hold and what its
    // ledger ends with (quantity and value); the product's total is theirs.
    void expectAgreement()
    {
        // For each warehouse, the quantity must equal the sum of its batches, and both quantity
        // and value must equal the running balance on the newest ledger row.
        const ResultSet k = openSelect("select ck_sn,kc_sl,kc_zcb from jxc_kcsp where g_sn=?", {P1});
        double total = 0;
        for (int i = 0; i < k.rowCount(); ++i) {
            const QString ck = k.text(i, 0);
            SCOPED_TRACE(ck.toStdString());
            const double kc = k.num(i, 1);
            total += kc;
            EXPECT_NEAR(num("select ifnull(sum(t_sl),0) from jxc_tkc where g_sn=? and ck_sn=?", {P1, ck}), kc, 1e-9);
            // Newest first by document date, with ties on the same date broken by the later id.
            const ResultSet last = openSelect("select gl_kc,gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? "
                                              "order by gl_kdrq desc,id desc limit 1",
                                              {P1, ck});
            // A warehouse with no ledger rows must hold nothing.
            if (last.isEmpty()) {
                EXPECT_EQ(kc, 0);
                continue;
            }
            EXPECT_NEAR(last.num(0, 0), kc, 1e-9);
            EXPECT_NEAR(last.num(0, 1), k.num(i, 2), 1e-9);
        }
        // The product's total stock must be the sum over its warehouses.
        EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {P1}), total, 1e-9);
    }
};

} // namespace

TEST_F(BookChainTest, EveryStepAndEveryCancelKeepsStockBatchesAndLedgerTogether)
{
    struct Step {
        const char *djh;
        std::function<void()> post;
        const char *after;
    };
    FixedAnswer yes(true);
    // The requisition step fills lyLine and the return step reads it, so the steps must run in
    // their listed order.
    qint64 lyLine = 0;
    const Step steps[] = {
        {"CJ24060110001",
         [&] {
             // 10 at 10 gives 10/100; the second receipt of 10 at 13 brings W1 to 20/230.
             addReceipt({"CJ24060110001", "2024-06-01 09:00", W1, {}, 100, 100}, {{P1, 10, 10, 10, 100, -1, "B1", "2025-06-01"}});
             ASSERT_EQ(auditCj("CJ24060110001"), "");
         },
         "100001:10/100 | 100001:B1=10"},
        {"CJ24060210001",
         [&] {
             addReceipt({"CJ24060210001", "2024-06-02 09:00", W1, {}, 130, 130}, {{P1, 10, 10, 13, 130, -1, "B2", "2026-06-01"}});
             ASSERT_EQ(auditCj("CJ24060210001"), "");
         },
         "100001:20/230 | 100001:B1=10 100001:B2=10"},
        // 8 picked at 20 from the first-expiring batch, costing the average 11.5.
        {"XS24060310001",
         [&] {
             sale::CartAdd a{P1, W1, CUS, "2024-06-03", "默认员工"};
             a.qty = 8;
             ASSERT_NE(sale::addCartRow(a), 0);
             const QString no = cart::copyTo(sale::xs(), "XS24060310001", "2024-06-03", true, true, false);
             sale::SaleHeader h{no, "2024-06-03", CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 160, 160};
             h.account = CASH;
             qint64 id = 0;
             ASSERT_EQ(sale::saveSale(h, &id), "XS24060310001");
             ASSERT_EQ(sale::checkDj(id, no, yes), "");
             // The average cost is 230 / 20 = 11.5, so 8 units cost 92, taken from B1 as the
             // earlier-expiring batch. That leaves 12 units worth 230 − 92 = 138.
             EXPECT_EQ(text("select gl_zcb||'/'||t_ph from jxc_goodslist where gl_djh=?", {no}), "92/B1");
         },
         "100001:12/138 | 100001:B1=2 100001:B2=10"},
        {"XT24060410001",
         [&] {
             // Two units return to B1 and the value rises by 23, which is 2 × 11.5, giving 14/161.
             addSalesReturn({"XT24060410001", "2024-06-04 09:00", W1, {}, -40, -40}, {{P1, 2, 2, 20, 40, -1, "B1", "2025-06-01", 23}});
             ASSERT_EQ(auditXt("XT24060410001"), "");
         },
         "100001:14/161 | 100001:B1=4 100001:B2=10"},
        {"DB24060510001",
         [&] {
             // 4 units of B2 at 11.5 = 46 move to W2, so W1 drops from 161 to 115 and W2 starts at
             // 4/46.
             execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,dw_name,a_name,t_ph,t_yxq,t_scrq,t_mjph,"
                     "idck,gl_djh2) values ('DB24060510001',?,4,4,11.5,0,46,'台','admin','B2','2026-06-01','','',0,'')",
                     {P1});
             execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,db_note,a_name) "
                     "values ('DB24060510001',?,?,'2024-06-05 09:00',0,'','',?,'','admin')",
                     {W1, W2, STAFF});
             ASSERT_TRUE(auditDb(db().lastInsertId(), "DB24060510001", ask).posted());
         },
         "100001:10/115 100002:4/46 | 100001:B1=4 100001:B2=6 100002:B2=4"},
        // B1 counted 3 against a book of 4.
        {"PD24060610001",
         [&] {
             const stocktake::BatchKey b{P1, "B1", "2025-06-01", "", ""};
             const stocktake::BatchBook book = stocktake::batchBook(W1, b);
             ASSERT_EQ(book.sl, 4);
             // A count of 3 against a book of 4 is one short at 11.5, so W1 goes from 115 to
             // 103.5.
             ASSERT_EQ(stocktake::writeCountLine(stocktake::CountMode::CartAdd, 0, {b, book.sl, 3, book.cost}), "");
             ASSERT_EQ(stocktake::copyCart("PD24060610001"), 1);
             const stocktake::Saved s = stocktake::save({"PD24060610001", "2024-06-06", W1, STAFF, ""}, "09:00", ask);
             ASSERT_TRUE(s.audited) << s.notice.toStdString();
         },
         "100001:9/103.5 100002:4/46 | 100001:B1=3 100001:B2=6 100002:B2=4"},
        {"LY24060710001",
         [&] {
             // 3 units of B2 at 11.5 = 34.5 leave W1: 103.5 − 34.5 = 69, and B2 falls from 6 to 3.
             execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,a_name,ly_flag,t_ph,t_ph2,t_yxq,"
                     "t_scrq,t_mjph,idck,gl_djh2) values ('LY24060710001',?,3,3,1,11.5,34.5,'台','admin',1,'','B2','2026-06-01',"
                     "'','',0,'')",
                     {P1});
             const deptdocs::Head h{"LY24060710001", "2024-06-07", W1, "主仓库", "100001", "默认部门", STAFF, "默认员工", ""};
             const deptdocs::Saved s = deptdocs::save(deptdocs::requisitionKind(), h, "09:00", ask);
             ASSERT_TRUE(s.audited) << s.notice.toStdString();
             lyLine = qint64(num("select id from jxc_bmlysp where gl_djh='LY24060710001'"));
         },
         "100001:6/69 100002:4/46 | 100001:B1=3 100001:B2=3 100002:B2=4"},
        // One back through the return picker's cart, at the cost it left at.
        {"LT24060810001",
         [&] {
             const qint64 row = deptdocs::addReturnCartRow(lyLine, W1, "2024-06-08");
             ASSERT_NE(row, 0);
             // One unit comes back at the 11.5 it left at, so W1 rises to 80.5 and B2 to 4.
             ASSERT_EQ(deptdocs::writeReturnLine(deptdocs::LineMode::CartModi, row, {}, {lyLine, 1, 11.5, {}}), "");
             const QString no = cart::copyTo(deptdocs::returnKind(), "LT24060810001", "2024-06-08", true, false, false);
             const deptdocs::Head h{no, "2024-06-08", W1, "主仓库", "100001", "默认部门", STAFF, "默认员工", ""};
             const deptdocs::Saved s = deptdocs::save(deptdocs::returnKind(), h, "09:00", ask);
             ASSERT_TRUE(s.audited) << s.notice.toStdString();
         },
         "100001:7/80.5 100002:4/46 | 100001:B1=3 100001:B2=4 100002:B2=4"},
    };
    // was[i] holds the figures from before step i, so cancelling step i must bring back was[i].
    QStringList was{figures()};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.djh);
        s.post();
        EXPECT_EQ(figures(), QString::fromUtf8(s.after));
        expectAgreement();
        was << figures();
    }
    // Cancels run newest first, so each one undoes the latest posting still standing.
    for (int i = int(std::size(steps)) - 1; i >= 0; --i) {
        SCOPED_TRACE(std::string("cancel ") + steps[i].djh);
        // confirm is false, so no confirmation prompt is raised; the fixed yes answers any other
        // question.
        ASSERT_EQ(unCheckDoc(QString::fromLatin1(steps[i].djh), yes, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
        EXPECT_EQ(figures(), was[i]);
        expectAgreement();
    }
}
