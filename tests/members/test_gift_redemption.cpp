// Gift redemption: the member lookup and the limit periods, the lines, the
// confirmation's checks and what it posts (stock by batch, the expense, the
// points), the stock check, a number taken meanwhile, a failure half-way;
// the window from the member window and by name.
#include "tests/members/member_form_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"
#include "base/refusal.h"
#include "books/doc_refit.h"
#include "members/card_services.h"
#include "members/gift_redemption.h"
#include "members/member_records.h"
#include "members/tf_dhzp.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "pos/open_bill.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace members;

// Fixture for every test here: member 100002 (card 8001, name 甲) with 100 points, gifts G1 to G3
// stocked in warehouse 100001, and G1 split into two batches.
class GiftTest : public MemberFormTest {
protected:
    void SetUp() override
    {
        MemberFormTest::SetUp();
        csSms = "False";
        // Type 2 is the weekly period in redemptionPeriod, so redemptionLimitMessage checks
        // Sunday-to-Sunday weeks; setting it to "0" later turns the limit off.
        jfIcktype = "2";
        // The 100 is the starting point balance the confirmation tests count down from: 100 − 60 =
        // 40, and 100 − 20 = 80 in the window test.
        addMember("100002", "8001", "甲", 0, 100, "1990-07-01", "13900000001");
        // Two gifts in the main warehouse; the first held in two batches.
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_iszp,g_sy,g_zpjf,g_kc) values "
                "('G1','水杯','SB','个',1,1,20,5),('G2','纸巾','ZJ','包',1,1,0,10),('G3','雨伞','YS','把',1,0,5,10)");
        // Stock costs feed the expense: G1 costs 3 a piece and G2 costs 0, so three G1 and one G2
        // book −9. G3 has g_sy 0 and is the gift the window leaves out of its two-row list.
        execSql("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values ('100001','G1',5,5,3,0),"
                "('100001','G2',10,10,0,0),('100001','G3',10,10,1,0)");
        // The later expiry is inserted first, so when the posting takes from P1 before P2 it is
        // ordering by expiry and not by insertion order.
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_sl,t_yxq,t_ph,t_scrq,t_mjph) values "
                "('G1','100001',3,'2027-01-01','P2','',''),('G1','100001',2,'2026-06-01','P1','','')");
    }
    // Builds a gift line from the gift's point value and its stock, both read for warehouse
    // 100001. It passes the fixture's warehouse, and a walk-in line gets no card. It returns
    // addGiftLine's refusal text, which is "" on success, and may move djh to another number.
    QString addLine(QString &djh, const QString &gSn, bool walkIn = false)
    {
        const ResultSet g = openSelect("select a.g_zpjf,b.kc_sl from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and "
                                       "b.ck_sn='100001' and a.g_sn=?",
                                       {gSn});
        return addGiftLine(djh, {gSn, g.num(0, 0), g.num(0, 1), m_ck}, walkIn, walkIn ? QString() : QStringLiteral("8001"));
    }
    // A redemption for card 8001 from warehouse 100001. The walk-in cases below build the same
    // struct with the third field true and an empty card.
    Redemption forMember(const QString &djh) { return {djh, "8001", false, false, "100001"}; }
    QString m_ck = QStringLiteral("100001"); // the warehouse the window lists gifts from
};

// Periods are half-open, from their start up to the next period's start. A week starts on Sunday,
// so Saturday 14 March falls in 8–15 March and Sunday 15 March begins 15–22 March. A month runs to
// the 1st of the next month. Types 1 and 7 give the single day, with the end on the next day even
// across a year end.
TEST_F(GiftTest, LimitPeriodsAroundASundayAndAMonthEnd)
{
    struct Case {
        int type;
        QDate day;
        QString from, to, word;
    };
    const Case cases[] = {
        {2, QDate(2026, 3, 14), "2026-03-08", "2026-03-15", "本周"}, // Saturday
        {2, QDate(2026, 3, 15), "2026-03-15", "2026-03-22", "本周"}, // Sunday starts a week
        {2, QDate(2026, 3, 16), "2026-03-15", "2026-03-22", "本周"},
        {3, QDate(2026, 3, 31), "2026-03-01", "2026-04-01", "本月"},
        {3, QDate(2026, 4, 1), "2026-04-01", "2026-05-01", "本月"},
        {1, QDate(2026, 12, 31), "2026-12-31", "2027-01-01", "今天"},
        {7, QDate(2026, 2, 28), "2026-02-28", "2026-03-01", "今天"},
    };
    for (const Case &c : cases) {
        const auto p = redemptionPeriod(c.type, c.day);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->from + "|" + p->to + "|" + p->word, c.from + "|" + c.to + "|" + c.word) << c.day.toString().toStdString();
    }
    // Type 0 has no period, which is how the limit is switched off.
    EXPECT_FALSE(redemptionPeriod(0, QDate(2026, 3, 15)).has_value());

    // Redeemed on Sunday 15 March: refused until the next Sunday.
    execSql("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq) values ('DH1','100002','2026-03-15 09:00:00')");
    // Both the 15th and the 21st lie inside the week 15–22 March, so the redemption on the 15th
    // blocks them. On the 22nd a new week starts because `to` is exclusive.
    for (int d : {15, 21}) {
        setToday(2026, 3, d);
        EXPECT_EQ(redemptionLimitMessage("100002"), "本周已经兑换过赠品，不能重复兑换，兑换日期【2026-03-15 09:00:00】");
    }
    setToday(2026, 3, 22);
    EXPECT_EQ(redemptionLimitMessage("100002"), "");
    // With the type at 0 there is no period, so even the same day gives no message.
    jfIcktype = "0";
    setToday(2026, 3, 15);
    EXPECT_EQ(redemptionLimitMessage("100002"), "");
}

TEST_F(GiftTest, LinesAndLookups)
{
    EXPECT_FALSE(findGiftMember("9999").has_value());
    execSql("update jxc_hyxx set hy_tele='0571-1' where hy_sn='100002'");
    // A member is found by card number, by the tele column or by mobile.
    for (const char *key : {"8001", "0571-1", "13900000001"}) EXPECT_EQ(findGiftMember(key)->hySn, "100002") << key;
    execSql("update jxc_hyxx set hy_status=0 where hy_sn='100002'");
    // A card with hy_status 0 is not found, even though it matches.
    EXPECT_FALSE(findGiftMember("8001").has_value()) << "a disabled card";

    QString djh = newRedemptionNumber();
    // The number is DH, the date 260315 and a serial starting at 10001.
    EXPECT_EQ(djh, "DH26031510001");
    EXPECT_EQ(addLine(djh, "G1"), "");
    // The same gift again raises dh_sl by one instead of adding a row, giving 2 pieces × 20 points
    // = 40.
    EXPECT_EQ(addLine(djh, "G1"), ""); // a repeat adds one piece
    // A walk-in may only take gifts worth 0 points, and G1 is worth 20.
    EXPECT_EQ(addLine(djh, "G1", true), "普通顾客只能兑换积分为0的商品！");
    // A stock of 0.5 is less than one piece, so the line is refused and nothing is written.
    EXPECT_EQ(addGiftLine(djh, {"G2", 0, 0.5}, false), "该赠品数量不足，不能兑换！");
    EXPECT_EQ(rowsText(openSelect("select g_sn,dh_zpjf,dh_sl,dh_jf from jxc_dhzp")), "G1|20|2|40");
    const qint64 id = queryScalar("select id from jxc_dhzp").toLongLong();
    EXPECT_EQ(setGiftQuantity(djh, id, 0), "数量必须大于0！");
    EXPECT_EQ(setGiftQuantity(djh, id, 4), "");
    // The points follow the quantity: 4 × 20 = 80.
    EXPECT_EQ(queryScalar("select dh_jf from jxc_dhzp"), "80");
    // Another operator's lines under the number: the next gift moves ours to a free number.
    execSql("insert into jxc_dhzp (gl_djh,g_sn,dh_sl,a_name) values (?,'G2',1,'other')", {djh});
    // Once another operator's line sits under the number, adding a gift moves this operator's
    // lines and the new one to 10002. djh is updated through the reference.
    EXPECT_EQ(addLine(djh, "G2"), "");
    EXPECT_EQ(djh, "DH26031510002");
    EXPECT_EQ(queryScalar("select group_concat(g_sn) from jxc_dhzp where gl_djh=?", {djh}), "G1,G2");
    // Only this operator's lines are dropped; the other operator's G2 row remains.
    dropGiftLines(djh);
    EXPECT_EQ(queryScalar("select count(*) from jxc_dhzp"), "1") << "only the operator's lines go";
}

// A card number enrolled with the characters a card may hold is found, as
// typed, by every window that looks a member up: the gift window, the till
// and the card transfer.
TEST_F(GiftTest, ACardIsFoundAsTypedWhereverAMemberIsLookedUp)
{
    execSql("update jxc_hyxx set hy_zhje=50 where hy_sn='100002'");
    // Each card holds punctuation, and the last one has spaces around it. Every lookup is given
    // the card exactly as typed.
    for (const char *typed : {"2024-001", "A/7", "B+1", "(C)9", "VIP@01", " D&E-2 "}) {
        SCOPED_TRACE(typed);
        MemberInput m;
        m.bh = typed;
        m.name = QStringLiteral("持卡") + typed;
        // The password is set so the till lookup below, which needs one, can succeed.
        m.password = m.password2 = "12";
        m.hhSn = "100001";
        m.hlSn = "100002";
        m.autoLevel = false;
        const Enrolled e = enrolMember(m, Payment{});
        ASSERT_EQ(e.refusal, "");
        const QString stored = queryScalar("select hy_bh from jxc_hyxx where hy_sn=?", {e.hySn});
        const auto gift = findGiftMember(typed);
        ASSERT_TRUE(gift.has_value()) << "the gift window";
        EXPECT_EQ(gift->hySn, e.hySn);
        EXPECT_EQ(pos::findMember(typed, "12").refusal, "") << "the till";
        // Moves 1 from member 100002, whose balance was set to 50 above, to the new card. The
        // transfer is given both the typed and the stored card number, and the new card's balance
        // becomes 1.
        EXPECT_EQ(transferStoredValue({"100002", typed, stored, 1}), "") << "the card transfer";
        EXPECT_EQ(queryScalar("select hy_zhje from jxc_hyxx where hy_sn=?", {e.hySn}), "1");
    }
}

TEST_F(GiftTest, ConfirmationPostsStockByBatchExpenseAndPoints)
{
    QString djh = newRedemptionNumber();
    // Three G1 and one G2 make 4 pieces and 3 × 20 + 0 = 60 points, the totals the header and the
    // member's balance show.
    addLine(djh, "G1");
    addLine(djh, "G1");
    addLine(djh, "G1");
    addLine(djh, "G2");
    Redemption r = forMember(djh);
    ScriptedPrompter ask;
    EXPECT_EQ(confirmRedemption(r, ask), RedeemOutcome::Done);
    EXPECT_EQ(rowsText(openSelect("select gl_djh,hy_sn,dh_dhrq,dh_sl,dh_jf,a_name,ck_sn,dh_note from jxc_dhd")),
              "DH26031510001|100002|2026-03-15 10:00:00|4|60|admin|100001|兑换");
    // Spending lowers hy_jf from 100 to 40, while hy_zjf stays 100.
    EXPECT_EQ(queryScalar("select hy_jf||'|'||hy_zjf from jxc_hyxx where hy_sn='100002'"), "40|100");
    EXPECT_EQ(rowsText(openSelect("select fy_je,fy_note,fy_flag,fy_kmmc,fy_chk,fy_lx from jxc_yyfy")),
              "-9|兑换赠品数量 4 的成本费用|1|现金|1|费用");
    // Earliest expiry first, each row carrying its batch.
    EXPECT_EQ(rowsText(openSelect("select g_sn,gl_sl,gl_dj,gl_je,t_ph,t_yxq,ghs_name,gl_note,gl_kc from jxc_goodslist "
                                  "where gl_flag='dh' order by id")),
              "G1|2|3|6|P1|2026-06-01|甲|兑换|-2\nG1|1|3|3|P2|2027-01-01|甲|兑换|-3\nG2|1|0|0|||甲|兑换|-1")
        << "walked from an empty ledger";
    // The 3 pieces of G1 take 2 from P1 (earliest expiry) and 1 from P2. G2 has no batch row, so
    // it goes to a blank batch at −1.
    EXPECT_EQ(rowsText(openSelect("select g_sn,t_ph,t_sl from jxc_tkc order by g_sn,t_ph")), "G1|P1|0\nG1|P2|2\nG2||-1");
    // Warehouse stock falls by the pieces taken: G1 5 → 2, G2 10 → 9. G3 is untouched.
    EXPECT_EQ(rowsText(openSelect("select g_sn,kc_sl,kc_zsl from jxc_kcsp where g_sn like 'G%' order by g_sn")),
              "G1|2|2\nG2|9|9\nG3|10|10");
    EXPECT_EQ(queryScalar("select group_concat(g_kc) from (select g_kc from jxc_goods where g_sn like 'G%' order by g_sn)"),
              "2,9,10");
    // The log counts kinds of goods (G1 and G2), not lines or pieces.
    EXPECT_EQ(queryScalar("select log_note from jxc_log"), "增加赠品兑换单DH26031510001，共2种商品");
    EXPECT_EQ(queryScalar("select count(*) from jxc_dhzp"), "2") << "the lines stay under their number";
    // A gift of 0 cost books no expense.
    djh = newRedemptionNumber();
    addLine(djh, "G2");
    Redemption walkIn{djh, "", true, false, "100001"};
    EXPECT_EQ(confirmRedemption(walkIn, ask), RedeemOutcome::Done);
    EXPECT_EQ(queryScalar("select hy_sn from jxc_dhd where gl_djh=?", {djh}), "100001");
    // G2 costs 0, so this second confirmation adds no expense row and the count stays at one.
    EXPECT_EQ(queryScalar("select count(*) from jxc_yyfy"), "1");
}

TEST_F(GiftTest, ConfirmationChecksInOrderAndTheStockCheck)
{
    ScriptedPrompter ask;
    QString djh = newRedemptionNumber();
    Redemption none = forMember(djh);
    // With no lines and no limit set, the outcome is NoLines rather than a refusal.
    EXPECT_EQ(confirmRedemption(none, ask), RedeemOutcome::NoLines);
    none.limited = true;
    // With the limit set, the same empty redemption is refused, so the limit is checked before the
    // lines.
    EXPECT_EQ(refusalOf([&] { confirmRedemption(none, ask); }), "当前会员在规则时间段内已经兑换过赠品，不能重复兑换！");
    addLine(djh, "G1");
    Redemption walkIn{djh, "", true, false, "100001"};
    EXPECT_EQ(refusalOf([&] { confirmRedemption(walkIn, ask); }), "您只能兑换积分为0的商品！");
    Redemption noMember{djh, "", false, false, "100001"};
    // Neither a card nor the walk-in flag, so the member is asked for.
    EXPECT_EQ(refusalOf([&] { confirmRedemption(noMember, ask); }), "请选择会员！");
    execSql("update jxc_hyxx set hy_jf=99 where hy_sn='100002'");
    setGiftQuantity(djh, queryScalar("select id from jxc_dhzp").toLongLong(), 5);
    Redemption r = forMember(djh);
    // 5 × 20 = 100 points against a balance of 99.
    EXPECT_EQ(refusalOf([&] { confirmRedemption(r, ask); }), "积分不足，不能兑换！");
    execSql("update jxc_hyxx set hy_jf=1000 where hy_sn='100002'");
    // Six pieces in base units against a stock of 5.
    setGiftQuantity(djh, queryScalar("select id from jxc_dhzp").toLongLong(), 6);
    // With negative stock not allowed, the refusal names each short gift by code.
    csKc = "False";
    EXPECT_EQ(refusalOf([&] { confirmRedemption(r, ask); }), "该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能兑换！");
    // With negative stock allowed, the prompter is asked instead. Declining writes nothing: there
    // is no header and the points stay at 1000.
    csKc = "True";
    ask.expect("“G1”：兑换将会出现负库存，是否继续？", false);
    EXPECT_EQ(confirmRedemption(r, ask), RedeemOutcome::Declined);
    EXPECT_EQ(queryScalar("select count(*) from jxc_dhd"), "0");
    EXPECT_EQ(queryScalar("select hy_jf from jxc_hyxx where hy_sn='100002'"), "1000");
}

TEST_F(GiftTest, ANumberSavedMeanwhileMovesTheLinesAndAFailureLeavesNothing)
{
    QString djh = newRedemptionNumber();
    addLine(djh, "G1");
    // Another member's header already takes this number, so confirming must draw a new one.
    execSql("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq) values (?,'100001','2026-03-10 08:00:00')", {djh});
    // The trigger aborts the write at the stock update. The checks that follow show that the
    // header, ledger, points and expense are all left as they were.
    execSql("create trigger no_stock before update on jxc_goods when new.g_kc<>old.g_kc begin select raise(abort,'x'); end");
    Redemption r = forMember(djh);
    ScriptedPrompter ask;
    EXPECT_ANY_THROW(confirmRedemption(r, ask));
    EXPECT_EQ(queryScalar("select count(*) from jxc_dhd"), "1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist"), "0");
    EXPECT_EQ(queryScalar("select hy_jf from jxc_hyxx where hy_sn='100002'"), "100");
    EXPECT_EQ(queryScalar("select count(*) from jxc_yyfy"), "0");
    execSql("drop trigger no_stock");
    // A fresh redemption under the original number, once the trigger is gone.
    r = forMember(djh);
    EXPECT_EQ(confirmRedemption(r, ask), RedeemOutcome::Done);
    // The confirmation stored the new number back into r and moved the lines to it.
    EXPECT_EQ(r.djh, "DH26031510002");
    EXPECT_EQ(queryScalar("select gl_djh from jxc_dhzp"), "DH26031510002");
    EXPECT_EQ(queryScalar("select count(*) from jxc_dhd where gl_djh='DH26031510002' and hy_sn='100002'"), "1");
}

TEST_F(GiftTest, RedemptionWindowFromTheMemberWindowAndByName)
{
    fromMainWindow([&](TF_Hygl *list) {
        // Selecting the member row makes the window open with that member already looked up.
        dmSet("Q_Hyxx").locate("hy_sn", "100002");
        dialogs.expect("F_Dhzp", [&](QDialog *d) {
            auto *w = static_cast<TF_Dhzp *>(d);
            EXPECT_EQ(ui::text(d, "lhyname"), "甲");
            EXPECT_EQ(ui::text(d, "lblLimit"), "");
            w->showGifts();
            // Two rows: G3 is left out, and G3 is the only gift with g_sy 0.
            EXPECT_EQ(w->gridZp->rowCount(), 2) << "gifts for points only";
            // The lowercase "sb" matches G1's mnemonic SB, so the filter ignores case.
            ui::setText(d, "tzpname", "sb");
            EXPECT_EQ(w->gridZp->rowCount(), 1);
            ui::key(d, Qt::Key_F5); // takes the gift while the list is shown
            EXPECT_EQ(w->grid->rowCount(), 1);
            EXPECT_FALSE(w->comCk->isEnabled()) << "the warehouse stays while lines exist";
            boxes.expect("赠品兑换成功！");
            // F5 with no gift list showing confirms the redemption, and the success box is
            // expected before the key is sent.
            ui::key(d, Qt::Key_F5);
            // The window starts again with the member looked up: the weekly limit shows.
            EXPECT_EQ(ui::text(d, "lblLimit"), "本周已经兑换过赠品，不能重复兑换，兑换日期【2026-03-15 10:00:00】");
            EXPECT_EQ(w->grid->rowCount(), 0);
            w->showGifts();
            ui::key(d, Qt::Key_F5);
            boxes.expect("当前会员在规则时间段内已经兑换过赠品，不能重复兑换！");
            // The line was taken by the F5 before this one; this F5 confirms, and the weekly limit
            // refuses it.
            ui::key(d, Qt::Key_F5);
            d->grab();
            boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
            // Answering No on exit drops the unsaved G1 line.
            ui::click(d, "btnExit");
        });
        ui::click(list, "btnDhzp");
    });
    // Only the first confirmed G1 line stays. Points are 100 − 20 = 80.
    EXPECT_EQ(queryScalar("select count(*) from jxc_dhzp"), "1") << "the confirmed lines stay, the unsaved went";
    EXPECT_EQ(queryScalar("select hy_jf from jxc_hyxx where hy_sn='100002'"), "80");

    // By name, without a member (the till): a walk-in customer takes a gift of 0 points only.
    dialogs.expect("F_Dhzp", [&](QDialog *d) {
        auto *w = static_cast<TF_Dhzp *>(d);
        // Ticking the walk-in box disables the card field.
        ui::check(d, "chkPtgk", true);
        EXPECT_FALSE(ui::find<QLineEdit>(d, "thybh")->isEnabled());
        w->showGifts();
        w->gridZp->dataset()->locate("g_sn", "G1");
        boxes.expect("普通顾客只能兑换积分为0的商品！");
        w->takeGift();
        w->showGifts();
        w->gridZp->dataset()->locate("g_sn", "G2");
        w->takeGift();
        boxes.expect("赠品兑换成功！");
        ui::key(d, Qt::Key_F5);
        ui::key(d, Qt::Key_Escape);
    });
    // Opened by name with no parent, as the till opens it, so there is no member preselected.
    openForm("TF_Dhzp", nullptr, QVariant());
    EXPECT_EQ(queryScalar("select count(*) from jxc_dhd where hy_sn='100001'"), "1");
}

// The limit flag is set when the member is chosen: two workstations choose
// him while he has not redeemed this week; the one confirming second is
// refused in its write, and his points go once.
TEST_F(GiftTest, ThePeriodLimitIsCheckedAgainInTheWrite)
{
    QString mine = newRedemptionNumber();
    addLine(mine, "G1");
    Redemption a = forMember(mine);
    // The member has not redeemed yet, so the redemption built for him carries no limit.
    ASSERT_TRUE(redemptionLimitMessage("100002").isEmpty());
    // Workstation b confirms G3 (5 points) first, under its own number.
    Workstation b;
    b.run([&] {
        QString theirs = newRedemptionNumber();
        addLine(theirs, "G3");
        Redemption r = forMember(theirs);
        ScriptedPrompter none;
        EXPECT_EQ(confirmRedemption(r, none), RedeemOutcome::Done);
    });
    const QString points = queryScalar("select hy_jf from jxc_hyxx where hy_sn='100002'");
    ScriptedPrompter ask;
    // The limit is checked again inside the write. A's confirmation is refused and writes nothing:
    // still one header, and the points b left unchanged.
    EXPECT_EQ(refusalOf([&] { confirmRedemption(a, ask); }), kRedemptionLimited);
    EXPECT_EQ(queryScalar("select count(*) from jxc_dhd"), "1");
    EXPECT_EQ(queryScalar("select hy_jf from jxc_hyxx where hy_sn='100002'"), points);
}

// Two windows of one operator on one book: each started again takes back
// its own unsaved gift lines, with the member they were chosen for, and
// never the other's; a line of the other's reached by its id is neither
// changed nor deleted.
TEST_F(GiftTest, AWindowStartedAgainTakesBackItsOwnLinesAndTheirMember)
{
    // The same operator name, so ownership of lines is told apart per workstation, not per
    // operator.
    Workstation b(adminName);
    const QString theirs = b.run([&] {
        QString no = newRedemptionNumber();
        EXPECT_EQ(addLine(no, "G2", true), "");
        return no;
    });
    QString mine = newRedemptionNumber();
    // Each workstation draws its own number.
    EXPECT_NE(mine, theirs);
    // Adds the second warehouse only if the book lacks it.
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) select '100002','二号仓库',0 where not exists "
            "(select 1 from jxc_ckxx where ck_sn='100002')");
    m_ck = "100002"; // chosen from the second warehouse
    EXPECT_EQ(addLine(mine, "G1"), "");
    EXPECT_EQ(addLine(mine, "G1"), "");
    // The id of b's line, used below to try reaching it from this window's number.
    const qint64 theirLine = queryScalar("select id from jxc_dhzp where g_sn='G2'").toLongLong();
    const QString before = rowsText(openSelect("select * from jxc_dhzp where g_sn='G2'"));

    // Both stop; each starts again.
    EXPECT_EQ(newRedemptionNumber(), mine);
    // Starting again returns the same number and the member the lines were chosen for.
    EXPECT_EQ(redemptionMember(mine)->hyBh, "8001");
    EXPECT_EQ(b.run([] { return newRedemptionNumber(); }), theirs);
    // b gets back its own number and its walk-in flag.
    EXPECT_TRUE(b.run([&] { return redemptionMember(theirs)->walkIn; }));

    // A line under another number counts as gone for this window, and it is left unchanged.
    EXPECT_EQ(setGiftQuantity(mine, theirLine, 5), kLineGone);
    EXPECT_EQ(deleteGiftLine(mine, theirLine), kLineGone);
    EXPECT_EQ(rowsText(openSelect("select * from jxc_dhzp where g_sn='G2'")), before);

    // The window itself, opened by name: its own lines and member, not the till's walk-in.
    dialogs.expect("F_Dhzp", [&](QDialog *d) {
        auto *w = static_cast<TF_Dhzp *>(d);
        EXPECT_EQ(ui::text(d, "ldjh"), mine);
        EXPECT_EQ(ui::text(d, "lhyname"), "甲");
        EXPECT_FALSE(w->chkPtgk->isChecked());
        // The warehouse is restored from the lines, not from the default.
        EXPECT_EQ(w->comCk->currentKey(), "100002") << "the warehouse the lines were chosen from";
        ASSERT_EQ(w->grid->rowCount(), 1);
        // The two G1 picks merged into one line of 2.
        EXPECT_EQ(w->grid->dataset()->text("dh_sl"), "2");
        // Answering No drops this window's lines only.
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        ui::key(d, Qt::Key_Escape);
    });
    openForm("TF_Dhzp", nullptr, QVariant());
    EXPECT_EQ(queryScalar("select group_concat(g_sn) from jxc_dhzp"), "G2") << "only the window's own lines went";
    EXPECT_EQ(rowsText(openSelect("select * from jxc_dhzp where g_sn='G2'")), before);

    // The member's lines confirmed: released, so the next start draws a new number.
    QString again = newRedemptionNumber();
    addLine(again, "G1");
    Redemption r = forMember(again);
    ScriptedPrompter ask;
    EXPECT_EQ(confirmRedemption(r, ask), RedeemOutcome::Done);
    // Confirming clears a_owner, which releases the lines, so the next start draws a new number.
    EXPECT_EQ(queryScalar("select count(*) from jxc_dhzp where gl_djh=? and a_owner is not null", {r.djh}), "0");
    EXPECT_NE(newRedemptionNumber(), r.djh);
    EXPECT_NE(newRedemptionNumber(), theirs);
}
