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
#include "books/line_owner.h"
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

// Every road that enters lines without a cart (scans, copies of another
// document) marks them as the window's before it commits: a second
// workstation of the operator entering on the same number goes to a number
// of its own and leaves the first one's lines where they stand, even when it
// replaces its lines with a whole requisition.
TEST_F(CartOwnershipTest, EveryRoadThatEntersLinesMarksThemAsTheWindows)
{
    const QString today = "2024-06-30";
    execSql("update jxc_goods set g_sptm='6900001' where g_sn=?", {P1});
    // What an audited requisition left open, for the whole return.
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_zsl,g_zhxs,a_name,ly_flag) "
            "values ('LY24060210001',?,2,10,20,2,1,'admin',1)",
            {P1});
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const struct {
        const char *name;
        const DocKind &kind;
        std::function<QString(const QString &)> enter; // into number `no`: the number used
    } roads[] = {
        {"production scan", deptdocs::productionKind(),
         [&](const QString &no) { return deptdocs::scanProduction(no, today, "6900001", false).docNo; }},
        {"requisition scan", deptdocs::requisitionKind(),
         [&](const QString &no) { return deptdocs::scanRequisition(no, today, W1, "6900001", false, ask).docNo; }},
        {"requisition from a receipt", deptdocs::requisitionKind(),
         [&](const QString &no) { return deptdocs::copyReceipt("CJ24060110001", no, today).djh; }},
        {"whole requisition returned", deptdocs::returnKind(),
         [&](const QString &no) { return deptdocs::copyWholeRequisition("LY24060210001", no, today, true); }},
        {"transfer scan", *docKind("DB"), [&](const QString &no) { return stockdocs::scanTransfer(no, today, W1, "6900001", false, ask).djh; }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.name);
        const QString lines = QLatin1String(r.kind.lines);
        const QString start = QLatin1String(r.kind.prefix) + "24063010001";
        const QString a = r.enter(start);
        ASSERT_EQ(a, start);
        const int mine = linesUnder(r.kind, a);
        ASSERT_GT(mine, 0);
        EXPECT_EQ(num(QStringLiteral("select count(*) from %1 where gl_djh=? and ifnull(a_owner,'')<>?").arg(lines), {a, lineOwner()}),
                  0);
        Workstation b("admin");
        const QString onB = b.run([&] { return r.enter(start); });
        EXPECT_NE(onB, a);
        EXPECT_EQ(linesUnder(r.kind, a), mine);
        execSql(QStringLiteral("delete from %1 where gl_djh<>'LY24060210001'").arg(lines));
    }
    // The stocktake copies its cart into the number the form holds.
    stocktake::quickAdd(W1, {P1, "A1", "2026-12-31", "", ""});
    ASSERT_EQ(stocktake::copyCart("PD24063010001"), 1);
    EXPECT_EQ(text("select group_concat(ifnull(a_owner,'-')) from jxc_kcpdsp"), lineOwner());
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
