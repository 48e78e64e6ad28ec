/*
 * Fills the point-of-sale printouts: a POS bill previewed on "posxsd.fr3", and a till receipt
 * whose template, header lines and preview-or-print choice come from the first jxc_posprint row.
 * Each printout loads its template first. It then sets header variables from the bill's jxc_posxsd
 * row and, when the bill names a member, from jxc_hyxx. The line query Q_GoodsPrin is bound as
 * "frxDBDataset1" last. A PrintQueryGuard on the stack closes that shared query when the function
 * returns, after the report has been previewed or printed.
 */
#include "printing/pos_print.h"

#include "books/data_module.h"
#include "books/login_state.h"
#include "base/text_safe.h"
#include "printing/report.h"

namespace {

// Only row 0 is read. An empty result or an unknown column gives an empty string, so a missing
// bill, member or settings row prints blank instead of failing.
QString colText(const ResultSet &rs, const char *col)
{
    if (rs.isEmpty()) return {};
    const int c = rs.col(QString::fromLatin1(col));
    return c < 0 ? QString() : rs.text(0, c);
}

void setVar(Report &rep, const char *name, const QString &value) { rep.setVariable(QString::fromLatin1(name), value); }

// Closes the print query however the printout ends.
struct PrintQueryGuard {
    // Closes the data module's shared print query. Because it is a stack object, this also happens
    // when a call after the binding throws.
    ~PrintQueryGuard() { dataModule()->Q_GoodsPrin.close(); }
};

// A member variable of a POS printout and the jxc_hyxx column it shows.
struct MemberVar {
    // var is the template's variable name; column is the jxc_hyxx column that supplies it.
    const char *var, *column;
};

// Sets the member's variables; all are empty when the document has no member.
void setMemberVars(Report &rep, const QString &member, std::initializer_list<MemberVar> vars)
{
    // Blanks every listed variable first, so each one is set even when the bill has no member or
    // the member row is gone.
    for (const MemberVar &v : vars) setVar(rep, v.var, QString());
    if (member.isEmpty()) return;
    const ResultSet m = openSelect(QStringLiteral("select * from jxc_hyxx where hy_sn=?"), {member});
    for (const MemberVar &v : vars) setVar(rep, v.var, colText(m, v.column));
}

void bindLines(Report &rep, const QString &sql, const QString &docNo)
{
    // The query is shared through the data module. The callers close it through PrintQueryGuard,
    // not here.
    Query &q = dataModule()->Q_GoodsPrin;
    openQuery(q, sql, {docNo});
    // The report reads the lines through this dataset name, so the query must stay open until
    // preview or print has finished.
    rep.setDataset(QStringLiteral("frxDBDataset1"), &q);
}

} // namespace

// Each positive amount counts as one way of paying. The first sets its own text, and any later one
// turns it into 联合结账. For example, cash 20, wechat 0 and alipay 5 give "现金结账" after cash, then
// "联合结账" after alipay. Zero or negative amounts are skipped, so all zeros give "".
QString posPaymentText(double cash, double card, double bank, double voucher, double wechat, double alipay)
{
    const std::pair<double, const char16_t *> parts[] = {
        {cash, u"现金结账"}, {card, u"储值卡结账"}, {bank, u"银行卡结账"},
        {voucher, u"代金券结账"}, {wechat, u"微信结账"}, {alipay, u"支付宝结账"},
    };
    QString text;
    for (const auto &p : parts)
        if (p.first > 0) text = text.isEmpty() ? QString::fromUtf16(p.second) : QStringLiteral("联合结账");
    return text;
}

QString posReceiptTemplate(const QString &ppKd)
{
    // Only the exact text "0" picks the 58 mm template. An empty pp_kd, as when there is no
    // settings row, gives "posxp.fr3".
    return ppKd == QLatin1String("0") ? QStringLiteral("posxp58.fr3") : QStringLiteral("posxp.fr3");
}

void printPosXsd(Report &rep, const QString &docNo)
{
    rep.load(QStringLiteral("posxsd.fr3"));
    // The number's first two letters pick the title: "XS" a sale, "XT" a return, anything else an
    // empty title.
    const QString prefix = docNo.left(2);
    const QString title = prefix == QLatin1String("XS")   ? QStringLiteral("POS销售单")
                          : prefix == QLatin1String("XT") ? QStringLiteral("POS退货单")
                                                           : QString();
    const ResultSet h = openSelect(QStringLiteral("select * from jxc_posxsd where gl_djh=?"), {docNo});
    const QString yf = moneyToChinese(colText(h, "pos_yfje"));
    const QString sf = moneyToChinese(colText(h, "pos_sfje"));
    const QString member = colText(h, "hy_sn");

    setMemberVars(rep, member,
                  {{"hybh", "hy_bh"}, {"hyname", "hy_name"}, {"hyye", "hy_zhje"}, {"hyjf", "hy_zjf"}, {"hymobile", "hy_mobile"}});

    // Declared before the binding so the query is closed at function exit, after preview() has
    // used it.
    PrintQueryGuard guard;
    // The lines come in entry order. zhdj is price times pos_dzl. The header is joined in, so
    // every line row also carries the bill's columns. The product join is a left join, so a line
    // whose product is gone still prints with an empty name.
    bindLines(rep,
              QStringLiteral("select a.g_sn,a.pos_dj,a.pos_dzl,a.pos_sl,a.pos_zje,a.pos_dj*a.pos_dzl as zhdj,b.g_name,c.* "
                             "from jxc_posxssp a left join jxc_goods b on a.g_sn=b.g_sn "
                             "join jxc_posxsd c on a.gl_djh=c.gl_djh where a.gl_djh=? order by a.id"),
              docNo);
    setVar(rep, "sTitle", title);
    setVar(rep, "yf", yf);
    setVar(rep, "sf", sf);
    rep.preview();
}

void printPosXp(Report &rep, const QString &docNo, int copies)
{
    // Only the settings row with the lowest id is used. With no row, every setting reads as "",
    // and the template is then "posxp.fr3".
    const ResultSet pp = openSelect(QStringLiteral("select * from jxc_posprint order by id limit 1"));
    rep.load(posReceiptTemplate(colText(pp, "pp_kd")));
    setVar(rep, "bt1", colText(pp, "pp_bt1"));
    setVar(rep, "bt2", colText(pp, "pp_bt2"));
    setVar(rep, "jz1", colText(pp, "pp_jz1"));
    setVar(rep, "jz2", colText(pp, "pp_jz2"));

    // Customer and handler are looked up, not required: a receipt whose
    // customer or handler row is gone still prints its amounts.
    const ResultSet h = openSelect(
        QStringLiteral("select a.*,ifnull(a.pos_zjf,0) as zjf,"
                       "ifnull(a.pos_xj,0)+ifnull(a.pos_czk,0)+ifnull(a.pos_yhk,0)+ifnull(a.pos_djq,0)+"
                       "ifnull(a.pos_wxje,0)+ifnull(a.pos_zfbje,0) as fkje,b.kh_name,c.u_name from jxc_posxsd a "
                       "left join jxc_khxx b on a.kh_sn=b.kh_sn left join jxc_user c on a.u_sn=c.u_sn "
                       "where a.gl_djh=?"),
        {docNo});
    // Tells a missing bill apart from a paid amount of 0, so sfje prints blank instead of "0".
    const bool found = !h.isEmpty();
    const double paid = colText(h, "pos_sfje").toDouble(), change = colText(h, "pos_zlje").toDouble();
    setVar(rep, "jhDate", colText(h, "pos_xsrq"));
    setVar(rep, "khName", colText(h, "kh_name"));
    setVar(rep, "yfje", colText(h, "pos_yfje"));
    // On a return ("XT") sfje is the paid amount itself. On any other number it is paid plus
    // change, e.g. paid 95 and change 5 print 100.
    if (!found) setVar(rep, "sfje", QString());
    else if (docNo.startsWith(QLatin1String("XT"))) setVar(rep, "sfje", numText(paid));
    else setVar(rep, "sfje", numText(paid + change));
    setVar(rep, "mlje", colText(h, "pos_mlje"));
    setVar(rep, "fkje", colText(h, "fkje"));
    // Change shows only when it is above zero; zero or negative change leaves the field blank.
    setVar(rep, "zlje", change > 0 ? colText(h, "pos_zlje") : QString());
    // A missing column reads as 0 here, so it does not count as a way of paying.
    setVar(rep, "zffs", posPaymentText(colText(h, "pos_xj").toDouble(), colText(h, "pos_czk").toDouble(),
                                       colText(h, "pos_yhk").toDouble(), colText(h, "pos_djq").toDouble(),
                                       colText(h, "pos_wxje").toDouble(), colText(h, "pos_zfbje").toDouble()));
    setVar(rep, "uName", colText(h, "u_name"));
    setVar(rep, "aName", colText(h, "a_name")); // the cashier
    const QString member = colText(h, "hy_sn");
    // Points for this bill and the total points show only when the bill names a member.
    setVar(rep, "bcjf", member.isEmpty() ? QString() : colText(h, "pos_bcjf"));
    setVar(rep, "zjf", member.isEmpty() ? QString() : colText(h, "zjf"));
    setVar(rep, "Note", colText(h, "pos_note"));

    // The receipt shows hy_jf and the phone numbers, where the bill voucher shows hy_zjf.
    setMemberVars(rep, member,
                  {{"hybh", "hy_bh"}, {"hyye", "hy_zhje"}, {"hyjf", "hy_jf"}, {"hytele", "hy_tele"}, {"hymobile", "hy_mobile"},
                   {"hyname", "hy_name"}});

    PrintQueryGuard guard;
    // The printed name concatenates product name, barcode remark and t_zp. Because of ifnull, a
    // line whose product is gone still shows its remark.
    bindLines(rep,
              QStringLiteral("select a.*,(ifnull(b.g_name,'')||ifnull(a.g_tmbz,'')||ifnull(a.t_zp,'')) as g_name,"
                             "b.g_sccs,b.gg_name,b.color_name from jxc_posxssp a "
                             "left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id"),
              docNo);
    // A true pp_bzxx setting previews the receipt; otherwise it prints copies times without a
    // dialog.
    if (isTrue(colText(pp, "pp_bzxx"))) rep.preview();
    else rep.print(copies);
}
