/*
 * Sets the header variables of a document printout on a Report, either from the stored header row
 * or from an entry tab's values before saving. Both routes build a HeaderSource, an SQL source
 * aliased "a" with its bound parameters, and docVars picks the filler. Kinds with a printHeader
 * list go through tradeVars; the others are dispatched by their printVars key to the loan,
 * transfer, stocktaking, loss, split or production filler. Each filler runs one header select,
 * left-joined to the tables that hold names, and copies columns into variables. A missing row or
 * column becomes "".
 */
#include "printing/print_vars.h"

#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "base/text_safe.h"
#include "printing/report.h"
#include "printing/report_text.h"
#include "engine/balances.h"

#include <vector>

namespace {

// Pairs a template variable with the column of the header select that fills it.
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

// Where the header row comes from, as the alias "a" of a select: the stored
// header of the number, or the entry tab's values as a one-row subselect
// (each column bound), so both go through the same joins and rules.
struct HeaderSource {
    // A parenthesised select that the header query aliases as "a".
    QString from;
    // The bound values, in the order of their placeholders in from.
    Params params;
};

HeaderSource storedHeader(const DocKind &k, const QString &docNo)
{
    // Reads the kind's header table by number, so the stored row goes through the same joins as an
    // entry.
    return {QStringLiteral("(select * from %1 where gl_djh=?)").arg(QString::fromLatin1(k.header)), {docNo}};
}

HeaderSource entryHeader(const DocKind &k, const EntryHeader &h)
{
    HeaderSource src;
    // id is always NULL, since an unsaved entry has no row id.
    QStringList cols{QStringLiteral("null as id")};
    // Every column of the header table, in its order, as a stored row has
    // them: what the entry does not hold reads as NULL.
    if (const TableDef *t = findTableDef(QString::fromLatin1(k.header))) {
        for (const ColumnDef &c : t->columns) {
            const QString name = QString::fromLatin1(c.name);
            const auto v = h.constFind(name);
            if (v == h.constEnd()) {
                cols << QStringLiteral("null as ") + name;
            } else {
                // Values are bound as parameters, never spliced into the SQL text.
                cols << QStringLiteral("? as ") + name;
                src.params << *v;
            }
        }
    }
    src.from = QStringLiteral("(select ") + cols.join(QLatin1Char(',')) + QLatin1Char(')');
    return src;
}

// The header row with joins: "select <what> from <source> a <joins>".
ResultSet headerRow(const HeaderSource &src, const QString &what, const QString &joins)
{
    // The joins follow the alias, so every join must refer to the header as a.
    return openSelect(QStringLiteral("select ") + what + QStringLiteral(" from ") + src.from + QStringLiteral(" a ") + joins,
                      src.params);
}

void setCols(Report &rep, const ResultSet &rs, const std::vector<VarCol> &cols)
{
    for (const VarCol &vc : cols) setVar(rep, vc.var, colText(rs, vc.col));
}

} // namespace

void setCompanyVars(Report &rep, bool full)
{
    // full also sets contact and note. Production receipts pass false, so those two keep whatever
    // value the report already holds.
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

// The header column a trading voucher's variable shows ("" for a variable
// computed otherwise).
QString headerVarColumn(const DocKind &k, const QString &var)
{
    // Each entry names either a fixed column or a suffix that headerColumn turns into the kind's
    // own column.
    static const struct {
        const char *var;
        const char *col;   // a fixed column, or
        const char *suffix; // the header's column prefix + "_" + suffix
    } cols[] = {
        {"ckName", "ck_name", nullptr}, {"uName", "u_name", nullptr}, {"uTele", "u_tele", nullptr},
        {"gldjh2", "gl_djh2", nullptr}, {"aName", "a_name", nullptr},  {"Kmmc", nullptr, "kmmc"},
        {"Note", nullptr, "note"},      {"yunfei", nullptr, "yf"},      {"baozfei", nullptr, "bzf"},
        {"fpno", nullptr, "fpno"},      {"fpje", nullptr, "fpje"},      {"xxyh", nullptr, "yhje"},
        {"xxyf", nullptr, "yfje"},      {"xxsf", nullptr, "sfje"},
    };
    // Date, checker and check date use the kind's column names directly.
    if (var == QLatin1String("jhDate")) return QString::fromLatin1(k.date);
    if (var == QLatin1String("checker")) return QString::fromLatin1(k.checker);
    if (var == QLatin1String("chkrq")) return QString::fromLatin1(k.chkrq);
    for (const auto &c : cols)
        if (var == QLatin1String(c.var)) return c.col ? QString::fromLatin1(c.col) : headerColumn(k, c.suffix);
    return {};
}

QString partnerVarColumn(const QString &var)
{
    static const struct {
        const char *var, *col;
    } cols[] = {{"ghsBh", "ghs_sn"},     {"ghsName", "ghs_name"}, {"ghsLxr", "ghs_lxr"},     {"ghsTele", "ghs_tele"},
                {"ghsAddress", "ghs_address"}, {"khName", "kh_name"},  {"khLxr", "kh_lxr"}, {"khTele", "kh_tele"},
                {"khAddress", "kh_address"},   {"khNote", "kh_note"}};
    // The ghs names exist only on jxc_ghsxx and the kh names only on jxc_khxx. A variable for the
    // other partner type therefore finds no column and prints "".
    for (const auto &c : cols)
        if (var == QLatin1String(c.var)) return QString::fromLatin1(c.col);
    return {};
}

// A trading voucher: the variables the kind lists (DocKind::printHeader), in
// its order. The partner's balance before and after the document follows
// the posting's rule on kinds that post to the partner ledger; other kinds
// show the current balance.
void tradeVars(Report &rep, const QString &docNo, const DocKind &k, const HeaderSource &src)
{
    // Clears all variables first, so only company variables and the listed ones are set.
    const QStringList vars = QString::fromLatin1(k.printHeader).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    rep.clearVariables();
    setCompanyVars(rep);
    // The names behind the codes are looked up, not required: a document
    // whose warehouse or handler was deleted still prints its header.
    const bool uTele = vars.contains(QStringLiteral("uTele"));
    // u_tele is selected only when the list asks for it.
    const ResultSet h = headerRow(src, QStringLiteral("a.*,b.ck_name,c.u_name") + (uTele ? QStringLiteral(",c.u_tele") : QString()),
                                  QStringLiteral("left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn"));
    const auto col = [&h](const QString &c) {
        if (h.isEmpty()) return QString();
        const int i = h.col(c);
        return i < 0 ? QString() : h.text(0, i);
    };
    const bool supplier = k.partnerKind == PartnerKind::Supplier;
    // The partner code comes from the kind's partner column; an empty header gives "".
    const QString partner = col(QString::fromLatin1(k.partner));
    const QString yfje = headerColumn(k, "yfje"), sfje = headerColumn(k, "sfje");
    ResultSet partnerRow;
    bool partnerRead = false;
    QString balance;
    bool balanceRead = false;
    for (const QString &var : vars) {
        if (const QString c = headerVarColumn(k, var); !c.isEmpty()) {
            rep.setVariable(var, col(c));
        } else if (var == QLatin1String("khqk") || var == QLatin1String("ljqkje")) {
            // The balance is read once and shared by khqk and ljqkje.
            if (!balanceRead) {
                balance = getYsyfkLjje(partner, supplier ? QStringLiteral("ghs") : QStringLiteral("kh"));
                balanceRead = true;
            }
            QString v = balance;
            // The adjustment applies only on kinds that post to the partner ledger with jsfs "1".
            // khqk, the balance before, removes a posted document's effect (status "1"); ljqkje,
            // the balance after, adds an unposted one's (status "0"). For example, balance 500,
            // yfje 200 and sfje 50: a posted document shows khqk 350 and ljqkje 500, while an
            // unposted one shows khqk 500 and ljqkje 650.
            if (k.posts(PartnerLedger) && col(headerColumn(k, "jsfs")) == QLatin1String("1")) {
                const QString status = col(QString::fromLatin1(k.status));
                const double P = col(yfje).toDouble(), S = col(sfje).toDouble();
                if (var == QLatin1String("khqk") && status == QLatin1String("1")) v = numText(balance.toDouble() - P + S);
                if (var == QLatin1String("ljqkje") && status == QLatin1String("0")) v = numText(balance.toDouble() + P - S);
            }
            rep.setVariable(var, v);
        } else if (const QString c = partnerVarColumn(var); !c.isEmpty()) {
            if (!partnerRead) {
                // The partner row is read at most once, and only when a partner variable is
                // listed.
                partnerRow = openSelect(supplier ? QStringLiteral("select * from jxc_ghsxx where ghs_sn=?")
                                                 : QStringLiteral("select * from jxc_khxx where kh_sn=?"),
                                        {partner});
                partnerRead = true;
            }
            const int i = partnerRow.isEmpty() ? -1 : partnerRow.col(c);
            rep.setVariable(var, i < 0 ? QString() : partnerRow.text(0, i));
        } else if (var == QLatin1String("yf") || var == QLatin1String("sf")) {
            const QString v = col(var == QLatin1String("yf") ? yfje : sfje);
            // Kinds with negativeAmounts print the negated value, so a stored -120 shows as 120 in
            // capitals.
            rep.setVariable(var, moneyToChinese(k.negativeAmounts ? numText(-v.toDouble()) : v));
        } else if (var == QLatin1String("yf2")) {
            QString total = queryScalar(QStringLiteral("select sum(%1) as je from %2 where gl_djh=?")
                                            .arg(lineColumn(k, "je"), QString::fromLatin1(k.lines)),
                                        {docNo});
            // With no lines the sum is empty, and it prints as 0 formatted "#.00".
            if (total.isEmpty()) total = QStringLiteral("0");
            rep.setVariable(var, moneyToChinese(formatReportValue(total, QStringLiteral("#.00"))));
        }
    }
}

void setCustomer(Report &rep, const ResultSet &kh, bool withNote)
{
    setCols(rep, kh, {{"khName", "kh_name"}, {"khLxr", "kh_lxr"}, {"khTele", "kh_tele"}, {"khAddress", "kh_address"}});
    if (withNote) setVar(rep, "khNote", colText(kh, "kh_note"));
}

// Returns bytes that the callers keep in a local, so the constData pointers handed to setCols stay
// valid while it runs.
QByteArray colOf(const DocKind &k, const char *suffix) { return headerColumn(k, suffix).toLatin1(); }
QString tableOf(const char *t) { return QString::fromLatin1(t); }

void loanVars(Report &rep, const QString &docNo, const DocKind &k, const HeaderSource &src)
{
    rep.clearVariables();
    setCompanyVars(rep);
    // d.* brings the customer's columns into the header row, and setCustomer reads them from
    // there.
    const ResultSet h = headerRow(src, QStringLiteral("a.*,b.ck_name as ckname,c.u_name,d.*"),
                                  QStringLiteral("left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn "
                                                 "left join jxc_khxx d on a.kh_sn=d.kh_sn"));
    const QByteArray note = colOf(k, "note");
    setCols(rep, h, {{"ckName", "ckname"}, {"jhDate", k.date}, {"uName", "u_name"}, {"Note", note.constData()}});
    setCustomer(rep, h, false);
    const DocKind *own = docKindOf(docNo);
    // Goes by the number's own kind, not k: a positive stockSign prints 还货, anything else 借货.
    setVar(rep, "djName", own && own->stockSign > 0 ? QStringLiteral("还货") : QStringLiteral("借货"));
}

// ---------------------------------------------------------------- stock, requisition and production documents

void transferVars(Report &rep, const QString &docNo, const DocKind &k, const HeaderSource &src)
{
    // The total is quantity times the product's g_sj. A line whose product is gone gives NULL,
    // which sum skips.
    const QString value = queryScalar(QStringLiteral("select sum(a.%1*b.g_sj) as zje from %2 a "
                                                     "left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=?")
                                          .arg(lineColumn(k, "sl"), tableOf(k.lines)),
                                      {docNo});
    // jxc_ckxx is joined twice, as the warehouse out (dcck) and the warehouse in (drck).
    const ResultSet h = headerRow(src, QStringLiteral("b.ck_name as dcck,c.ck_name as drck,d.u_name,a.*"),
                                  QStringLiteral("left join jxc_ckxx b on a.ck_out=b.ck_sn left join jxc_ckxx c on a.ck_in=c.ck_sn "
                                                 "left join jxc_user d on a.u_sn=d.u_sn"));
    const QByteArray note = colOf(k, "note");
    setCols(rep, h, {{"jhDate", k.date}, {"ckOut", "dcck"}, {"ckIn", "drck"}, {"uName", "u_name"}, {"Note", note.constData()}});
    setVar(rep, "yf", moneyToChinese(value));
    setCompanyVars(rep);
}

void stocktakingVars(Report &rep, const QString &, const DocKind &k, const HeaderSource &src)
{
    const ResultSet h = headerRow(src, QStringLiteral("a.*,b.ck_name"), QStringLiteral("left join jxc_ckxx b on a.ck_sn=b.ck_sn"));
    const QByteArray note = colOf(k, "note");
    setCols(rep, h, {{"jhDate", k.date}, {"ckName", "ck_name"}, {"Note", note.constData()}});
    setCompanyVars(rep);
}

// Damage and overflow; the title is the kind's name.
void lossVars(Report &rep, const QString &, const DocKind &k, const HeaderSource &src)
{
    // The date and note columns are renamed rq and dnote, so the column names differ from kind to
    // kind.
    const ResultSet h = headerRow(src, QStringLiteral("a.%1 as rq,a.%2 as dnote,a.a_name,b.ck_name,c.u_name").arg(tableOf(k.date), headerColumn(k, "note")),
                                  QStringLiteral("left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn"));
    setCols(rep, h, {{"jhDate", "rq"}, {"ckName", "ck_name"}, {"uName", "u_name"}, {"aName", "a_name"}, {"dNote", "dnote"}});
    setVar(rep, "title", k.nameText());
    setCompanyVars(rep);
}

// Split and bundle: the header is also the product split or made up.
void splitVars(Report &rep, const QString &, const DocKind &k, const HeaderSource &src)
{
    setCompanyVars(rep);
    const QString cbjCol = headerColumn(k, "cbj"), slCol = headerColumn(k, "sl");
    // Ordered by id descending, and only row 0 is read, so the row with the highest id supplies
    // the values.
    const ResultSet h = headerRow(src, QStringLiteral("a.*,b.g_name,b.g_jm,c.ck_name,b.dw_name,b.gg_name,b.color_name,"
                                                      "%1 as zje,d.u_name,b.g_sccs")
                                          .arg(lineCostSql(QStringLiteral("a.") + slCol, QStringLiteral("a.") + cbjCol)),
                                  QStringLiteral("left join jxc_goods b on a.g_sn=b.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                                                 "left join jxc_user d on a.u_sn=d.u_sn order by a.id desc"));
    // Kept in locals because the variable list below holds their raw pointers.
    const QByteArray cbj = cbjCol.toLatin1(), sl = slCol.toLatin1(), note = colOf(k, "note");
    setCols(rep, h, {{"jhDate", k.date}, {"ckName", "ck_name"}, {"uName", "u_name"}, {"aName", "a_name"},
                     {"gSn", "g_sn"}, {"gName", "g_name"}, {"dwName", "dw_name"}, {"ggName", "gg_name"},
                     {"colorName", "color_name"}, {"tSccs", "g_sccs"}, {"tPh", "t_ph"}, {"tYxq", "t_yxq"},
                     {"cfCbj", cbj.constData()}, {"cfSl", sl.constData()}, {"cfZje", "zje"}, {"cfNote", note.constData()}});
}

// Production receipts and returns ("SC": two company values stay as they
// are), requisitions, department returns and scrap ("LY").
void productionVars(Report &rep, const QString &, const DocKind &k, const HeaderSource &src)
{
    // "LY" sets every company variable before the header. "SC" sets them after, without contact
    // and note.
    const bool requisition = QLatin1String(k.printVars) == QLatin1String("LY");
    if (requisition) setCompanyVars(rep);
    const ResultSet h = headerRow(src, QStringLiteral("a.*,b.ck_name,c.de_name,d.u_name"),
                                  QStringLiteral("left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_dept c on a.de_sn=c.de_sn "
                                                 "left join jxc_user d on a.u_sn=d.u_sn"));
    const QByteArray note = colOf(k, "note");
    setCols(rep, h, {{"jhDate", k.date}, {"ckName", "ck_name"}, {"uName", "u_name"}, {"Note", note.constData()},
                     {"deName", "de_name"}, {"checker", k.checker}, {"chkrq", k.chkrq}});
    if (!requisition) setCompanyVars(rep, false);
}

// False for a kind without header variables of its own.
bool docVars(Report &rep, const QString &docNo, const DocKind &k, const HeaderSource &src)
{
    // A printHeader list takes precedence over the printVars key.
    if (k.printHeader) {
        tradeVars(rep, docNo, k, src);
        return true;
    }
    // A kind without printVars gives "", matches nothing and returns false.
    const QLatin1String key(k.printVars ? k.printVars : "");
    if (key == QLatin1String("khjh")) loanVars(rep, docNo, k, src);
    else if (key == QLatin1String("kcdb")) transferVars(rep, docNo, k, src);
    else if (key == QLatin1String("kcpd")) stocktakingVars(rep, docNo, k, src);
    else if (key == QLatin1String("spbs") || key == QLatin1String("spby")) lossVars(rep, docNo, k, src);
    else if (key == QLatin1String("spcf") || key == QLatin1String("spkb")) splitVars(rep, docNo, k, src);
    else if (key == QLatin1String("SC") || key == QLatin1String("LY")) productionVars(rep, docNo, k, src);
    else return false;
    return true;
}

} // namespace

void printDocVars(Report &rep, const QString &docNo, const QString &kind)
{
    const DocKind *k = docKindByPrintVars(kind);
    // An unknown kind sets nothing.
    if (k) docVars(rep, docNo, *k, storedHeader(*k, docNo));
}

bool printEntryVars(Report &rep, const QString &docNo, const QString &prefix, const EntryHeader &h)
{
    // The entry route finds the kind by prefix through docKind, not by printVars. It returns false
    // when there is no kind or no filler.
    const DocKind *k = docKind(prefix);
    return k && docVars(rep, docNo, *k, entryHeader(*k, h));
}
