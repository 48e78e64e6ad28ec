// Data settlement on a small book: carry-forwards per pair, partner and
// account, later rows and recalculated balances unchanged, the statistics,
// a failure half-way leaving the file as it was; the window from the panel.
#include "base/clock.h"
#include "books/book_copy.h"
#include "books/settlement.h"
#include "engine/balances.h"
#include "shell/forms.h"
#include "shell/tf_nzjs.h"
#include "tests/shell/shell_fixture.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>

namespace
{
// The settlement date handed to settleBooks and the form; kCut is the same day at 23:59:00, and
// every row dated up to it counts as settled.
const QString kDate = "2024-12-31";
const QString kCut = "2024-12-31 23:59:00";

class SettlementTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        adminName = "admin";
        adminSn = "100001";
        roleSn = "100001";
        ztName = "甲公司";
        rightsChanged();
        // The fixed clock gives the statistics their settling date (2025-03-10) and names the
        // panel's backup file 25_03_10_09_00_00.
        setFixedNow(QDateTime(QDate(2025, 3, 10), QTime(9, 0, 0)));
        fixture();
    }
    void goods(const char *g, const char *ck, const char *when, double sl, double kc, double pjjj,
               const char *flag = "cj")
    {
        // The stock value is kc times pjjj and the amount is sl times pjjj, so row 75 stores 8 ×
        // 5.5 = 44 as its stock value.
        execSql("insert into jxc_goodslist (g_sn,ck_sn,gl_kdrq,gl_sl,gl_kc,gl_pjjj,gl_kczje,gl_dj,gl_zje,gl_je,gl_flag,"
                "gl_djh,ghs_name,gl_note) values (?,?,?,?,?,?,?,?,?,?,?,'D1','供货商','')",
                {g, ck, when, sl, kc, pjjj, kc * pjjj, pjjj, sl * pjjj, sl * pjjj, flag});
    }
    void due(const char *type, const char *who, const char *when, double qc, double yf, double sf)
    {
        execSql(
            "insert into jxc_ysyfk (k_type,k_ghskh,k_rq,k_qcje,k_yfje,k_sfje,k_yhje,gl_djh) values (?,?,?,?,?,?,0,'X')",
            {type, who, when, qc, yf, sf});
    }
    void invoice(const char *type, const char *who, const char *when, double qc, double yf, double kp, int check)
    {
        execSql("insert into jxc_fpdjb (fp_type,fp_ghskh,fp_rq,fp_qcje,fp_yfje,fp_kpje,fp_check,gl_djh) "
                "values (?,?,?,?,?,?,?,'X')",
                {type, who, when, qc, yf, kp, check});
    }
    void cash(const char *account, const char *when, double je, const char *chk)
    {
        execSql("insert into jxc_xjyh (xj_kmmc,xj_rq,xj_je,xj_chk,gl_djh) values (?,?,?,?,'X')",
                {account, when, je, chk});
    }
    void recalcAll()
    {
        // Every partner pair and both accounts that the fixture writes, recalculated from a date
        // before any row, so each running balance starts from nothing.
        for (const auto &p : {std::pair{"C1", "kh"}, {"C2", "kh"}, {"C1", "ghs"}}) {
            recalcYsyfk(p.first, p.second, "2000-01-01");
            recalcFpdjb(p.first, p.second, "2000-01-01");
        }
        for (const char *a : {"现金", "银行"}) recalcXjyh(a, "2000-01-01");
    }
    void fixture()
    {
        goods("G1", "100001", "2024-03-01 10:00:00", 10, 10, 5);
        goods("G1", "100001", "2024-06-01 10:00:00", -4, 6, 5, "xs");
        // The sale row and this one share a timestamp, so only the higher id makes this the last
        // row: 8 left at 5.5 is the carry-forward the test expects.
        goods("G1", "100001", "2024-06-01 10:00:00", 2, 8, 5.5); // same time, later row: the last one
        goods("G1", "100001", "2025-01-05 10:00:00", -3, 5, 5.5, "xs");
        goods("G1", "100002", "2024-05-05", 1, 1, 7);
        goods("G2", "100001", "2025-02-01", 4, 4, 2);
        due("kh", "C1", "2024-02-01", 0, 100, 0);
        due("kh", "C1", "2024-08-01", 0, 0, 30);
        due("kh", "C1", "2025-01-10", 0, 5, 0);
        due("kh", "C2", "2024-03-01", 0, 50, 0);
        due("kh", "C2", "2024-04-01", 0, 0, 50);
        // An opening amount of 20 with no movement, which must come back as a carried amount of 20
        // with its opening column at 0.
        due("ghs", "C1", "2024-05-01", 20, 0, 0);
        invoice("kh", "C1", "2024-01-01", 10, 0, 0, 1);
        invoice("kh", "C1", "2024-06-01", 0, 40, 0, 1);
        // An unchecked row: its 99 must not reach the invoice carry-forward of 10 + 40 = 50.
        invoice("kh", "C1", "2024-07-01", 0, 99, 0, 0);
        invoice("kh", "C1", "2025-01-01", 0, 0, 20, 1);
        cash("现金", "2024-01-01", 100, "1");
        cash("现金", "2024-05-01", -100, "1");
        // The unchecked 7 is left out, so the cash account settles at 100 − 100 = 0 and still
        // keeps a row.
        cash("现金", "2024-06-01", 7, "0");
        cash("现金", "2025-01-02", 20, "1");
        cash("银行", "2025-03-01", 5, "1");
        recalcAll();
        // Only CJ1 is confirmed and dated before the cut. It gives the statistics 1 document, 3 +
        // 4 = 7 items and 300. CJ2 is a draft and CJ3 falls after the cut.
        execSql("insert into jxc_jhd (gl_djh,j_jhrq,j_status,j_yfje) values ('CJ1','2024-05-01',1,300),"
                "('CJ2','2024-06-01',0,10),('CJ3','2025-01-02',1,80)");
        execSql("insert into jxc_jhsp (gl_djh,jh_sl) values ('CJ1',3),('CJ1',4),('CJ2',1),('CJ3',9)");
        execSql("insert into jxc_log (log_time,a_name,log_note) values ('2024-11-11 10:00:00','admin','旧'),"
                "('2025-01-11 10:00:00','admin','新')");
    }
    // Every row after the cut-off of the four ledgers, all columns.
    QString later()
    {
        QStringList out;
        for (const auto &[table, date] : {std::pair{"jxc_goodslist", "gl_kdrq"},
                                          {"jxc_ysyfk", "k_rq"},
                                          {"jxc_fpdjb", "fp_rq"},
                                          {"jxc_xjyh", "xj_rq"}})
            out << rowsText(
                openSelect(QStringLiteral("select * from %1 where %2>? order by id").arg(table, date), {kCut}));
        // The separator keeps the four tables apart, so a row that moved from one table to another
        // would still change the text.
        return out.join("\n--\n");
    }
    QString balances()
    {
        // Each ledger's running-balance column is tagged with a letter and sorted by tag and id,
        // so a change in any single row shows up in the text.
        return rowsText(openSelect("select 'k',id,k_ljje from jxc_ysyfk union all select 'f',id,fp_ljje from jxc_fpdjb "
                                   "union all select 'x',id,xj_ljje from jxc_xjyh order by 1,2"));
    }
    static QByteArray hashOf(const QString &path)
    {
        QFile f(path);
        // An unreadable file gives an empty array instead of a hash.
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
};
} // namespace

TEST_F(SettlementTest, OneCarryForwardPerPairPartnerAndAccount)
{
    // Rows after the cut are taken before settling, so any change to a later row, even in a column
    // the test never names, fails the comparison.
    const QString before = later();
    settleBooks(kDate);
    EXPECT_EQ(later(), before);
    // stock: the last row by date and id of each pair, as an opening row at the cut-off
    EXPECT_EQ(rowsText(openSelect("select g_sn,ck_sn,gl_kdrq,gl_flag,gl_sl,gl_kc,gl_dj,gl_zje,gl_djh,gl_note from "
                                  "jxc_goodslist where gl_kdrq<=? order by g_sn,ck_sn",
                                  {kCut})),
              "G1|100001|" + kCut + "|qc|8|8|5.5|44||数据结算结转\nG1|100002|" + kCut + "|qc|1|1|7|7||数据结算结转");
    // receivables: a zero balance keeps nothing, kinds apart
    EXPECT_EQ(rowsText(openSelect("select k_type,k_ghskh,k_qcje,k_yfje,k_sfje,k_yhje,k_ljje,k_djtxt from jxc_ysyfk "
                                  "where k_rq<=? order by k_type,k_ghskh",
                                  {kCut})),
              "ghs|C1|0|20|0|0|20|数据结算结转\nkh|C1|0|70|0|0|70|数据结算结转");
    // invoices: among checked rows; the opening amount is not counted twice
    EXPECT_EQ(rowsText(openSelect("select fp_qcje,fp_yfje,fp_kpje,fp_ljje from jxc_fpdjb where fp_rq<=?", {kCut})),
              "0|50|0|50");
    // cash: the last checked row even at a zero balance
    EXPECT_EQ(rowsText(openSelect("select xj_kmmc,xj_je,xj_ljje,xj_dlx from jxc_xjyh where xj_rq<=?", {kCut})),
              "现金|0|0|数据结算结转");
    // balances recalculated from the start come out the same
    const QString bal = balances();
    // Recalculating from 2000-01-01 now starts from the carry-forward rows, so equal balances show
    // those rows stand in exactly for the deleted history.
    recalcAll();
    EXPECT_EQ(balances(), bal);
    // documents and log up to the cut-off are gone, drafts uncounted
    EXPECT_EQ(rowsText(openSelect("select gl_djh from jxc_jhd")), "CJ3");
    EXPECT_EQ(rowsText(openSelect("select gl_djh,jh_sl from jxc_jhsp")), "CJ3|9");
    EXPECT_EQ(rowsText(openSelect("select log_note from jxc_log")), "新");
    EXPECT_EQ(rowsText(openSelect("select nj_jsrq,nj_year,nj_xm,nj_ds,nj_sl,nj_je from jxc_nj")),
              "2025-03-10|2024-12-31|采购进货单|1|7|300");
    // The books are settled up to 2024-12-31, so a date before that is covered and a date after it
    // is not.
    EXPECT_TRUE(settledOnOrAfter("2024-06-30"));
    EXPECT_FALSE(settledOnOrAfter("2025-01-01"));
}

// The statistics count a split's source and a bundle's product at what their
// postings wrote: 1.5 at 17.75 with totals rounded to 2 places is 26.63.
TEST_F(SettlementTest, SplitAndBundleHeadersCountAsTheirPostingsCostThem)
{
    csZjews = "1";
    csJews = "2";
    // Both headers use quantity 1.5 at 17.75, which is 26.625 and rounds to 26.63.
    execSql("insert into jxc_cfd (gl_djh,cf_cfrq,cf_status,cf_cbj,cf_sl) values ('CF1','2024-05-01',1,17.75,1.5)");
    execSql("insert into jxc_kbd (gl_djh,kb_kbrq,kb_status,kb_cbj,kb_sl) values ('KB1','2024-05-01',1,17.75,1.5)");
    settleBooks(kDate);
    EXPECT_EQ(rowsText(openSelect("select nj_xm,nj_sl,nj_je from jxc_nj where nj_xm in ('被拆分商品','捆绑成的商品') order by id")),
              "被拆分商品|1.5|26.63\n捆绑成的商品|1.5|26.63");
}

TEST_F(SettlementTest, AFailureHalfWayLeavesTheFileAsItWas)
{
    const QByteArray before = hashOf(db().path());
    QStringList stages;
    EXPECT_THROW(settleBooks(kDate,
                             [&stages](const QString &s) {
                                 stages << s;
                                 // Throwing on the fourth stage name stops settlement after three
                                 // stages have run, which is why four names are recorded.
                                 if (s == "结转发票") throw SqlError::error("stopped");
                             }),
                 SqlError);
    EXPECT_EQ(stages.size(), 4);
    // The whole file's SHA-256 is compared, not row counts, so any byte that the three finished
    // stages wrote would show.
    EXPECT_EQ(hashOf(db().path()), before);
    EXPECT_EQ(queryScalar("select count(*) from jxc_nj"), "0");
}

TEST_F(SettlementTest, FromThePanelAfterAVerifiedBackup)
{
    registerShellForms();
    // The answers are used in order. The first OK is refused at the backup question, the second
    // backs up and settles, and the third meets the already-settled question and stops.
    boxes.expect("数据结算前将备份数据库", Msg::Answer::No)
        .expect("数据结算前将备份数据库", Msg::Answer::Yes)
        .expect("备份成功！备份文件保存在：" + dir() + "甲公司(数据结算)25_03_10_09_00_00.DAT")
        .expect("结算完成！")
        .expect("2024-12-31日期已经结算过了，还要重新结算吗？", Msg::Answer::No);
    dialogs.expect("F_Xtwh", [](QDialog *d) {
        ui::click(d, "btn_Menu6_BtnF");
        // Escape is sent only if the button left the panel open, so a panel that closed itself is
        // not keyed again.
        if (d->isVisible()) ui::key(d, Qt::Key_Escape);
    });
    dialogs.expect("F_Nzjs", [this](QDialog *d) {
        auto *f = static_cast<TF_Nzjs *>(d);
        EXPECT_EQ(f->dateCg->date(), QDate(2024, 12, 31));
        EXPECT_TRUE(f->chkBackup->isChecked());
        EXPECT_FALSE(f->chkBackup->isEnabled());
        ui::click(d, "btn_OK");
        // Nothing is settled after the refused backup: all three documents are still there.
        EXPECT_EQ(queryScalar("select count(*) from jxc_jhd"), "3");
        ui::click(d, "btn_OK");
        EXPECT_TRUE(f->btn_OK->isEnabled());
        // After the second click the form's list shows one settlement row.
        EXPECT_EQ(dmSet("Q_Nzjs").recordCount(), 1);
        ui::click(d, "btn_OK");
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    openForm("TF_Xtwh", nullptr);
    // Only CJ3, dated after the cut, is left once the panel has settled.
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhd"), "1");
    // The backup named from the fixed clock must pass the book-file check with no complaint.
    EXPECT_EQ(checkBookFile(dir() + "甲公司(数据结算)25_03_10_09_00_00.DAT"), "");
}
