// Member card settings: the points rules and their checks, levels, offer
// schemes and bonus plans with their refusals, special-points products; the
// settings window from the member window.
#include "tests/members/member_form_fixture.h"
#include "members/card_settings.h"
#include "books/row_stamp.h"
#include "members/tf_hyksz.h"
#include "members/tf_hyzs.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"

#include <QComboBox>

using namespace members;

// Card settings without a window; rules reads the stored points-rule columns as one row.
class CardSettingsTest : public MemberTest {
protected:
    QString rules()
    {
        return rowsText(openSelect("select jf_hyr,jf_hyrzk,jf_hyrmy1,jf_hyrmy2,jf_hyr1,jf_hyr2,jf_dbjf,jf_dbrq1,jf_dbrq2 "
                                   "from jxc_jfsz"));
    }
};

TEST_F(CardSettingsTest, PointsRulesChecksInOrderAndStoredForms)
{
    PointsRules r;
    r.mfje = 10;
    r.dbjf = 0;
    r.dbrq1 = "2026-03-01";
    r.dbrq2 = "2026-03-31";
    r.hyr = 0;
    r.hyrzk = 1.2; // refused whatever the member-day option
    EXPECT_EQ(savePointsRules(r), "折扣必须是0--1之间的数字！");
    r.hyrzk = -0.1;
    EXPECT_EQ(savePointsRules(r), "折扣必须是0--1之间的数字！");
    r.hyr = 1;
    r.hyrzk = 0.9;
    r.hyrmy1 = "20";
    r.hyrmy2 = "05";
    // A monthly member day (hyr 1) from day 20 to day 05 is refused.
    EXPECT_EQ(savePointsRules(r), "每月的会员日截止日期不能小于起始日期！");
    r.hyr = 2;
    r.hyr1 = "2026-04-02";
    r.hyr2 = "2026-04-01";
    // A single member day (hyr 2) ending before it starts.
    EXPECT_EQ(savePointsRules(r), "单次会员日截止日期不能小于起始日期！");
    EXPECT_EQ(rules(), "0|0|||||0||") << "nothing stored by a refusal";

    r.hyr = 1;
    // Equal start and end days are accepted.
    r.hyrmy1 = r.hyrmy2 = "05";
    r.icktype = 2;
    EXPECT_EQ(savePointsRules(r), "");
    EXPECT_EQ(rules(), "1|0.9|05|05|||0||") << "no multiple: no dates";
    EXPECT_EQ(jfIcktype, "2") << "the rules in memory follow";
    EXPECT_EQ(loadPointsRules().icktype, 2);

    // A member day with discount 0 is stored as none.
    r.hyrzk = 0;
    // With discount 0 the day fields are stored empty; dbjf 2 now stores its dates.
    r.dbjf = 2;
    EXPECT_EQ(savePointsRules(r), "");
    EXPECT_EQ(rules(), "0|0|||||2|2026-03-01|2026-03-31");
    r.hyr = 2;
    r.hyrzk = 0.8;
    // A single member day starting and ending on the same date.
    r.hyr1 = r.hyr2 = "2026-04-01";
    EXPECT_EQ(savePointsRules(r), "");
    EXPECT_EQ(rules(), "2|0.8|||2026-04-01|2026-04-01|2|2026-03-01|2026-03-31");
}

TEST_F(CardSettingsTest, LevelsRefusalsAndDeletion)
{
    struct Case {
        QString name, zk, refusal;
    };
    const Case cases[] = {
        {" ", "0.9", "分类名称必须填写！"},
        {"金卡", "", "折扣必须填写！"},
        {"金卡", "1.5", "折扣必须是0--1之间的数字！"}, // the till multiplies prices by it
        {"金卡", "0.905", ""},
    };
    // Each case adds a level for 1000 to 4999 points; only the last passes.
    for (const Case &c : cases) EXPECT_EQ(addLevel({c.name, c.zk, 1000, 4999}), c.refusal) << c.zk.toStdString();
    // 0.905 is stored rounded to 0.91, under sn 100003.
    EXPECT_EQ(rowsText(openSelect("select hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx from jxc_hyfl where hl_sn='100003'")),
              "100003|金卡|0.91|1000|4999");
    EXPECT_EQ(modifyLevel("100001", {"x", "1", 0, 0}), "该会员等级是系统默认，不能修改！");
    EXPECT_EQ(modifyLevel("100003", {"银卡", "0.8", 10, 20}), "");
    EXPECT_EQ(queryScalar("select hl_name||hl_zk from jxc_hyfl where hl_sn='100003'"), "银卡0.8");
    EXPECT_EQ(deleteLevel("100001"), "该会员等级是系统默认，不能删除！");
    // addMember puts the member on level 100002, so that level is in use.
    addMember("100002", "8001"); // on level 100002
    EXPECT_EQ(deleteLevel("100002"), "该等级已存在会员信息，不能删除！");
    EXPECT_EQ(deleteLevel("100003"), "");
    // 100001 and 100002 remain.
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyfl"), "2");
}

TEST_F(CardSettingsTest, SchemesOneTopUpGiftNamesUniqueAndDeletionGuards)
{
    // addScheme reports in plans whether bonus plans should open next: false after a deposit, true
    // after a top-up gift.
    bool plans = true;
    EXPECT_EQ(addScheme({" ", Deposit, 1.1, 0, 0}), "优惠名称必须填写！");
    EXPECT_EQ(addScheme({"存一", Deposit, 0, 0, 0}), "实际存款=所存金额的系数必须大于0！");
    // Spend-to-cash needs both the spend (200) and the cash (0 here) above 0.
    EXPECT_EQ(addScheme({"转现", SpendToCash, 1, 200, 0}), "累计消费 和 转换现金必须大于0！");
    EXPECT_EQ(addScheme({"存一", Deposit, 1.1, 5, 5}, &plans), "");
    EXPECT_FALSE(plans);
    EXPECT_EQ(addScheme({"转现", SpendToCash, 3, 200, 10.5}), "");
    EXPECT_EQ(addScheme({"充值送", TopUpGift, 3, 0, 0}, &plans), "");
    EXPECT_TRUE(plans);
    // Only one top-up gift scheme is allowed.
    EXPECT_EQ(addScheme({"充值送二", TopUpGift, 1, 0, 0}), "充值赠送只能增加一次！");
    EXPECT_EQ(addScheme({"存一", Deposit, 1.2, 0, 0}), "优惠编号或名称已经存在，不能重复添加！");
    // The kind is stored as 0, 1 or 2 with its name; the spend-to-cash and top-up gift rows keep 1
    // as factor whatever was entered, and each note is built from the figures.
    EXPECT_EQ(rowsText(openSelect("select hh_sn,hh_name,hh_zl,hh_zlname,hh_yh1,hh_yh2,hh_yh3,hh_note from jxc_hyyh "
                                  "where hh_sn<>'100001' order by id")),
              "100002|存一|0|存款优惠|1.1|0|0|实际款=所付存款*1.1\n"
              "100003|转现|1|消费金额转现金|1|200|10.5|累计消费 200 元，转换现金 10.5 元\n"
              "100004|充值送|2|充值赠送|1|0|0|充值赠送金额");
    EXPECT_EQ(modifyScheme("100001", {"x", Deposit, 1, 0, 0}), "该优惠选项是系统默认，不能修改！");
    // Renaming 100003 to another scheme's name is refused.
    EXPECT_EQ(modifyScheme("100003", {"存一", SpendToCash, 1, 200, 10}), "优惠名称已经存在，不能重复！");
    EXPECT_EQ(modifyScheme("100004", {"充值送", TopUpGift, 5, 0, 0}, &plans), "") << "its own name";
    EXPECT_TRUE(plans);
    // Factor 5 is stored as 1 again.
    EXPECT_EQ(queryScalar("select hh_yh1||hh_note from jxc_hyyh where hh_sn='100004'"), "1充值赠送金额");
    EXPECT_EQ(deleteScheme("100001"), "该优惠选项是系统默认，不能删除！");
    addMember("100002", "8001");
    execSql("update jxc_hyxx set hh_sn='100002'");
    // The update puts all members on 100002.
    EXPECT_EQ(deleteScheme("100002"), "该优惠选项已存在会员信息，不能删除！");
    EXPECT_EQ(deleteScheme("100003"), "");
}

TEST_F(CardSettingsTest, BonusPlansAmountsModesAndNotes)
{
    // savePlan takes an id (-1 adds) and amount, bonus, per-period amount and mode.
    EXPECT_EQ(savePlan(-1, {-1, 5, 0, 0}), "充值金额 赠送金额不能为负数！");
    // Instalments need an amount per period above 0 and not above the bonus.
    EXPECT_EQ(savePlan(-1, {1000, 120, 0, 1}), "每次赠送金额必须大于0，且不能大于赠送金额！");
    EXPECT_EQ(savePlan(-1, {1000, 120, 130, 3}), "每次赠送金额必须大于0，且不能大于赠送金额！");
    // Immediate mode stores the per-period amount as 0 though 7 was given.
    EXPECT_EQ(savePlan(-1, {500, 50, 7, 0}), "");
    EXPECT_EQ(savePlan(-1, {1000, 120, 10, 1}), "");
    // A second plan for 500 is refused.
    EXPECT_EQ(savePlan(-1, {500, 60, 0, 0}), "充值金额已经存在，请重新输入！");
    EXPECT_EQ(rowsText(openSelect("select hs_sn,hs_czje,hs_zsje,hs_myje,hs_zsfs,hs_txt,hs_note from jxc_hyczzs order by id")),
              "100001|500|50|0|0|充值后立即全额赠送|充值500元赠送50元\n"
              "100002|1000|120|10|1|充值后按月赠送|充值1000元赠送120元，按月赠送，每月10日自动到账：10元");
    const qint64 second = queryScalar("select id from jxc_hyczzs where hs_sn='100002'").toLongLong();
    // Moving the second plan to 500 collides with the first, under the modify wording.
    EXPECT_EQ(savePlan(second, {500, 120, 10, 1}), "充值金额不能重复，请重新输入！");
    // Mode 4 pays daily; the plan's own 1000 is no duplicate.
    EXPECT_EQ(savePlan(second, {1000, 120.5, 0.5, 4}), "") << "its own amount";
    EXPECT_EQ(queryScalar("select hs_note from jxc_hyczzs where id=?", {second}),
              "充值1000元赠送120.5元，按天赠送，每天消费时到账：0.5元，当天不消费即作废");
    // Modes 2 and 3 share the note's opening.
    for (int m : {2, 3})
        EXPECT_TRUE(planNote({100, 10, 1, m}).startsWith("充值100元赠送10元，按")) << m;
}

TEST_F(CardSettingsTest, ClassWideSpecialPointsReachDisabledProductsOfThatClassOnly)
{
    // A1 and A2 are in class 0101, A2 disabled; B1 is in 010101.
    execSql("insert into jxc_goods (g_sn,g_name,gc_sn,g_jy) values ('A1','甲','0101',0),('A2','乙','0101',1),"
            "('B1','丙','010101',0)");
    EXPECT_EQ(setSpecialPoints("A1", -1, false), "积分不能为负数！");
    // true spreads the points over A1's whole class: A2 gets them though disabled, B1 in 010101
    // does not.
    EXPECT_EQ(setSpecialPoints("A1", 3, true), "");
    EXPECT_EQ(rowsText(openSelect("select g_sn,g_tssp,g_tsjf from jxc_goods where g_sn in ('A1','A2','B1') order by g_sn")),
              "A1|True|3\nA2|True|3\nB1|False|");
    clearSpecialPoints("A2");
    // Clearing one product resets its flag and points.
    EXPECT_EQ(queryScalar("select g_tssp||'/'||g_tsjf from jxc_goods where g_sn='A2'"), "0/0");
}

class CardSettingsFormTest : public MemberFormTest {};

TEST_F(CardSettingsFormTest, SettingsFromTheMemberWindowLevelsSchemesPlansAndRules)
{
    execSql("insert into jxc_goods (g_sn,g_name,gc_sn,g_jy) values ('A1','甲','0101',0),('A2','乙','0101',0)");
    fromMainWindow([&](TF_Hygl *list) {
        dialogs.expect("F_Hyksz", [&](QDialog *d) {
            auto *w = static_cast<TF_Hyksz *>(d);
            // Day lists run 01 to 31.
            EXPECT_EQ(w->comMy1->count(), 31);
            EXPECT_EQ(w->comMy1->itemText(0), "01");
            EXPECT_EQ(w->comMy2->itemText(30), "31");
            // Unsaved points fields stay as typed while its dialogs come and go.
            ui::setText(d, "tmfje", "10");
            dialogs.expect("F_Hyfl_Add", [&](QDialog *a) {
                ui::setText(a, "tname", "金卡");
                ui::setText(a, "tzk", "1.2");
                boxes.expect("折扣必须是0--1之间的数字！");
                ui::key(a, Qt::Key_F5);
                ui::setText(a, "tzk", "0.9");
                ui::setText(a, "tjfxx", "1000");
                ui::setText(a, "tjfsx", "4999");
                ui::key(a, Qt::Key_F5);
            });
            ui::click(d, "btnAdd");
            // Default, 100002 and the new level.
            EXPECT_EQ(w->gridJb->rowCount(), 3);
            dmSet("Q_Hyfl").locate("hl_sn", "100001");
            boxes.expect("该会员等级是系统默认，不能删除！");
            ui::click(d, "btnDele");
            // A top-up gift scheme opens its bonus plans next.
            dialogs.expect("F_Hyyh_Add", [&](QDialog *a) {
                ui::setText(a, "tname", "充值赠送");
                ui::select(a, "comZl", "充值赠送");
                // btnZs leads from the top-up gift scheme to the bonus plans dialog queued next.
                ui::click(a, "btnZs");
            });
            dialogs.expect("F_Hyzs", [&](QDialog *z) {
                dialogs.expect("F_Hyzs_Sele", [&](QDialog *s) {
                    ui::setText(s, "tczje", "500");
                    ui::setText(s, "tzsje", "50");
                    ui::key(s, Qt::Key_F5);
                });
                ui::click(z, "btnAdd");
                dialogs.expect("F_Hyzs_Sele", [&](QDialog *s) {
                    ui::setText(s, "tczje", "1000");
                    ui::setText(s, "tzsje", "120");
                    ui::select(s, "comFs", "充值后按月赠送");
                    ui::setText(s, "tmyje", "10");
                    ui::key(s, Qt::Key_F5);
                });
                ui::click(z, "btnAdd");
                // 500 at once and 1000 monthly at 10.
                EXPECT_EQ(static_cast<TF_Hyzs *>(z)->grid->rowCount(), 2);
                ui::click(z, "btnExit");
            });
            ui::click(d, "btnYhAdd");
            EXPECT_EQ(w->gridYh->rowCount(), 2);
            EXPECT_EQ(ui::text(d, "tmfje"), "10");
            ui::select(d, "comHyr", "启用每月会员日");
            ui::select(d, "comMy1", "05");
            ui::select(d, "comMy2", "10");
            ui::setText(d, "tzk", "0.95");
            boxes.expect("保存成功！");
            // Monthly member day 05 to 10 at 0.95, with the typed 10 for jf_mfje.
            ui::click(d, "btnSave1");
            // Special points on the second page.
            w->cxTab->setCurrentIndex(1);
            EXPECT_EQ(w->gridGoods->rowCount(), 2);
            dialogs.expect("F_Hyksz_Add", [&](QDialog *a) {
                // The class option stays disabled while no class is chosen.
                EXPECT_FALSE(ui::find<QWidget>(a, "chkClass")->isEnabled()) << "no class chosen";
                ui::setText(a, "tjf", "5");
                ui::key(a, Qt::Key_F5);
            });
            ui::click(d, "btnTsAdd");
            // The product moves from the goods grid to the special-points grid.
            EXPECT_EQ(w->gridTs->rowCount(), 1);
            EXPECT_EQ(w->gridGoods->rowCount(), 1);
            w->cxTab->setCurrentIndex(0);
            d->grab();
            ui::click(d, "btnExit");
        });
        ui::click(list, "btn_Hysz");
    });
    EXPECT_EQ(rowsText(openSelect("select jf_mfje,jf_hyr,jf_hyrmy1,jf_hyrmy2,jf_hyrzk from jxc_jfsz")), "10|1|05|10|0.95");
    EXPECT_EQ(rowsText(openSelect("select hl_name,hl_zk,hl_jfxx,hl_jfsx from jxc_hyfl where hl_sn='100003'")),
              "金卡|0.9|1000|4999");
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyczzs"), "2");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goods where g_tssp=1 and g_tsjf=5"), "1");
}

// A shows a level, scheme, plan or the rules; B saves a change to it on the
// same book; A's save is refused and B's change stays. Unchanged, A saves.
TEST_F(CardSettingsTest, SettingsChangedAtAnotherWorkstationAreNotUndone)
{
    // One row of each kind to edit.
    ASSERT_EQ(addLevel({"金卡", "0.9", 1000, 4999}), "");
    ASSERT_EQ(addScheme({"存一", Deposit, 1.1, 0, 0}), "");
    ASSERT_EQ(savePlan(-1, {500, 50, 0, 0}), "");
    ASSERT_EQ(savePointsRules(PointsRules{}), "");
    const QString level = queryScalar("select hl_sn from jxc_hyfl where hl_name='金卡'");
    const QString scheme = queryScalar("select hh_sn from jxc_hyyh where hh_name='存一'");
    const qint64 plan = queryScalar("select id from jxc_hyczzs").toLongLong();
    // Per kind: how A reads the stamp when it shows the row, what B writes meanwhile, A's save
    // with a given stamp, and the query with the value B left.
    struct Case {
        const char *what;
        std::function<QString()> shown;   // A opens the editor: the stamp
        const char *meanwhile;             // B saves
        std::function<QString(const QString &seen)> save;
        const char *check, *kept;          // what B saved, still stored after A's refusal
    } cases[] = {
        {"a level's discount", [&] { LevelInput in; return readLevel(level, &in); },
         "update jxc_hyfl set hl_zk=0.8 where hl_name='金卡'",
         [&](const QString &seen) { return modifyLevel(level, {"金卡", "0.95", 1000, 5999}, seen); },
         "select hl_zk||'/'||hl_jfsx from jxc_hyfl where hl_name='金卡'", "0.8/4999"},
        {"a scheme's factor", [&] { return schemeStamp(scheme); },
         "update jxc_hyyh set hh_yh1=1.2 where hh_name='存一'",
         [&](const QString &seen) { return modifyScheme(scheme, {"存一号", Deposit, 1.1, 0, 0}, nullptr, seen); },
         "select hh_yh1 from jxc_hyyh where hh_name='存一'", "1.2"},
        {"a plan's bonus", [&] { return planStamp(plan); },
         "update jxc_hyczzs set hs_zsje=80",
         [&](const QString &seen) { return savePlan(plan, {500, 60, 0, 0}, seen); },
         "select hs_zsje from jxc_hyczzs", "80"},
        {"the points rules", [] { return pointsRulesStamp(); },
         "update jxc_jfsz set jf_mfje=20",
         [](const QString &seen) {
             PointsRules r;
             r.mfje = 5;
             return savePointsRules(r, seen);
         },
         "select jf_mfje from jxc_jfsz", "20"},
    };
    // A second connection on the same book.
    OtherWorkstation b;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A's stamp from before B's write.
        const QString seen = c.shown();
        b.exec(c.meanwhile);
        // A's stale stamp is refused.
        EXPECT_EQ(c.save(seen), kRowChangedElsewhere);
        EXPECT_EQ(queryScalar(c.check), c.kept);
        // A stamp taken after B's write lets the same save through.
        EXPECT_EQ(c.save(c.shown()), ""); // reopened on the stored row
    }
    // The save that went through renamed the scheme and set 1.1 over B's 1.2.
    EXPECT_EQ(queryScalar("select hh_name||'/'||hh_yh1 from jxc_hyyh where hh_sn=?", {scheme}), "存一号/1.1");
}
