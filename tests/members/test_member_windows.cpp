// Details of the member windows: held bills are no consumption, a batch
// number moves only the operator's unsent batch, an edit keeps what the
// operator did not change, a receipt shows its own history row, money boxes
// take whole cents.
#include "tests/members/member_fixture.h"
#include "members/tf_hygl_add.h"
#include "members/tf_hygl_je.h"
#include "members/tf_hygl_sf.h"
#include "members/tf_hygl_zz2.h"
#include "members/tf_hyksz.h"
#include "members/tf_hyxf.h"
#include "members/tf_hyxf_pl.h"
#include "members/tf_hyzs_sele.h"
#include "tests/support/dialogs.h"
#include "tests/support/report_support.h"
#include "members/tf_hygl.h"
#include "members/tf_hygl_modi.h"
#include "members/tf_sms.h"
#include "ui/data_grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>

class MemberWindowTest : public MemberTest {};

// Both bills belong to member 100002 and carry the same day and amounts, so only their note can
// tell them apart on the member's till page.
TEST_F(MemberWindowTest, TillBillsPageLeavesHeldBillsOut)
{
    addMember("100002", "8001", "甲");
    // The bill whose number ends in 2 gets the note 'gd', which marks a held bill; the other gets
    // an empty note, so exactly XS26031510001 must remain in grid2.
    for (const char *djh : {"XS26031510001", "XS26031510002"})
        execSql("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_note) values (?,'100002',"
                "'2026-03-15 09:00:00',10,10,?)",
                {djh, QString(djh).endsWith('2') ? "gd" : ""});
    TF_Hygl list;
    list.FormActivate();
    // The second tab is the till bills page; grid2 is checked right after switching to it.
    list.cxTab->setCurrentIndex(1);
    ASSERT_EQ(list.grid2->rowCount(), 1);
    EXPECT_EQ(list.grid2->rows()->result().text(0, "gl_djh"), "XS26031510001");
    list.grab();
}

TEST_F(MemberWindowTest, ReceiptOfAHistoryRowShowsThatRowOnly)
{
    // The releases of one sign-in share their number over members.
    addMember("100002", "8001", "甲");
    addMember("100003", "8002", "乙");
    // Both rows carry the same number XF26031510001, so a receipt chosen by number alone would
    // print both names.
    for (const char *sn : {"100002", "100003"})
        execSql("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_zt,hs_zsfs,a_name) values "
                "('XF26031510001',?,'2026-03-15',10,'按月到账',-1,'admin')",
                {sn});
    // The receipt is filled from the hyxf.fr3 template, so it is copied into the test directory's
    // report folder before the window opens.
    QDir().mkpath(dir() + "report");
    QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/hyxf.fr3"), dir() + "report/hyxf.fr3");
    RecordingReportOutput out;
    TF_Hygl list;
    list.FormActivate();
    list.cxTab->setCurrentIndex(2);
    ASSERT_EQ(list.grid3->rowCount(), 2);
    // Moves the current row of the Q_Hyxf data set to member 100003; the receipt must follow that
    // row and not the first row with the same number.
    dmSet("Q_Hyxf").locate("hy_sn", "100003");
    list.viewReceiptClick();
    ASSERT_EQ(out.previewed.size(), 1);
    EXPECT_TRUE(out.previewed[0].text().contains("乙"));
    EXPECT_FALSE(out.previewed[0].text().contains("甲"));
    list.grab();
}

TEST_F(MemberWindowTest, BatchNumberMovesOnlyTheOperatorsUnsentBatch)
{
    addMember("100002", "8001", "甲", 0, 0, "1990-01-01", "13800000001");
    execSql("insert into jxc_smscs (sms_user,sms_pwd) values ('acct','pw')");
    TF_Sms form;
    form.FormActivate();
    const QString djh = form.ldjh->text();
    // A fresh batch number is built from the form's date: SM, then 260315 for 2026-03-15, then
    // 10001.
    EXPECT_EQ(djh, "SM26031510001");
    // One row by the signed-in operator and one by another operator, both under the same unsent
    // number.
    execSql("insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,a_name) values (?,'100002','13800000001',?)", {djh, adminName});
    execSql("insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,a_name) values (?,'100002','13800000001','小王')", {djh});
    // Moving the date to 2026-03-10 renumbers the batch to SM26031010001; only the operator's row
    // follows, and the other operator's row keeps SM26031510001.
    form.tdate->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(form.ldjh->text(), "SM26031010001");
    EXPECT_EQ(rowsText(openSelect("select gl_djh,a_name from jxc_smshy order by id")),
              "SM26031010001|" + adminName + "\nSM26031510001|小王");
    form.grab();
    execSql("delete from jxc_smshy where a_name=?", {adminName}); // nothing left to ask about on closing

    // Another workstation's batch took the number meanwhile: members picked here go under a new one.
    form.tdate->setDate(QDate(2026, 3, 15));
    // Back on 2026-03-15 the form takes a number for that day again; another operator's row is
    // then written under it.
    const QString mine = form.ldjh->text();
    execSql("insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,a_name) values (?,'100002','13800000001','小李')", {mine});
    form.pickerSearch();
    form.gridHy->selectRows({0});
    form.pickerOK();
    // The number was taken meanwhile, so picking a member makes the form choose a new one: the
    // operator's single new row sits under it, and the taken number still holds only the other
    // operator's row.
    EXPECT_NE(form.ldjh->text(), mine);
    EXPECT_EQ(queryScalar("select count(*) from jxc_smshy where gl_djh=? and a_name=?", {form.ldjh->text(), adminName}),
              "1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_smshy where gl_djh=?", {mine}), "1");
    execSql("delete from jxc_smshy where a_name=?", {adminName});
}

TEST_F(MemberWindowTest, EditKeepsAnEmptyBirthdayTheJoinDateAndASchemeSharingItsName)
{
    // The empty string passed as the birthday gives a member with no birthday; the save must not
    // fill one in.
    addMember("100002", "8001", "甲", 0, 0, "");
    // Scheme 100002 is given to the member; after the save hh_sn must still read 100002.
    execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1) values ('100002','不优惠',0,1.2)");
    // The join date 2019-05-06 must survive the save unchanged; 1500 total points drive the level
    // rule below.
    execSql("update jxc_hyxx set hh_sn='100002',hy_jrrq='2019-05-06',hy_zjf=1500 where hy_sn='100002'");
    // Level 100003 spans 1000 to 999999 points; the next statement caps level 100002 at 999, so
    // 1500 total points fall only in 100003.
    execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100003','高级',0.9,1000,999999)");
    execSql("update jxc_hyfl set hl_jfsx=999 where hl_sn='100002'");
    TF_Hygl_Modi dlg("100002");
    // The lambda runs once the modal dialog opens, and it closes the dialog through btnSave.
    dialogs.expect("F_Hygl_Modi", [](QDialog *d) {
        // The level rule looks at the total points, as the save does (the available points are 0).
        ui::check(d, "cbSj", false);
        ui::check(d, "cbSj", true);
        EXPECT_EQ(static_cast<QComboBox *>(d->findChild<QWidget *>("comJb"))->currentText(), "高级");
        // Only the name is changed, so every other field checked after the save must come back as
        // it was.
        ui::setText(d, "tname", "甲乙");
        d->grab();
        ui::click(d, "btnSave");
    });
    dlg.showModal();
    // coalesce turns a NULL birthday into '', so the empty second field shows the birthday stayed
    // empty.
    EXPECT_EQ(rowsText(openSelect("select hy_name,coalesce(hy_sr,''),hy_jrrq,hh_sn,hl_sn from jxc_hyxx where "
                                  "hy_sn='100002'")),
              "甲乙||2019-05-06|100002|100003");
}

// Every money box of the member windows takes whole cents: a fraction of a
// cent is never typed, so none reaches a balance.
TEST_F(MemberWindowTest, MoneyBoxesTakeWholeCents)
{
    addMember("100002", "8001", "甲", 100);
    csXsws = 4; // amounts shown with four decimals still take whole cents
    TF_Hyxf topUp("100002");
    TF_Hyxf_pl batch;
    TF_Hygl_Zz2 transfer("100002");
    TF_Hygl_Sf pay(50, false);
    TF_Hyzs_Sele plan(0);
    TF_Hygl_Je adjust("100002");
    TF_Hyksz settings;
    TF_Hygl_Add enrol;
    // Each entry names a form and one of its money boxes; sign is true for the boxes that must
    // also take negative amounts (the plan's three and the adjustment's).
    const struct {
        QWidget *form;
        const char *box;
        bool sign;
    } boxes_[] = {{&topUp, "tje", false},  {&batch, "tje", false},    {&transfer, "tje", false}, {&pay, "tfkje", false},
                  {&pay, "tyhk", false},   {&pay, "tzfb", false},     {&pay, "twx", false},      {&plan, "tczje", true},
                  {&plan, "tzsje", true},  {&plan, "tmyje", true},    {&adjust, "tje", true},    {&settings, "tmfje", false},
                  {&enrol, "tczje", false}};
    // kept is the expected text in an unsigned box and keptSigned in a signed one; "" means the
    // value is refused. For example, 10.001 has a third decimal and leaves every box empty, while
    // -3.25 stays only in signed boxes.
    const struct {
        const char *typed, *kept, *keptSigned;
    } typed[] = {{"10.01", "10.01", "10.01"}, {"10.001", "", ""}, {"7.999", "", ""},
                 {"12", "12", "12"},         {"0.5", "0.5", "0.5"}, {"-3.25", "", "-3.25"}};
    for (const auto &b : boxes_) {
        // Enabling the box first lets the typed text reach it whatever state its form starts in.
        ui::find<QLineEdit>(b.form, b.box)->setEnabled(true);
        for (const auto &t : typed) {
            // Each value replaces the previous one, so a refused 10.001 must leave the box empty
            // rather than still holding 10.01.
            ui::setText(b.form, b.box, t.typed);
            EXPECT_EQ(ui::text(b.form, b.box), b.sign ? t.keptSigned : t.kept)
                << b.form->objectName().toStdString() << "." << b.box << " typed " << t.typed;
        }
    }
}
