/*
 * Builds the book for the posting tests, writes documents straight into its tables as their forms
 * save them, and reads the book back as text for comparison. SetUp fixes the clock, creates the
 * schema, sets parameters through setParam, and inserts a second warehouse and three products.
 * Each add helper inserts one header row and then one row per Line under the same document number,
 * filling in the default partner and the delivered quantity. snapshot and book dump every jxc
 * table row by row, ordered by id, so two dumps of an unchanged book match line for line. bookDiff
 * compares such dumps by position.
 */
#include "tests/support/posting_fixture.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"

#include <algorithm>

void PostingTest::SetUp()
{
    // The base setup runs before anything here touches the book.
    DbTest::SetUp();
    // A fixed clock: anything stamped as now reads 2024-06-30 10:00 on every run.
    setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
    withSchema();
    // Five parameters start at 0 and three numeric ones at 2. Each goes through setParam, so it
    // lands in its variable rather than in a table.
    for (const char *k : {"cs_kp", "cs_cs007", "cs_cs008", "cs_cs009", "cs_zjews"}) setParam(k, "0");
    setParam("cs_xsws", "2");
    setParam("cs_cbjs", "2");
    setParam("cs_jews", "2");
    setParam("cs_xsjgts", "0");
    setParam("adminName", "admin");
    // Only W2 is inserted here, with ck_default 0.
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号仓库',0)");
    // Every product starts with zero stock, average cost and price, conversion factor zhxs 1 and
    // unit 台. The placeholders keep the UTF-8 names out of the SQL text.
    const struct { const char *sn, *name; double zhxs; } goods[] = {
        {"10010001", "血压计", 1}, {"10010002", "体温计", 1}, {"10010003", "轮椅", 1}};
    for (const auto &g : goods)
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) "
                "values (?,?,'',?,0,0,0,0,?,0)",
                {QString::fromLatin1(g.sn), QString::fromUtf8(g.name), QStringLiteral("台"), g.zhxs});
}

// Maps a column name to its variable. cs_xsws and cs_cbjs keep both the number and the text, so
// setParam("cs_xsws","2") gives csXsws 2 and csXswsText "2". The three cs_cs00x keys become
// booleans through isTrue. An unknown key fails the test and changes nothing.
void PostingTest::setParam(const QString &key, const QString &value)
{
    if (key == "cs_xsws") { csXsws = value.toInt(); csXswsText = value; }
    else if (key == "cs_cbjs") { cbjsNum = value.toInt(); csCbjs = value; }
    else if (key == "cs_jews") csJews = value;
    else if (key == "cs_zjews") csZjews = value;
    else if (key == "cs_kp") csKp = value;
    else if (key == "cs_cs007") sysParams.purchaseOrders = isTrue(value);
    else if (key == "cs_cs008") sysParams.salesOrders = isTrue(value);
    else if (key == "cs_cs009") sysParams.costFromStock = isTrue(value);
    else if (key == "cs_xsjgts") csXsjgts = value;
    else if (key == "adminName") adminName = value;
    else if (key == "cs_kc") csKc = value;
    else ADD_FAILURE() << "unknown parameter " << key.toStdString();
}

// Inserts one jxc_goodslist row with only its movement fields. The running columns gl_kc, gl_pjjj
// and gl_kczje are left out of the insert, for a walk under test to fill. The id comes from
// lastInsertId right after the insert.
qint64 PostingTest::ledgerRow(const QString &gSn, const QString &ckSn, const QString &djh, const QString &flag,
                              const QString &date, double sl, double je, double dj, double zcb)
{
    execSql("insert into jxc_goodslist (g_sn,ck_sn,gl_djh,gl_flag,gl_kdrq,gl_sl,gl_je,gl_dj,gl_zcb) values (?,?,?,?,?,?,?,?,?)",
            {gSn, ckSn, djh, flag, date, sl, je, dj, zcb});
    return db().lastInsertId();
}

// The pre-tax amount of a line: je when set, otherwise zje, since je defaults to -1 as unset. For
// example, zje 117 with je -1 gives 117; zje 117 with je 100 gives 100.
static double lineJe(const Line &l) { return l.je < 0 ? l.zje : l.je; }

// Writes the header to jxc_jhd and the lines to jxc_jhsp; an empty partner becomes SUP. Tax and
// status are fixed at 0 and jh_dzl at 1. jh_rksl takes delivered, or the whole sl when delivered
// is -1.
void PostingTest::addReceipt(const Doc &d, const std::vector<Line> &lines)
{
    execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_fpje,j_fpno,j_yf,j_bzf,"
            "j_yffs,j_status,j_jsfs,j_kmmc) values (?,?,?,?,?,?,?,?,'admin',?,'FP1',?,?,?,0,?,?)",
            {d.djh, d.partner.isEmpty() ? SUP : d.partner, d.ck, d.date, d.yfje, d.sfje, STAFF, d.note, d.fpje, d.yf,
             d.bzf, d.yffs, d.jsfs, d.kmmc});
    for (const Line &l : lines)
        execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,jh_qxsl,"
                "a_name,t_ph,t_yxq,t_scrq,t_mjph,id3) values (?,?,?,?,?,?,?,0,0,1,?,1,'admin',?,?,'','',?)",
                {d.djh, l.gSn, l.sl, l.zsl, l.dj, lineJe(l), l.zje, l.delivered < 0 ? l.sl : l.delivered, l.ph, l.yxq,
                 l.id3});
}

// Follows the same pattern on jxc_thd and jxc_thsp. There are no freight fields, the invoice
// number is empty, and no delivered quantity or id3 is written.
void PostingTest::addPurchaseReturn(const Doc &d, const std::vector<Line> &lines)
{
    execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name,th_fpje,th_fpno,"
            "th_status,th_jsfs,th_kmmc) values (?,?,?,?,?,?,?,?,'admin',?,'',0,?,?)",
            {d.djh, d.partner.isEmpty() ? SUP : d.partner, d.ck, d.date, d.yfje, d.sfje, STAFF, d.note, d.fpje, d.jsfs,
             d.kmmc});
    for (const Line &l : lines)
        execSql("insert into jxc_thsp (gl_djh,g_sn,th_sl,th_zsl,th_dj,th_je,th_zje,th_tax,th_taxje,th_dzl,a_name,t_ph,t_yxq,"
                "t_scrq,t_mjph) values (?,?,?,?,?,?,?,0,0,1,'admin',?,?,'','')",
                {d.djh, l.gSn, l.sl, l.zsl, l.dj, lineJe(l), l.zje, l.ph, l.yxq});
}

// Writes the header to jxc_lsxsd, with CUS when partner is empty, and one jxc_lsxssp row per line.
void PostingTest::addSale(const Doc &d, const std::vector<Line> &lines)
{
    execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_fpje,ls_fpno,ls_yf,"
            "ls_bzf,ls_yffs,ls_status,ls_jsfs,ls_kmmc) values (?,?,?,?,?,?,?,?,'admin',?,'',?,?,?,0,?,?)",
            {d.djh, d.partner.isEmpty() ? CUS : d.partner, d.ck, d.date, d.yfje, d.sfje, STAFF, d.note, d.fpje, d.yf,
             d.bzf, d.yffs, d.jsfs, d.kmmc});
    for (const Line &l : lines) {
        // The conversion factor comes from the line's own quantities: zsl 20 over sl 2 gives 10.
        // An sl of 0 falls back to 1 instead of dividing by zero.
        const double zhxs = l.sl != 0 ? l.zsl / l.sl : 1;
        // ls_cbj is the cost per unit of the line's unit, cost over sl: cost 50 and sl 2 give 25,
        // and sl 0 gives 0. ls_taxdj repeats dj, gift goes to t_zp, and ls_cksl follows the
        // delivered rule of receipts.
        execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_dj,ls_je,ls_zje,ls_zcb,ls_cbj,ls_lsj,ls_taxdj,"
                "ls_taxje,ls_tax,ls_dzl,ls_cksl,ls_qxsl,a_name,t_zp,g_tmbz,t_ph,t_yxq,t_scrq,t_mjph,id3) "
                "values (?,?,?,?,?,?,?,?,?,?,0,?,0,0,1,?,1,'admin',?,'',?,?,'','',?)",
                {d.djh, l.gSn, l.sl, l.zsl, zhxs, l.dj, lineJe(l), l.zje, l.cost, l.sl != 0 ? l.cost / l.sl : 0, l.dj,
                 l.delivered < 0 ? l.sl : l.delivered, l.gift, l.ph, l.yxq, l.id3});
    }
}

// Writes to jxc_xsthd and jxc_xsthsp with CUS as the default partner. It derives zhxs and th_cbj
// exactly as addSale does, but writes no delivered quantity or id3.
void PostingTest::addSalesReturn(const Doc &d, const std::vector<Line> &lines)
{
    execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name,th_fpje,th_fpno,"
            "th_status,th_jsfs,th_kmmc) values (?,?,?,?,?,?,?,?,'admin',?,'',0,?,?)",
            {d.djh, d.partner.isEmpty() ? CUS : d.partner, d.ck, d.date, d.yfje, d.sfje, STAFF, d.note, d.fpje, d.jsfs,
             d.kmmc});
    for (const Line &l : lines) {
        const double zhxs = l.sl != 0 ? l.zsl / l.sl : 1;
        execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_sl,th_zsl,g_zhxs,th_dj,th_je,th_zje,th_zcb,th_cbj,th_lsj,th_taxdj,"
                "th_taxje,th_tax,th_dzl,a_name,t_ph,t_yxq,t_scrq,t_mjph) values (?,?,?,?,?,?,?,?,?,?,0,?,0,0,1,'admin',?,?,'','')",
                {d.djh, l.gSn, l.sl, l.zsl, zhxs, l.dj, lineJe(l), l.zje, l.cost, l.sl != 0 ? l.cost / l.sl : 0, l.dj,
                 l.ph, l.yxq});
    }
}

// The number picks the kind. A djh starting with SK is written with k_type kh and k_djlx SK; any
// other is written with ghs and FK. account goes to k_fkfs, amount to k_sfje, writeOff to k_mlje
// and against to gl_djh2. k_flag is -1, k_check is 0 and a_name is 'clerk'.
void PostingTest::addRegistration(const QString &djh, const QString &partner, const QString &date, double amount,
                                  double writeOff, const QString &account, const QString &against)
{
    const bool sk = djh.startsWith("SK");
    execSql("insert into jxc_ysyfk_dj (gl_djh,k_type,k_ghskh,k_rq,k_fkfs,k_sfje,k_yfje,k_yhje,k_qcje,k_ljje,k_mlje,k_flag,"
            "k_djlx,k_djtxt,k_note,gl_djh2,k_check,u_sn,a_name) values (?,?,?,?,?,?,0,0,0,0,?,-1,?,?,?,?,0,?,'clerk')",
            {djh, sk ? "kh" : "ghs", partner, date, account, amount, writeOff, sk ? "SK" : "FK",
             sk ? QStringLiteral("收款") : QStringLiteral("付款"), QStringLiteral("备注"), against, STAFF});
}

double PostingTest::num(const QString &sql, const Params &p)
{
    const QString v = queryScalar(sql, p);
    return v.isEmpty() ? 0.0 : v.toDouble();
}

QString PostingTest::text(const QString &sql, const Params &p) { return queryScalar(sql, p); }

// Dumps every jxc table in name order, jxc_log included, so any write at all changes the result.
// Each table's name is written even when the table is empty, followed by its rows with every value
// ended by '|'.
QString PostingTest::snapshot()
{
    QString out;
    const ResultSet tables = openSelect("select name from sqlite_master where type='table' and name like 'jxc%' order by name");
    for (int t = 0; t < tables.rowCount(); ++t) {
        const QString name = tables.text(t, 0);
        // The order by id requires each listed table to have an id column.
        const ResultSet rs = openSelect(QStringLiteral("select * from [%1] order by id").arg(name));
        out += name + QLatin1Char('\n');
        for (int r = 0; r < rs.rowCount(); ++r) {
            for (int c = 0; c < rs.colCount(); ++c) out += rs.text(r, c) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

// Unlike snapshot, this leaves out jxc_log and prefixes every row with its table, so bookDiff can
// name the row that differs. An empty table adds no line. A skip entry drops one column of one
// table: {"jxc_goods.g_kc"} removes g_kc from jxc_goods rows only.
QString PostingTest::book(const QSet<QString> &skip)
{
    QString out;
    const ResultSet tables =
        openSelect("select name from sqlite_master where type='table' and name like 'jxc%' and name<>'jxc_log' order by name");
    for (int t = 0; t < tables.rowCount(); ++t) {
        const QString name = tables.text(t, 0);
        const ResultSet rs = openSelect(QStringLiteral("select * from [%1] order by id").arg(name));
        for (int r = 0; r < rs.rowCount(); ++r) {
            out += name + QLatin1Char(':');
            for (int c = 0; c < rs.colCount(); ++c)
                if (!skip.contains(name + "." + rs.columns[c])) out += rs.columns[c] + "=" + rs.text(r, c) + "|";
            out += QLatin1Char('\n');
        }
    }
    return out;
}

// Lines are compared by position, so one extra row early on shifts every later line and shows many
// differences. The shorter side is padded with empty strings: now "a\nb" against was "a" gives
// "now: b\nwas: \n".
QString PostingTest::bookDiff(const QString &now, const QString &was)
{
    const QStringList a = now.split('\n'), b = was.split('\n');
    QString out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QString(), y = i < b.size() ? b[i] : QString();
        if (x != y) out += "now: " + x + "\nwas: " + y + "\n";
    }
    return out;
}

QStringList PostingTest::ledger(const QString &gSn, const QString &ckSn)
{
    QStringList out;
    // Rows of the same date keep their insertion order through the id tiebreak.
    const ResultSet rs = openSelect("select gl_kc,gl_pjjj,gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? "
                                    "order by gl_kdrq,id",
                                    {gSn, ckSn});
    for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, 0) + "/" + rs.text(r, 1) + "/" + rs.text(r, 2);
    return out;
}

// A number starting with CF writes to jxc_cfd and jxc_cfsp with prefix cf and date column cf_cfrq.
// Any other number writes to jxc_kbd and jxc_kbsp with kb and kb_kbrq. The header takes dj as its
// _cbj, status 0 and an empty checker.
qint64 PostingTest::addSplitDoc(const QString &djh, const SplitPart &head, const std::vector<SplitPart> &lines,
                                const QString &operatorName, const QString &date)
{
    const QString p = djh.startsWith("CF") ? "cf" : "kb";
    execSql(QStringLiteral("insert into %1 (gl_djh,ck_sn,%2_%3,g_sn,%2_cbj,%2_sl,%2_status,%2_checker,%2_chkrq,u_sn,"
                           "a_name,%2_note,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) values (?,?,?,?,?,?,0,'','',?,?,'备注',?,'',?,'','')")
                .arg(p == "cf" ? "jxc_cfd" : "jxc_kbd", p, p == "cf" ? "cfrq" : "kbrq"),
            {djh, head.ck, date, head.gSn, head.dj, head.sl, STAFF, operatorName, head.ph, head.yxq});
    // The id is read before the line inserts, which would otherwise replace lastInsertId with the
    // last line's id.
    const qint64 id = db().lastInsertId();
    // Each line carries its own warehouse and zje. operatorName goes to a_name on both the header
    // and the lines.
    for (const SplitPart &l : lines)
        execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2_dj,%2_sl,%2_zje,ck_sn,a_name,t_ph,t_scrq,t_yxq,t_mjph,"
                               "gl_djh2) values (?,?,?,?,?,?,?,?,'',?,'','')")
                    .arg(p == "cf" ? "jxc_cfsp" : "jxc_kbsp", p),
                {djh, l.gSn, l.dj, l.sl, l.zje, l.ck, operatorName, l.ph, l.yxq});
    return id;
}
