// A picker's cart belongs to the window that filled it: two workstations
// signed in under one operator each keep their own cart rows. Neither sees
// the other's rows, takes them into its document, nor empties them. A line
// or cart row a stale grid reaches by its id is changed or deleted only
// while it is still the window's.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"
#include "books/combos.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/unsaved_lines.h"
#include "books/doc_scan.h"
#include "books/line_owner.h"
#include "base/refusal.h"
#include "members/gift_redemption.h"
#include "purchase/receipts.h"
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

// With "同一条码不能重复添加商品" ticked, a scan is refused as repeated only
// when the product stands on the window's own lines: another window that
// drew the same free number and scanned the product first does not count.
TEST_F(CartOwnershipTest, ARepeatedScanCountsOnlyTheWindowsLines)
{
    const QString today = "2024-06-30";
    execSql("update jxc_goods set g_sptm='6900001' where g_sn=?", {P1});
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const struct {
        const char *name;
        const char *prefix;
        // With the option ticked, into number `no` (the number the line went
        // under): the refusal, "" for a line added.
        std::function<QString(QString &no)> scan;
    } scans[] = {
        {"sale", "XS",
         [&](QString &no) {
             const sale::ScanResult r = sale::scanBarcode({no, today, W1, "100001", "管理员", true}, "6900001", ask);
             no = r.docNo;
             return r.message;
         }},
        {"transfer", "DB",
         [&](QString &no) {
             const stockdocs::ScanResult r = stockdocs::scanTransfer(no, today, W1, "6900001", true, ask);
             no = r.djh;
             return r.message;
         }},
        {"requisition", "LY",
         [&](QString &no) {
             const docs::ScanResult r = deptdocs::scanRequisition(no, today, W1, "6900001", true, ask);
             no = r.docNo;
             return r.message;
         }},
    };
    for (const auto &s : scans) {
        SCOPED_TRACE(s.name);
        const QString drawn = QLatin1String(s.prefix) + "24063010001";
        Workstation b("admin");
        ASSERT_EQ(b.run([&] {
            QString no = drawn;
            return s.scan(no);
        }),
                  "");
        // A's grid under the same number is empty: its first scan is no
        // repeat (its line moves to a free number); the next one is.
        QString no = drawn;
        EXPECT_EQ(s.scan(no), "");
        EXPECT_EQ(s.scan(no), docs::kScanDuplicate);
        execSql(QStringLiteral("delete from %1").arg(QLatin1String(docKind(s.prefix)->lines)));
    }
}

// A document saved keeps no window's mark on its lines: the save releases
// them in its write, so the index on the mark holds unsaved lines only and
// the window started again does not come back to them.
TEST_F(CartOwnershipTest, EverySaveReleasesTheWindowsMarkOnItsLines)
{
    const QString today = "2024-06-30";
    execSql("update jxc_goods set g_sptm='6900001' where g_sn=?", {P1});
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const struct {
        const char *prefix;
        std::function<QString(const QString &no)> scan; // a line under the number: the number used
        std::function<QString(const QString &no)> save; // the number saved
    } roads[] = {
        {"XS", [&](const QString &no) { return sale::scanBarcode({no, today, W1, CUS, "管理员"}, "6900001", ask).docNo; },
         [&](const QString &no) { return sale::saveSale({no, today, CUS, "", W1, "", STAFF, "", 10, 10}); }},
        {"CJ", [&](const QString &no) { return receipt::scanBarcode(no, today, "6900001", false, "管理员").docNo; },
         [&](const QString &no) { return receipt::saveReceipt({no, today, SUP, "", W1, "", STAFF, "", 10, 10}); }},
        {"DB", [&](const QString &no) { return stockdocs::scanTransfer(no, today, W1, "6900001", false, ask).djh; },
         [&](const QString &no) { return stockdocs::save(*docKind("DB"), {no, today, W1, "", W2, "", STAFF, ""}, "10:00", ask).djh; }},
        {"LY", [&](const QString &no) { return deptdocs::scanRequisition(no, today, W1, "6900001", false, ask).docNo; },
         [&](const QString &no) {
             return deptdocs::save(deptdocs::requisitionKind(), {no, today, W1, "", "100001", "", STAFF, ""}, "10:00", ask).djh;
         }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.prefix);
        const DocKind &k = *docKind(r.prefix);
        const QString no = r.scan(QLatin1String(r.prefix) + "24063010001");
        ASSERT_EQ(ownUnsavedNo(k), no);
        ASSERT_EQ(r.save(no), no);
        EXPECT_GT(linesUnder(k, no), 0);
        EXPECT_EQ(num(QStringLiteral("select count(*) from %1 where a_owner is not null").arg(QLatin1String(k.lines))), 0);
        EXPECT_EQ(ownUnsavedNo(k), "");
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

// Every road by which a window reaches one of its lines by the id its grid
// shows (the entry grid's cell edit, a line editor's save, the delete, and
// the same on the picker's cart) changes nothing once the line is no
// longer the window's: another window's line under the number, a line a
// document was saved with, another window's line under an id this window
// deleted. Each road still changes the window's own line.
TEST_F(CartOwnershipTest, ALineReachedByItsIdIsChangedOnlyWhileItIsTheWindows)
{
    const QString date = "2024-06-30";
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const auto refusal = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const Refusal &r) {
            return r.text();
        }
        return QString();
    };
    using Road = std::function<QString(const QString &no, qint64 id)>;
    const struct {
        const char *name, *prefix;
        Road road;
    } roads[] = {
        {"receipt grid cell", "CJ", [](const QString &no, qint64 id) { return receipt::setChange(id, "sl", "7", {no}); }},
        {"receipt line editor", "CJ",
         [&](const QString &no, qint64 id) {
             LineValues v;
             v.gSn = P1;
             v.sl = v.zsl = 7;
             return refusal([&] { writeLine(*docKind("CJ"), LineEditMode::DocModi, id, no, date, v, false, true); });
         }},
        {"receipt delete", "CJ",
         [](const QString &no, qint64 id) { return deleteWindowLine(*docKind("CJ"), no, id) ? QString() : kLineGone; }},
        {"sale grid cell", "XS",
         [](const QString &no, qint64 id) {
             bool written = false;
             const QString r = sale::setChange(id, "sl", "7", &written, {no});
             return written ? QString() : r;
         }},
        {"sale gift line editor", "XS",
         [&](const QString &no, qint64 id) {
             sale::GiftLine g;
             g.target = sale::GiftTarget::Line;
             g.rowId = id;
             g.gSn = P1;
             g.ckSn = W1;
             g.date = date;
             g.qty = 7;
             g.docNo = no;
             return sale::writeGift(g);
         }},
        {"sale delete", "XS",
         [](const QString &no, qint64 id) { return deleteWindowLine(*docKind("XS"), no, id) ? QString() : kLineGone; }},
        {"transfer line editor", "DB",
         [](const QString &no, qint64 id) {
             stockdocs::TransferLine l;
             l.gSn = P1;
             l.sl = 7;
             l.entryNo = no;
             return stockdocs::writeTransferLine(stockdocs::TransferLineMode::Line, id, l);
         }},
        {"split result line editor", "CF",
         [](const QString &no, qint64 id) {
             splitdocs::Line l;
             l.gSn = P1;
             l.ckSn = W1;
             l.sl = 7;
             l.entryNo = no;
             return splitdocs::writeLine(*docKind("CF"), splitdocs::LineMode::Line, id, l);
         }},
        {"stocktake count editor", "PD",
         [](const QString &no, qint64 id) {
             return stocktake::writeCountLine(stocktake::CountMode::Line, id, {{P1, "", "", "", ""}, 0, 7, 1, no});
         }},
        {"requisition line editor", "LY",
         [](const QString &no, qint64 id) {
             deptdocs::Line l;
             l.gSn = P1;
             l.sl = 7;
             l.entryNo = no;
             return deptdocs::writeRequisitionLine(deptdocs::LineMode::Line, id, l);
         }},
        {"gift quantity", "DH", [](const QString &no, qint64 id) { return members::setGiftQuantity(no, id, 7); }},
    };
    enum class Now { Others, Saved, IdTaken };
    const struct {
        const char *name;
        Now now;
    } states[] = {{"another window's unsaved line under the number", Now::Others},
                  {"the line a document was saved with", Now::Saved},
                  {"another window's line under an id this window deleted", Now::IdTaken}};
    Workstation b("admin");
    for (const auto &r : roads) {
        const DocKind &k = *docKind(r.prefix);
        const QString lines = QLatin1String(k.lines), number = QLatin1String(k.number), no = QLatin1String(k.prefix) + "24063010001";
        const auto insertLine = [&](const QString &mark, qint64 id) {
            execSql(QStringLiteral("insert into %1 (id,%2,g_sn,a_name,a_owner) values (?,?,?,'admin',?)").arg(lines, number),
                    {id ? QVariant(id) : QVariant(), no, P1, mark.isEmpty() ? QVariant() : QVariant(mark)});
            return db().lastInsertId();
        };
        const auto rows = [&] { return rowsText(openSelect("select * from " + lines + " order by id")); };
        for (const auto &s : states) {
            SCOPED_TRACE(std::string(r.name) + ": " + s.name);
            execSql("delete from " + lines);
            execSql("delete from " + QLatin1String(k.header));
            qint64 id = 0;
            switch (s.now) {
            case Now::Others: id = b.run([&] { return insertLine(lineOwner(), 0); }); break;
            case Now::Saved:
                id = insertLine(QString(), 0);
                execSql(QStringLiteral("insert into %1 (%2) values (?)").arg(QLatin1String(k.header), number), {no});
                break;
            case Now::IdTaken: {
                const qint64 mine = insertLine(lineOwner(), 0);
                ASSERT_TRUE(deleteWindowLine(k, no, mine));
                id = b.run([&] { return insertLine(lineOwner(), mine); });
                break;
            }
            }
            const QString before = rows();
            EXPECT_EQ(lineRowValues(lines, "*", id, false, no).rowCount(), 0) << "a line dialog shows nothing of it";
            EXPECT_EQ(r.road(no, id), kLineGone);
            EXPECT_EQ(rows(), before);
        }
        // The window's own line: the road goes through.
        execSql("delete from " + lines);
        execSql("delete from " + QLatin1String(k.header));
        const qint64 mine = insertLine(lineOwner(), 0);
        const QString before = rows();
        EXPECT_EQ(lineRowValues(lines, "*", mine, false, no).rowCount(), 1) << r.name;
        EXPECT_EQ(r.road(no, mine), "") << r.name;
        EXPECT_NE(rows(), before) << r.name;
        execSql("delete from " + lines);
    }

    // The picker's cart: another window's row under an id this one had.
    const qint64 row = cart::add(P1, 1, false, QString());
    execSql("delete from jxc_tempspxf2 where id=?", {row});
    b.run([&] { execSql("insert into jxc_tempspxf2 (id,g_sn,ts_sl,ts_dzl,a_name,a_owner) values (?,?,1,1,'admin',?)", {row, P1, lineOwner()}); });
    const QString before = rowsText(openSelect("select * from jxc_tempspxf2"));
    EXPECT_EQ(cart::setChange(row, "sl", "7", cart::Rounding::TwoStep), kLineGone);
    LineValues v;
    v.gSn = P1;
    v.sl = 7;
    EXPECT_EQ(refusal([&] { writeLine(*docKind("CJ"), LineEditMode::CartModi, row, QString(), date, v, false, true); }), kLineGone);
    EXPECT_EQ(rowsText(openSelect("select * from jxc_tempspxf2")), before);
}
