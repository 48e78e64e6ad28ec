// The stock documents' date dialog: the number each opener's prefix calls
// for at a new date, back to the opening date, the future-date question, an
// unknown prefix, the note as stored, and leaving without a result.
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "stock/tf_modidate.h"
#include "stock/tf_bsby_cx.h"
#include "stock/tf_kcdb_cx.h"
#include "ui/form_registry.h"
#include "tests/support/test_support.h"

#include <QDateEdit>
#include <QLabel>
#include <QTextEdit>

namespace {

class ModiDateTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // Future dates are judged against this clock; 2024-07-02 counts as future.
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0)));
    }
};

TEST_F(ModiDateTest, TheNumberFollowsTheDateByThePrefixsKind)
{
    // Another operator's unsaved transfer lines hold the first number of 2024-04-03.
    execSql("insert into jxc_dbsp (gl_djh,g_sn,a_name) values ('DB24040310001','1001','clerk')");
    // open is the date the dialog starts from. other is the day whose first transfer number is
    // already held.
    const QDate open(2024, 4, 1), other(2024, 4, 3);
    struct Case {
        const char *no;
        std::vector<QDate> dates; // set one after the other
        bool futureNo;            // the future-date question answered No
        const char *want;
    };
    const QDate future(2024, 7, 2);
    // A changed date gives the first number of the new day under the same prefix. Keeping the
    // date, returning to it, or refusing a future date keeps the number given.
    const Case cases[] = {
        {"DB24040110001", {other}, false, "DB24040310002"}, // held by another operator: the next one
        {"BS24040110001", {other}, false, "BS24040310001"},
        {"BY24040110001", {other}, false, "BY24040310001"},
        {"PD24040110001", {other}, false, "PD24040310001"},
        {"CF24040110001", {other}, false, "CF24040310001"},
        {"KB24040110001", {other}, false, "KB24040310001"},
        {"BS24040110005", {}, false, "BS24040110005"},              // date unchanged
        {"BS24040110005", {other, open}, false, "BS24040110005"},   // back to the opening date
        {"BS24040110005", {other, future}, true, "BS24040110005"},  // future date, No: opening date and number
        {"ZZ24040110001", {other}, false, "ZZ24040110001"},         // a prefix without kind keeps its number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.no);
        // Only the future case expects the question. Answering No returns the opening date and the
        // number given.
        if (c.futureNo) boxes.expect("大于计算机的当前日期：2024-06-30", Msg::Answer::No);
        dialogs.expect("F_ModiDate", [&](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), "修改开单日期");
            // Dates are set one after the other, so the last one set is the date saved.
            for (const QDate &dt : c.dates) ui::find<QDateEdit>(d, "dateCg")->setDate(dt);
            ui::render(d);
            ui::click(d, "btnSave");
        });
        const auto r = TF_ModiDate::ask(nullptr, {QString::fromLatin1(c.no), open, "备注"});
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->djh, QString::fromLatin1(c.want));
        // The date comes back as open when no date was set or the future date was refused;
        // otherwise it is the last date set.
        EXPECT_EQ(r->date, c.futureNo || c.dates.empty() ? open : c.dates.back());
        EXPECT_EQ(boxes.pending(), 0);
    }
    // The dialog writes nothing.
    EXPECT_EQ(queryScalar("select count(*) from jxc_dbsp"), "1");
}

TEST_F(ModiDateTest, NoteAsStoredAndExitGivesNothing)
{
    dialogs.expect("F_ModiDate", [](QDialog *d) {
        // Two leading spaces, a quote and 300 more characters. The note comes back at 200
        // characters, without the quote and starting at 破损, so the leading spaces are trimmed.
        ui::find<QTextEdit>(d, "tnote")->setPlainText("  破损'说明 " + QString(300, QChar(u'长')));
        ui::key(d, Qt::Key_F5);
    });
    const auto r = TF_ModiDate::ask(nullptr, {"DB24040110001", QDate(2024, 4, 1), ""});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->note.size(), 200);
    EXPECT_FALSE(r->note.contains('\''));
    EXPECT_TRUE(r->note.startsWith("破损"));

    dialogs.expect("F_ModiDate", [](QDialog *d) {
        ui::find<QDateEdit>(d, "dateCg")->setDate(QDate(2024, 4, 3));
        // Leaving by btnExit gives no result even after the date was changed.
        ui::click(d, "btnExit");
    });
    EXPECT_FALSE(TF_ModiDate::ask(nullptr, {"DB24040110001", QDate(2024, 4, 1), ""}).has_value());
}

TEST_F(ModiDateTest, ThePendingListsRedateThroughTheRegisteredDialog)
{
    execSql("insert into jxc_bsd (gl_djh,bs_bsrq,bs_status,bs_note,a_name) values ('BS24040110001','2024-04-01 09:00',0,'旧','admin')");
    execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,a_name) values ('BS24040110001','1001',1,'clerk')");
    dialogs.expect("F_ModiDate", [](QDialog *d) {
        EXPECT_EQ(ui::find<QDateEdit>(d, "dateCg")->date(), QDate(2024, 4, 1));
        EXPECT_EQ(ui::find<QTextEdit>(d, "tnote")->toPlainText(), "旧");
        ui::find<QDateEdit>(d, "dateCg")->setDate(QDate(2024, 4, 2));
        ui::find<QTextEdit>(d, "tnote")->setPlainText("新");
        ui::click(d, "btnSave");
    });
    // Opened by registered name with a pending number, the dialog renumbers the header and its
    // lines. The stored time 10:00 comes from the clock, not the old 09:00.
    EXPECT_EQ(openForm("TF_ModiDate", nullptr, QString("BS24040110001")).toString(), "BS24040210001");
    EXPECT_EQ(rowsText(openSelect("select gl_djh,bs_bsrq,bs_note from jxc_bsd")), "BS24040210001|2024-04-02 10:00|新");
    EXPECT_EQ(queryScalar("select gl_djh from jxc_bssp"), "BS24040210001");

    // Audited meanwhile: refused at the save, nothing written.
    execSql("update jxc_bsd set bs_status=1");
    boxes.expect("已审核或已删除，不能修改日期！");
    dialogs.expect("F_ModiDate", [](QDialog *d) { ui::click(d, "btnSave"); });
    EXPECT_FALSE(openForm("TF_ModiDate", nullptr, QString("BS24040210001")).isValid());
    EXPECT_EQ(rowsText(openSelect("select gl_djh,bs_note from jxc_bsd")), "BS24040210001|新");

    // A stocktake takes the day alone.
    execSql("insert into jxc_kcpd (gl_djh,pd_rq,pd_status,pd_note,a_name) values ('PD24040110001','2024-04-01 09:00',0,'','admin')");
    dialogs.expect("F_ModiDate", [](QDialog *d) {
        ui::find<QDateEdit>(d, "dateCg")->setDate(QDate(2024, 4, 2));
        ui::click(d, "btnSave");
    });
    EXPECT_EQ(openForm("TF_ModiDate", nullptr, QString("PD24040110001")).toString(), "PD24040210001");
    // The stocktake's pd_rq keeps only the day, 2024-04-02.
    EXPECT_EQ(queryScalar("select pd_rq from jxc_kcpd"), "2024-04-02");
}

TEST_F(ModiDateTest, AdvancedQueriesGiveTheirConditions)
{
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号仓库',0)");
    // The all items set nothing.
    dialogs.expect("F_Kcdb_Cx", [](QDialog *d) { ui::key(d, Qt::Key_F5); });
    auto q = TF_Kcdb_Cx::ask(nullptr);
    ASSERT_TRUE(q.has_value());
    EXPECT_TRUE(q->ckSn.isEmpty() && q->ckIn.isEmpty() && q->uSn.isEmpty());
    dialogs.expect("F_Kcdb_Cx", [](QDialog *d) {
        ui::select(d, "comCk2", "二号仓库");
        ui::click(d, "btnOK");
    });
    q = TF_Kcdb_Cx::ask(nullptr);
    ASSERT_TRUE(q.has_value());
    // Choosing the second warehouse fills ckIn with its code.
    EXPECT_EQ(q->ckIn, "100002");
    dialogs.expect("F_Bsby_Cx", [](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), "库存报溢查询");
        ui::click(d, "btnExit");
    });
    // The true argument gives the overflow title, and leaving by btnExit returns no conditions.
    EXPECT_FALSE(TF_Bsby_Cx::ask(nullptr, true).has_value());
}

} // namespace
