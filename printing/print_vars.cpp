#include "printing/print_vars.h"

#include "books/data_module.h"
#include "books/login_state.h"
#include "base/text_safe.h"
#include "printing/report.h"
#include "printing/report_text.h"
#include "engine/balances.h"

#include <vector>

namespace {

struct VarCol {
    const char *var;
    const char *col;
};

// Text of a column of the first row; "" when there is no row or no such column.
QString colText(const ResultSet &rs, const char *col)
{
    if (rs.isEmpty()) return {};
    const int c = rs.col(QString::fromLatin1(col));
    return c < 0 ? QString() : rs.text(0, c);
}

void setVar(Report &rep, const char *name, const QString &value) { rep.setVariable(QString::fromLatin1(name), value); }

void setCols(Report &rep, const ResultSet &rs, const std::vector<VarCol> &cols)
{
    for (const VarCol &vc : cols) setVar(rep, vc.var, colText(rs, vc.col));
}

} // namespace

void setCompanyVars(Report &rep, bool full)
{
    setVar(rep, "comName", companyName);
    setVar(rep, "comTele", companyTele);
    if (full) {
        setVar(rep, "comLxr", companyLxr);
        setVar(rep, "comNote", companyNote);
    }
    setVar(rep, "comAddress", companyAddress);
}

namespace {

// ---------------------------------------------------------------- trading documents

enum class Balance { None, Rule, Plain };

struct TradeKind {
    const char *kind;
    const char *table;
    bool supplier;
    std::vector<VarCol> header;
    Balance balance;
    const char *status, *jsfs, *yfje, *sfje; // balance rule and capitals
    bool negate;                             // returns store their amounts negative
    bool khNote, ghsBh, uTele, yf2;
};

const std::vector<TradeKind> &tradeKinds()
{
    static const std::vector<TradeKind> kinds = {
        {"cgjh", "jxc_jhd", true,
         {{"ckName", "ck_name"}, {"jhDate", "j_jhrq"}, {"uName", "u_name"}, {"Kmmc", "j_kmmc"}, {"Note", "j_note"},
          {"gldjh2", "gl_djh2"}, {"yunfei", "j_yf"}, {"baozfei", "j_bzf"}, {"fpno", "j_fpno"},
          {"checker", "j_checker"}, {"chkrq", "j_chkrq"}, {"xxyh", "j_yhje"}, {"xxyf", "j_yfje"}, {"xxsf", "j_sfje"},
          {"aName", "a_name"}},
         Balance::Rule, "j_status", "j_jsfs", "j_yfje", "j_sfje", false, false, false, false, false},
        {"cgth", "jxc_thd", true,
         {{"ckName", "ck_name"}, {"jhDate", "th_thrq"}, {"uName", "u_name"}, {"Kmmc", "th_kmmc"}, {"Note", "th_note"},
          {"checker", "th_checker"}, {"chkrq", "th_chkrq"}},
         Balance::None, "th_status", "th_jsfs", "th_yfje", "th_sfje", true, false, false, false, false},
        {"cgd", "jxc_cgd", true,
         {{"ckName", "ck_name"}, {"jhDate", "j_jhrq"}, {"uName", "u_name"}, {"uTele", "u_tele"}, {"Kmmc", "j_kmmc"},
          {"Note", "j_note"}, {"gldjh2", "gl_djh2"}, {"checker", "j_checker"}, {"chkrq", "j_chkrq"},
          {"xxyf", "j_yfje"}, {"xxsf", "j_sfje"}, {"aName", "a_name"}},
         Balance::None, "j_status", "j_jsfs", "j_yfje", "j_sfje", false, false, true, true, false},
        {"spxs", "jxc_lsxsd", false,
         {{"ckName", "ck_name"}, {"jhDate", "ls_xsrq"}, {"uName", "u_name"}, {"Kmmc", "ls_kmmc"}, {"Note", "ls_note"},
          {"gldjh2", "gl_djh2"}, {"yunfei", "ls_yf"}, {"baozfei", "ls_bzf"}, {"fpno", "ls_fpno"}, {"fpje", "ls_fpje"},
          {"checker", "ls_checker"}, {"chkrq", "ls_chkrq"}, {"xxyh", "ls_yhje"}, {"xxyf", "ls_yfje"},
          {"xxsf", "ls_sfje"}, {"aName", "a_name"}},
         Balance::Rule, "ls_status", "ls_jsfs", "ls_yfje", "ls_sfje", false, true, false, false, true},
        {"xsth", "jxc_xsthd", false,
         {{"ckName", "ck_name"}, {"jhDate", "th_xsrq"}, {"uName", "u_name"}, {"Kmmc", "th_kmmc"}, {"Note", "th_note"},
          {"checker", "th_checker"}, {"chkrq", "th_chkrq"}},
         Balance::Rule, "th_status", "th_jsfs", "th_yfje", "th_sfje", true, false, false, false, false},
        {"xshh", "jxc_xshhd", false,
         {{"ckName", "ck_name"}, {"jhDate", "ls_xsrq"}, {"uName", "u_name"}, {"Note", "ls_note"}, {"gldjh2", "gl_djh2"},
          {"checker", "ls_checker"}, {"chkrq", "ls_chkrq"}, {"xxyf", "ls_yfje"}, {"xxsf", "ls_sfje"},
          {"aName", "a_name"}},
         Balance::Rule, "ls_status", "ls_jsfs", "ls_yfje", "ls_sfje", false, true, false, false, false},
        {"spdd", "jxc_xsd", false,
         {{"ckName", "ck_name"}, {"jhDate", "ls_xsrq"}, {"uName", "u_name"}, {"Kmmc", "ls_kmmc"}, {"Note", "ls_note"},
          {"gldjh2", "gl_djh2"}, {"checker", "ls_checker"}, {"chkrq", "ls_chkrq"}, {"xxyf", "ls_yfje"},
          {"xxsf", "ls_sfje"}, {"aName", "a_name"}},
         Balance::Plain, "ls_status", "ls_jsfs", "ls_yfje", "ls_sfje", false, true, false, false, false},
    };
    return kinds;
}

const TradeKind *findTradeKind(const QString &kind)
{
    for (const TradeKind &k : tradeKinds())
        if (kind == QLatin1String(k.kind)) return &k;
    return nullptr;
}

void setCustomer(Report &rep, const ResultSet &kh, bool withNote)
{
    setCols(rep, kh, {{"khName", "kh_name"}, {"khLxr", "kh_lxr"}, {"khTele", "kh_tele"}, {"khAddress", "kh_address"}});
    if (withNote) setVar(rep, "khNote", colText(kh, "kh_note"));
}

void tradeVars(Report &rep, const QString &docNo, const TradeKind &k)
{
    rep.clearVariables();
    setCompanyVars(rep);
    // The names behind the codes are looked up, not required: a document
    // whose warehouse or handler was deleted still prints its header.
    const ResultSet h = openSelect(QStringLiteral("select a.*,b.ck_name,c.u_name%1 from %2 a "
                                                  "left join jxc_ckxx b on a.ck_sn=b.ck_sn "
                                                  "left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?")
                                       .arg(k.uTele ? QStringLiteral(",c.u_tele") : QString(),
                                            QString::fromLatin1(k.table)),
                                   {docNo});
    setCols(rep, h, k.header);

    const QString partner = colText(h, k.supplier ? "ghs_sn" : "kh_sn");
    const QString ledgerKind = k.supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
    if (k.balance == Balance::Rule) {
        const QString status = colText(h, k.status), jsfs = colText(h, k.jsfs);
        const double P = colText(h, k.yfje).toDouble(), S = colText(h, k.sfje).toDouble();
        const QString b = getYsyfkLjje(partner, ledgerKind);
        setVar(rep, "khqk",
               status == QLatin1String("1") && jsfs == QLatin1String("1") ? numText(b.toDouble() - P + S) : b);
        setVar(rep, "ljqkje",
               status == QLatin1String("0") && jsfs == QLatin1String("1") ? numText(b.toDouble() + P - S) : b);
    } else if (k.balance == Balance::Plain) {
        const QString b = getYsyfkLjje(partner, ledgerKind);
        setVar(rep, "khqk", b);
        setVar(rep, "ljqkje", b);
    }

    if (k.supplier) {
        const ResultSet g = openSelect(QStringLiteral("select * from jxc_ghsxx where ghs_sn=?"), {partner});
        if (k.ghsBh) setVar(rep, "ghsBh", colText(g, "ghs_sn"));
        setCols(rep, g, {{"ghsName", "ghs_name"}, {"ghsLxr", "ghs_lxr"}, {"ghsTele", "ghs_tele"}, {"ghsAddress", "ghs_address"}});
    } else {
        setCustomer(rep, openSelect(QStringLiteral("select * from jxc_khxx where kh_sn=?"), {partner}), k.khNote);
    }

    if (k.negate) {
        setVar(rep, "yf", moneyToChinese(numText(-colText(h, k.yfje).toDouble())));
        setVar(rep, "sf", moneyToChinese(numText(-colText(h, k.sfje).toDouble())));
    } else {
        setVar(rep, "yf", moneyToChinese(colText(h, k.yfje)));
        setVar(rep, "sf", moneyToChinese(colText(h, k.sfje)));
    }
    if (k.yf2) {
        QString total = queryScalar(QStringLiteral("select sum(ls_je) as je from jxc_lsxssp where gl_djh=?"), {docNo});
        if (total.isEmpty()) total = QStringLiteral("0");
        setVar(rep, "yf2", moneyToChinese(formatReportValue(total, QStringLiteral("#.00"))));
    }
}

void loanVars(Report &rep, const QString &docNo)
{
    rep.clearVariables();
    setCompanyVars(rep);
    const ResultSet h = openSelect(QStringLiteral("select a.*,b.ck_name as ckname,c.u_name,d.* from jxc_khjh a "
                                                  "left join jxc_ckxx b on a.ck_sn=b.ck_sn "
                                                  "left join jxc_user c on a.u_sn=c.u_sn "
                                                  "left join jxc_khxx d on a.kh_sn=d.kh_sn where a.gl_djh=?"),
                                   {docNo});
    setCols(rep, h, {{"ckName", "ckname"}, {"jhDate", "jh_rq"}, {"uName", "u_name"}, {"Note", "jh_note"}});
    setCustomer(rep, h, false);
    setVar(rep, "djName", docNo.left(2) == QLatin1String("HH") ? QStringLiteral("还货") : QStringLiteral("借货"));
}

// ---------------------------------------------------------------- stock, requisition and production documents

void transferVars(Report &rep, const QString &docNo)
{
    const QString value = queryScalar(QStringLiteral("select sum(a.db_sl*b.g_sj) as zje from jxc_dbsp a "
                                                     "left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=?"),
                                      {docNo});
    const ResultSet h = openSelect(QStringLiteral("select b.ck_name as dcck,c.ck_name as drck,d.u_name,a.* from jxc_kcdbd a "
                                                  "left join jxc_ckxx b on a.ck_out=b.ck_sn "
                                                  "left join jxc_ckxx c on a.ck_in=c.ck_sn "
                                                  "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=?"),
                                   {docNo});
    setCols(rep, h, {{"jhDate", "db_dbrq"}, {"ckOut", "dcck"}, {"ckIn", "drck"}, {"uName", "u_name"}, {"Note", "db_note"}});
    setVar(rep, "yf", moneyToChinese(value));
    setCompanyVars(rep);
}

void stocktakingVars(Report &rep, const QString &docNo)
{
    const ResultSet h = openSelect(QStringLiteral("select a.*,b.ck_name from jxc_kcpd a "
                                                  "left join jxc_ckxx b on a.ck_sn=b.ck_sn where a.gl_djh=?"),
                                   {docNo});
    setCols(rep, h, {{"jhDate", "pd_rq"}, {"ckName", "ck_name"}, {"Note", "pd_note"}});
    setCompanyVars(rep);
}

void lossVars(Report &rep, const QString &docNo, bool overflow)
{
    const QString p = overflow ? QStringLiteral("by") : QStringLiteral("bs");
    const ResultSet h = openSelect(QStringLiteral("select a.%1_%1rq as rq,a.%1_note as dnote,a.a_name,b.ck_name,c.u_name "
                                                  "from jxc_%1d a left join jxc_ckxx b on a.ck_sn=b.ck_sn "
                                                  "left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?")
                                       .arg(p),
                                   {docNo});
    setCols(rep, h, {{"jhDate", "rq"}, {"ckName", "ck_name"}, {"uName", "u_name"}, {"aName", "a_name"}, {"dNote", "dnote"}});
    setVar(rep, "title", overflow ? QStringLiteral("商品报溢单") : QStringLiteral("商品报损单"));
    setCompanyVars(rep);
}

void splitVars(Report &rep, const QString &docNo, bool bundle)
{
    setCompanyVars(rep);
    const QString p = bundle ? QStringLiteral("kb") : QStringLiteral("cf");
    const ResultSet h = openSelect(QStringLiteral("select a.*,b.g_name,b.g_jm,c.ck_name,b.dw_name,b.gg_name,b.color_name,"
                                                  "a.%1_cbj*a.%1_sl as zje,d.u_name,b.g_sccs from jxc_%1d a "
                                                  "left join jxc_goods b on a.g_sn=b.g_sn "
                                                  "left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                                                  "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=? order by a.id desc")
                                       .arg(p),
                                   {docNo});
    const QByteArray date = (p + QLatin1Char('_') + p + QStringLiteral("rq")).toLatin1();
    const QByteArray cbj = (p + QStringLiteral("_cbj")).toLatin1(), sl = (p + QStringLiteral("_sl")).toLatin1(),
                     note = (p + QStringLiteral("_note")).toLatin1();
    setCols(rep, h, {{"jhDate", date.constData()}, {"ckName", "ck_name"}, {"uName", "u_name"}, {"aName", "a_name"},
                     {"gSn", "g_sn"}, {"gName", "g_name"}, {"dwName", "dw_name"}, {"ggName", "gg_name"},
                     {"colorName", "color_name"}, {"tSccs", "g_sccs"}, {"tPh", "t_ph"}, {"tYxq", "t_yxq"},
                     {"cfCbj", cbj.constData()}, {"cfSl", sl.constData()}, {"cfZje", "zje"}, {"cfNote", note.constData()}});
}

void productionVars(Report &rep, const QString &docNo, bool requisition)
{
    const QString p = requisition ? QStringLiteral("ly") : QStringLiteral("sc");
    if (requisition) setCompanyVars(rep);
    const ResultSet h = openSelect(QStringLiteral("select a.*,b.ck_name,c.de_name,d.u_name from %1 a "
                                                  "left join jxc_ckxx b on a.ck_sn=b.ck_sn "
                                                  "left join jxc_dept c on a.de_sn=c.de_sn "
                                                  "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=?")
                                       .arg(requisition ? QStringLiteral("jxc_bmlyd") : QStringLiteral("jxc_scrkd")),
                                   {docNo});
    const QByteArray date = (p + QStringLiteral("_rq")).toLatin1(), note = (p + QStringLiteral("_note")).toLatin1(),
                     checker = (p + QStringLiteral("_checker")).toLatin1(), chkrq = (p + QStringLiteral("_chkrq")).toLatin1();
    setCols(rep, h, {{"jhDate", date.constData()}, {"ckName", "ck_name"}, {"uName", "u_name"}, {"Note", note.constData()},
                     {"deName", "de_name"}, {"checker", checker.constData()}, {"chkrq", chkrq.constData()}});
    if (!requisition) setCompanyVars(rep, false);
}

} // namespace

void printDocVars(Report &rep, const QString &docNo, const QString &kind)
{
    if (const TradeKind *k = findTradeKind(kind)) tradeVars(rep, docNo, *k);
    else if (kind == QLatin1String("khjh")) loanVars(rep, docNo);
    else if (kind == QLatin1String("kcdb")) transferVars(rep, docNo);
    else if (kind == QLatin1String("kcpd")) stocktakingVars(rep, docNo);
    else if (kind == QLatin1String("spbs")) lossVars(rep, docNo, false);
    else if (kind == QLatin1String("spby")) lossVars(rep, docNo, true);
    else if (kind == QLatin1String("spcf")) splitVars(rep, docNo, false);
    else if (kind == QLatin1String("spkb")) splitVars(rep, docNo, true);
    else if (kind == QLatin1String("SC")) productionVars(rep, docNo, false);
    else if (kind == QLatin1String("LY")) productionVars(rep, docNo, true);
}
