// The document query from the top bar's "单据查询", the expiry query from
// "过期查询" and the batch trace from "批次查询", on a small book: one audited
// document of every kind of the union (stored directly in its tables), one
// pending, one at 23:59:30 on the last day, a till sale.
#include "base/clock.h"
#include "base/workbook/workbook_writer.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "shell/tf_main_form.h"
#include "reports/tf_bzqcx.h"
#include "reports/tf_djcx.h"
#include "reports/tf_spcx.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "tests/support/main_window.h"
#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QMenu>
#include <QToolButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
// The program's templates beside the test book.
void copyTemplates(const QString &to)
{
    QDir().mkpath(to);
    const QDir from(QStringLiteral(HV_TEST_DATA "/../../dist/report"));
    for (const QString &f : from.entryList({"*.fr3"})) QFile::copy(from.filePath(f), to + f);
}

class DocQueryTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_asn) values ('100002','二号仓库',0,'200001')");
        execSql("insert into jxc_ghsxx (ghs_sn,ghs_name) values ('G01','康达供应')");
        execSql("insert into jxc_khxx (kh_sn,kh_name) values ('K01','仁和医院')");
        execSql("insert into jxc_dept (de_sn,de_name) values ('D01','生产部')");
        execSql("insert into jxc_user (u_sn,u_name) values ('U01','王五')");
        execSql("insert into jxc_goods (g_sn,g_name,dw_name,gg_name,color_name) values ('1001','体温计','支','T1','Z1')");
    }
    void TearDown() override
    {
        for (QDialog *f : {static_cast<QDialog *>(F_Djcx), static_cast<QDialog *>(F_Bzqcx), static_cast<QDialog *>(F_Spcx)})
            delete f;
        F_Djcx = nullptr;
        F_Bzqcx = nullptr;
        F_Spcx = nullptr;
        setFixedNow(QDateTime());
        AdminDbTest::TearDown();
    }
    // A document of the kind: its header (audited unless `pending`) and one line of 2.
    static void document(const DocKind &k, const QString &djh, const QString &date, bool pending = false)
    {
        QStringList cols{"gl_djh", L(k.date)};
        Params values{djh, date};
        auto set = [&](const QString &c, const QVariant &v) {
            cols << c;
            values << v;
        };
        if (*k.status) set(L(k.status), pending ? 0 : 1);
        if (*k.partner)
            set(L(k.partner), k.partnerKind == PartnerKind::Supplier   ? "G01"
                              : k.partnerKind == PartnerKind::Customer ? "K01"
                              : k.partnerKind == PartnerKind::Department ? "D01"
                                                                         : "H01");
        if (k.query.handler) set("u_sn", "U01");
        set(L(k.warehouse), "100001");
        set(headerColumn(k, "note"), QStringLiteral("共同备注") + djh);
        if (k.query.number2) set(L(k.query.number2), QStringLiteral("Y") + djh);
        if (k.query.amounts) {
            set(headerColumn(k, "yfje"), 100);
            set(headerColumn(k, "sfje"), 60);
        }
        if (k.query.kindCondition && QString(k.query.kindCondition).startsWith("sc_flag"))
            set("sc_flag", QString(k.query.kindCondition).mid(8).toInt());
        const bool wf = k.query.lineTable != nullptr;
        if (wf) {
            set("g_sn", "1001");
            set("wf_sl", 2);
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << "?";
        execSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(L(k.header), cols.join(','), marks.join(',')), values);
        if (!wf)
            execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2%3) values (?,'1001',2%4)")
                        .arg(L(k.lines), lineColumn(k, "sl"), k.query.lineUnit ? ",dw_name" : "",
                             k.query.lineUnit ? ",'盒'" : ""),
                    {djh});
    }
    void everyKind()
    {
        for (const DocKind &k : docKinds())
            if (k.query.sort > 0) document(k, QString::fromLatin1(k.prefix) + "0001", "2026-03-10 09:00:00");
        document(*docKind("CJ"), "CJ0002", "2026-03-10 09:00:00", true); // pending
        document(*docKind("BS"), "BS0002", "2026-03-15 23:59:30");       // the last day's end
    }
    static QStringList column(Dataset &ds, const char *field)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.textAt(r, field);
        return out;
    }
    template <class F>
    void fromEntry(const char *entry, const char *form, const std::function<void(F *)> &steps)
    {
        TF_MainForm main;
        signInToMain(main, dialogs);
        dialogs.expect(form, [steps](QDialog *d) {
            steps(static_cast<F *>(d));
            ui::render(d);
            ui::key(d, Qt::Key_Escape);
        });
        main.entryClick(entry);
        EXPECT_EQ(dialogs.pending(), 0);
    }
};
} // namespace

TEST_F(DocQueryTest, EveryKindListedWithItsLinesKeyBindingAndPreviews)
{
    everyKind();
    copyTemplates(dir() + "report/");
    RecordingReportOutput out;
    fromEntry<TF_Djcx>("btn_Top_Djcx", "F_Djcx", [&](TF_Djcx *f) {
        Dataset &q = f->Q_Djcx1;
        EXPECT_EQ(column(q, "djh"),
                  QStringList({"CJ0001", "CT0001", "XS0001", "XT0001", "DB0001", "BS0001", "BS0002", "BY0001", "CF0001",
                               "KB0001", "DH0001", "JG0001", "WF0001", "SC0001", "ST0001", "LF0001", "LT0001", "LY0001"}));
        EXPECT_EQ(q.textAt(0, "zflx"), "采购进货单");
        EXPECT_EQ(q.textAt(0, "ghskh"), "康达供应");
        EXPECT_EQ(q.textAt(0, "ck_name"), "主仓库");
        EXPECT_EQ(q.textAt(0, "u_name"), "王五");
        EXPECT_EQ(q.textAt(0, "djh2"), "YCJ0001");
        EXPECT_DOUBLE_EQ(q.numAt(0, "yfje"), 100);
        EXPECT_DOUBLE_EQ(q.numAt(0, "sfje"), 60);
        EXPECT_EQ(q.textAt(1, "djh2"), "");             // a purchase return has no second number
        EXPECT_EQ(q.textAt(5, "ghskh"), "---------");   // damage: no partner
        EXPECT_EQ(q.textAt(5, "djh2"), "------");
        EXPECT_DOUBLE_EQ(q.numAt(5, "yfje"), 0);
        EXPECT_EQ(q.textAt(10, "u_name"), "");          // a gift exchange names no handler
        EXPECT_EQ(q.textAt(11, "ghskh"), "---------");  // processing order
        EXPECT_EQ(q.textAt(12, "ck_name"), "------");   // outsourcing: no warehouse, the supplier
        EXPECT_EQ(q.textAt(12, "ghskh"), "康达供应");
        EXPECT_EQ(q.textAt(13, "zflx"), "生产入库单");
        EXPECT_EQ(q.textAt(14, "zflx"), "生产退库单");
        EXPECT_EQ(q.textAt(13, "ghskh"), "生产部");
        EXPECT_EQ(q.textAt(15, "zflx"), "部门报废单");
        EXPECT_EQ(f->cxGrid1->footerText("djh"), "单据合计：");
        EXPECT_EQ(f->cxGrid1->footerValue("rq"), 18);

        // lines of the chosen document: a line's own unit, or the product's
        EXPECT_EQ(ui::find<QLabel>(f, "lmx")->text(), "单据CJ0001的详细内容：");
        ASSERT_EQ(f->Q_Djcx2.recordCount(), 1);
        EXPECT_EQ(f->Q_Djcx2.textAt(0, "dw_name"), "盒");
        EXPECT_DOUBLE_EQ(f->Q_Djcx2.numAt(0, "sl"), 2);
        q.setCurrentRow(5);
        f->loadLines();
        EXPECT_EQ(f->Q_Djcx2.textAt(0, "dw_name"), "支");
        q.setCurrentRow(12);
        f->loadLines();
        EXPECT_DOUBLE_EQ(f->Q_Djcx2.numAt(0, "sl"), 2); // outsourcing reads its header

        // a document whose handler was deleted since is still listed
        execSql("delete from jxc_user where u_sn='U01'");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(q.recordCount(), 18);
        EXPECT_EQ(q.textAt(0, "u_name"), "");

        // a note across kinds, a second number
        ui::setText(f, "tkey", "共同备注");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(q.recordCount(), 18);
        ui::setText(f, "tkey", "YXS");
        QTest::keyClick(ui::find<QLineEdit>(f, "tkey"), Qt::Key_Return); // Enter does nothing there
        EXPECT_EQ(q.recordCount(), 18);
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(column(q, "djh"), QStringList({"XS0001"}));

        // previews: priced, then price-free for an operator without purchase prices
        ui::setText(f, "tkey", "BS0001");
        ui::key(f, Qt::Key_F2);
        ui::click(f, "btnView");
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_TRUE(out.previewed.last().text().contains("单价"));
        showJj = false;
        ui::click(f, "btnView");
        ASSERT_EQ(out.previewed.size(), 2);
        EXPECT_FALSE(out.previewed.last().text().contains("单价"));
        showJj = true;

        // a till sale previews as the POS bill, without the print-style choice
        execSql("update jxc_xtcs set cs_cs010=1");
        sysParams.chooseSaleStyle = true;
        execSql("insert into jxc_posxsd (gl_djh,ck_sn,pos_xsrq,pos_yfje,pos_sfje,a_name,u_sn) "
                "values ('XS0001','100001','2026-03-10 09:00:00',100,100,'admin','U01')");
        ui::setText(f, "tkey", "XS0001");
        ui::key(f, Qt::Key_F2);
        ui::click(f, "btnView");
        ASSERT_EQ(out.previewed.size(), 3);
        EXPECT_TRUE(out.variables.last().contains("sTitle=POS销售单"));

        // a preset sets the period and runs the query: nothing last month
        ui::setText(f, "tkey", "");
        for (QAction *a : f->period.presets->menu()->actions())
            if (a->text().startsWith("上月")) a->trigger();
        EXPECT_EQ(f->period.from->date(), QDate(2026, 2, 1));
        EXPECT_EQ(q.recordCount(), 0);

        // an empty list: no lines, no caption, no preview
        ui::setText(f, "tkey", "无此单据");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(ui::find<QLabel>(f, "lmx")->text(), "");
        ui::click(f, "btnView");
        EXPECT_EQ(out.previewed.size(), 3);
    });
}

TEST_F(DocQueryTest, BoundOperatorSeesOnlyHisWarehousesOfTheKindsThatBind)
{
    everyKind();
    signIn("200001", "li", "100002");
    execSql("update jxc_xtcs set cs_cgyh=1");
    csCgyh = "1";
    inForm<TF_Djcx>("F_Djcx", [&](TF_Djcx *f) {
        EXPECT_EQ(column(f->Q_Djcx1, "djh"),
                  QStringList({"JG0001", "WF0001", "SC0001", "ST0001", "LF0001", "LT0001", "LY0001"}));
    });
    // the expiry window offers him only his warehouse
    inForm<TF_Bzqcx>("F_Bzqcx", [&](TF_Bzqcx *f) {
        ASSERT_EQ(f->comCk->count(), 1);
        EXPECT_EQ(ui::text(f, "comCk"), "二号仓库");
    });
}

TEST_F(DocQueryTest, ExpiryByTheReminderRuleAndBadDayCounts)
{
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_sl) values "
            "('1001','100001','A','2026-05',1),"     // the limit month, bare: listed
            "('1001','100001','B','2026-05-20',1),"  // past the limit day: not
            "('1001','100001','C','2026-04-30',1),"  // listed
            "('1001','100001','D','2026-05-01',1),"  // a full date inside the limit month: listed
            "('1001','100001','E','2026-03-10',1),"  // expired already: listed
            "('1001','100001','F','2026-06',1),"     // not
            "('1001','100001','G','2026-04',0),"     // no stock: never
            "('1001','100001','','2026-04',1),"      // no batch number: never
            "('1001','100001','H','',1),"            // no expiry: never
            "('1001','100002','I','0000-00',1),"     // never
            "('1001','100002','J','2026-04-02',3)"); // the other warehouse
    copyTemplates(dir() + "report/");
    RecordingReportOutput out;
    fromEntry<TF_Bzqcx>("btn_Menu3_Btn7", "F_Bzqcx", [&](TF_Bzqcx *f) {
        EXPECT_EQ(ui::text(f, "tts"), "60");
        EXPECT_EQ(column(f->Q_Spbzq, "t_ph"), QStringList({"A", "C", "D", "E", "J"}));
        EXPECT_EQ(f->cxGrid1->footerValue("t_sl"), 7);
        ui::select(f, "comCk", "二号仓库");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(column(f->Q_Spbzq, "t_ph"), QStringList({"J"}));
        ui::select(f, "comCk", "所有仓库");
        ui::setText(f, "tts", "");
        ui::key(f, Qt::Key_F2); // one day
        EXPECT_EQ(column(f->Q_Spbzq, "t_ph"), QStringList({"E"}));
        // too many days: said, nothing changes
        ui::setText(f, "tts", "99999999999");
        boxes.expect("天数太大");
        ui::key(f, Qt::Key_F2);
        ui::setText(f, "tts", "9999999");
        boxes.expect("天数太大");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(column(f->Q_Spbzq, "t_ph"), QStringList({"E"}));
        // print
        ui::setText(f, "tts", "60");
        ui::key(f, Qt::Key_F2);
        ui::click(f, "btn_Prin");
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_TRUE(out.variables.last().contains("title=查询还有60天过期的商品"));
        EXPECT_TRUE(out.variables.last().contains("ckName=所有仓库"));
        // a missing template is named and nothing previews
        QFile::remove(dir() + "report/bzqcx.fr3");
        boxes.expect("bzqcx.fr3");
        ui::click(f, "btn_Prin");
        EXPECT_EQ(out.previewed.size(), 1);
    });
}

TEST_F(DocQueryTest, TraceOfABatchNewestFirst)
{
    const char *rows[][3] = {{"CJ0001", "cj", "康达供应"}, {"XS0001", "xs", "仁和医院"}, {"DB0001", "db", ""}};
    for (const auto &r : rows)
        execSql("insert into jxc_goodslist (gl_djh,gl_flag,g_sn,g_name,ck_sn,ck_name,gl_kdrq,gl_sl,t_ph,t_yxq,ghs_name) "
                "values (?,?,'1001','体温计','100001','主仓库','2026-03-10 09:00',2,'PH77','2027-01',?)",
                {r[0], r[1], r[2]});
    execSql("insert into jxc_goodslist (gl_djh,gl_flag,g_sn,g_name,ck_sn,gl_kdrq,gl_sl,t_ph) "
            "values ('CJ0009','cj','1001','体温计','100001','2026-03-11',1,'OTHER')");
    fromEntry<TF_Spcx>("btn_Top_Pccx", "F_Spcx", [&](TF_Spcx *f) {
        EXPECT_EQ(f->Q_Spbzq.recordCount(), 0);
        ui::setText(f, "tkey", "PH77");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(column(f->Q_Spbzq, "gl_djh"), QStringList({"DB0001", "XS0001", "CJ0001"}));
        EXPECT_EQ(f->cxGrid1->footerText("gl_kdrq"), "记录数：3");
        // an empty box leaves the grid as it is
        ui::setText(f, "tkey", "  ");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(f->Q_Spbzq.recordCount(), 3);
        // the hidden columns stay out of the export
        QStringList exported;
        for (const auto &c : f->cxGrid1->exportGrid().columns) exported << c.caption;
        EXPECT_TRUE(exported.contains("单位名称"));
        EXPECT_FALSE(exported.contains("金额"));
    });
}
