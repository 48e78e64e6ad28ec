/*
 * Builds the SQL text of the paired trading and return query. documentsSql joins one side() per
 * kind with union all and then filters the combined rows by key, partner, open balance and the
 * advanced filter; summarySql sums ledger rows by product; linesSql and productLinesSql both go
 * through ledgerRows. Each builder clears ps and then appends bound values in the same order as
 * the ? markers in the text, so helpers must be called in the order their fragments are joined.
 * Tables, columns and flags are looked up from the two kinds' registry rows through docKind,
 * headerColumn and partnerTable.
 */
#include "books/pair_query.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"

#include <QStringList>

namespace pairq {

namespace {
// Wraps the text for a substring match: "ab" becomes "%ab%".
QString like(const QString &s) { return QLatin1Char('%') + s + QLatin1Char('%'); }

// Looks up the pair's prefix in the kind registry; both helpers return the registry row itself.
const DocKind &forwardKind(const Pair &p) { return *docKind(L(p.forward)); }
const DocKind &backKind(const Pair &p) { return *docKind(L(p.back)); }

// When on, binds adminSn and adds the condition operatorListedIn builds on col. When off, it adds
// no text and no parameter, so the parameter order stays in step.
QString own(bool on, const QString &col, Params &ps)
{
    if (!on) return QString();
    ps << adminSn;
    return QStringLiteral(" and ") + operatorListedIn(col) + QLatin1Char(' ');
}

// "kh_sn" -> "kh_tele": a column of the partner table by its suffix.
QString partnerColumn(const PartnerTable &t, const char *suffix)
{
    // Takes the part of the partner code column before its first underscore. Example: code "kh_sn"
    // with suffix "tele" gives "kh" + "_" + "tele" = "kh_tele".
    return t.code.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_') + QLatin1String(suffix);
}

// (col like ? or ...) over the columns, each NULL read as "".
QString anyLike(const QStringList &cols, const QString &text, Params &ps)
{
    // Each column adds one placeholder and binds one copy of "%text%", so three columns bind three
    // values.
    QStringList parts;
    for (const QString &c : cols) {
        parts << QStringLiteral("ifnull(%1,'') like ?").arg(c);
        ps << like(text);
    }
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// The open balance of a header `a` of the kind (the discount where it has one).
QString openBalance(const DocKind &k, const QString &a)
{
    // The balance is due minus paid, minus the discount when the kind has one, minus hkje, with
    // each NULL read as 0. Example: due 100, paid 30, discount 5, hkje 0 gives 65.
    QString s = QStringLiteral("ifnull(%1%2,0)-ifnull(%1%3,0)").arg(a, headerColumn(k, "yfje"), headerColumn(k, "sfje"));
    const QString discount = headerColumnIf(k, "yhje");
    if (!discount.isEmpty()) s += QStringLiteral("-ifnull(%1%2,0)").arg(a, discount);
    return s + QStringLiteral("-ifnull(%1%2,0)").arg(a, headerColumn(k, "hkje"));
}

// The movement kinds of the summary and ledger views, and the open
// documents of "qk".
QString kinds(const Pair &p, const Filter &f, const QString &rows)
{
    const DocKind &fw = forwardKind(p), &bk = backKind(p);
    const QString ff = L(fw.flag), bf = L(bk.flag);
    // A type equal to one kind's flag keeps only that flag's rows. Flags are written into the
    // text, so this adds no parameter.
    if (f.type == ff || f.type == bf) return QStringLiteral(" and %1.gl_flag='%2'").arg(rows, f.type == ff ? ff : bf);
    QString s = QStringLiteral(" and %1.gl_flag in ('%2','%3')").arg(rows, ff, bf);
    // "qk" keeps both flags but only rows whose number belongs to an audited (status 1) header of
    // either kind with a positive balance. An empty prefix makes openBalance use bare column
    // names. Any other type, "" included, keeps both flags.
    if (f.type == QLatin1String("qk")) {
        QStringList open;
        for (const DocKind *k : {&fw, &bk})
            open << QStringLiteral("select gl_djh from %1 where %2=1 and %3>0").arg(L(k->header), L(k->status), openBalance(*k, QString()));
        s += QStringLiteral(" and %1.gl_djh in (%2)").arg(rows, open.join(QStringLiteral(" union ")));
    }
    return s;
}

// Warehouse, operator and class of the advanced filter on rows `a`, the
// class on the product `b` ("" none).
QString advanced(const Filter &f, const QString &a, const QString &b, Params &ps)
{
    QString s;
    // Each condition is added only when its field is non-empty. The class is matched as a prefix,
    // so a class code also takes in every code that begins with it.
    if (!f.ckSn.isEmpty()) {
        s += QStringLiteral(" and %1.ck_sn=?").arg(a);
        ps << f.ckSn;
    }
    if (!f.operatorName.isEmpty()) {
        s += QStringLiteral(" and %1.a_name=?").arg(a);
        ps << f.operatorName;
    }
    // The class needs a product alias; documentsSql passes "" here because its rows have no
    // product table.
    if (!f.classSn.isEmpty() && !b.isEmpty()) {
        s += QStringLiteral(" and %1.gc_sn like ?").arg(b);
        ps << f.classSn + QLatin1Char('%');
    }
    return s;
}

// Chooses between the audit date (byCheckDate) and the date the document was made.
QString ledgerDate(const Filter &f) { return f.byCheckDate ? QStringLiteral("gl_chkrq") : QStringLiteral("gl_kdrq"); }

// The key and the partner typed, on ledger rows `a` with their partner `e`.
QString ledgerKey(const Pair &p, const PartnerTable &t, const Filter &f, Params &ps)
{
    QString s;
    if (!f.key.isEmpty()) {
        QStringList cols{QStringLiteral("a.gl_djh"), QStringLiteral("e.") + t.name, QStringLiteral("e.") + t.shortCode};
        // The telephone column goes after the short code and before the code and note. anyLike
        // binds values in column order, so the placeholder order follows this list.
        if (p.keyByTelephone) cols << QStringLiteral("e.") + partnerColumn(t, "tele");
        cols << QStringLiteral("e.") + t.code << QStringLiteral("a.gl_note");
        s += anyLike(cols, f.key, ps);
    }
    if (!f.partner.isEmpty())
        s += anyLike({QStringLiteral("e.") + t.name, QStringLiteral("e.") + t.shortCode, QStringLiteral("e.") + t.code}, f.partner, ps);
    return s;
}

// The ledger rows of the period (one product when gSn is given).
QString ledgerRows(const Pair &p, const Filter &f, const QString &gSn, Params &ps)
{
    // Clearing here throws away anything bound before this call; the ? markers are then bound in
    // the order own, gSn, dates, key, advanced.
    ps.clear();
    const PartnerTable t = partnerTable(forwardKind(p));
    QString sql = QStringLiteral("select a.*,c.gc_name,b.hj_name");
    // lrl is the margin as a percentage of the amount. Example: gl_lr 25 on gl_je 200 gives 12.5;
    // an amount of 0 gives 0 and avoids dividing by zero.
    if (p.lineMargins)
        sql += QStringLiteral(",e.%1,e.%2,e.%3,a.gl_lr as lr,case when a.gl_je<>0 then a.gl_lr*100.00/a.gl_je else 0 end as lrl")
                   .arg(partnerColumn(t, "address"), partnerColumn(t, "lxr"), partnerColumn(t, "tele"));
    // The partner table of the forward kind is joined through ghs_sn for the ledger rows of both
    // kinds.
    sql += QStringLiteral(" from jxc_goodslist a,jxc_goods b,jxc_goodsclass c,jxc_ckxx d,%1 e "
                          "where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.ck_sn=d.ck_sn and a.ghs_sn=e.%2 ")
               .arg(t.table, t.code);
    sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), ps);
    sql += kinds(p, f, QStringLiteral("a"));
    if (!gSn.isEmpty()) {
        sql += QStringLiteral(" and a.g_sn=?");
        ps << gSn;
    }
    const QString d = ledgerDate(f);
    // Rows with an empty document number are left out. The period is half-open: from is included,
    // toExclusive is not.
    sql += QStringLiteral(" and a.gl_djh<>'' and a.%1>=? and a.%1<?").arg(d);
    ps << f.from << f.toExclusive;
    sql += ledgerKey(p, t, f, ps);
    sql += advanced(f, QStringLiteral("a"), QStringLiteral("b"), ps);
    // The flag is always sorted ascending; with descending, the date, number and id are reversed.
    return sql + (f.descending ? QStringLiteral(" order by a.%1 desc,a.gl_flag,a.gl_djh desc,a.id desc").arg(d)
                               : QStringLiteral(" order by a.%1,a.gl_flag,a.gl_djh,a.id").arg(d));
}

// The trading header's own columns of the documents list: its column, or
// the return's of the same suffix, else '' or 0.
const struct {
    // The suffix is read as the header prefix plus suffix, or taken as the whole name when plain
    // is set.
    const char *suffix;
    // When the kind lacks the column, text fills '' and the others fill 0.
    bool text;
    bool plain; // a column of that very name, not the header's prefix + suffix
} kSideColumns[] = {{"gl_djh2", true, true}, {"ht_sn", true, true}, {"th", true, false}, {"yf", false, false},
                    {"bzf", false, false},   {"yffs", true, false},  {"lr", false, false}};

// A plain name is used only when the kind's header table has that exact column; otherwise
// headerColumnIf returns the kind's prefixed name, or "" when there is none.
QString sideColumn(const DocKind &k, const char *suffix, bool plain)
{
    if (!plain) return headerColumnIf(k, suffix);
    const QString c = L(suffix);
    return tableHasColumn(L(k.header), c) ? c : QString();
}

// One side of the documents' union: the audited headers of the kind in the period.
QString side(const Pair &p, const DocKind &k, const char *sort, const Filter &f, Params &ps)
{
    // union all pairs columns by position, so both sides must list the same columns. The trading
    // kind decides which kSideColumns appear and what they are named; a return side without one
    // fills in '' or 0.
    const DocKind &fw = forwardKind(p);
    const PartnerTable t = partnerTable(k);
    auto h = [&k](const char *suffix) { return QStringLiteral("a.") + headerColumn(k, suffix); };
    const QString discount = headerColumnIf(k, "yhje");
    // yhje is 0 for a kind with no discount column, so both sides still have it.
    QString sql = QStringLiteral("select a.gl_djh as djh,a.gl_djh,a.%1,a.ck_sn,a.%2 as rq,%3 as yfje,%4 as sfje,(%5) as wfje,%6 as yhje,"
                                 "'%7' as gtype,a.u_sn,%8 as dnote,a.a_name")
                      .arg(L(k.partner), L(k.date), h("yfje"), h("sfje"), openBalance(k, QStringLiteral("a.")),
                           discount.isEmpty() ? QStringLiteral("0") : QStringLiteral("a.") + discount,
                           QString::fromUtf8(k.cashText), h("note"));
    for (const auto &c : kSideColumns) {
        const QString name = sideColumn(fw, c.suffix, c.plain);
        if (name.isEmpty()) continue;
        const QString own = sideColumn(k, c.suffix, c.plain);
        sql += QStringLiteral(",%1 as %2").arg(own.isEmpty() ? (c.text ? QStringLiteral("''") : QStringLiteral("0")) : QStringLiteral("a.") + own,
                                               name);
    }
    sql += QStringLiteral(",b.%1,b.%2").arg(t.name, t.shortCode);
    if (p.keyByTelephone) sql += QStringLiteral(",b.") + partnerColumn(t, "tele");
    // dsort is "1" for the trading side and "2" for the return side, as passed in by documentsSql.
    sql += QStringLiteral(",c.u_name,d.ck_name,'%1' as dsort,a.%2 as checker,a.%3 as chkrq,%4 as hkje "
                          "from %5 a,%6 b,jxc_user c,jxc_ckxx d where a.%7=b.%8 and a.u_sn=c.u_sn and a.ck_sn=d.ck_sn "
                          "and a.%9=1 ")
               .arg(QLatin1String(sort), L(k.checker), L(k.chkrq), h("hkje"), L(k.header), t.table, L(k.partner), t.code,
                    L(k.status));
    // The period is half-open on the audit date or the date made, whichever the filter chooses;
    // its two values are bound before own's.
    sql += QStringLiteral("and a.%1>=? and a.%1<? ").arg(L(f.byCheckDate ? k.chkrq : k.date));
    ps << f.from << f.toExclusive;
    sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), ps);
    return sql;
}
} // namespace

QString documentsSql(const Pair &p, const Filter &f, Params &ps)
{
    ps.clear();
    const DocKind &fw = forwardKind(p), &bk = backKind(p);
    // The trading side is left out only when the type is the return kind's flag, and the return
    // side only when it is the trading flag. Example: type "ct" (return flag) gives first false
    // and second true; "" or "qk" keeps both, joined by union all.
    const bool first = f.type != QLatin1String(bk.flag), second = f.type != QLatin1String(fw.flag);
    QString sql = QStringLiteral("select * from (");
    if (first) sql += side(p, fw, "1", f, ps);
    if (first && second) sql += QStringLiteral(" union all ");
    if (second) sql += side(p, bk, "2", f, ps);
    sql += QStringLiteral(") t where 1=1");
    const PartnerTable t = partnerTable(fw);
    // Key and partner filter the combined rows by the trading kind's partner column names. The
    // number search uses djh, and gl_djh2 when keyByNumber2 is set.
    if (!f.key.isEmpty()) {
        QStringList cols{t.code, t.name, t.shortCode};
        if (p.keyByTelephone) cols << partnerColumn(t, "tele");
        cols << QStringLiteral("djh");
        if (p.keyByNumber2) cols << QStringLiteral("gl_djh2");
        cols << QStringLiteral("dnote");
        sql += anyLike(cols, f.key, ps);
    }
    if (!f.partner.isEmpty()) sql += anyLike({t.code, t.name, t.shortCode}, f.partner, ps);
    // wfje is the open balance computed on each side, so "qk" keeps only documents that still have
    // something open.
    if (f.type == QLatin1String("qk")) sql += QStringLiteral(" and wfje>0");
    sql += advanced(f, QStringLiteral("t"), QString(), ps);
    // Among rows of the same date, dsort puts trading documents before returns.
    const QString d = f.byCheckDate ? QStringLiteral("chkrq") : QStringLiteral("rq");
    return sql + (f.descending ? QStringLiteral(" order by %1 desc,dsort,djh desc").arg(d) : QStringLiteral(" order by %1,dsort,djh").arg(d));
}

QString summarySql(const Pair &p, const Filter &f, Params &ps)
{
    ps.clear();
    const PartnerTable t = partnerTable(forwardKind(p));
    // The inner query sums quantity and amounts for each product over the filtered ledger rows;
    // the outer query adds the product's details and class name.
    QString sql = QStringLiteral(
                      "select g.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,b.sl,b.zje,b.je,b.taxje,h.gc_name "
                      "from jxc_goods g,jxc_goodsclass h,(select a.g_sn,sum(a.gl_sl) as sl,sum(a.gl_zje) as zje,sum(a.gl_je) as je,"
                      "sum(a.gl_taxje) as taxje from jxc_goodslist a,%1 e,jxc_ckxx d where a.ghs_sn=e.%2 and a.ck_sn=d.ck_sn ")
                      .arg(t.table, t.code);
    // Parameters are bound in the order own, dates, key, advanced, then the outer class prefix.
    sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), ps);
    sql += kinds(p, f, QStringLiteral("a"));
    sql += QStringLiteral(" and a.%1>=? and a.%1<?").arg(ledgerDate(f));
    ps << f.from << f.toExclusive;
    sql += ledgerKey(p, t, f, ps);
    // The class is not applied inside the group; it is applied to the outer g.gc_sn below.
    sql += advanced(f, QStringLiteral("a"), QString(), ps);
    sql += QStringLiteral(" group by a.g_sn) b where g.g_sn=b.g_sn and g.gc_sn=h.gc_sn");
    if (!f.classSn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ?");
        ps << f.classSn + QLatin1Char('%');
    }
    return sql + QStringLiteral(" order by g.id");
}

// Every product of the period; productLinesSql narrows the same rows to one g_sn.
QString linesSql(const Pair &p, const Filter &f, Params &ps) { return ledgerRows(p, f, QString(), ps); }

QString productLinesSql(const Pair &p, const QString &gSn, const Filter &f, Params &ps) { return ledgerRows(p, f, gSn, ps); }

QString wholeReturnKindRefusal(const Pair &p, const QString &no)
{
    // A number that starts with the trading prefix gets "". Any other number gets a message naming
    // the number and the prefix that is allowed.
    if (no.startsWith(QLatin1String(p.forward))) return QString();
    return QStringLiteral("单据") + no + QStringLiteral("不能退货，只有“") + QLatin1String(p.forward) + QStringLiteral("”开头的单据才能退货！");
}

} // namespace pairq
