/*
 * Builds the SQL of document kinds: provisional numbers, entry grid and saved line selects,
 * refusals of changes, pending lists, and the query views over audited headers, their lines or the
 * jxc_goodslist ledger. Columns come from the kind's suffix helpers, and optional columns are
 * probed with tableHasColumn, so one builder serves kinds whose tables differ. Builders that take
 * Params push each value at the moment its placeholder text is appended, so the lists stay in
 * placeholder order; functions that start a whole statement reset the list first. Entry paths go
 * through doc_refit's windowLines, while pending paths check headers by status, where 1 means
 * audited.
 */
#include "books/doc_rules.h"
#include "books/doc_refit.h"
#include "books/unsaved_lines.h"
#include "books/doc_margin.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/schema.h"
#include "books/serials.h"

namespace docs {

namespace {
QString lines(const DocKind &k) { return L(k.lines); }
QString header(const DocKind &k) { return L(k.header); }

// A sum of line amounts; one that is not finite stays so (shown as "Inf",
// never as 0).
double sumOf(const QString &text)
{
    // Empty or unparsable text gives 0.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// The discounted price of a line as an expression on the alias.
QString discounted(const DocKind &k, const QString &alias)
{
    // Without a dj column the price is the constant 0. With dzl present, it is the product of the
    // two columns, e.g. "b.<dj>*b.<dzl>" for alias "b.".
    const QString dj = lineColumnIf(k, "dj"), dzl = lineColumnIf(k, "dzl");
    if (dj.isEmpty()) return QStringLiteral("0");
    return dzl.isEmpty() ? alias + dj : alias + dj + QLatin1Char('*') + alias + dzl;
}

// A count's difference (count − book) as "cysl" on the alias, for a table
// carrying the book quantity kc_sl beside its count; "" for other kinds.
QString countDifference(const DocKind &k, const QString &table, const QString &count, const QString &alias)
{
    // Empty when the kind has no count column or the table lacks kc_sl. The text starts with a
    // comma so it can be appended to a column list.
    if (count.isEmpty() || !tableHasColumn(table, QStringLiteral("kc_sl"))) return QString();
    return QStringLiteral(",%1%2-%1kc_sl as cysl").arg(alias, count);
}

// The product of a one-product header `a` (split, bundle): its name, cost,
// quantity and their amount as its posting costs it (hcbj, hsl, hzje).
QString headerProduct(const DocKind &k)
{
    // The name always comes from jxc_goods by the header's g_sn; hcbj and hsl only when the header
    // has those columns, and hzje only when it has both.
    QString out = QStringLiteral(",(select g.g_name from jxc_goods g where g.g_sn=a.g_sn) as g_name");
    const QString cbj = headerColumnIf(k, "cbj"), sl = headerColumnIf(k, "sl");
    if (!cbj.isEmpty()) out += QStringLiteral(",a.%1 as hcbj").arg(cbj);
    if (!sl.isEmpty()) out += QStringLiteral(",a.%1 as hsl").arg(sl);
    if (!cbj.isEmpty() && !sl.isEmpty())
        out += QStringLiteral(",%1 as hzje").arg(lineCostSql(QStringLiteral("a.") + sl, QStringLiteral("a.") + cbj));
    return out;
}

// Each field is qualified by the alias and the list is joined with commas, in lineGoodsFields
// order.
QString goodsFields(const QString &alias)
{
    QStringList out;
    for (const QString &f : lineGoodsFields()) out << alias + f;
    return out.join(QLatin1Char(','));
}

// The product's fields of a line select; where the kind's lines carry a gift
// mark, the name shown is followed by the line's barcode remark and mark
// ("轮椅 礼盒(赠品)").
QString lineGoodsSelect(const DocKind &k, const QString &goods, const QString &line)
{
    // Kinds without a gift column take the plain fields.
    if (!tableHasColumn(L(k.lines), QStringLiteral("t_zp"))) return goodsFields(goods);
    QStringList out;
    for (const QString &f : lineGoodsFields()) {
        if (f != QLatin1String("g_name")) {
            out << goods + f;
            continue;
        }
        // The name is concatenated with "||"; each ifnull turns a null remark or mark into '', so
        // the name is never nulled.
        QString name = goods + f;
        if (tableHasColumn(L(k.lines), QStringLiteral("g_tmbz"))) name += QStringLiteral("||ifnull(%1g_tmbz,'')").arg(line);
        name += QStringLiteral("||ifnull(%1t_zp,'') as g_name").arg(line);
        out << name;
    }
    return out.join(QLatin1Char(','));
}

// "a.<column> as <alias>" when the header has the column, else "0 as <alias>".
QString amountOr0(const DocKind &k, const char *suffix, const char *alias)
{
    // Keeps the list's column count and names the same whether or not the kind stores the amount.
    const QString c = headerColumnIf(k, suffix);
    return (c.isEmpty() ? QStringLiteral("0") : QStringLiteral("a.") + c) + QStringLiteral(" as ") + QLatin1String(alias);
}

// The header's column of a suffix, listed under its own name ("" when the
// header lacks it).
QString ownColumn(const DocKind &k, const char *suffix)
{
    const QString c = headerColumnIf(k, suffix);
    return c.isEmpty() ? QString() : QStringLiteral(",a.") + c;
}

// Substring match. An empty s gives "%%", which matches every non-null value.
QString like(const QString &s) { return QLatin1Char('%') + s + QLatin1Char('%'); }

// Kinds that share their header table with another kind (production
// receipts and returns, requisitions and returns) are told apart by the
// number's prefix.
QString ownPrefix(const DocKind &k, Params &params)
{
    // Only kinds sharing a header table get the prefix test. Its value is pushed before the text
    // is returned, so the caller must append the text at once.
    for (const DocKind &o : docKinds())
        if (&o != &k && qstrcmp(o.header, k.header) == 0) {
            params << L(k.prefix) + QLatin1Char('%');
            return QStringLiteral(" and a.%1 like ? ").arg(L(k.number));
        }
    return QString();
}

// The typed partner, "" for the kind's words naming every partner.
QString partnerTyped(const DocKind &k, const QString &typed)
{
    // Also clears the fixed supplier words, for kinds whose partner table lacks them.
    const QString s = typed.trimmed();
    const PartnerTable p = partnerTable(k);
    if (!p.isEmpty() && (s == p.all || s == p.current)) return QString();
    if (s == QStringLiteral("全部供货商") || s == QStringLiteral("当前供货商")) return QString();
    return s;
}

// Pushes adminSn only when the condition is added, keeping values in step with the placeholder.
QString own(bool on, const QString &col, Params &params)
{
    if (!on) return QString();
    params << adminSn;
    return QStringLiteral(" and ") + operatorListedIn(col) + QLatin1Char(' ');
}
} // namespace

// Kinds with lines first reclaim the window's unsaved lines; kinds without lines take the header
// table's next number.
QString provisionalNo(const DocKind &k, const QString &date)
{
    if (*k.lines) {
        // The window's own unsaved lines are taken back, whatever their
        // number; lines of another day move to a number of the form's.
        const QString own = ownUnsavedNo(k);
        // The stem is the prefix plus the date's yyMMdd, parsed from the first ten characters as
        // yyyy-MM-dd.
        const QString stem = L(k.prefix) + QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("yyMMdd"));
        // An own number of the same day is kept; one of another day moves its lines to a number of
        // the form's date.
        if (!own.isEmpty()) return own.startsWith(stem) ? own : redateDocNo(k, own, date);
        // Never a number another window's unsaved lines hold.
        return freeDocNumber(k, date);
    }
    return nextDocNo(header(k), L(k.number), L(k.prefix), date);
}

const QStringList &lineGoodsFields()
{
    // Order matters: lineGoodsSelect replaces g_name in place, and the shown code matches columns
    // by these names.
    static const QStringList f{QStringLiteral("g_name"), QStringLiteral("g_jm"),   QStringLiteral("gg_name"),
                               QStringLiteral("color_name"), QStringLiteral("g_sccs"), QStringLiteral("g_zczh5"),
                               QStringLiteral("g_kc"),   QStringLiteral("g_bz"),   QStringLiteral("g_bzq"),
                               QStringLiteral("g_yjlx"), QStringLiteral("hj_name")};
    return f;
}

// Lines are b and goods are a; only the window's lines are read (windowLines with alias "b"), with
// the discounted price as dj, in id order.
BoundSql entryLines(const DocKind &k, const QString &docNo)
{
    const OwnLines w = windowLines(k, docNo, QStringLiteral("b"));
    return {QStringLiteral("select b.*,%1 as dj,%2 from jxc_goods a,%3 b where a.g_sn=b.g_sn and %4 order by b.id")
                .arg(discounted(k, QStringLiteral("b.")), lineGoodsSelect(k, QStringLiteral("a."), QStringLiteral("b.")), lines(k), w.cond),
            w.params};
}

// Every line under the number, whoever entered it; one placeholder for the number. The count
// difference is added for count kinds.
QString allLinesSql(const DocKind &k)
{
    return QStringLiteral("select a.*,%1 as dj,%2%5 from %3 a,jxc_goods b where a.g_sn=b.g_sn and a.%4=? order by a.id")
        .arg(discounted(k, QStringLiteral("a.")), lineGoodsSelect(k, QStringLiteral("b."), QStringLiteral("a.")), lines(k), L(k.number),
             countDifference(k, lines(k), lineColumnIf(k, "sl"), QStringLiteral("a.")));
}

QString pendingRefusal(const DocKind &k, const QString &docNo)
{
    // Counts every header of the number and how many are audited.
    const ResultSet rs = openSelect(QStringLiteral("select count(*),sum(case when ifnull(%1,0)=1 then 1 else 0 end) "
                                                   "from %2 where %3=?")
                                        .arg(L(k.status), header(k), L(k.number)),
                                    {docNo});
    // Any audited header refuses before the gone test, so a number with both an audited and a
    // pending header is treated as audited.
    if (rs.num(0, 1) > 0) return kDocAudited;
    if (rs.num(0, 0) <= 0) return kDocGone;
    return QString();
}

QString pendingRefusal(const DocKind &k, const QString &docNo, qint64 headerId)
{
    // Without a header id, the number alone decides.
    if (headerId <= 0) return pendingRefusal(k, docNo);
    // The header itself: a document saved later under the number is another one.
    const ResultSet rs = openSelect(QStringLiteral("select ifnull(%1,0) from %2 where id=? and %3=?").arg(L(k.status), header(k), L(k.number)),
                                    {headerId, docNo});
    if (rs.isEmpty()) return kDocGone;
    if (rs.num(0, 0) == 1) return kDocAudited;
    return QString();
}

// The document must still be pending, and the line's id must still sit under docNo. A missing id
// or one under another number gives kLineGone.
QString pendingLineRefusal(const DocKind &k, const QString &docNo, qint64 lineId)
{
    if (const QString r = pendingRefusal(k, docNo); !r.isEmpty()) return r;
    if (queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(L(k.number), lines(k)), {lineId}) != docNo)
        return kLineGone;
    return QString();
}

QString lineRefusal(const DocKind &k, qint64 lineId, const LineOf &of)
{
    // Lines of a saved pending document follow the document's rules; entry lines follow the
    // window's.
    return of.pending ? pendingLineRefusal(k, of.docNo, lineId) : windowLineRefusal(k, of.docNo, lineId);
}

double payable(const DocKind &k, const QString &docNo)
{
    const QString zje = lineColumnIf(k, "zje");
    if (zje.isEmpty()) return 0;
    const OwnLines w = windowLines(k, docNo);
    // Sums only the window's lines and leaves out the kDiscountGoods line. That value comes first
    // because "g_sn<>?" precedes the window condition. Kinds without zje pay 0.
    double v = sumOf(queryScalar(QStringLiteral("select sum(%1) from %2 where g_sn<>? and %3").arg(zje, lines(k), w.cond),
                                 Params{kDiscountGoods} + w.params));
    v = roundTotal(v);
    return v;
}

namespace {
// A return's ledger rows are negated; its lines read positive as "sl",
// "je", "taxje" and "zje" beside the stored columns.
QString positiveLines(const DocKind &k)
{
    // a.* still carries the stored negative columns; these aliases add positive copies beside
    // them.
    return k.negativeAmounts ? QStringLiteral(",(-1*a.gl_sl) as sl,(-1*a.gl_je) as je,(-1*a.gl_taxje) as taxje,(-1*a.gl_zje) as zje")
                             : QString();
}

QString marginLines(const DocKind &k)
{
    if (!listsMargin(k)) return QString();
    // lrl is profit as a percent of the taxed total. Example: lr 30 on zje 200 gives 15; a zero or
    // null total gives 0 rather than a division. Contact fields come from jxc_khxx by the line's
    // ghs_sn.
    return QStringLiteral(",a.gl_lr as lr,(case when ifnull(a.gl_zje,0)<>0 then a.gl_lr*100.0/a.gl_zje else 0 end) as lrl,"
                          "(select x.kh_lxr from jxc_khxx x where x.kh_sn=a.ghs_sn) as kh_lxr,"
                          "(select x.kh_address from jxc_khxx x where x.kh_sn=a.ghs_sn) as kh_address,"
                          "(select x.kh_tele from jxc_khxx x where x.kh_sn=a.ghs_sn) as kh_tele");
}

// The pending select of one kind: its header columns as `cols` lists them,
// without order.
QString pendingSelect(const DocKind &k, const QString &cols, const DocFilter &f, Params &params)
{
    const PartnerTable p = partnerTable(k);
    // wfje is the payable less paid and discount, where present. Example: 500 payable, 300 paid,
    // 20 discount gives 180. Without a payable column it is 0.
    const QString yf = headerColumnIf(k, "yfje"), sf = headerColumnIf(k, "sfje"), yh = headerColumnIf(k, "yhje");
    QString wfje = yf.isEmpty() ? QStringLiteral("0") : QStringLiteral("a.") + yf;
    if (!yf.isEmpty() && !sf.isEmpty()) wfje += QStringLiteral("-a.") + sf;
    if (!yf.isEmpty() && !yh.isEmpty()) wfje += QStringLiteral("-a.") + yh;
    QString from = header(k) + QStringLiteral(" a,jxc_ckxx c,jxc_user d");
    QString names = QStringLiteral("c.ck_name,d.u_name");
    // Only pending headers (status 0), joined to their warehouse and user.
    QString where = QStringLiteral("a.%1=c.ck_sn and a.u_sn=d.u_sn and a.%2=0 ").arg(L(k.warehouse), L(k.status));
    if (!p.isEmpty()) {
        from += QStringLiteral(",") + p.table + QStringLiteral(" b");
        names = QStringLiteral("b.") + p.name + QLatin1Char(',') + names;
        where = QStringLiteral("a.%1=b.%2 and ").arg(L(k.partner), p.code) + where;
    }
    // A header of one product (split, bundle) shows it and is found by it.
    const bool product = tableHasColumn(header(k), QStringLiteral("g_sn"));
    // A transfer names its receiving warehouse beside the source.
    if (tableHasColumn(header(k), QStringLiteral("ck_in")))
        names += QStringLiteral(",(select e.ck_name from jxc_ckxx e where e.ck_sn=a.ck_in) as drck");
    // The count difference and product columns are added only where the header has them.
    names += countDifference(k, header(k), headerColumnIf(k, "sl"), QStringLiteral("a."));
    if (product) names += headerProduct(k);
    // The caller's cols come first in the select list.
    QString sql = QStringLiteral("select %5,%1 as wfje,%2 from %3 where %4").arg(wfje, names, from, where, cols);
    sql += ownPrefix(k, params);
    sql += own(f.ownWarehouses, QStringLiteral("c.ck_asn"), params);
    // Hides point-of-sale headers only for kinds that have a mark column.
    if (f.hidePos && k.posMark) sql += QStringLiteral(" and not ifnull((a.%1),0) ").arg(L(k.posMark));
    const QString s = partnerTyped(k, f.partner), key = f.key.trimmed();
    // The partner test is added whenever a partner table exists; an empty typed partner binds
    // "%%".
    if (!p.isEmpty()) {
        sql += QStringLiteral("and (b.%1 like ? or b.%2 like ? or b.%3 like ?)").arg(p.name, p.shortCode, p.code);
        params << like(s) << like(s) << like(s);
    }
    const QString note = headerColumnIf(k, "note");
    sql += QStringLiteral(" and (a.%1 like ? or c.ck_name like ? or c.ck_sn like ?%2%3)")
               .arg(L(k.number), note.isEmpty() ? QString() : QStringLiteral(" or a.") + note + QStringLiteral(" like ?"),
                    product ? QStringLiteral(" or a.g_sn in (select g_sn from jxc_goods where g_name like ? or g_jm like ? "
                                             "or g_sn like ? or gg_name like ?)")
                            : QString());
    // Values follow the placeholders: number, warehouse name and code, then the note, then the
    // four product tests.
    params << like(key) << like(key) << like(key);
    if (!note.isEmpty()) params << like(key);
    if (product) params << like(key) << like(key) << like(key) << like(key);
    return sql;
}

// The columns of `as`'s table (with id) taken from the same table of `k`:
// the one of `k`'s prefix where `as` has its own ("by_byrq as bs_bsrq"),
// null where `k` lacks it.
QString columnsAs(const DocKind &k, const DocKind &as, bool lineTable, const QString &alias)
{
    // Walks `as`'s table definition, so the result has `as`'s column names and order, led by id.
    // Without a definition it falls back to alias.*.
    const TableDef *t = findTableDef(L(lineTable ? as.lines : as.header));
    QStringList out{alias + QStringLiteral("id")};
    if (!t) return alias + QLatin1Char('*');
    for (const ColumnDef &c : t->columns) {
        const QString name = QLatin1String(c.name), own = kindColumnAs(as, k, name, lineTable);
        if (!tableHasColumn(L(lineTable ? k.lines : k.header), own))
            out << QStringLiteral("null as ") + name;
        else
            out << (own == name ? alias + name : alias + own + QStringLiteral(" as ") + name);
    }
    return out.join(QLatin1Char(','));
}
} // namespace

QString kindColumnAs(const DocKind &from, const DocKind &to, const QString &column, bool lineTable)
{
    // Tables of the same kind keep their names.
    if (&from == &to) return column;
    // Tables of the same layout pair their columns by position (bs_bsrq, by_byrq).
    const TableDef *a = findTableDef(L(lineTable ? from.lines : from.header));
    const TableDef *b = findTableDef(L(lineTable ? to.lines : to.header));
    // The position match compares names case-insensitively and needs equal column counts.
    if (a && b && a->columns.size() == b->columns.size())
        for (size_t i = 0; i < a->columns.size(); ++i)
            if (column.compare(QLatin1String(a->columns[i].name), Qt::CaseInsensitive) == 0) return QLatin1String(b->columns[i].name);
    // Otherwise only the leading "<cols>_" is swapped: a column "p_q" of a kind whose cols is "p"
    // becomes "r_q" for a kind whose cols is "r". Columns without that prefix keep their name.
    const QString p = QLatin1String(lineTable ? from.lineCols : from.cols) + QLatin1Char('_');
    if (!column.startsWith(p)) return column;
    return QLatin1String(lineTable ? to.lineCols : to.cols) + QLatin1Char('_') + column.mid(p.size());
}

QString pendingSql(const DocKind &k, const DocFilter &f, Params &params)
{
    params.clear();
    QString sql = pendingSelect(k, QStringLiteral("a.*"), f, params);
    // The id breaks ties between headers with the same date and number.
    sql += f.descending ? QStringLiteral(" order by a.%1 desc,a.%2 desc,a.id desc").arg(L(k.date), L(k.number))
                        : QStringLiteral(" order by a.%1,a.%2,a.id").arg(L(k.date), L(k.number));
    return sql;
}

// Needs at least one kind, since the first kind names the columns. Each part's columns are renamed
// to the first kind's, so the outer order by the first kind's number column applies to every part.
// Params accumulate across the parts in union order.
QString mixedPendingSql(const QList<const DocKind *> &kinds, const DocFilter &f, Params &params)
{
    params.clear();
    const DocKind &first = *kinds.front();
    QStringList parts;
    for (const DocKind *k : kinds) {
        QString name = k->nameText();
        // The kind's name, without a trailing "单", is the djlx label of its rows.
        if (name.endsWith(QStringLiteral("单"))) name.chop(1);
        parts << pendingSelect(*k, columnsAs(*k, first, false, QStringLiteral("a.")) + QStringLiteral(",'") + name +
                                       QStringLiteral("' as djlx"),
                               f, params);
    }
    return QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) + QStringLiteral(") order by ") +
           L(first.number) + (f.descending ? QStringLiteral(" desc") : QString());
}

QString allLinesSqlAs(const DocKind &k, const DocKind &as)
{
    // A different kind reads its lines under `as`'s column names, without the count difference.
    if (&k == &as) return allLinesSql(k);
    return QStringLiteral("select %1,%2 as dj,%3 from %4 a,jxc_goods b where a.g_sn=b.g_sn and a.%5=? order by a.id")
        .arg(columnsAs(k, as, true, QStringLiteral("a.")), discounted(k, QStringLiteral("a.")),
             lineGoodsSelect(k, QStringLiteral("b."), QStringLiteral("a.")), lines(k), L(k.number));
}

namespace {
// The advanced conditions on the header `a` of the kind.
QString headerConditions(const DocKind &k, const DocFilter &f, const QString &a, Params &params, bool summary)
{
    // Each filter that is set adds one condition and pushes one value. ck_in is tested only where
    // the header has it.
    QString sql;
    if (!f.ckSn.isEmpty()) {
        sql += QStringLiteral(" and %1.%2=?").arg(a, L(k.warehouse));
        params << f.ckSn;
    }
    if (!f.ckIn.isEmpty() && tableHasColumn(header(k), QStringLiteral("ck_in"))) {
        sql += QStringLiteral(" and %1.ck_in=?").arg(a);
        params << f.ckIn;
    }
    if (!f.uSn.isEmpty()) {
        sql += QStringLiteral(" and %1.u_sn=?").arg(a);
        params << f.uSn;
    }
    const QString note = headerColumnIf(k, "note");
    // Summaries can leave out a note. ifnull makes null notes compare as '' so they are not
    // dropped by <>.
    if (summary && !f.summaryNoteNot.isEmpty() && !note.isEmpty()) {
        sql += QStringLiteral(" and ifnull(%1.%2,'')<>?").arg(a, note);
        params << f.summaryNoteNot;
    }
    return sql;
}

// The ledger rows' documents narrowed by the header conditions ("" none set).
QString ledgerConditions(const DocKind &k, const DocFilter &f, const QString &rows, Params &params, bool summary)
{
    // Built into a local list so nothing is pushed when no condition is set. The subquery keeps
    // only audited headers (status 1) of the kind.
    Params ps;
    const QString c = headerConditions(k, f, QStringLiteral("h"), ps, summary);
    if (c.isEmpty()) return QString();
    params << ps;
    return QStringLiteral(" and %1.gl_djh in (select h.gl_djh from %2 h where h.%3=1%4)").arg(rows, header(k), L(k.status), c);
}

// The lines of the kind's audited headers in the period: "from ... where ..."
// over the lines x, the header y and its warehouse w (with a transfer's
// receiving warehouse v, whose binding lists it too).
QString auditedLinesFrom(const DocKind &k, const DocFilter &f, Params &params, bool summary, const QString &joins = QString())
{
    // Covers the half-open period [from, toExclusive). Extra joins go in before the where clause.
    const bool in = tableHasColumn(header(k), QStringLiteral("ck_in"));
    QString sql = QStringLiteral(" from %1 x join %2 y on y.%3=x.%3 join jxc_ckxx w on w.ck_sn=y.%4%5%6 "
                                 "where y.%7=1 and y.%8>=? and y.%8<?")
                      .arg(lines(k), header(k), L(k.number), L(k.warehouse),
                           in ? QStringLiteral(" left join jxc_ckxx v on v.ck_sn=y.ck_in") : QString(), joins, L(k.status), L(k.date));
    params << f.from << f.toExclusive;
    // For transfers, the operator may see either the source or the receiving warehouse, so adminSn
    // is bound twice.
    if (f.ownWarehouses) {
        if (in) {
            sql += QStringLiteral(" and (%1 or %2)").arg(operatorListedIn(QStringLiteral("w.ck_asn")), operatorListedIn(QStringLiteral("v.ck_asn")));
            params << adminSn << adminSn;
        } else {
            sql += own(true, QStringLiteral("w.ck_asn"), params);
        }
    }
    return sql + headerConditions(k, f, QStringLiteral("y"), params, summary);
}

// The key of the lines views: the number, the product or the line's note.
QString linesKey(const DocKind &k, const QString &key, Params &params)
{
    // An empty key adds nothing.
    if (key.isEmpty()) return QString();
    QStringList ors{QStringLiteral("y.%1 like ?").arg(L(k.number)), QStringLiteral("x.g_sn like ?"),
                    QStringLiteral("x.g_sn in (select g_sn from jxc_goods where g_name like ? or g_jm like ?)")};
    const QString note = lineColumnIf(k, "note");
    if (!note.isEmpty()) ors << QStringLiteral("x.") + note + QStringLiteral(" like ?");
    // With a note column there are five placeholders, otherwise four.
    for (int i = 0; i < ors.size() + 1; ++i) params << like(key); // the name's "or" holds two
    return QStringLiteral(" and (") + ors.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString linesSummarySql(const DocKind &k, const DocFilter &f, Params &params)
{
    params.clear();
    // Groups by unit too when the line table stores one, so each unit of a product is a separate
    // row. Kinds without zje total 0.
    const bool unit = tableHasColumn(lines(k), QStringLiteral("dw_name"));
    const QString zje = lineColumnIf(k, "zje");
    QString sub = QStringLiteral("select x.g_sn%1,sum(x.%2) as sl,%3 as zje")
                      .arg(unit ? QStringLiteral(",x.dw_name") : QString(), lineColumn(k, "sl"),
                           zje.isEmpty() ? QStringLiteral("0") : QStringLiteral("sum(x.") + zje + QLatin1Char(')'));
    sub += auditedLinesFrom(k, f, params, true);
    sub += linesKey(k, f.key.trimmed(), params);
    sub += unit ? QStringLiteral(" group by x.g_sn,x.dw_name") : QStringLiteral(" group by x.g_sn");
    // je and taxje are null so the columns match the ledger summary's layout.
    return QStringLiteral("select a.g_sn,a.g_name,%1 as dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.sl,b.zje,"
                          "null as je,null as taxje,g.gc_name from (%2) b join jxc_goods a on a.g_sn=b.g_sn "
                          "left join jxc_goodsclass g on g.gc_sn=a.gc_sn order by b.g_sn%3")
        .arg(unit ? QStringLiteral("b.dw_name") : QStringLiteral("a.dw_name"), sub, unit ? QStringLiteral(",b.dw_name") : QString());
}

// The columns of a kind's lines (x, with header y, warehouse w, product a
// and handler u) under the ledger view's names; a count's lines (with a book
// quantity kc_sl) give the difference as gl_sl, as their ledger rows do, the
// count as gl_sysl and the book as kc_sl.
QString docLineColumns(const DocKind &k)
{
    // Example: a count of 12 against a book quantity of 10 gives gl_sl 2, gl_sysl 12, kc_sl 10.
    const bool unit = tableHasColumn(lines(k), QStringLiteral("dw_name"));
    const bool book = tableHasColumn(lines(k), QStringLiteral("kc_sl"));
    QStringList cols{QStringLiteral("y.%1 as gl_kdrq").arg(L(k.date)), QStringLiteral("x.%1 as gl_djh").arg(L(k.number)),
                     QStringLiteral("x.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.gg_name"), QStringLiteral("a.color_name"),
                     QStringLiteral("a.hj_name"), (unit ? QStringLiteral("x.") : QStringLiteral("a.")) + QStringLiteral("dw_name"),
                     book ? QStringLiteral("x.%1-x.kc_sl as gl_sl,x.%1 as gl_sysl,x.kc_sl").arg(lineColumn(k, "sl"))
                          : QStringLiteral("x.%1 as gl_sl").arg(lineColumn(k, "sl")),
                     QStringLiteral("w.ck_name"),
                     QStringLiteral("u.u_name"), QStringLiteral("y.%1 as gl_checker").arg(L(k.checker)),
                     QStringLiteral("y.%1 as gl_chkrq").arg(L(k.chkrq)), QStringLiteral("y.a_name")};
    // dj and zje become gl_dj and gl_zje, and the line note becomes gl_bz; each only where the
    // kind has the column.
    for (const char *s : {"dj", "zje", "note"})
        if (const QString c = lineColumnIf(k, s); !c.isEmpty())
            cols << QStringLiteral("x.%1 as %2").arg(c, qstrcmp(s, "note") == 0 ? QStringLiteral("gl_bz") : QStringLiteral("gl_") + QLatin1String(s));
    // Batch and date columns are included only where the line table has them.
    for (const char *s : {"t_ph", "t_scrq", "t_yxq", "t_mjph"})
        if (tableHasColumn(lines(k), QLatin1String(s))) cols << QStringLiteral("x.") + QLatin1String(s);
    return cols.join(QLatin1Char(','));
}

// The audited lines of one product in the period (every product by the key
// when `gSn` is empty).
QString productDocLinesSql(const DocKind &k, const QString &gSn, const DocFilter &f, Params &params)
{
    params.clear();
    QString sql = QStringLiteral("select ") + docLineColumns(k);
    sql += auditedLinesFrom(k, f, params, false,
                            QStringLiteral(" join jxc_goods a on a.g_sn=x.g_sn left join jxc_user u on u.u_sn=y.u_sn"));
    // Without a product, the key filters and the newest numbers come first; with one, it orders by
    // header id, newest first.
    if (gSn.isEmpty()) {
        sql += linesKey(k, f.key.trimmed(), params);
        return sql + QStringLiteral(" order by y.%1 desc,x.id").arg(L(k.number));
    }
    sql += QStringLiteral(" and x.g_sn=?");
    params << gSn;
    return sql + QStringLiteral(" order by y.id desc,x.id");
}
} // namespace

// Only kinds whose flag is "xs" list profit.
bool listsMargin(const DocKind &k) { return qstrcmp(k.flag, "xs") == 0; }

QString querySql(const DocKind &k, QueryView view, const DocFilter &f, Params &params)
{
    const PartnerTable p = partnerTable(k);
    const QString s = partnerTyped(k, f.partner), key = f.key.trimmed();
    // The Documents view binds the period first; the other views reassign params because their
    // flag value precedes the period.
    params = {f.from, f.toExclusive};
    QString sql;
    switch (view) {
    case QueryView::Documents: {
        const QString yf = headerColumnIf(k, "yfje"), sf = headerColumnIf(k, "sfje"), yh = headerColumnIf(k, "yhje"),
                      hk = headerColumnIf(k, "hkje");
        QString wfje = yf.isEmpty() ? QStringLiteral("0") : QStringLiteral("a.") + yf;
        // Charges are subtracted only when a payable column exists.
        for (const QString &c : {sf, yh, hk})
            if (!yf.isEmpty() && !c.isEmpty()) wfje += QStringLiteral("-a.") + c;
        const QString note = headerColumnIf(k, "note");
        const QString gtype = QString::fromUtf8(k.cashText ? k.cashText : k.name);
        // QString::arg with several arguments fills the lowest remaining placeholder numbers, so
        // the three calls fill %1–%7, then %8–%16, then %17–%19.
        QString cols = QStringLiteral("a.gl_djh as djh%1,a.%2,a.%3 as rq,%4,%5,(%6) as wfje,%7,'%8' as gtype,a.u_sn,%9 as dnote,"
                                      "a.a_name%10%11%12,c.u_name,d.ck_name,'1' as dsort,a.%13 as checker,a.%14 as chkrq,%15%16%17%18%19")
                           .arg(p.isEmpty() ? QString() : QStringLiteral(",a.") + L(k.partner), L(k.warehouse), L(k.date),
                                amountOr0(k, "yfje", "yfje"), amountOr0(k, "sfje", "sfje"), wfje, amountOr0(k, "yhje", "yhje"))
                           .arg(gtype, note.isEmpty() ? QStringLiteral("''") : QStringLiteral("a.") + note,
                                tableHasColumn(header(k), QStringLiteral("gl_djh2")) ? QStringLiteral(",a.gl_djh2") : QString(),
                                ownColumn(k, "th"),
                                p.isEmpty() ? QString() : QStringLiteral(",b.%1,b.%2").arg(p.name, p.shortCode), L(k.checker),
                                L(k.chkrq), amountOr0(k, "hkje", "hkje"), ownColumn(k, "yf"))
                           .arg(ownColumn(k, "bzf"), ownColumn(k, "yffs"),
                                tableHasColumn(header(k), QStringLiteral("ht_sn")) ? QStringLiteral(",a.ht_sn") : QString());
        if (tableHasColumn(header(k), QStringLiteral("ck_in")))
            cols += QStringLiteral(",(select e.ck_name from jxc_ckxx e where e.ck_sn=a.ck_in) as drck");
        // A header of one product shows it and is found by it.
        const bool product = tableHasColumn(header(k), QStringLiteral("g_sn"));
        if (product) cols += QStringLiteral(",a.g_sn") + headerProduct(k);
        // A count sheet shows its totals and their difference.
        if (const QString d = countDifference(k, header(k), headerColumnIf(k, "sl"), QStringLiteral("a.")); !d.isEmpty())
            cols += QStringLiteral(",a.%1,a.kc_sl").arg(headerColumnIf(k, "sl")) + d;
        if (!headerColumnIf(k, "zje").isEmpty()) cols += QStringLiteral(",a.") + headerColumn(k, "zje") + QStringLiteral(" as zje");
        if (listsMargin(k)) cols += ownColumn(k, "lr");
        QString from = header(k) + QStringLiteral(" a,jxc_user c,jxc_ckxx d");
        QString where = QStringLiteral("a.u_sn=c.u_sn and a.%1=d.ck_sn ").arg(L(k.warehouse));
        if (!p.isEmpty()) {
            from = header(k) + QStringLiteral(" a,") + p.table + QStringLiteral(" b,jxc_user c,jxc_ckxx d");
            where = QStringLiteral("a.%1=b.%2 and ").arg(L(k.partner), p.code) + where;
        }
        // Audited headers only (status 1), in the half-open date period.
        sql = QStringLiteral("select %1 from %2 where %3and a.%4=1 and a.%5>=? and a.%5<? ")
                  .arg(cols, from, where, L(k.status), L(k.date));
        sql += ownPrefix(k, params);
        sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), params);
        if (!s.isEmpty() && !p.isEmpty()) {
            sql += QStringLiteral(" and (b.%1 like ? or b.%2 like ? or b.%3 like ?) ").arg(p.code, p.name, p.shortCode);
            params << like(s) << like(s) << like(s);
        }
        if (!key.isEmpty()) {
            QStringList ors{QStringLiteral("a.gl_djh like ?")};
            if (tableHasColumn(header(k), QStringLiteral("gl_djh2"))) ors << QStringLiteral("a.gl_djh2 like ?");
            if (!note.isEmpty()) ors << QStringLiteral("a.") + note + QStringLiteral(" like ?");
            // n counts placeholders; the product subquery adds four.
            int n = ors.size();
            if (product) {
                ors << QStringLiteral("a.g_sn in (select g_sn from jxc_goods where g_name like ? or g_jm like ? or g_sn like ? "
                                      "or gg_name like ?)");
                n += 4;
            }
            sql += QStringLiteral(" and (") + ors.join(QStringLiteral(" or ")) + QStringLiteral(") ");
            for (int i = 0; i < n; ++i) params << like(key);
        }
        sql += headerConditions(k, f, QStringLiteral("a"), params, false);
        return sql + QStringLiteral(" order by a.%1 desc,a.gl_djh desc").arg(L(k.date));
    }
    case QueryView::Summary: {
        // Lines of audited documents are summarised only when asked and the kind has a line table;
        // otherwise the ledger's rows of the kind's flag are grouped by product.
        if (f.summaryOfLines && *k.lines) return linesSummarySql(k, f, params);
        QString from = QStringLiteral("jxc_goodslist c,jxc_ckxx e");
        QString where = QStringLiteral("c.ck_sn=e.ck_sn ");
        if (!p.isEmpty()) {
            from = QStringLiteral("jxc_goodslist c,") + p.table + QStringLiteral(" d,jxc_ckxx e");
            where = QStringLiteral("c.ghs_sn=d.") + p.code + QStringLiteral(" and ") + where;
        }
        sql = QStringLiteral(
                  "select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.sl,b.zje,b.je,b.taxje,g.gc_name "
                  "from jxc_goods a,jxc_goodsclass g,(select c.g_sn,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje,sum(c.gl_je) as je,"
                  "sum(c.gl_taxje) as taxje from %1 where %2and c.gl_flag=? and c.gl_kdrq>=? and c.gl_kdrq<? ")
                  .arg(from, where);
        params = {L(k.flag), f.from, f.toExclusive};
        sql += own(f.ownWarehouses, QStringLiteral("e.ck_asn"), params);
        if (!s.isEmpty() && !p.isEmpty()) {
            sql += QStringLiteral(" and (d.%1 like ? or d.%2 like ? or d.%3 like ?) ").arg(p.code, p.name, p.shortCode);
            params << like(s) << like(s) << like(s);
        }
        if (!key.isEmpty()) {
            sql += QStringLiteral(" and (c.g_sn like ? or c.g_name like ? or c.g_jm like ? or c.gl_bz like ?) ");
            params << like(key) << like(key) << like(key) << like(key);
        }
        sql += ledgerConditions(k, f, QStringLiteral("c"), params, true);
        return sql + QStringLiteral(" group by c.g_sn) b where a.g_sn=b.g_sn and a.gc_sn=g.gc_sn order by a.id");
    }
    case QueryView::Lines:
        if (f.linesOfDocuments && *k.lines) return productDocLinesSql(k, QString(), f, params);
        sql = QStringLiteral("select a.*,c.gc_name,b.hj_name%1 from jxc_goodslist a,jxc_goods b,jxc_goodsclass c,jxc_ckxx d where a.g_sn=b.g_sn and "
                             "b.gc_sn=c.gc_sn and a.ck_sn=d.ck_sn and gl_flag=? and a.gl_kdrq>=? and a.gl_kdrq<?")
                  .arg(positiveLines(k) + marginLines(k));
        params = {L(k.flag), f.from, f.toExclusive};
        sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), params);
        if (!s.isEmpty()) {
            // A partner filter skips ledger rows without a document number.
            sql += QStringLiteral(" and a.gl_djh<>'' and (a.ghs_sn like ? or a.ghs_name like ?) ");
            params << like(s) << like(s);
        }
        if (!key.isEmpty()) {
            sql += QStringLiteral(" and (a.g_sn like ? or a.g_name like ? or a.g_jm like ? or a.gl_bz like ?) ");
            params << like(key) << like(key) << like(key) << like(key);
        }
        sql += ledgerConditions(k, f, QStringLiteral("a"), params, false);
        return sql + QStringLiteral(" order by a.gl_kdrq,a.gl_djh,a.id");
    case QueryView::Partners: {
        // Kinds without a partner table have no partner view and get "".
        if (p.isEmpty()) return QString();
        sql = QStringLiteral("select b.%1,b.%2,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje from jxc_goodslist c,%3 b,jxc_ckxx e "
                             "where c.ghs_sn=b.%1 and c.ck_sn=e.ck_sn and c.gl_flag=? and c.gl_kdrq>=? and c.gl_kdrq<? ")
                  .arg(p.code, p.name, p.table);
        params = {L(k.flag), f.from, f.toExclusive};
        sql += own(f.ownWarehouses, QStringLiteral("e.ck_asn"), params);
        // "-1" is treated like an empty partner and lists every partner.
        if (!s.isEmpty() && s != QLatin1String("-1")) {
            sql += QStringLiteral(" and (b.%1 like ? or b.%2 like ? or b.%3 like ?) ").arg(p.code, p.name, p.shortCode);
            params << like(s) << like(s) << like(s);
        }
        sql += ledgerConditions(k, f, QStringLiteral("c"), params, true);
        return sql + QStringLiteral(" group by b.%1,b.%2 order by b.%1").arg(p.code, p.name);
    }
    }
    // Reached only for a view no case returns from.
    return QString();
}

QString documentLinesSql(const DocKind &k)
{
    // Kinds without a ledger flag read their own line table; the others read the ledger rows by
    // document number.
    if (!*k.flag) return allLinesSql(k);
    return QStringLiteral("select a.*,b.hj_name from jxc_goodslist a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id");
}

QString documentLinesSql(const DocKind &k, const DocFilter &f)
{
    // Falls back to the plain lines unless document lines were asked for and the kind has a line
    // table. Otherwise it reads the audited document's lines under the ledger view's names.
    if (!f.linesOfDocuments || !*k.lines) return documentLinesSql(k);
    return QStringLiteral("select %1 from %2 x join %3 y on y.%4=x.%4 join jxc_ckxx w on w.ck_sn=y.%5 "
                          "join jxc_goods a on a.g_sn=x.g_sn left join jxc_user u on u.u_sn=y.u_sn "
                          "where x.%4=? and y.%6=1 order by x.id")
        .arg(docLineColumns(k), lines(k), header(k), L(k.number), L(k.warehouse), L(k.status));
}

QString productLinesSql(const DocKind &k, const QString &gSn, const DocFilter &f, Params &params)
{
    // Audited document lines of the product when line summaries were asked and the kind has lines.
    if (f.summaryOfLines && *k.lines) return productDocLinesSql(k, gSn, f, params);
    const PartnerTable p = partnerTable(k);
    QString from = QStringLiteral("jxc_goodslist a,jxc_ckxx c,jxc_goods d");
    QString where = QStringLiteral("a.g_sn=d.g_sn and a.ck_sn=c.ck_sn and (a.gl_flag=?) ");
    if (!p.isEmpty()) {
        from = QStringLiteral("jxc_goodslist a,") + p.table + QStringLiteral(" b,jxc_ckxx c,jxc_goods d");
        where = QStringLiteral("a.g_sn=d.g_sn and a.ghs_sn=b.") + p.code + QStringLiteral(" and a.ck_sn=c.ck_sn and (a.gl_flag=?) ");
    }
    QString sql = QStringLiteral("select a.*,d.hj_name,(select gc_name from jxc_goodsclass where gc_sn=d.gc_sn) as gc_name%3 from %1 where %2")
                      .arg(from, where, positiveLines(k));
    // Values are bound in text order: flag, own warehouses, product, partner (twice, "%%" when
    // empty), period, then header conditions.
    params = {L(k.flag)};
    sql += own(f.ownWarehouses, QStringLiteral("c.ck_asn"), params);
    const QString t = like(partnerTyped(k, f.partner));
    sql += QStringLiteral(" and a.g_sn=?");
    params << gSn;
    if (!p.isEmpty()) {
        sql += QStringLiteral(" and (b.%1 like ? or b.%2 like ?)").arg(p.code, p.name);
        params << t << t;
    }
    sql += QStringLiteral(" and a.gl_kdrq>=? and a.gl_kdrq<?");
    params << f.from << f.toExclusive;
    sql += ledgerConditions(k, f, QStringLiteral("a"), params, false);
    return sql + QStringLiteral(" order by a.id");
}

} // namespace docs
