// Printouts of stored documents: header variables, print lines, page filling,
// the POS bill and receipt, and every kind rendered through its template.
#include "shell/error_handler.h"
#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include "base/clock.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "base/text_safe.h"
#include "printing/report.h"
#include "printing/pos_print.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"
#include "printing/report_text.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

namespace {

// Products used throughout. G1 carries a barcode and class 1000001, whose name the line selects
// join in; G2 has no barcode and a price of 5 against G1's 10.
const QString G1 = QStringLiteral("10010001");
const QString G2 = QStringLiteral("10010002");
// The supplier name holds double quotes and the customer name an apostrophe; expectations look for
// them unchanged in variables and printouts.
const QString kSupplier = QStringLiteral("华康\"优选\"供应链");
const QString kCustomer = QStringLiteral("O'Neil 社区医院");

// Templates are read from the distribution's report folder, located relative to the test data
// directory.
QString templatesDir() { return QStringLiteral(HV_TEST_DATA "/../../dist/report/"); }

// Builds the column list and the parameter list from the same map. QVariantMap keeps its keys
// sorted, so the two keys() calls give the same order and each value lines up with its column.
void insert(const QString &table, const QVariantMap &values)
{
    insertRow(table, values.keys(), [&] {
        Params p;
        for (const QString &k : values.keys()) p << values.value(k);
        return p;
    }());
}

class PrintTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fixed clock at 2024-06-30 10:00 matches the documents' dates, all on 30 June 2024.
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        withSchema();
        // The login state and the cs* and sysParams globals are set again for every test because
        // several tests change them (csDysx, csEmployts, csZjews, saleFixedRows, companyName).
        resetLoginState();
        adminName = QStringLiteral("admin");
        companyName = QStringLiteral("赣州华康医疗器械有限公司");
        companyTele = QStringLiteral("0797-8123456");
        companyLxr = QStringLiteral("李华");
        companyAddress = QStringLiteral("赣州市章贡区红旗大道18号");
        companyNote = QStringLiteral("医疗器械经营许可证 赣赣食药监械经营许20150012号");
        csXsws = 2;
        csXswsText = QStringLiteral("2");
        csJews = QStringLiteral("2");
        csZjews = QStringLiteral("0");
        csDysx = QStringLiteral("0");
        csEmployts = QStringLiteral("0");
        // A fixed row count of 0 turns page filling off; tests that need filling set a count
        // themselves.
        sysParams.saleFixedRows = 0;
        sysParams.receiptFixedRows = 0;

        QDir().mkpath(dir() + QStringLiteral("report"));
        // Every shipped template is copied into this test's own report folder, so a test may
        // delete one without affecting others.
        for (const QString &f : QDir(templatesDir()).entryList({QStringLiteral("*.fr3")}))
            QFile::copy(templatesDir() + f, dir() + QStringLiteral("report/") + f);

        // Supplier and customer 100001, the partner of most test documents, get names with quotes
        // and full contact details.
        execSql(QStringLiteral("update jxc_ghsxx set ghs_name=?,ghs_lxr='张经理',ghs_tele='0791-88886666',"
                               "ghs_address='南昌市高新区火炬大街1号',ghs_xkzh='赣食药监械生产许20010001号' where ghs_sn='100001'"),
                {kSupplier});
        execSql(QStringLiteral("update jxc_khxx set kh_name=?,kh_lxr='王主任',kh_tele='13907970001',"
                               "kh_address='赣州市南康区',kh_note='月结' where kh_sn='100001'"),
                {kCustomer});
        // Class 1000001 gives G1 the gc_name the line selects return.
        insert(QStringLiteral("jxc_goodsclass"), {{"gc_sn", "1000001"}, {"gc_name", "注射穿刺器械"}});
        insert(QStringLiteral("jxc_goods"),
               {{"g_sn", G1}, {"g_name", "一次性使用无菌注射器"}, {"gg_name", "5ml"}, {"dw_name", "支"},
                {"g_sccs", "江西洪达医疗器械集团"}, {"color_name", "赣械注准20152150123"}, {"gc_sn", "1000001"},
                {"ghs_sn", "100001"}, {"g_sj", 10}, {"g_sptm", "6901234567892"}});
        insert(QStringLiteral("jxc_goods"),
               {{"g_sn", G2}, {"g_name", "电子血压计"}, {"gg_name", "HEM-7136"}, {"dw_name", "台"},
                {"g_sccs", "欧姆龙(大连)有限公司"}, {"color_name", "辽械注准20162200001"}, {"gc_sn", "1000"},
                {"ghs_sn", "100001"}, {"g_sj", 5}});
    }
    void TearDown() override
    {
        resetLoginState();
        // The Q_GoodsPrin dataset is closed so that no open query carries over into the next test.
        dataModule()->Q_GoodsPrin.close();
        DbTest::TearDown();
    }

    // Adds an opening row to the receivables/payables ledger dated 2024-06-01, before every test
    // document, with running balance ljje; the before-and-after balances the prints show start
    // from it.
    void balance(const QString &type, const QString &partner, double ljje)
    {
        insert(QStringLiteral("jxc_ysyfk"), {{"k_type", type}, {"k_ghskh", partner}, {"k_rq", "2024-06-01 08:00"},
                                             {"k_ljje", ljje}, {"gl_djh", "QC"}});
    }

    // A sale with lines: {product, quantity, amount, discount rate, batch}.
    struct SaleLine {
        QString g;
        double sl, je, dzl;
        QString ph;
    };
    // Writes a posted sale (status 1, jsfs 1) with one line per entry. Unit price is amount over
    // quantity, so each quantity must be non-zero; for example {G1, 2, 20} gives ls_dj 10.
    void sale(const QString &no, const QList<SaleLine> &lines, double yf = 0, double sf = 0)
    {
        insert(QStringLiteral("jxc_lsxsd"), {{"gl_djh", no}, {"kh_sn", "100001"}, {"ck_sn", "100001"}, {"u_sn", "100001"},
                                             {"ls_xsrq", "2024-06-30 09:30"}, {"ls_yfje", yf}, {"ls_sfje", sf},
                                             {"ls_status", 1}, {"ls_jsfs", 1}, {"a_name", "admin"}});
        for (const SaleLine &l : lines)
            insert(QStringLiteral("jxc_lsxssp"),
                   {{"gl_djh", no}, {"g_sn", l.g}, {"ls_sl", l.sl}, {"ls_dj", l.je / l.sl}, {"ls_taxdj", l.je / l.sl},
                    {"ls_je", l.je}, {"ls_zje", l.je}, {"ls_dzl", l.dzl}, {"t_ph", l.ph}, {"t_yxq", "2027-05-31"},
                    {"g_tmbz", ""}, {"t_zp", ""}, {"dw_name", "支"}, {"a_name", "admin"}});
    }

    ResultSet linesOf(const PrintSelect &s) { return openSelect(s.sql, s.params); }
    QStringList column(const ResultSet &rs, const QString &name)
    {
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i) out << rs.text(i, name);
        return out;
    }
    // Reads the newest log note by id, that is, the one written by the last print.
    QString lastLog() { return queryScalar(QStringLiteral("select log_note from jxc_log order by id desc limit 1")); }
};

} // namespace

// ---------------------------------------------------------------- header variables

// Every kind's entry-tab print takes the stored print's variables by the same
// rules: a pending header read back as the entry tab would hand it gives the
// same names and values (the amount in words the lines' sum, the balance
// before and after, the names behind the codes).
TEST_F(PrintTest, EntryVariablesAreTheStoredPrintsForEveryKind)
{
    balance(QStringLiteral("ghs"), QStringLiteral("100001"), 5000);
    balance(QStringLiteral("kh"), QStringLiteral("100001"), 1000);
    int kinds = 0;
    // Only kinds with both a stored-print variable set and a line table take part.
    for (const DocKind &k : docKinds()) {
        if (!k.printVars || !*k.lines) continue;
        SCOPED_TRACE(k.prefix);
        const QString no = QString::fromLatin1(k.prefix) + QStringLiteral("2406300001");
        const QString table = QString::fromLatin1(k.header);
        QVariantMap head{{"gl_djh", no}, {"a_name", "admin"}};
        head.insert(QString::fromLatin1(k.date), QStringLiteral("2024-06-30 09:30"));
        // Status 0 keeps the document pending, which is the state an entry tab prints.
        if (*k.status) head.insert(QString::fromLatin1(k.status), 0);
        if (*k.partner) head.insert(QString::fromLatin1(k.partner), QStringLiteral("100001"));
        // These fixed values are set only on columns the header table actually has, so one list
        // serves every kind.
        const QList<QPair<const char *, QVariant>> fixed = {{"ck_sn", "100001"}, {"ck_out", "100001"}, {"ck_in", "100002"},
                                                           {"u_sn", "100001"}, {"g_sn", G1}, {"gl_djh2", "YS-7"},
                                                           {"t_ph", "B7"}, {"t_yxq", "2027-05"}};
        for (const auto &f : fixed)
            if (tableHasColumn(table, QString::fromLatin1(f.first))) head.insert(QString::fromLatin1(f.first), f.second);
        // Columns are found by suffix for each kind; where headerColumnIf gives an empty name the
        // value is skipped.
        const QList<QPair<const char *, QVariant>> bySuffix = {{"note", "备注"}, {"yfje", 8641.5}, {"sfje", 3877.57},
                                                              {"jsfs", 1},       {"kmmc", "现金"}, {"yf", 12},
                                                              {"bzf", 3},        {"fpno", "F001"}, {"fpje", 100},
                                                              {"cbj", 2.5},      {"sl", 4}};
        for (const auto &f : bySuffix)
            if (const QString c = headerColumnIf(k, f.first); !c.isEmpty()) head.insert(c, f.second);
        insert(table, head);
        QVariantMap line{{"gl_djh", no}, {"g_sn", G1}, {"a_name", "admin"}};
        // One line of 5 units for 8641.5, the same as the header's yfje, so the amount in words
        // can be checked against the line sum.
        for (const auto &f : QList<QPair<const char *, double>>{{"sl", 5}, {"je", 8641.5}, {"zje", 8641.5}})
            if (const QString c = lineColumnIf(k, f.first); !c.isEmpty()) line.insert(c, f.second);
        insert(QString::fromLatin1(k.lines), line);

        // The header as the entry tab holds it: the row's columns, no id.
        const ResultSet row = openSelect(QStringLiteral("select * from %1 where gl_djh=?").arg(table), {no});
        ASSERT_EQ(row.rowCount(), 1);
        EntryHeader h;
        // The entry tab's header is the row as a column-to-value map without id.
        for (int c = 0; c < row.colCount(); ++c)
            if (row.columns[c] != QLatin1String("id")) h.insert(row.columns[c], row.value(0, c));
        Report stored, entry;
        const bool printed = printEntryVars(entry, no, QString::fromLatin1(k.prefix), h);
        // The stored print is made only when the entry print produced variables, so the comparison
        // always covers both sides.
        if (printed) printDocVars(stored, no, QString::fromLatin1(k.printVars));
        // Both rows are deleted before the next kind, including when the kind is skipped, so every
        // kind starts from the same tables and the same partner balances.
        execSql(QStringLiteral("delete from %1 where gl_djh=?").arg(table), {no});
        execSql(QStringLiteral("delete from %1 where gl_djh=?").arg(QString::fromLatin1(k.lines)), {no});
        if (!printed) continue; // a kind without header variables of its own
        QStringList names = stored.variableNames(), entryNames = entry.variableNames();
        names.sort();
        entryNames.sort();
        EXPECT_EQ(entryNames, names);
        EXPECT_GT(names.size(), 3);
        for (const QString &v : names) EXPECT_EQ(entry.variable(v), stored.variable(v)) << v.toStdString();
        if (stored.hasVariable(QStringLiteral("yf2"))) EXPECT_EQ(entry.variable("yf2"), moneyToChinese("8641.50"));
        ++kinds;
    }
    // Requires at least 18 kinds to have been compared, so the loop cannot pass by skipping them
    // all.
    EXPECT_GE(kinds, 18);
}

TEST_F(PrintTest, BalanceBeforeAndAfterTheDocument)
{
    balance(QStringLiteral("ghs"), QStringLiteral("100001"), 5000);
    balance(QStringLiteral("kh"), QStringLiteral("100001"), 1000);
    // Each case holds the kind, the header table, the column prefix, status, jsfs, the amounts P
    // (yfje) and S (sfje), and the expected balance before (khqk) and after (ljqkje).
    struct Case { const char *kind, *table, *p; int status, jsfs; double P, S; const char *khqk, *ljqkje; };
    // With a 5000 supplier balance: a posted receipt (status 1, jsfs 1) is already in the balance,
    // so before = 5000 - (1000 - 300) = 4300 and after = 5000. A pending one adds it: 5000, then
    // 5700. With jsfs 0 both stay 5000. A pending return against the 1000 customer balance gives
    // 1000 + (-200 + 50) = 850 after. The sales order never moves the balance.
    const Case cases[] = {
        {"cgjh", "jxc_jhd", "j", 1, 1, 1000, 300, "4300", "5000"},
        {"cgjh", "jxc_jhd", "j", 0, 1, 1000, 300, "5000", "5700"},
        {"cgjh", "jxc_jhd", "j", 1, 0, 1000, 300, "5000", "5000"},
        {"cgjh", "jxc_jhd", "j", 0, 0, 1000, 300, "5000", "5000"},
        {"xsth", "jxc_xsthd", "th", 0, 1, -200, -50, "1000", "850"},
        {"xsth", "jxc_xsthd", "th", 1, 1, -200, -50, "1150", "1000"},
        {"spxs", "jxc_lsxsd", "ls", 1, 1, 800, 500, "700", "1000"},
        {"spdd", "jxc_xsd", "ls", 0, 1, 800, 500, "1000", "1000"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Numbers run XX24063010001, XX24063010002 and so on, one per case, so no two headers
        // collide.
        const QString no = QStringLiteral("XX2406301%1").arg(++n, 4, 10, QLatin1Char('0'));
        const QString p = QString::fromLatin1(c.p);
        const bool supplier = QLatin1String(c.kind) == QLatin1String("cgjh");
        // The date column differs by prefix: j_jhrq for receipts, th_xsrq for sales returns,
        // ls_xsrq for sales and orders.
        const QString date = p == QLatin1String("th") ? QStringLiteral("th_xsrq")
                             : p + QLatin1String(p == QLatin1String("j") ? "_jhrq" : "_xsrq");
        insert(QString::fromLatin1(c.table), {{"gl_djh", no}, {supplier ? "ghs_sn" : "kh_sn", "100001"}, {"ck_sn", "100001"},
                                             {"u_sn", "100001"}, {date, "2024-06-30 09:30"}, {p + "_status", c.status},
                                             {p + "_jsfs", c.jsfs}, {p + "_yfje", c.P}, {p + "_sfje", c.S}});
        Report rep;
        printDocVars(rep, no, QString::fromLatin1(c.kind));
        EXPECT_EQ(rep.variable(QStringLiteral("khqk")), QString::fromLatin1(c.khqk)) << c.kind << " " << c.status << c.jsfs;
        EXPECT_EQ(rep.variable(QStringLiteral("ljqkje")), QString::fromLatin1(c.ljqkje)) << c.kind << " " << c.status << c.jsfs;
        if (QLatin1String(c.kind) == QLatin1String("xsth")) {
            // Returns store their amounts negative; the voucher states them positive.
            EXPECT_EQ(rep.variable(QStringLiteral("yf")), moneyToChinese(QStringLiteral("200")));
            EXPECT_EQ(rep.variable(QStringLiteral("sf")), moneyToChinese(QStringLiteral("50")));
        }
    }
}

TEST_F(PrintTest, TradingKindsClearTheListOthersKeepTemplateValues)
{
    insert(QStringLiteral("jxc_jhd"), {{"gl_djh", "CJ2406300001"}, {"ghs_sn", "100001"}, {"ck_sn", "100001"},
                                       {"u_sn", "100001"}, {"j_jhrq", "2024-06-30 09:30"}, {"j_yfje", 1000},
                                       {"j_sfje", 300}, {"j_status", 1}, {"j_jsfs", 1}, {"a_name", "admin"}});
    Report rep;
    rep.load(QStringLiteral("cgjh.fr3"));
    rep.setVariable(QStringLiteral("mine"), QStringLiteral("x"));

    // Unknown kinds, and known ones in other letter case, leave the report as it was.
    for (const char *k : {"CGJH", "sc", "ly", "abc", ""}) {
        printDocVars(rep, QStringLiteral("CJ2406300001"), QString::fromLatin1(k));
        EXPECT_EQ(rep.variableNames(), QStringList{QStringLiteral("mine")}) << k;
    }

    // A trading kind first clears the list, so the template's own "mine" is dropped and only the
    // names below remain, in this order.
    printDocVars(rep, QStringLiteral("CJ2406300001"), QStringLiteral("cgjh"));
    EXPECT_FALSE(rep.hasVariable(QStringLiteral("mine")));
    const QStringList expected = {"comName", "comTele", "comLxr", "comNote", "comAddress", "ckName", "jhDate", "uName",
                                  "Kmmc", "Note", "gldjh2", "yunfei", "baozfei", "fpno", "checker", "chkrq", "xxyh",
                                  "xxyf", "xxsf", "aName", "khqk", "ljqkje", "ghsName", "ghsLxr", "ghsTele",
                                  "ghsAddress", "yf", "sf"};
    EXPECT_EQ(rep.variableNames(), expected);
    EXPECT_EQ(rep.variable(QStringLiteral("ghsName")), kSupplier);
    EXPECT_EQ(rep.variable(QStringLiteral("ckName")), QStringLiteral("主仓库"));
    EXPECT_EQ(rep.variable(QStringLiteral("xxyf")), QStringLiteral("1000"));
    EXPECT_EQ(rep.variable(QStringLiteral("yf")), QStringLiteral("壹仟元整"));
    // No opening balance is set here, so the posted receipt gives a balance before it of 0 - (1000
    // - 300) = -700.
    EXPECT_EQ(rep.variable(QStringLiteral("khqk")), QStringLiteral("-700"));

    // Stock kinds keep what they do not set; production receipts leave two company values alone.
    insert(QStringLiteral("jxc_kcpd"), {{"gl_djh", "PD2406300001"}, {"ck_sn", "100001"}, {"pd_rq", "2024-06-30"}});
    rep.clearVariables();
    rep.setVariable(QStringLiteral("uName"), QStringLiteral("模板值"));
    printDocVars(rep, QStringLiteral("PD2406300001"), QStringLiteral("kcpd"));
    EXPECT_EQ(rep.variable(QStringLiteral("uName")), QStringLiteral("模板值"));
    EXPECT_EQ(rep.variable(QStringLiteral("ckName")), QStringLiteral("主仓库"));
    rep.setVariable(QStringLiteral("comLxr"), QStringLiteral("before"));
    rep.setVariable(QStringLiteral("comNote"), QStringLiteral("before"));
    // "SC" with an ST number sets comName but leaves the comLxr and comNote values from before
    // untouched.
    printDocVars(rep, QStringLiteral("ST2406300001"), QStringLiteral("SC"));
    EXPECT_EQ(rep.variable(QStringLiteral("comLxr")), QStringLiteral("before"));
    EXPECT_EQ(rep.variable(QStringLiteral("comNote")), QStringLiteral("before"));
    EXPECT_EQ(rep.variable(QStringLiteral("comName")), companyName);
}

TEST_F(PrintTest, MissingRowsGiveEmptyValuesAndDeletedNamesStillPrint)
{
    Report rep;
    companyName.clear();
    // No XS000 row exists and the company name is empty, so the name and header values come out as
    // empty texts.
    printDocVars(rep, QStringLiteral("XS000"), QStringLiteral("spxs"));
    for (const char *v : {"comName", "ckName", "jhDate", "khName", "xxyf", "Note"})
        EXPECT_EQ(rep.variable(QString::fromLatin1(v)), QString()) << v;
    // With no row the balances print as "0", not as empty.
    EXPECT_EQ(rep.variable(QStringLiteral("khqk")), QStringLiteral("0"));
    EXPECT_EQ(rep.variable(QStringLiteral("ljqkje")), QStringLiteral("0"));
    // No line: the line total is zero, in capitals.
    EXPECT_EQ(rep.variable(QStringLiteral("yf2")), moneyToChinese(QStringLiteral(".00")));
    EXPECT_FALSE(rep.variable(QStringLiteral("yf2")).isEmpty());

    // A handler deleted after the document was saved: the header still prints.
    insert(QStringLiteral("jxc_thd"), {{"gl_djh", "CT2406300001"}, {"ghs_sn", "999999"}, {"ck_sn", "100001"},
                                       {"u_sn", "777777"}, {"th_thrq", "2024-06-30 09:00"}, {"th_yfje", -80},
                                       {"th_sfje", 0}, {"th_note", "质量问题退回"}});
    printDocVars(rep, QStringLiteral("CT2406300001"), QStringLiteral("cgth"));
    EXPECT_EQ(rep.variable(QStringLiteral("ckName")), QStringLiteral("主仓库"));
    EXPECT_EQ(rep.variable(QStringLiteral("Note")), QStringLiteral("质量问题退回"));
    EXPECT_EQ(rep.variable(QStringLiteral("uName")), QString());
    EXPECT_EQ(rep.variable(QStringLiteral("ghsName")), QString()); // supplier gone
    // The amount is stored as -80 but printed in words as 80, without the minus word.
    EXPECT_EQ(rep.variable(QStringLiteral("yf")), moneyToChinese(QStringLiteral("80")));
    EXPECT_FALSE(rep.variable(QStringLiteral("yf")).contains(QStringLiteral("负")));
}

TEST_F(PrintTest, LoanTransferAndSplitValues)
{
    Report rep;
    // Both numbers go into the same table; the label depends on the number's first letter: "H"
    // gives 还货, anything else 借货.
    for (const char *no : {"JH2406300001", "HH2406300001"}) {
        insert(QStringLiteral("jxc_khjh"), {{"gl_djh", no}, {"kh_sn", "100001"}, {"ck_sn", "100001"}, {"u_sn", "100001"},
                                            {"jh_rq", "2024-06-30"}, {"jh_note", "展会样品"}});
        printDocVars(rep, QString::fromLatin1(no), QStringLiteral("khjh"));
        EXPECT_EQ(rep.variable(QStringLiteral("djName")), QString::fromUtf8(no[0] == 'H' ? "还货" : "借货"));
        EXPECT_EQ(rep.variable(QStringLiteral("khName")), kCustomer);
        EXPECT_EQ(rep.variable(QStringLiteral("ckName")), QStringLiteral("主仓库"));
    }

    insert(QStringLiteral("jxc_kcdbd"), {{"gl_djh", "DB2406300001"}, {"ck_out", "100001"}, {"ck_in", "100001"},
                                         {"u_sn", "100001"}, {"db_dbrq", "2024-06-30"}});
    insert(QStringLiteral("jxc_dbsp"), {{"gl_djh", "DB2406300001"}, {"g_sn", G1}, {"db_sl", 3}});
    insert(QStringLiteral("jxc_dbsp"), {{"gl_djh", "DB2406300001"}, {"g_sn", G2}, {"db_sl", 2}});
    printDocVars(rep, QStringLiteral("DB2406300001"), QStringLiteral("kcdb"));
    // The transfer's value is quantity times sale price: 3 x 10 for G1 plus 2 x 5 for G2 = 40.
    EXPECT_EQ(rep.variable(QStringLiteral("yf")), QStringLiteral("肆拾元整")); // 3 x 10 + 2 x 5
    EXPECT_EQ(rep.variable(QStringLiteral("ckOut")), QStringLiteral("主仓库"));

    // Two split rows share one number; the values checked below come from the second row (G2, cost
    // 5, quantity 4, so 20), not from a sum over both rows.
    for (int i = 1; i <= 2; ++i)
        insert(QStringLiteral("jxc_cfd"), {{"gl_djh", "CF2406300001"}, {"g_sn", i == 1 ? G1 : G2}, {"ck_sn", "100001"},
                                           {"u_sn", "100001"}, {"cf_cfrq", "2024-06-30"}, {"cf_cbj", 2.5 * i},
                                           {"cf_sl", 4}, {"cf_note", QStringLiteral("第%1行").arg(i)}});
    printDocVars(rep, QStringLiteral("CF2406300001"), QStringLiteral("spcf"));
    EXPECT_EQ(rep.variable(QStringLiteral("gName")), QStringLiteral("电子血压计"));
    EXPECT_EQ(rep.variable(QStringLiteral("cfZje")), QStringLiteral("20"));
    EXPECT_EQ(rep.variable(QStringLiteral("cfNote")), QStringLiteral("第2行"));
    // 1.5 at 17.75, totals rounded to 2 places: the amount its posting writes
    csZjews = QStringLiteral("1");
    execSql(QStringLiteral("update jxc_cfd set cf_cbj=17.75,cf_sl=1.5 where gl_djh='CF2406300001'"));
    printDocVars(rep, QStringLiteral("CF2406300001"), QStringLiteral("spcf"));
    // 1.5 x 17.75 = 26.625, which prints as 26.63 with csZjews "1".
    EXPECT_EQ(rep.variable(QStringLiteral("cfZje")), QStringLiteral("26.63"));
    printDocVars(rep, QStringLiteral("KB0"), QStringLiteral("spkb"));
    EXPECT_EQ(rep.variable(QStringLiteral("gName")), QString());
}

// ---------------------------------------------------------------- print lines

TEST_F(PrintTest, PageFillingPadsToWholePagesOfThisWorkstation)
{
    QList<SaleLine> seven;
    for (int i = 0; i < 7; ++i) seven.append({i % 2 ? G2 : G1, 1, 10, i == 3 ? 0.0 : 1.0, QStringLiteral("B%1").arg(i)});
    sale(QStringLiteral("XS2406300001"), seven);
    QList<SaleLine> ten;
    for (int i = 0; i < 10; ++i) ten.append({G1, 1, 10, 1, QString()});
    sale(QStringLiteral("XS2406300002"), ten);

    // Rows of the same operator on another workstation are left alone.
    execSql(QStringLiteral("insert into jxc_tempspxf (rid,a_name,ts_bz2) values (99,'admin','other-session')"));
    execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,a_name) values ('cart','admin')"));

    sysParams.saleFixedRows = 5;
    struct Case { const char *no; int rows; };
    // At 5 rows a page: 7 lines fill two pages, so 10 rows; 10 lines fill exactly two pages, so 10
    // rows; a missing document gives none.
    for (const Case &c : {Case{"XS2406300001", 10}, Case{"XS2406300002", 10}, Case{"XS0", 0}}) {
        const PrintSelect s = printDocLines(QString::fromLatin1(c.no), QStringLiteral("XS"));
        EXPECT_EQ(s.rowsPerPage, 5);
        const ResultSet rs = linesOf(s);
        EXPECT_EQ(rs.rowCount(), c.rows) << c.no;
    }
    const ResultSet rs = linesOf(printDocLines(QStringLiteral("XS2406300001"), QStringLiteral("XS")));
    // Lines in entry order; the zero-discount line keeps its place as an empty row; fill rows last.
    EXPECT_EQ(column(rs, QStringLiteral("t_ph")),
              (QStringList{"B0", "B1", "B2", "", "B4", "B5", "B6", "", "", ""}));
    EXPECT_EQ(rs.text(0, QStringLiteral("g_name")), QStringLiteral("一次性使用无菌注射器"));
    EXPECT_EQ(rs.text(0, QStringLiteral("gc_name")), QStringLiteral("注射穿刺器械"));
    EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from jxc_tempspxf where ts_bz2='other-session'")), "1");
    EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name='admin'")), "1");

    // Product order: fill rows still come after the lines.
    csDysx = QStringLiteral("1");
    const ResultSet byCode = linesOf(printDocLines(QStringLiteral("XS2406300001"), QStringLiteral("XS")));
    // In product order the four G1 lines come first, then the two G2 lines with discount. The
    // blanked zero-discount line falls among the three fill rows, giving four empty rows at the
    // end.
    EXPECT_EQ(column(byCode, QStringLiteral("g_sn")),
              (QStringList{G1, G1, G1, G1, G2, G2, "", "", "", ""}));

    // A purchase receipt fills by its own count.
    sysParams.saleFixedRows = 0;
    // Receipts use their own fixed count, 4, while the sale count is 0; one line is padded to 4
    // rows.
    sysParams.receiptFixedRows = 4;
    insert(QStringLiteral("jxc_jhd"), {{"gl_djh", "CJ2406300001"}, {"ghs_sn", "100001"}});
    insert(QStringLiteral("jxc_jhsp"), {{"gl_djh", "CJ2406300001"}, {"g_sn", G1}, {"jh_sl", 1}});
    const PrintSelect cj = printDocLines(QStringLiteral("CJ2406300001"), QStringLiteral("CJ"));
    const ResultSet cjRows = linesOf(cj);
    EXPECT_EQ(cjRows.rowCount(), 4);
    EXPECT_EQ(cjRows.text(0, QStringLiteral("gc_name")), QStringLiteral("注射穿刺器械"));
}

TEST_F(PrintTest, LineSelectsOrderMergeAndMissingProducts)
{
    // Five lines: G1 twice (quantities 2 and 3), G2 once with discount, a line for a product that
    // does not exist, and a G2 line at zero amount and zero discount rate.
    sale(QStringLiteral("XS2406300001"), {{G2, 2, 10, 1, "A"}, {G1, 2, 20, 1, "A"}, {G1, 3, 30, 1, "B"},
                                          {QStringLiteral("GONE"), 1, 5, 1, "C"}, {G2, 1, 0, 0, "Z"}});
    // Filling off: the zero-discount line is left out; the line whose product is gone prints with an empty name.
    const ResultSet plain = linesOf(printDocLines(QStringLiteral("XS2406300001"), QStringLiteral("XS")));
    EXPECT_EQ(column(plain, QStringLiteral("t_ph")), (QStringList{"A", "A", "B", "C"}));
    EXPECT_EQ(plain.text(3, QStringLiteral("g_name")), QString());
    EXPECT_EQ(plain.text(0, QStringLiteral("ghs_xkzh")), QStringLiteral("赣食药监械生产许20010001号"));

    // By product code; by product name (a line without product has no name and sorts first).
    csDysx = QStringLiteral("1");
    EXPECT_EQ(column(linesOf(printDocLines(QStringLiteral("XS2406300001"), QStringLiteral("XS"))), QStringLiteral("g_sn")),
              (QStringList{G1, G1, G2, "GONE"}));
    csDysx = QStringLiteral("2");
    // Sorting by name puts the line without a product, whose name is null, first.
    EXPECT_EQ(column(linesOf(printDocLines(QStringLiteral("XS2406300001"), QStringLiteral("XS"))), QStringLiteral("g_sn")),
              (QStringList{"GONE", G1, G1, G2}));
    csDysx = QStringLiteral("5");
    // An order setting outside the known ones adds no order clause at all.
    EXPECT_FALSE(printDocLines(QStringLiteral("XS2406300001"), QStringLiteral("XS")).sql.contains(QStringLiteral("order by")));

    // Merged by product: one row per product, quantities summed.
    csEmployts = QStringLiteral("1");
    const ResultSet merged = linesOf(printDocLines(QStringLiteral("XS2406300001"), QStringLiteral("XS")));
    EXPECT_EQ(column(merged, QStringLiteral("g_sn")), (QStringList{G1, G2, "GONE"}));
    EXPECT_EQ(merged.text(0, QStringLiteral("ls_sl")), QStringLiteral("5"));
    EXPECT_EQ(merged.text(0, QStringLiteral("g_name")), QStringLiteral("一次性使用无菌注射器"));
    // With page filling on the lines print unmerged.
    sysParams.saleFixedRows = 10;
    // With filling on, merging is not applied; the lines are padded to one page of ten rows.
    EXPECT_EQ(linesOf(printDocLines(QStringLiteral("XS2406300001"), QStringLiteral("XS"))).rowCount(), 10);

    // Every stored document's print is logged; prefixes without lines give an empty select.
    struct Log { const char *prefix, *text; bool lines; };
    const Log logs[] = {{"XH", "打印商品换货单", false}, {"ST", "打印生产退回单", true}, {"LT", "打印部门退回单", true},
                        {"khjh", "打印客户借货单", true}, {"JG", "打印产品加工单", false}, {"PD", "打印库存盘点单", true}};
    for (const Log &l : logs) {
        const PrintSelect s = printDocLines(QStringLiteral("ZZ0"), QString::fromLatin1(l.prefix));
        // XH and JG give an empty select yet still log their text; the others give a select that
        // finds no rows for ZZ0.
        EXPECT_EQ(!s.isEmpty(), l.lines) << l.prefix;
        if (!s.isEmpty()) {
            EXPECT_EQ(linesOf(s).rowCount(), 0);
        }
        EXPECT_EQ(lastLog(), QString::fromUtf8(l.text));
    }
    // Production returns (ST) read their lines from the production receipt line table.
    EXPECT_TRUE(printDocLines(QStringLiteral("ST0"), QStringLiteral("ST")).sql.contains(QStringLiteral("jxc_scrksp")));
}

// ---------------------------------------------------------------- every kind through its template

TEST_F(PrintTest, EveryKindPrintsThroughItsTemplate)
{
    balance(QStringLiteral("kh"), QStringLiteral("100001"), 1000);
    // 4 + 196 = 200 characters, long enough to make its cell wrap.
    const QString longName = QStringLiteral("超长名称") + QString(196, QChar(0x5668)); // 200 characters
    insert(QStringLiteral("jxc_goods"), {{"g_sn", "10010009"}, {"g_name", longName}, {"dw_name", "件"}});

    // Each entry names a kind, a template, a document number and its header and lines to insert,
    // plus the texts the printout must contain.
    struct Kind {
        QString kind, file, no, header;
        QVariantMap head;
        QString lineTable;
        QList<QVariantMap> lines;
        QStringList expect;
    };
    const QVariantMap batch1 = {{"g_sn", G1}, {"t_ph", "20240501"}, {"t_yxq", "2027-04-30"}};
    const QVariantMap gone = {{"g_sn", "GONE"}, {"t_ph", "LOST-1"}};
    const auto with = [](QVariantMap m, const QVariantMap &more) {
        for (auto it = more.begin(); it != more.end(); ++it) m.insert(it.key(), it.value());
        return m;
    };
    // Entries with an empty header table print again the document inserted by an earlier entry,
    // through another template of the same kind.
    const QList<Kind> kinds = {
        {"cgjh", "cgjh.fr3", "CJ2406300001", "jxc_jhd",
         {{"ghs_sn", "100001"}, {"ck_sn", "100001"}, {"u_sn", "100001"}, {"j_jhrq", "2024-06-30 09:30"},
          {"j_yfje", 1234.5}, {"j_sfje", 1000}, {"j_status", 1}, {"j_jsfs", 1}, {"a_name", "admin"}},
         "jxc_jhsp",
         {with(batch1, {{"jh_sl", 100}, {"jh_taxdj", 2.5}, {"jh_zje", 250}}),
          with(gone, {{"jh_sl", 1}, {"jh_zje", 984.5}})},
         {"采购进货单", kSupplier, "20240501", "2027-04-30", "LOST-1", "壹仟贰佰叁拾肆元伍角", "1,234.50", "250.00"}},
        {"cgjh", "cgjh2.fr3", "CJ2406300001", "", {}, "", {}, {"采购进货单", "20240501"}},
        {"cgth", "cgth.fr3", "CT2406300001", "jxc_thd",
         {{"ghs_sn", "100001"}, {"ck_sn", "100001"}, {"th_thrq", "2024-06-30"}, {"th_yfje", -80}, {"th_sfje", -80}},
         "jxc_thsp", {with(batch1, {{"th_sl", 2}, {"th_zje", 80}})}, {"采购退货单", "捌拾元整", "80.00"}},
        {"cgd", "cgd.fr3", "CD2406300001", "jxc_cgd",
         {{"ghs_sn", "100001"}, {"ck_sn", "100001"}, {"u_sn", "100001"}, {"j_jhrq", "2024-06-30"}, {"j_yfje", 500}},
         "jxc_cgsp", {{{"g_sn", G2}, {"jh_sl", 5}, {"jh_zje", 500}}}, {"采购订单", "电子血压计", "伍佰元整"}},
        {"spxs", "spxs.fr3", "XS2406300001", "jxc_lsxsd",
         {{"kh_sn", "100001"}, {"ck_sn", "100001"}, {"u_sn", "100001"}, {"ls_xsrq", "2024-06-30 09:30"},
          {"ls_yfje", 300}, {"ls_sfje", 100}, {"ls_status", 0}, {"ls_jsfs", 1}, {"ls_note", "备注'单引号'与\"双引号\""}},
         "jxc_lsxssp",
         {with(batch1, {{"ls_sl", 10}, {"ls_taxdj", 20}, {"ls_dzl", 1}, {"ls_je", 200}, {"ls_zje", 200}, {"g_tmbz", ""}, {"t_zp", ""}}),
          with(gone, {{"ls_sl", 1}, {"ls_dzl", 1}, {"ls_je", 50}, {"ls_zje", 50}}),
          {{"g_sn", "10010009"}, {"ls_sl", 1}, {"ls_dzl", 1}, {"ls_je", 50}, {"ls_zje", 50}}},
         {"销售单", kCustomer, "LOST-1", "叁佰元整", "壹佰元整", "1,200.00", "备注'单引号'与\"双引号\"", longName}},
        {"spxs", "spxs2.fr3", "XS2406300001", "", {}, "", {}, {"零售价", "20240501"}},
        {"spxs", "spxs3.fr3", "XS2406300001", "", {}, "", {}, {"销售单", "一次性使用无菌注射器"}},
        {"spxs", "spxs4.fr3", "XS2406300001", "", {}, "", {}, {"销售单", "LOST-1"}},
        {"xsth", "xsth.fr3", "XT2406300001", "jxc_xsthd",
         {{"kh_sn", "100001"}, {"ck_sn", "100001"}, {"th_xsrq", "2024-06-30"}, {"th_yfje", -200}, {"th_sfje", -50},
          {"th_status", 0}, {"th_jsfs", 1}},
         "jxc_xsthsp", {with(batch1, {{"th_sl", 10}, {"th_zje", 200}})}, {"销售退货单", "贰佰元整", "850.00"}},
        {"xshh", "xshh.fr3", "XH2406300001", "jxc_xshhd",
         {{"kh_sn", "100001"}, {"ck_sn", "100001"}, {"ls_xsrq", "2024-06-30"}, {"ls_yfje", 60}}, "", {},
         {"商品换货单", "陆拾元整"}},
        {"spdd", "xsd.fr3", "XD2406300001", "jxc_xsd",
         {{"kh_sn", "100001"}, {"ck_sn", "100001"}, {"ls_xsrq", "2024-06-30"}, {"ls_yfje", 90}},
         "jxc_xssp", {{{"g_sn", G2}, {"ls_sl", 1}, {"ls_dzl", 1}, {"ls_taxdj", 90}, {"ls_zje", 90}}},
         {"销售订单", "玖拾元整", "电子血压计"}},
        {"khjh", "khjh.fr3", "HH2406300001", "jxc_khjh",
         {{"kh_sn", "100001"}, {"ck_sn", "100001"}, {"jh_rq", "2024-06-30"}}, "jxc_khjhsp",
         {with(batch1, {{"jh_sl", 3}})}, {"客户还货单", "20240501"}},
        {"kcdb", "kcdbd.fr3", "DB2406300001", "jxc_kcdbd",
         {{"ck_out", "100001"}, {"ck_in", "100001"}, {"db_dbrq", "2024-06-30"}}, "jxc_dbsp",
         {with(batch1, {{"db_sl", 3}}), with(gone, {{"db_sl", 1}})}, {"库存调拨单", "LOST-1", "主仓库"}},
        {"kcdb", "kcdbd2.fr3", "DB2406300001", "", {}, "", {}, {"叁拾元整"}},
        {"kcpd", "kcpdd.fr3", "PD2406300001", "jxc_kcpd", {{"ck_sn", "100001"}, {"pd_rq", "2024-06-30"}}, "jxc_kcpdsp",
         {with(batch1, {{"kc_sl", 10}, {"pd_sl", 8}})}, {"库存盘点单", "-2"}},
        {"spbs", "bsby.fr3", "BS2406300001", "jxc_bsd", {{"ck_sn", "100001"}, {"bs_bsrq", "2024-06-30"}}, "jxc_bssp",
         {with(batch1, {{"bs_sl", 2}, {"bs_dj", 2.5}, {"bs_zje", 5}})}, {"商品报损单", "5.00"}},
        {"spby", "bsby2.fr3", "BY2406300001", "jxc_byd", {{"ck_sn", "100001"}, {"by_byrq", "2024-06-30"}}, "jxc_bysp",
         {with(batch1, {{"by_sl", 2}})}, {"商品报溢单", "20240501"}},
        {"spcf", "cfd.fr3", "CF2406300001", "jxc_cfd",
         {{"g_sn", G2}, {"ck_sn", "100001"}, {"cf_cfrq", "2024-06-30"}, {"cf_sl", 1}, {"cf_cbj", 100}}, "jxc_cfsp",
         {with(batch1, {{"ck_sn", "100001"}, {"cf_sl", 40}})}, {"商品拆分单", "电子血压计", "一次性使用无菌注射器"}},
        {"spkb", "kbd2.fr3", "KB2406300001", "jxc_kbd", {{"g_sn", G2}, {"ck_sn", "100001"}, {"kb_sl", 1}}, "jxc_kbsp",
         {with(batch1, {{"ck_sn", "100001"}, {"kb_sl", 40}})}, {"商品捆绑单", "电子血压计"}},
        {"SC", "scrkd.fr3", "SC2406300001", "jxc_scrkd",
         {{"ck_sn", "100001"}, {"de_sn", "100001"}, {"sc_rq", "2024-06-30"}}, "jxc_scrksp",
         {with(batch1, {{"sc_sl", 6}, {"sc_zje", 15}})}, {"生产入库单", "默认部门", "15.00"}},
        {"SC", "sctkd2.fr3", "ST2406300001", "jxc_scrkd", {{"ck_sn", "100001"}, {"de_sn", "100001"}}, "jxc_scrksp",
         {with(batch1, {{"sc_sl", 1}})}, {"生产退库单"}},
        {"LY", "bmlyd.fr3", "LY2406300001", "jxc_bmlyd",
         {{"ck_sn", "100001"}, {"de_sn", "100001"}, {"ly_rq", "2024-06-30"}}, "jxc_bmlysp",
         {with(batch1, {{"ly_sl", 4}, {"ly_zje", 10}}), with(gone, {{"ly_sl", 1}})}, {"部门领用单", "LOST-1"}},
        {"LY", "bmthd2.fr3", "LT2406300001", "jxc_bmlyd", {{"ck_sn", "100001"}, {"de_sn", "100001"}}, "jxc_bmlysp",
         {with(batch1, {{"ly_sl", 1}})}, {"部门退回单"}},
        {"LY", "bmbfd.fr3", "LF2406300001", "jxc_bmlyd", {{"ck_sn", "100001"}, {"de_sn", "100001"}}, "jxc_bmlysp",
         {with(batch1, {{"ly_sl", 2}})}, {"部门报废单", "20240501"}},
    };

    const bool pdf = pdfToTextAvailable();
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.file.toStdString());
        if (!k.header.isEmpty()) {
            QVariantMap h = k.head;
            h.insert(QStringLiteral("gl_djh"), k.no);
            insert(k.header, h);
            for (QVariantMap l : k.lines) {
                l.insert(QStringLiteral("gl_djh"), k.no);
                insert(k.lineTable, l);
            }
        }
        Report rep;
        prepareDocPrint(rep, k.file, k.no, k.kind);
        const PreparedReport out = rep.prepare();
        const QString text = out.text();
        QStringList expect = k.expect;
        expect << companyName;
        // The document number is expected on every print except an exchange, which has no lines to
        // bring it.
        if (k.kind != QLatin1String("xshh")) expect << k.no; // the number comes with the lines; an exchange has none
        for (const QString &e : expect) EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
        // The PDF comparison runs only when a text extractor is available, and skips the long name
        // because it wraps.
        if (pdf) {
            const QString path = dir() + k.file + QStringLiteral(".pdf");
            rep.exportPdf(path);
            const QString pdfText_ = pdfText(path);
            for (const QString &e : expect)
                if (e != longName) // wraps over many lines of its cell
                    EXPECT_TRUE(pdfText_.contains(e)) << e.toStdString() << "\n" << pdfText_.toStdString();
        }
    }
}

TEST_F(PrintTest, FilledSalePrintsTheConfiguredRowsPerPage)
{
    QList<SaleLine> lines;
    // Seven lines of 10 each, at 5 rows a page: page one holds P0 to P4 with a subtotal of 50.00,
    // page two P5 and P6 with 20.00.
    for (int i = 0; i < 7; ++i) lines.append({G1, 1, 10, 1, QStringLiteral("P%1").arg(i)});
    sale(QStringLiteral("XS2406300001"), lines, 70, 70);
    sysParams.saleFixedRows = 5;
    Report rep;
    prepareDocPrint(rep, QStringLiteral("spxs.fr3"), QStringLiteral("XS2406300001"), QStringLiteral("spxs"));
    const PreparedReport out = rep.prepare();
    ASSERT_GE(out.pages.size(), 2);
    // Page one: five lines and its subtotal; page two: two lines, three blank rows.
    const QString p1 = out.pages[0].text(), p2 = out.pages[1].text();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(p1.contains(QStringLiteral("P%1").arg(i)));
    EXPECT_FALSE(p1.contains(QStringLiteral("P5")));
    EXPECT_TRUE(p1.contains(QStringLiteral("本页小计")));
    EXPECT_TRUE(p1.contains(QStringLiteral("50.00")));
    EXPECT_TRUE(p2.contains(QStringLiteral("P6")));
    EXPECT_TRUE(p2.contains(QStringLiteral("20.00")));
    // The table's first column on page two: header, 5 rows (2 lines, 3 blank) and the subtotal.
    QSet<int> rowTops;
    // Counts the distinct tops of bordered text cells at x = 8 on page two; tops are rounded to
    // hundredths so that floating-point noise does not split one row.
    for (const PreparedItem &it : out.pages[1].items)
        if (it.kind == ReportObjectKind::Text && it.frame == QStringLiteral("ltrb") && qAbs(it.rect.left() - 8) < 0.01)
            rowTops.insert(qRound(it.rect.top() * 100));
    // 7 rows = the column header, 2 lines, 3 blank rows and the subtotal.
    EXPECT_EQ(rowTops.size(), 7);
}

TEST_F(PrintTest, MissingTemplateIsAClearError)
{
    QFile::remove(dir() + QStringLiteral("report/cgjh.fr3"));
    Report rep;
    try {
        prepareDocPrint(rep, QStringLiteral("cgjh.fr3"), QStringLiteral("CJ0"), QStringLiteral("cgjh"));
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("报表文件不存在"))) << e.message().toStdString();
        // Shown by the application-wide handler like any other error.
        boxes.expect(QStringLiteral("报表文件不存在"));
        EXPECT_FALSE(ApplicationEvents1Exception(e));
    }
}

// ---------------------------------------------------------------- point of sale

TEST(PosPrint, PaymentTextAndReceiptTemplate)
{
    struct Case { double xj, czk, yhk, djq, wx, zfb; const char *want; };
    // A tender counts only when it is positive. Two positive tenders give 联合结账, none gives an
    // empty text, and -5 cash with 9 Alipay counts as Alipay alone.
    const Case cases[] = {
        {50, 30, 0, 0, 0, 0, "联合结账"}, {0, 0, 20, 0, 0, 0, "银行卡结账"}, {0, 0, 0, 0, 0, 0, ""},
        {10, 0, 0, 0, 0, 0, "现金结账"},  {0, 0, 0, 0, 0, 8, "支付宝结账"}, {0, 0, 0, 0, 5, 0, "微信结账"},
        {0, 0, 0, 3, 0, 0, "代金券结账"}, {0, 7, 0, 0, 0, 0, "储值卡结账"}, {-5, 0, 0, 0, 0, 9, "支付宝结账"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(posPaymentText(c.xj, c.czk, c.yhk, c.djq, c.wx, c.zfb), QString::fromUtf8(c.want)) << c.want;
    // Setting "0" picks the 58 mm receipt template; "1" and an empty setting pick the 80 mm one.
    EXPECT_EQ(posReceiptTemplate(QStringLiteral("0")), QStringLiteral("posxp58.fr3"));
    EXPECT_EQ(posReceiptTemplate(QStringLiteral("1")), QStringLiteral("posxp.fr3"));
    EXPECT_EQ(posReceiptTemplate(QString()), QStringLiteral("posxp.fr3"));
}

TEST_F(PrintTest, ReceiptVariablesCopiesAndPaperWidth)
{
    insert(QStringLiteral("jxc_hyxx"), {{"hy_sn", "200001"}, {"hy_bh", "VIP0001"}, {"hy_name", "陈女士"},
                                        {"hy_zhje", 520}, {"hy_jf", 88}, {"hy_zjf", 300}, {"hy_mobile", "13800000000"}});
    insert(QStringLiteral("jxc_posxsd"), {{"gl_djh", "XS2406300001"}, {"kh_sn", "100001"}, {"u_sn", "100001"},
                                          {"pos_xsrq", "2024-06-30 10:01:02"}, {"pos_yfje", 48.5}, {"pos_sfje", 48.5},
                                          {"pos_zlje", 1.5}, {"pos_xj", 40}, {"pos_czk", 8.5}, {"hy_sn", "200001"},
                                          {"pos_bcjf", 48}, {"pos_zjf", 300}, {"pos_note", "请保留小票"},
                                          {"a_name", "收银甲"}});
    insert(QStringLiteral("jxc_posxssp"), {{"gl_djh", "XS2406300001"}, {"g_sn", G1}, {"pos_sl", 2}, {"pos_dj", 24.25},
                                           {"pos_dzl", 1}, {"pos_zje", 48.5}, {"g_tmbz", ""}, {"t_zp", "(赠)"}});
    // A return with no member and no change, used for the return receipt below.
    insert(QStringLiteral("jxc_posxsd"), {{"gl_djh", "XT2406300001"}, {"kh_sn", "100001"}, {"u_sn", "100001"},
                                          {"pos_yfje", -20}, {"pos_sfje", -20}, {"pos_zlje", 0}, {"pos_xj", -20}});
    execSql(QStringLiteral("update jxc_posprint set pp_bzxx=0,pp_kd=1"));

    RecordingReportOutput rec;
    Report rep;
    // Two copies print twice through the recording output, with identical content.
    printPosXp(rep, QStringLiteral("XS2406300001"), 2);
    ASSERT_EQ(rec.printed.size(), 2);
    EXPECT_EQ(rec.printed[0].text(), rec.printed[1].text());
    EXPECT_TRUE(rep.filePath().endsWith(QStringLiteral("posxp.fr3")));
    struct V { const char *name, *value; };
    // Paid 48.5 plus change 1.5 prints as sfje 50; the tender is 联合结账 because both cash (40) and
    // stored-value card (8.5) are positive. The member number, points and balance come from member
    // 200001.
    for (const V &v : {V{"sfje", "50"}, V{"zlje", "1.5"}, V{"zffs", "联合结账"}, V{"fkje", "48.5"}, V{"bcjf", "48"},
                       V{"zjf", "300"}, V{"hybh", "VIP0001"}, V{"hyjf", "88"}, V{"hyye", "520"}, V{"uName", "默认员工"}, V{"aName", "收银甲"},
                       V{"khName", "O'Neil 社区医院"}, V{"jhDate", "2024-06-30 10:01:02"}})
        EXPECT_EQ(rep.variable(QString::fromLatin1(v.name)), QString::fromUtf8(v.value)) << v.name;
    const QString receipt = rec.printed[0].text();
    for (const char *s : {"一次性使用无菌注射器(赠)", "￥48.50", "￥50.00", "联合结账", "VIP0001", "请保留小票", "收银员：收银甲"})
        EXPECT_TRUE(receipt.contains(QString::fromUtf8(s))) << s << "\n" << receipt.toStdString();
    EXPECT_FALSE(dataModule()->Q_GoodsPrin.isActive());
    // With pp_kd 1 the page is 80 mm wide.
    EXPECT_DOUBLE_EQ(rec.printed[0].pages[0].size.width(), 80);

    // A return: the amount paid alone; no change; no member, no points.
    execSql(QStringLiteral("update jxc_posprint set pp_kd=0"));
    printPosXp(rep, QStringLiteral("XT2406300001"), 1);
    EXPECT_TRUE(rep.filePath().endsWith(QStringLiteral("posxp58.fr3")));
    EXPECT_DOUBLE_EQ(rec.printed.last().pages[0].size.width(), 58);
    for (const V &v : {V{"sfje", "-20"}, V{"zlje", ""}, V{"bcjf", ""}, V{"zjf", ""}, V{"hybh", ""}, V{"zffs", ""}})
        EXPECT_EQ(rep.variable(QString::fromLatin1(v.name)), QString::fromUtf8(v.value)) << v.name;

    // Copies 0 prints nothing; with the preview setting on, the receipt is previewed.
    const auto printedBefore = rec.printed.size();
    printPosXp(rep, QStringLiteral("XS2406300001"), 0);
    EXPECT_EQ(rec.printed.size(), printedBefore);
    // With the preview setting on, a request for 3 copies prints none and previews once.
    execSql(QStringLiteral("update jxc_posprint set pp_bzxx=1"));
    printPosXp(rep, QStringLiteral("XS2406300001"), 3);
    EXPECT_EQ(rec.printed.size(), printedBefore);
    EXPECT_EQ(rec.previewed.size(), 1);
    // No settings row: 80 mm.
    execSql(QStringLiteral("delete from jxc_posprint"));
    printPosXp(rep, QStringLiteral("XS2406300001"), 1);
    EXPECT_TRUE(rep.filePath().endsWith(QStringLiteral("posxp.fr3")));

    // The bill as a voucher.
    printPosXsd(rep, QStringLiteral("XS2406300001"));
    EXPECT_EQ(rep.variable(QStringLiteral("sTitle")), QStringLiteral("POS销售单"));
    EXPECT_EQ(rep.variable(QStringLiteral("yf")), moneyToChinese(QStringLiteral("48.5")));
    // The bill's hyjf is 300, while the receipt above showed 88 for the same member.
    EXPECT_EQ(rep.variable(QStringLiteral("hyjf")), QStringLiteral("300"));
    EXPECT_TRUE(rec.previewed.last().text().contains(QStringLiteral("POS销售单")));
    EXPECT_TRUE(rec.previewed.last().text().contains(QStringLiteral("一次性使用无菌注射器")));
    printPosXsd(rep, QStringLiteral("XT2406300001"));
    EXPECT_EQ(rep.variable(QStringLiteral("sTitle")), QStringLiteral("POS退货单"));
    // A prefix other than XS or XT gives an empty title and no member values.
    printPosXsd(rep, QStringLiteral("AB2406300001"));
    EXPECT_EQ(rep.variable(QStringLiteral("sTitle")), QString());
    EXPECT_EQ(rep.variable(QStringLiteral("hybh")), QString());
}

TEST_F(PrintTest, EveryTemplateOfTheseKindsIsThereAndReads)
{
    const QStringList files = {
        "cgjh.fr3", "cgjh2.fr3", "cgth.fr3", "cgth2.fr3", "cgd.fr3", "cgd2.fr3", "spxs.fr3", "spxs2.fr3", "spxs3.fr3",
        "spxs4.fr3", "xsth.fr3", "xsth2.fr3", "xsth4.fr3", "xshh.fr3", "xsd.fr3", "xsd2.fr3", "khjh.fr3", "kcdbd.fr3",
        "kcdbd2.fr3", "kcpdd.fr3", "bsby.fr3", "bsby2.fr3", "cfd.fr3", "cfd2.fr3", "kbd.fr3", "kbd2.fr3", "scrkd.fr3",
        "scrkd2.fr3", "sctkd.fr3", "sctkd2.fr3", "bmlyd.fr3", "bmlyd2.fr3", "bmthd.fr3", "bmthd2.fr3", "bmbfd.fr3",
        "bmbfd2.fr3", "posxsd.fr3", "posxp.fr3", "posxp58.fr3"};
    for (const QString &f : files) {
        Report rep;
        ASSERT_NO_THROW(rep.load(f)) << f.toStdString();
        // djName and title are set because some template titles take their text from these
        // variables; a '[' left in a title means a field was not filled.
        rep.setVariable(QStringLiteral("djName"), QStringLiteral("借货"));
        rep.setVariable(QStringLiteral("title"), QStringLiteral("商品报损单"));
        const PreparedReport out = rep.prepare();
        ASSERT_FALSE(out.pages.isEmpty()) << f.toStdString();
        EXPECT_FALSE(out.title.contains(QLatin1Char('['))) << f.toStdString();
        // Only the posxp receipt templates are roll paper.
        EXPECT_EQ(rep.templ().roll, f.startsWith(QLatin1String("posxp"))) << f.toStdString();
        // What the designer writes reads back the same.
        EXPECT_EQ(ReportTemplate::parse(rep.templ().toXml(), f).toXml(), rep.templ().toXml()) << f.toStdString();
    }
    Report loan;
    loan.load(QStringLiteral("khjh.fr3"));
    loan.setVariable(QStringLiteral("djName"), QStringLiteral("还货"));
    EXPECT_EQ(loan.prepare().title, QStringLiteral("客户还货单"));
}

// ---------------------------------------------------------------- every kind's variables, from their own columns

namespace {

// A header row whose every column holds a value of its own (texts their column's
// name, numbers a figure of their own), the codes pointing at real rows.
void fullHeader(const QString &table, const QString &no, const QString &partnerCol)
{
    const ResultSet info = openSelect(QStringLiteral("pragma table_info(") + table + QStringLiteral(")"));
    QStringList cols;
    Params vals;
    int n = 0;
    for (int r = 0; r < info.rowCount(); ++r) {
        const QString c = info.text(r, QStringLiteral("name")), type = info.text(r, QStringLiteral("type")).toLower();
        if (c == QLatin1String("id")) continue;
        cols << c;
        // Codes point at existing rows (100001 and G1); text columns hold their own name; numbers
        // run 107, 114, 121 and so on, so each column's value tells which column it came from.
        if (c == QLatin1String("gl_djh")) vals << no;
        else if (c == QLatin1String("g_sn")) vals << G1;
        else if (c == partnerCol || c == QLatin1String("ck_sn") || c == QLatin1String("u_sn") || c == QLatin1String("ck_out") ||
                 c == QLatin1String("ck_in") || c == QLatin1String("de_sn"))
            vals << QStringLiteral("100001");
        else if (type.contains(QLatin1String("char")) || type.contains(QLatin1String("text"))) vals << c;
        else vals << 100 + 7 * ++n;
    }
    insertRow(table, cols, vals);
}

} // namespace

TEST_F(PrintTest, EveryKindSetsExactlyItsVariablesFromItsColumns)
{
    const QStringList company = {"comName", "comTele", "comLxr", "comNote", "comAddress"};
    const QStringList ghs = {"ghsName", "ghsLxr", "ghsTele", "ghsAddress"};
    const QStringList kh = {"khName", "khLxr", "khTele", "khAddress"};
    using Cols = QList<QPair<const char *, const char *>>;
    struct Kind {
        const char *kind, *table, *no, *partner;
        Cols cols;            // variable <- column of the header row
        QStringList others;   // the other variables the kind sets
    };
    const Kind kinds[] = {
        {"cgjh", "jxc_jhd", "CJ2406300001", "ghs_sn",
         {{"jhDate", "j_jhrq"}, {"Kmmc", "j_kmmc"}, {"Note", "j_note"}, {"gldjh2", "gl_djh2"}, {"yunfei", "j_yf"},
          {"baozfei", "j_bzf"}, {"fpno", "j_fpno"}, {"checker", "j_checker"}, {"chkrq", "j_chkrq"}, {"xxyh", "j_yhje"},
          {"xxyf", "j_yfje"}, {"xxsf", "j_sfje"}, {"aName", "a_name"}},
         company + ghs + QStringList{"ckName", "uName", "khqk", "ljqkje", "yf", "sf"}},
        {"cgth", "jxc_thd", "CT2406300001", "ghs_sn",
         {{"jhDate", "th_thrq"}, {"Kmmc", "th_kmmc"}, {"Note", "th_note"}, {"checker", "th_checker"}, {"chkrq", "th_chkrq"}},
         company + ghs + QStringList{"ckName", "uName", "yf", "sf"}},
        {"cgd", "jxc_cgd", "CD2406300001", "ghs_sn",
         {{"jhDate", "j_jhrq"}, {"Kmmc", "j_kmmc"}, {"Note", "j_note"}, {"gldjh2", "gl_djh2"}, {"checker", "j_checker"},
          {"chkrq", "j_chkrq"}, {"xxyf", "j_yfje"}, {"xxsf", "j_sfje"}, {"aName", "a_name"}},
         company + ghs + QStringList{"ckName", "uName", "uTele", "ghsBh", "yf", "sf"}},
        {"spxs", "jxc_lsxsd", "XS2406300001", "kh_sn",
         {{"jhDate", "ls_xsrq"}, {"Kmmc", "ls_kmmc"}, {"Note", "ls_note"}, {"gldjh2", "gl_djh2"}, {"yunfei", "ls_yf"},
          {"baozfei", "ls_bzf"}, {"fpno", "ls_fpno"}, {"fpje", "ls_fpje"}, {"checker", "ls_checker"}, {"chkrq", "ls_chkrq"},
          {"xxyh", "ls_yhje"}, {"xxyf", "ls_yfje"}, {"xxsf", "ls_sfje"}, {"aName", "a_name"}},
         company + kh + QStringList{"ckName", "uName", "khqk", "ljqkje", "khNote", "yf", "sf", "yf2"}},
        {"xsth", "jxc_xsthd", "XT2406300001", "kh_sn",
         {{"jhDate", "th_xsrq"}, {"Kmmc", "th_kmmc"}, {"Note", "th_note"}, {"checker", "th_checker"}, {"chkrq", "th_chkrq"}},
         company + kh + QStringList{"ckName", "uName", "khqk", "ljqkje", "yf", "sf"}},
        {"xshh", "jxc_xshhd", "XH2406300001", "kh_sn",
         {{"jhDate", "ls_xsrq"}, {"Note", "ls_note"}, {"gldjh2", "gl_djh2"}, {"checker", "ls_checker"},
          {"chkrq", "ls_chkrq"}, {"xxyf", "ls_yfje"}, {"xxsf", "ls_sfje"}, {"aName", "a_name"}},
         company + kh + QStringList{"ckName", "uName", "khqk", "ljqkje", "khNote", "yf", "sf"}},
        {"spdd", "jxc_xsd", "XD2406300001", "kh_sn",
         {{"jhDate", "ls_xsrq"}, {"Kmmc", "ls_kmmc"}, {"Note", "ls_note"}, {"gldjh2", "gl_djh2"}, {"checker", "ls_checker"},
          {"chkrq", "ls_chkrq"}, {"xxyf", "ls_yfje"}, {"xxsf", "ls_sfje"}, {"aName", "a_name"}},
         company + kh + QStringList{"ckName", "uName", "khqk", "ljqkje", "khNote", "yf", "sf"}},
        {"khjh", "jxc_khjh", "JH2406300001", "kh_sn", {{"jhDate", "jh_rq"}, {"Note", "jh_note"}},
         company + kh + QStringList{"ckName", "uName", "djName"}},
        {"kcdb", "jxc_kcdbd", "DB2406300001", "", {{"jhDate", "db_dbrq"}, {"Note", "db_note"}},
         company + QStringList{"ckOut", "ckIn", "uName", "yf"}},
        {"kcpd", "jxc_kcpd", "PD2406300001", "", {{"jhDate", "pd_rq"}, {"Note", "pd_note"}},
         company + QStringList{"ckName"}},
        {"spbs", "jxc_bsd", "BS2406300001", "", {{"jhDate", "bs_bsrq"}, {"dNote", "bs_note"}, {"aName", "a_name"}},
         company + QStringList{"ckName", "uName", "title"}},
        {"spby", "jxc_byd", "BY2406300001", "", {{"jhDate", "by_byrq"}, {"dNote", "by_note"}, {"aName", "a_name"}},
         company + QStringList{"ckName", "uName", "title"}},
        {"spcf", "jxc_cfd", "CF2406300001", "",
         {{"jhDate", "cf_cfrq"}, {"aName", "a_name"}, {"gSn", "g_sn"}, {"tPh", "t_ph"}, {"tYxq", "t_yxq"},
          {"cfCbj", "cf_cbj"}, {"cfSl", "cf_sl"}, {"cfNote", "cf_note"}},
         company + QStringList{"ckName", "uName", "gName", "dwName", "ggName", "colorName", "tSccs", "cfZje"}},
        {"spkb", "jxc_kbd", "KB2406300001", "",
         {{"jhDate", "kb_kbrq"}, {"aName", "a_name"}, {"gSn", "g_sn"}, {"tPh", "t_ph"}, {"tYxq", "t_yxq"},
          {"cfCbj", "kb_cbj"}, {"cfSl", "kb_sl"}, {"cfNote", "kb_note"}},
         company + QStringList{"ckName", "uName", "gName", "dwName", "ggName", "colorName", "tSccs", "cfZje"}},
        {"SC", "jxc_scrkd", "SC2406300001", "",
         {{"jhDate", "sc_rq"}, {"Note", "sc_note"}, {"checker", "sc_checker"}, {"chkrq", "sc_chkrq"}},
         QStringList{"comName", "comTele", "comAddress", "ckName", "uName", "deName"}},
        {"LY", "jxc_bmlyd", "LY2406300001", "",
         {{"jhDate", "ly_rq"}, {"Note", "ly_note"}, {"checker", "ly_checker"}, {"chkrq", "ly_chkrq"}},
         company + QStringList{"ckName", "uName", "deName"}},
    };
    const QString user = queryScalar(QStringLiteral("select u_name from jxc_user where u_sn='100001'"));
    for (const Kind &k : kinds) {
        const QString table = QString::fromLatin1(k.table), no = QString::fromLatin1(k.no);
        fullHeader(table, no, QString::fromLatin1(k.partner));
        // The report starts with no variables, so the names afterwards are exactly those the kind
        // sets.
        Report rep; // an empty list: what is there afterwards is what the kind sets
        printDocVars(rep, no, QString::fromLatin1(k.kind));
        QStringList want = k.others;
        for (const auto &c : k.cols) want << QString::fromLatin1(c.first);
        QStringList got = rep.variableNames();
        want.sort();
        got.sort();
        EXPECT_EQ(got, want) << k.kind;
        // Each column-fed variable must equal the value stored in its column, which fullHeader
        // made unique to that column.
        for (const auto &c : k.cols)
            EXPECT_EQ(rep.variable(QString::fromLatin1(c.first)),
                      queryScalar(QStringLiteral("select %1 from %2 where gl_djh=?").arg(QString::fromLatin1(c.second), table),
                                  {no}))
                << k.kind << " " << c.first;
        // The names behind the codes.
        const QList<QPair<const char *, QString>> names = {
            {"ckName", QStringLiteral("主仓库")}, {"ckOut", QStringLiteral("主仓库")}, {"ckIn", QStringLiteral("主仓库")},
            {"uName", user}, {"ghsName", kSupplier}, {"khName", kCustomer}, {"deName", QStringLiteral("默认部门")},
            {"gName", QStringLiteral("一次性使用无菌注射器")}};
        // A name is checked only when the kind sets it.
        for (const auto &n : names) {
            if (rep.hasVariable(QString::fromLatin1(n.first))) {
                EXPECT_EQ(rep.variable(QString::fromLatin1(n.first)), n.second) << k.kind << " " << n.first;
            }
        }
    }
}

TEST_F(PrintTest, EveryPrefixSelectsItsColumnsInItsOrderAndLogsItsText)
{
    // gs and gs4 differ only in g_zczh5, which the sale and the returns select and the order and
    // transfer do not.
    const QString gs = QStringLiteral("g_zczh1,g_zczh2,g_zczh3,g_zczh4,g_zczh5");
    const QString gs4 = QStringLiteral("g_zczh1,g_zczh2,g_zczh3,g_zczh4");
    struct Prefix {
        const char *prefix, *table; // lines; the select's columns are all of them plus `more`
        QString more;
        bool exact;                 // the select names each of its columns: `more` only
        bool newestFirst;
        const char *log;
    };
    const QString ret = QStringLiteral("g_name,gg_name,color_name,gg_jm,color_jm,g_bzq,g_sccs,g_yjlx,g_bz,") + gs +
                        QStringLiteral(",gc_name,g_ybbh,g_spm,g_tym,hj_name");
    const QString loss = QStringLiteral("sl,dj,zje,dnote,gl_djh,g_name,dw_name,gg_name,color_name,gg_jm,color_jm,g_sn,"
                                        "g_bzq,g_sccs,t_ph,t_yxq,g_ybbh,g_spm");
    const QString split = QStringLiteral("g_name,dw_name,gg_name,color_name,gg_jm,color_jm,ck_name,g_bzq,g_sccs,g_ybbh,g_spm");
    const QString production = QStringLiteral("g_name,dw_name,gg_name,color_name,g_sptm,g_sccs,hj_name,g_bz,gc_name");
    const QString requisition = QStringLiteral("g_name,gg_name,color_name,hj_name,g_bz,gc_name");
    const Prefix prefixes[] = {
        {"XS", "jxc_lsxssp",
         QStringLiteral("g_name,gg_name,color_name,sj,g_bzq,g_sccs,g_yjlx,g_bz,gg_jm,color_jm,ghs_xkzh,ghs_zczh,") + gs +
             QStringLiteral(",gc_name,g_ybbh,g_spm,g_tym,hj_name"),
         false, false, "打印商品销售单"},
        {"XD", "jxc_xssp",
         QStringLiteral("g_name,gg_name,color_name,sj,g_bz,g_sccs,g_bzq,g_yjlx,gg_jm,color_jm,") + gs4 +
             QStringLiteral(",g_ybbh,g_spm,g_tym,hj_name"),
         false, false, "打印销售订单"},
        {"CJ", "jxc_jhsp", ret, false, false, "打印采购进货单"},
        {"CD", "jxc_cgsp", QStringLiteral("g_name,gg_name,color_name,g_bz,g_sccs,g_ybbh,g_spm,g_tym,hj_name"), false, false,
         "打印采购订单"},
        {"XT", "jxc_xsthsp", ret, false, false, "打印销售退货单"},
        {"CT", "jxc_thsp", ret, false, false, "打印采购退货单"},
        {"DB", "jxc_dbsp",
         QStringLiteral("g_name,gg_name,color_name,gg_jm,color_jm,g_bzq,g_sccs,") + gs4 + QStringLiteral(",g_ybbh,g_spm"),
         false, false, "打印库存调拨单"},
        {"BS", "jxc_bssp", loss, true, false, "打印商品报损单"},
        {"BY", "jxc_bysp", loss, true, false, "打印商品报溢单"},
        {"CF", "jxc_cfsp", split, false, false, "打印商品拆分单"},
        {"KB", "jxc_kbsp", split, false, false, "打印商品捆绑单"},
        {"PD", "jxc_kcpdsp",
         QStringLiteral("g_name,dw_name,gg_name,color_name,gg_jm,color_jm,cysl,g_sptm,g_ybbh,g_spm"), false, true,
         "打印库存盘点单"},
        {"khjh", "jxc_khjhsp", QStringLiteral("g_name,dw_name,gg_name,color_name"), false, false, "打印客户借货单"},
        {"SC", "jxc_scrksp", production, false, false, "打印生产入库单"},
        {"ST", "jxc_scrksp", production, false, false, "打印生产退回单"},
        {"LY", "jxc_bmlysp", requisition, false, false, "打印部门领用单"},
        {"LT", "jxc_bmlysp", requisition, false, false, "打印部门退回单"},
    };
    int n = 0;
    for (const Prefix &p : prefixes) {
        const QString table = QString::fromLatin1(p.table), no = QStringLiteral("ZZ%1").arg(++n);
        // Two lines, the second entered first in product order; sale lines need a discount rate.
        for (const QString &g : {G2, G1}) {
            // Sale and order lines get a discount rate of 1, because a zero-rate line is left out
            // of the print.
            if (table == QLatin1String("jxc_lsxssp") || table == QLatin1String("jxc_xssp"))
                insertRow(table, {"gl_djh", "g_sn", "ls_dzl"}, {no, g, 1});
            else
                insertRow(table, {"gl_djh", "g_sn"}, {no, g});
        }
        const PrintSelect s = printDocLines(no, QString::fromLatin1(p.prefix));
        EXPECT_EQ(lastLog(), QString::fromUtf8(p.log)) << p.prefix;
        const ResultSet rs = linesOf(s);
        QSet<QString> want;
        for (const QString &c : p.more.split(QLatin1Char(','))) want.insert(c);
        // Apart from the exact kinds (BS, BY), the select returns every column of the line table
        // plus those in more.
        if (!p.exact)
            for (const QString &c : openSelect(QStringLiteral("select * from ") + table + QStringLiteral(" limit 0")).columns)
                want.insert(c);
        QSet<QString> got;
        for (const QString &c : rs.columns) got.insert(c);
        EXPECT_EQ(got, want) << p.prefix;
        EXPECT_EQ(column(rs, QStringLiteral("g_sn")), p.newestFirst ? (QStringList{G1, G2}) : (QStringList{G2, G1}))
            << p.prefix;
    }

    // The merged sale names each of its columns.
    csEmployts = QStringLiteral("1");
    QSet<QString> merged;
    for (const QString &c : linesOf(printDocLines(QStringLiteral("ZZ1"), QStringLiteral("XS"))).columns) merged.insert(c);
    QSet<QString> wantMerged;
    for (const QString &c : (QStringLiteral("g_sn,g_name,dw_name,gg_name,color_name,sj,g_sptm,g_bzq,g_sccs,g_bz,g_yjlx,"
                                            "ls_sl,ls_je,ls_zje,ls_taxje,ls_dzl,ls_dj,ls_taxdj,ls_tax,a_name,gl_djh,") +
                             gs + QStringLiteral(",gc_name,g_tym,g_ybbh,g_spm,hj_name"))
                                .split(QLatin1Char(',')))
        wantMerged.insert(c);
    EXPECT_EQ(merged, wantMerged);

    // Prefixes without lines, and unknown ones.
    struct Log { const char *prefix, *text; };
    // Unknown prefixes, lowercase xs and uppercase KHJH included, give an empty select, and the
    // newest log note is then empty.
    for (const Log &l : {Log{"XH", "打印商品换货单"}, Log{"JG", "打印产品加工单"}, Log{"WF", "打印外发加工单"},
                         Log{"WS", "打印外发收货单"}, Log{"WT", "打印外发调整单"}, Log{"xs", ""}, Log{"KHJH", ""}}) {
        EXPECT_TRUE(printDocLines(QStringLiteral("ZZ0"), QString::fromLatin1(l.prefix)).isEmpty()) << l.prefix;
        EXPECT_EQ(lastLog(), QString::fromUtf8(l.text)) << l.prefix;
    }
}

TEST_F(PrintTest, EveryLineFieldATemplateShowsComesFromItsSelect)
{
    struct T { const char *file, *prefix; };
    const T templates[] = {
        {"cgjh", "CJ"}, {"cgth", "CT"}, {"cgd", "CD"}, {"spxs", "XS"}, {"xsth", "XT"}, {"xsd", "XD"},
        {"khjh", "khjh"}, {"kcdbd", "DB"}, {"kcpdd", "PD"}, {"bsby", "BS"}, {"cfd", "CF"}, {"kbd", "KB"},
        {"scrkd", "SC"}, {"sctkd", "ST"}, {"bmlyd", "LY"}, {"bmthd", "LT"}, {"bmbfd", "LY"},
    };
    // Captures each line field a template shows, written as frxDBDataset1.name.
    const QRegularExpression field(QStringLiteral("frxDBDataset1\\.(\\w+)"));
    int checked = 0;
    for (const T &t : templates) {
        QSet<QString> columns;
        // An empty document still gives the select's column names, which are compared
        // case-insensitively.
        for (const QString &c : linesOf(printDocLines(QStringLiteral("ZZ0"), QString::fromLatin1(t.prefix))).columns)
            columns.insert(c.toLower());
        for (const QString &f : QDir(templatesDir()).entryList({QString::fromLatin1(t.file) + QStringLiteral("*.fr3")})) {
            const QString base = f.chopped(4);
            // Only the template itself and its variants with one trailing digit are checked, so
            // that cgjh does not also pick up templates of other kinds that start with it.
            if (base != QLatin1String(t.file) && !(base.size() == int(strlen(t.file)) + 1 && base.back().isDigit()))
                continue;
            QFile in(templatesDir() + f);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << f.toStdString();
            const QString xml = QString::fromUtf8(in.readAll());
            for (auto m = field.globalMatch(xml); m.hasNext();) {
                const QString name = m.next().captured(1);
                EXPECT_TRUE(columns.contains(name.toLower())) << f.toStdString() << " shows " << name.toStdString();
            }
            ++checked;
        }
    }
    // At least 30 template files must have been checked, so a missing folder cannot pass the test.
    EXPECT_GE(checked, 30);
}

// A caption a shipped template prints (a text without fields that does not
// grow) fits its box in its font: no "序" over a cut "号", no "拾亿" broken
// into two lines of a one-line box.
TEST(ShippedTemplates, EveryFixedCaptionFitsItsBox)
{
    QStringList cut;
    const QDir dir(templatesDir());
    for (const QString &file : dir.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const ReportTemplate t = ReportTemplate::parse(f.readAll(), file);
        for (const ReportBand &b : t.bands)
            for (const ReportObject &o : b.objects) {
                // Skips objects that are not text, that stretch, that are blank, or that hold a
                // field in brackets, whose printed length is not known in advance.
                if (o.kind != ReportObjectKind::Text || o.stretch || o.text.trimmed().isEmpty() ||
                    o.text.contains(QLatin1Char('[')))
                    continue;
                const QFont font = reportFont(o.family.isEmpty() ? t.fontFamily : o.family, o.fontSize > 0 ? o.fontSize : t.fontSize,
                                              o.bold, o.italic, o.underline);
                // A text that does not wrap must fit across; one that wraps
                // may take more lines than on one run only while they fit down.
                const double need = reportTextHeight(o.text, font, o.rect.width(), o.wrap);
                // The height needed at the box's width may exceed the box only as far as the text
                // already needs on one unbroken run; 0.05 absorbs rounding.
                bool fits = need <= qMax(o.rect.height(), reportTextHeight(o.text, font, 10000, o.wrap)) + 0.05;
                if (!o.wrap) {
                    // A one-pixel image at 72 dots per inch makes one pixel one point; advance x
                    // 25.4 / 72 turns points into the box's millimetres, so 72 points are 25.4 mm.
                    QImage pointScale(1, 1, QImage::Format_RGB32); // one pixel a point
                    pointScale.setDotsPerMeterX(qRound(72 / 0.0254));
                    pointScale.setDotsPerMeterY(qRound(72 / 0.0254));
                    double widest = 0;
                    for (const QString &line : o.text.split(QLatin1Char('\n')))
                        widest = qMax(widest, QFontMetricsF(font, &pointScale).horizontalAdvance(line) * 25.4 / 72);
                    // The widest line plus padding on both sides must fit within the box width.
                    fits = fits && widest + 2 * kTextPadX <= o.rect.width() + 0.05;
                }
                if (!fits) cut << file + QLatin1String(": ") + o.text;
            }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1String(" | ")).toStdString();
}
