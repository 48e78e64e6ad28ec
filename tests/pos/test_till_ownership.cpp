// The till's open bill is its own: a document form or another till of the
// same operator never shares its lines, and a till started again takes back
// its bill whatever its number, with its member and its due.
#include "base/refusal.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/line_owner.h"
#include "pos/checkout.h"
#include "pos/held_bills.h"
#include "pos/open_bill.h"
#include "pos/returns.h"
#include "base/clock.h"
#include "tests/pos/pos_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"

using namespace pos;

namespace {

class TillOwnership : public PosTest {
protected:
    Till walkIn()
    {
        Till t;
        t.djh = newBillNo();
        t.ckSn = kCk;
        return t;
    }
    Till member()
    {
        Till t = walkIn();
        t.cardNo = "2024-001";
        t.hlZk = "0.9";
        return t;
    }
    void scan(Till &t, const QString &key) { addLine(t, lookupGoods(key, kCk).rows, 0); }
    Posted pay(const Till &t)
    {
        Sale s;
        s.djh = t.djh;
        s.ckSn = kCk;
        s.uSn = "100001";
        s.cardNo = t.cardNo;
        s.pay.due = s.pay.cash = billDue(t.djh).toDouble();
        return postSale(s);
    }
    QString linesOf(const QString &djh)
    {
        return text("select group_concat(g_sn||'/'||ls_zje,',') from (select * from jxc_lsxssp where gl_djh=? order by id)", {djh});
    }
};

} // namespace

// Workstation A has 商品销售 open with one unsaved line; workstation B, signed
// in as the same operator, opens the till, and so does A.
TEST_F(TillOwnership, TheTillAndADocumentFormOfOneOperatorShareNoLines)
{
    const DocKind &xs = *docKind("XS");
    const QString today = QStringLiteral("2024-05-15");
    LineValues wheelchair;
    wheelchair.gSn = "10010003";
    wheelchair.sl = 1;
    wheelchair.dj = wheelchair.zje = 30;
    const QString saleNo = writeLine(xs, LineEditMode::DocNew, 0, docs::provisionalNo(xs, today), today, wheelchair, false, true);
    Workstation b("admin");
    b.run([&] {
        EXPECT_NE(newBillNo(), saleNo);
        EXPECT_EQ(lineCount(saleNo), 0);
        EXPECT_EQ(billTotal(saleNo), "");
        EXPECT_EQ(openBill().djh, "");
        deleteAll(saleNo); // Esc, 否
    });
    EXPECT_NE(newBillNo(), saleNo);
    EXPECT_EQ(lineCount(saleNo), 0);
    deleteAll(saleNo);
    EXPECT_EQ(linesOf(saleNo), "10010003/30");
    // A's sale saves with its line; the document form never draws a number a till's bill holds.
    EXPECT_EQ(refitForSave(xs, saleNo, today), saleNo);
    Till t = walkIn();
    scan(t, "6900001");
    EXPECT_NE(docs::provisionalNo(xs, today), t.djh);
    EXPECT_EQ(linesOf(t.djh), "10010001/100");
}

// Held, the next customer paid, the held bill recalled, and the till stops;
// another cashier's till sells while it is down; at its start it takes back
// the recalled bill with its member and prices, and pays it with the member.
TEST_F(TillOwnership, ATillStartedAgainTakesBackItsOwnBill)
{
    Till held = member();
    scan(held, "6900001");
    scan(held, "6900002");
    scan(held, "6900003");
    repriceBill(held, "100003");
    const QString total = billTotal(held.djh);
    ASSERT_EQ(total, "135");
    holdBill(held.djh, held.cardNo, total, "100001", kCk);
    Till next = walkIn();
    ASSERT_NE(next.djh, held.djh);
    scan(next, "6900002");
    pay(next);
    ASSERT_EQ(recallBill(held.djh), "100002");

    Workstation other("李四");
    other.run([&] {
        EXPECT_EQ(openBill().djh, ""); // another cashier's till has no bill of this one's
        Till t = walkIn();
        EXPECT_NE(t.djh, held.djh);
        scan(t, "6900002");
        pay(t);
    });
    // Another workstation of the same cashier with a bill of its own.
    Workstation same("admin");
    Till theirs = same.run([&] {
        Till t = walkIn();
        scan(t, "6900003");
        return t;
    });
    ASSERT_NE(theirs.djh, held.djh);

    const OpenBill open = openBill();
    EXPECT_EQ(open.djh, held.djh);
    EXPECT_EQ(open.hySn, "100002");
    EXPECT_EQ(lineCount(open.djh), 3);
    EXPECT_EQ(billTotal(open.djh), total);
    EXPECT_EQ(same.run([] { return openBill().djh; }), theirs.djh);

    // Paid as the restarted till shows it: the member's card on the bill.
    Till back;
    back.djh = open.djh;
    back.ckSn = kCk;
    back.cardNo = memberPanel(open.hySn).cardNo;
    back.hlZk = memberPanel(open.hySn).hlZk;
    EXPECT_EQ(pay(back).hySn, "100002");
    EXPECT_EQ(text("select hy_sn||'/'||ls_yfje from jxc_lsxsd where gl_djh=?", {open.djh}), "100002/135");
    EXPECT_EQ(openBill().djh, "");
    EXPECT_EQ(same.run([] { return lineCount(openBill().djh); }), 1);
    // Paid lines no longer carry the till's mark: the start finds the open
    // bill among unsaved lines only, through the index on the mark.
    EXPECT_EQ(text("select count(*) from jxc_lsxssp where a_owner is not null and gl_djh in (select gl_djh from jxc_lsxsd)"), "0");
    const QString plan = rowsText(openSelect("explain query plan select gl_djh from jxc_lsxssp where a_owner=? and a_name=? and "
                                             "+gl_djh like ? order by id desc limit 1",
                                             {tillOwner(), adminName, "XS%"}));
    EXPECT_TRUE(plan.contains("ix_jxc_lsxssp_a_owner_a_name_where_a_owner_is_not_null")) << plan.toStdString();
}

// The till's return started again (a kill mid-return) takes back its own
// return lines with their sale, whatever their number, though a sales
// return form of the same operator holds a lower one; paid, the next start
// draws a fresh number.
TEST_F(TillOwnership, ATillReturnStartedAgainTakesBackItsLines)
{
    Till t = walkIn();
    scan(t, "6900001");
    scan(t, "6900002");
    const QString sale = pay(t).djh;
    const DocKind &xt = *docKind("XT");
    const QString today = todayText();
    // A sales return form of another workstation of the cashier draws first.
    Workstation form("admin");
    LineValues back;
    back.gSn = "10010003";
    back.sl = 1;
    const QString formNo = form.run([&] {
        return writeLine(xt, LineEditMode::DocNew, 0, docs::provisionalNo(xt, today), today, back, false, false);
    });
    const OpenReturn fresh = openReturn();
    EXPECT_FALSE(fresh.sale.loaded());
    const LoadedSale l = loadSale(sale, fresh.thDjh);
    ASSERT_EQ(l.refusal, "");
    ASSERT_GT(l.thDjh, formNo);
    const QString lines = text("select group_concat(g_sn||'/'||th_sl,',') from jxc_xsthsp where gl_djh=?", {l.thDjh});

    const OpenReturn again = openReturn();
    EXPECT_EQ(again.thDjh, l.thDjh);
    EXPECT_EQ(again.sale.saleNo, sale);
    EXPECT_EQ(again.sale.ckSn, l.sale.ckSn);
    EXPECT_EQ(text("select group_concat(g_sn||'/'||th_sl,',') from jxc_xsthsp where gl_djh=?", {l.thDjh}), lines);
    EXPECT_EQ(form.run([&] { return docs::provisionalNo(xt, today); }), formNo);

    Refund r;
    r.due = r.cash = refundOf(returnTotal(again.thDjh), QStringLiteral("2")).toDouble();
    EXPECT_EQ(postReturn(again.thDjh, again.sale, r), again.thDjh);
    const OpenReturn next = openReturn();
    EXPECT_FALSE(next.sale.loaded());
    EXPECT_NE(next.thDjh, again.thDjh);
    EXPECT_EQ(text("select count(*) from jxc_xsthsp where gl_djh=? and a_owner is not null", {again.thDjh}), "0");
}

// A bill whose lines are gone is no sale.
TEST_F(TillOwnership, APaymentForABillWithoutLinesIsRefused)
{
    Till t = walkIn();
    scan(t, "6900002");
    const QString due = billDue(t.djh);
    deleteAll(t.djh);
    Sale s;
    s.djh = t.djh;
    s.ckSn = kCk;
    s.uSn = "100001";
    s.pay.due = s.pay.cash = due.toDouble();
    EXPECT_THROW(postSale(s), Refusal);
    EXPECT_EQ(text("select count(*) from jxc_lsxsd"), "0");
}

// Till A holds a bill; till B (a second workstation of the cashier, or
// another cashier) opens 解挂 and lists it; A recalls it and pays, or
// deletes it. B's recall or delete of the line still in its list is refused
// inside the write, and the bill, paid or gone, stays as it is.
TEST_F(TillOwnership, AStaleListOfHeldBillsNeitherRecallsNorDeletesABill)
{
    const QString today = QStringLiteral("2024-05-15");
    const struct {
        const char *name;
        const char *cashier; // B's
        bool paid;           // A paid the recalled bill (else deleted it held)
        bool recall;         // B recalls (else deletes)
    } cases[] = {{"same cashier recalls a paid bill", "admin", true, true},
                 {"same cashier deletes a paid bill", "admin", true, false},
                 {"another cashier recalls a paid bill", "李四", true, true},
                 {"another cashier deletes a paid bill", "李四", true, false},
                 {"recall of a deleted bill", "admin", false, true},
                 {"delete of a deleted bill", "李四", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Till t = walkIn();
        scan(t, "6900001");
        scan(t, "6900002");
        holdBill(t.djh, t.cardNo, billTotal(t.djh), "100001", kCk);
        Workstation b(QString::fromUtf8(c.cashier));
        ASSERT_EQ(b.run([&] { return heldBills(today, today, "").run().rowCount(); }), 1);
        if (c.paid) {
            ASSERT_EQ(recallBill(t.djh), "");
            pay(t);
        } else {
            deleteHeld(t.djh);
        }
        const auto book = [&] {
            return text("select (select count(*) from jxc_posxssp where gl_djh=?)||'/'||(select count(*) from jxc_posxsd where gl_djh=?)"
                        "||'/'||(select count(*) from jxc_lsxssp where gl_djh=?)||'/'||(select count(*) from jxc_lsxsd where gl_djh=?)",
                        {t.djh, t.djh, t.djh, t.djh});
        };
        const QString before = book();
        EXPECT_EQ(before, c.paid ? "2/1/2/1" : "0/0/0/0");
        const QString refused = b.run([&] {
            return refusalOf([&] {
                if (c.recall)
                    recallBill(t.djh);
                else
                    deleteHeld(t.djh);
            });
        });
        EXPECT_EQ(refused, c.paid ? kBillSaved : QStringLiteral("该单据已被删除，不能修改！"));
        EXPECT_EQ(book(), before);
        EXPECT_EQ(b.run([] { return openBill().djh; }), "");
    }
}
