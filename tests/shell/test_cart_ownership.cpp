// A picker's cart belongs to the window that filled it: two workstations
// signed in under one operator each keep their own cart rows. Neither sees
// the other's rows, takes them into its document, nor empties them.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"
#include "books/combos.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "production/dept_docs.h"
#include "purchase/returns.h"
#include "sales/sales_docs.h"
#include "sales/sales_returns.h"
#include "stock/split_docs.h"
#include "stock/stock_docs.h"
#include "stock/stocktake.h"

#include <functional>

namespace {

class CartOwnershipTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
        adminName = "admin";
        csShdj = "1";
        csFzdw = "0";
        addReceipt({"CJ24060110001", "2024-06-01 09:00", W1, {}, 100, 100}, {{P1, 10, 10, 10, 100, -1, "A1", "2026-12-31"}});
        ScriptedPrompter ask;
        ask.answerAllYes(true);
        ASSERT_EQ(auditCj("CJ24060110001"), "");
    }
    void TearDown() override
    {
        resetLoginState();
        PostingTest::TearDown();
    }
    // The rows the cart select shows this window.
    int shown(const QString &table)
    {
        return openSelect(cart::selectSql(table), cart::ownParams()).rowCount();
    }
    int linesUnder(const DocKind &k, const QString &no)
    {
        return int(num(QStringLiteral("select count(*) from %1 where %2=?").arg(QLatin1String(k.lines), QLatin1String(k.number)),
                       {no}));
    }
};

struct Picker {
    const char *name;
    QString table;
    std::function<void()> add;             // one row into the window's cart
    std::function<int(const QString &)> copy; // the cart into the document `no`: the lines it now has
};

TEST_F(CartOwnershipTest, TwoWorkstationsOfOneOperatorKeepTheirOwnCarts)
{
    const QString today = "2024-06-30";
    auto copyInto = [&](const DocKind &k, const QString &table, bool receivedAll = false) {
        return [&k, table, receivedAll, this](const QString &no) {
            const QString used = cart::copyTo(k, no, "2024-06-30", true, receivedAll, false, table);
            return linesUnder(k, used);
        };
    };
    const DocKind &pd = *docKind("PD");
    std::vector<Picker> pickers = {
        {"purchase receipt", cart::kTable, [] { cart::add(P1, 1, false, QString()); }, copyInto(*docKind("CJ"), cart::kTable, true)},
        {"sales", cart::kTable,
         [&] {
             sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
             sale::addCartRow(a);
         },
         copyInto(sale::xs(), cart::kTable, true)},
        {"sales return", cart::kTable, [&] { sreturn::addCartRow(P1, W1, CUS, today); },
         copyInto(*docKind("XT"), cart::kTable)},
        {"purchase return", cart::kTable, [] { preturn::addCartRow(P1, W1); }, copyInto(preturn::kind(), cart::kTable)},
        {"transfer", cart::kTable, [&] { stockdocs::addTransferCartRow(P1, W1, today, 1, QString()); },
         copyInto(*docKind("DB"), cart::kTable)},
        {"requisition", cart::kTable, [&] { deptdocs::addRequisitionCartRow(P1, W1, today); },
         copyInto(deptdocs::requisitionKind(), cart::kTable)},
        {"damage", "jxc_tempspxf", [] { stockdocs::addDamageCartRow(stockdocs::damageKind(false), P1, W1); },
         copyInto(stockdocs::damageKind(false), "jxc_tempspxf")},
        {"split results", "jxc_tempspxf", [&] { splitdocs::addResultCartRow(P1, W1, today, 1); },
         copyInto(*docKind("CF"), "jxc_tempspxf")},
        {"stocktake", "jxc_tempspxf", [] { stocktake::quickAdd(W1, {P1, "A1", "2026-12-31", "", ""}); },
         [&](const QString &no) {
             stocktake::copyCart(no);
             return linesUnder(pd, no);
         }},
    };
    LineValues typed;
    typed.gSn = P1;
    typed.sl = typed.zsl = 1;
    typed.dj = typed.zje = 10;
    pickers.push_back({"line editor", cart::kTable,
                       [&] { writeLine(*docKind("CD"), LineEditMode::CartAdd, 0, QString(), today, typed, false, false); },
                       copyInto(*docKind("CD"), cart::kTable)});
    const QStringList numbers{"CJ", "XS", "XT", "CT", "DB", "LY", "BS", "CF", "PD", "CD"};
    for (size_t i = 0; i < pickers.size(); ++i) {
        const Picker &p = pickers[i];
        SCOPED_TRACE(p.name);
        const QString prefix = numbers.at(int(i));
        Workstation b("admin");
        p.add();
        ASSERT_EQ(cart::count(p.table), 1);
        ASSERT_EQ(shown(p.table), 1);
        b.run([&] {
            // B sees none of A's rows, fills its own cart and takes only it.
            EXPECT_EQ(cart::count(p.table), 0);
            EXPECT_EQ(shown(p.table), 0);
            p.add();
            EXPECT_EQ(cart::count(p.table), 1);
            EXPECT_EQ(shown(p.table), 1);
            EXPECT_EQ(p.copy(prefix + "24063010001"), 1);
            EXPECT_EQ(cart::count(p.table), 0);
            // An import or picker opened on B empties only B's scratch rows.
            p.add();
            clearScratch();
        });
        // A's row is still in A's cart, and A's document gets it alone.
        EXPECT_EQ(cart::count(p.table), 1);
        EXPECT_EQ(p.copy(prefix + "24063010002"), 1);
        EXPECT_EQ(num("select count(*) from " + p.table), 0);
    }
}

// A cart row written before rows were marked is still its operator's.
TEST_F(CartOwnershipTest, AnUnmarkedRowIsTheOperatorsAndNoOneElses)
{
    execSql("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_dzl,a_name) values (?,10,1,1,1,'admin')", {P1});
    execSql("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_dzl,a_name) values (?,10,1,1,1,'李四')", {P1});
    EXPECT_EQ(cart::count(), 1);
    EXPECT_EQ(shown(cart::kTable), 1);
    cart::clear();
    EXPECT_EQ(text("select group_concat(a_name) from jxc_tempspxf2"), "李四");
}

} // namespace
