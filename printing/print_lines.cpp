/*
 * Builds the line select of a stored document for its printout and opens it on the data module's
 * Q_GoodsPrin. printDocLines maps the prefix through docKindByPrintLines to a key and a line
 * table. It assembles the select with left joins to product, class and supplier, and adds the
 * order chosen by csDysx. On sales and purchase receipts with a fixed row count per page, it swaps
 * that select for one over this workstation's scratch rows in jxc_tempspxf. prepareDocPrint chains
 * the steps in order: load the template, choose the kind, build the lines (which also writes the
 * log), open them, set the header variables.
 */
#include "printing/print_lines.h"
#include "books/combos.h"

#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "printing/report.h"
#include "printing/print_vars.h"

#include <QUuid>

namespace {

// Product data that every voucher prints; joined to the product, so a line
// whose product (or class, or the product's supplier) is gone still prints.
const QString kGoods = QStringLiteral(" left join jxc_goods b on a.g_sn=b.g_sn");
// Joins through b, so kGoods must come before it in every select that uses it.
const QString kClass = QStringLiteral(" left join jxc_goodsclass g on b.gc_sn=g.gc_sn");

// The printed name of a sales line: product name, barcode remark and hint text.
const QString kSaleName =
    QStringLiteral("(ifnull(b.g_name,'')||ifnull(a.g_tmbz,'')||ifnull(a.t_zp,'')) as g_name");

// sj is ls_taxdj times ls_dzl. The aliases a (line), b (product), c (supplier) and g (class) must
// match the joins of saleSelect.
QString saleColumns()
{
    return QStringLiteral("a.*,") + kSaleName +
           QStringLiteral(",b.gg_name,b.color_name,a.ls_taxdj*a.ls_dzl as sj,b.g_bzq,b.g_sccs,"
                          "b.g_yjlx,b.g_bz,b.gg_jm,b.color_jm,c.ghs_xkzh,c.ghs_zczh,b.g_zczh1,b.g_zczh2,b.g_zczh3,"
                          "b.g_zczh4,b.g_zczh5,g.gc_name,b.g_ybbh,b.g_spm,b.g_tym,b.hj_name");
}

// The sale's lines without order clause.
QString saleSelect(const QString &lines)
{
    // Only lines with ls_dzl above 0 are selected. The one placeholder is the document number.
    return QStringLiteral("select ") + saleColumns() + QStringLiteral(" from ") + lines + QStringLiteral(" a") + kGoods +
           QStringLiteral(" left join jxc_ghsxx c on b.ghs_sn=c.ghs_sn") + kClass +
           QStringLiteral(" where a.ls_dzl>0 and a.gl_djh=?");
}

QString receiptSelect(const QString &lines)
{
    // Leaves out lines with an empty product code.
    return QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.gg_jm,b.color_jm,b.g_bzq,b.g_sccs,b.g_yjlx,"
                          "b.g_bz,b.g_zczh1,b.g_zczh2,b.g_zczh3,b.g_zczh4,b.g_zczh5,g.gc_name,b.g_ybbh,b.g_spm,b.g_tym,"
                          "b.hj_name from ") + lines + QStringLiteral(" a") +
           kGoods + kClass + QStringLiteral(" where a.g_sn<>'' and a.gl_djh=?");
}

// Returns print every line in entry order; the configured print order is not applied.
QString returnSelect(const QString &table)
{
    return QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.gg_jm,b.color_jm,b.g_bzq,b.g_sccs,b.g_yjlx,"
                          "b.g_bz,b.g_zczh1,b.g_zczh2,b.g_zczh3,b.g_zczh4,b.g_zczh5,g.gc_name,b.g_ybbh,b.g_spm,b.g_tym,"
                          "b.hj_name from ") +
           table + QStringLiteral(" a") + kGoods + kClass + QStringLiteral(" where a.gl_djh=? order by a.id");
}

QString lossSelect(const QString &p, const QString &table)
{
    // p is the kind's line column prefix and fills every %1, so a prefix p gives a.p_sl as sl,
    // a.p_dj as dj and so on. Damage and overflow lines therefore come out under the same column
    // names.
    return QStringLiteral("select a.%1_sl as sl,a.%1_dj as dj,a.%1_zje as zje,a.%1_note as dnote,a.gl_djh,b.g_name,"
                          "b.dw_name,b.gg_name,b.color_name,b.gg_jm,b.color_jm,a.g_sn,b.g_bzq,b.g_sccs,a.t_ph,a.t_yxq,"
                          "b.g_ybbh,b.g_spm from %2 a")
               .arg(p, table) +
           kGoods + QStringLiteral(" where a.gl_djh=? order by a.id");
}

QString splitSelect(const QString &table)
{
    // Each line also shows its own warehouse name through ck_sn.
    return QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.gg_jm,b.color_jm,c.ck_name,b.g_bzq,"
                          "b.g_sccs,b.g_ybbh,b.g_spm from ") +
           table + QStringLiteral(" a") + kGoods +
           QStringLiteral(" left join jxc_ckxx c on a.ck_sn=c.ck_sn where a.gl_djh=? order by a.id");
}

// The print order of sales, sales orders, purchase receipts and orders.
QString orderClause(const QString &line, const QString &goods)
{
    // csDysx "0" orders by entry, "1" by product code, "2" by product name from the goods alias.
    // Any other value adds no order clause. For example, csDysx "2" with ("a","b") gives " order
    // by b.g_name".
    if (csDysx == QLatin1String("0")) return QStringLiteral(" order by %1.id").arg(line);
    if (csDysx == QLatin1String("1")) return QStringLiteral(" order by %1.g_sn").arg(line);
    if (csDysx == QLatin1String("2")) return QStringLiteral(" order by %1.g_name").arg(goods);
    return {};
}

QString mergedSaleSelect(const QString &lines)
{
    // Groups the lines by product. Quantities and amounts are summed, while prices, rate, operator
    // and number take the per-product maximum. The result is always ordered by product code,
    // whatever csDysx says.
    return QStringLiteral(
        "select distinct a.g_sn,b.g_name,a.dw_name,b.gg_name,b.color_name,a.ls_taxdj*a.ls_dzl as sj,b.g_sptm,b.g_bzq,"
        "b.g_sccs,b.g_bz,b.g_yjlx,a.sl as ls_sl,a.je as ls_je,a.zje as ls_zje,a.taxje as ls_taxje,a.ls_dzl,a.ls_dj,"
        "a.ls_taxdj,a.ls_tax,a.a_name,a.gl_djh,b.g_zczh1,b.g_zczh2,b.g_zczh3,b.g_zczh4,b.g_zczh5,g.gc_name,b.g_tym,"
        "b.g_ybbh,b.g_spm,b.hj_name from (select g_sn,sum(ls_sl) as sl,sum(ls_je) as je,sum(ls_zje) as zje,"
        "sum(ls_taxje) as taxje,max(ls_dzl) as ls_dzl,max(ls_dj) as ls_dj,max(ls_taxdj) as ls_taxdj,max(ls_tax) as "
        "ls_tax,max(a_name) as a_name,max(gl_djh) as gl_djh,max(dw_name) as dw_name from ") + lines +
           QStringLiteral(" where gl_djh=? and ls_dzl>0 group by g_sn) a") +
           kGoods + kClass + QStringLiteral(" order by a.g_sn");
}


// Writes this workstation's fill rows for the document's lines (every line
// counts, also those the select leaves out) and blank rows up to a whole
// number of pages; returns the select of the filled pages.
PrintSelect fillPages(const QString &docNo, const QString &lineTable, const QString &inner, int perPage)
{
    // The tag keeps this workstation's scratch rows apart from those of other workstations under
    // the same operator.
    const QString tag = workstationRunTag();
    {
        // The clearing, copying and padding are committed together at tx.commit().
        Transaction tx(db());
        // Removes only this operator's rows with this workstation's tag, so the pages hold only
        // this document.
        execSql(QStringLiteral("delete from jxc_tempspxf where a_name=? and ts_bz2=?"), {adminName, tag});
        // Marked as this workstation's: another workstation of the operator
        // emptying its scratch rows leaves them.
        execSql(QStringLiteral("insert into jxc_tempspxf (rid,a_name,ts_bz2,a_owner) select id,?,?,? from ") + lineTable +
                    QStringLiteral(" where gl_djh=? order by id"),
                {adminName, tag, lineOwner(), docNo});
        // n counts every line of the document in the line table, including lines the inner select
        // filters out.
        const int n = queryScalar(QStringLiteral("select count(*) as num from jxc_tempspxf where a_name=? and ts_bz2=?"),
                                  {adminName, tag})
                          .toInt();
        // For example, perPage 10 and n 23 give 23 % 10 = 3, so pad is 7 and the total is 30 rows.
        // For n 20 or n 0, pad equals perPage and nothing is added.
        const int pad = perPage - n % perPage;
        if (pad != perPage && pad > 0)
            for (int i = 0; i < pad; ++i)
                execSql(QStringLiteral("insert into jxc_tempspxf (rid,a_name,ts_bz2,a_owner) values (0,?,?,?)"),
                        {adminName, tag, lineOwner()});
        tx.commit();
    }
    PrintSelect s;
    // Scratch rows join to the inner select by rid = id. Padding rows (rid 0) and filtered-out
    // lines find no match, so they come out as all-NULL rows that print blank.
    s.sql = QStringLiteral("select y.* from jxc_tempspxf x left join (") + inner +
            QStringLiteral(") y on x.rid=y.id where x.a_name=? and x.ts_bz2=?");
    // Fill rows always come after the lines, whatever the order.
    if (csDysx == QLatin1String("0")) s.sql += QStringLiteral(" order by x.id");
    else if (csDysx == QLatin1String("1")) s.sql += QStringLiteral(" order by (y.id is null),y.g_sn,x.id");
    else if (csDysx == QLatin1String("2")) s.sql += QStringLiteral(" order by (y.id is null),y.g_name,x.id");
    // The parameter order follows the placeholders: the number inside the inner select, then
    // a_name and ts_bz2.
    s.params = {docNo, adminName, tag};
    s.rowsPerPage = perPage;
    return s;
}

} // namespace

QString printLogText(const QString &prefix)
{
    const DocKind *k = docKindByPrintLines(prefix);
    // An unknown prefix, or a kind without a log text, gives "".
    return k && k->printLog ? QString::fromUtf8(k->printLog) : QString();
}

PrintSelect printDocLines(const QString &docNo, const QString &prefix)
{
    PrintSelect s;
    s.params = {docNo};
    const DocKind *k = docKindByPrintLines(prefix);
    // An unknown prefix gives the key "", which matches no branch and ends in the final else.
    const QLatin1String key(k ? k->printLines : "");
    const QString lines = k ? QString::fromLatin1(k->lines) : QString();
    // The order clause assumes line alias a and product alias b. The "DB" select swaps these
    // aliases and does not use it.
    const QString order = orderClause(QStringLiteral("a"), QStringLiteral("b"));
    if (key == QLatin1String("XS")) {
        s.sql = saleSelect(lines) + order;
        // The merged select replaces the ordered one when csEmployts is "1".
        if (csEmployts == QLatin1String("1")) s.sql = mergedSaleSelect(lines);
        // A nonzero fixed row count overrides both, and the padded pages always use the unmerged
        // sale select.
        if (const int p = sysParams.saleFixedRows) s = fillPages(docNo, lines, saleSelect(lines), p);
    } else if (key == QLatin1String("XD")) {
        s.sql = QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,a.ls_taxdj*a.ls_dzl as sj,b.g_bz,b.g_sccs,"
                               "b.g_bzq,b.g_yjlx,b.gg_jm,b.color_jm,b.g_zczh1,b.g_zczh2,b.g_zczh3,b.g_zczh4,b.g_ybbh,"
                               "b.g_spm,b.g_tym,b.hj_name from ") +
                lines + QStringLiteral(" a") + kGoods + QStringLiteral(" where a.ls_dzl>0 and a.gl_djh=?") + order;
    } else if (key == QLatin1String("CJ")) {
        s.sql = receiptSelect(lines) + order;
        // Purchase receipts are padded the same way, with their own row count.
        if (const int p = sysParams.receiptFixedRows) s = fillPages(docNo, lines, receiptSelect(lines), p);
    } else if (key == QLatin1String("CD")) {
        s.sql = QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_bz,b.g_sccs,b.g_ybbh,b.g_spm,b.g_tym,"
                               "b.hj_name from ") +
                lines + QStringLiteral(" a") + kGoods + QStringLiteral(" where a.g_sn<>'' and a.gl_djh=?") + order;
    } else if (key == QLatin1String("XT") || key == QLatin1String("CT")) {
        s.sql = returnSelect(lines);
    } else if (key == QLatin1String("DB")) {
        s.sql = QStringLiteral("select b.*,a.g_name,a.gg_name,a.color_name,a.gg_jm,a.color_jm,a.g_bzq,a.g_sccs,"
                               "a.g_zczh1,a.g_zczh2,a.g_zczh3,a.g_zczh4,a.g_ybbh,a.g_spm from ") +
                lines + QStringLiteral(" b left join jxc_goods a on a.g_sn=b.g_sn where b.gl_djh=? order by b.id");
    } else if (key == QLatin1String("BS") || key == QLatin1String("BY")) {
        // k is non-null here, because only a found kind yields a non-empty key.
        s.sql = lossSelect(QString::fromLatin1(k->lineCols), lines);
    } else if (key == QLatin1String("CF") || key == QLatin1String("KB")) {
        s.sql = splitSelect(lines);
    } else if (key == QLatin1String("PD")) {
        // cysl is the counted quantity minus the book quantity. Lines print newest first.
        s.sql = QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.gg_jm,b.color_jm,"
                               "a.pd_sl-a.kc_sl as cysl,b.g_sptm,b.g_ybbh,b.g_spm from ") +
                lines + QStringLiteral(" a") + kGoods + QStringLiteral(" where a.gl_djh=? order by a.id desc");
    } else if (key == QLatin1String("khjh")) {
        s.sql = QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from ") + lines +
                QStringLiteral(" a") + kGoods + QStringLiteral(" where a.gl_djh=? order by a.id");
    } else if (key == QLatin1String("SC") || key == QLatin1String("ST")) {
        s.sql = QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm,b.g_sccs,b.hj_name,"
                               "b.g_bz,g.gc_name from ") +
                lines + QStringLiteral(" a") + kGoods + kClass + QStringLiteral(" where a.gl_djh=? order by a.id");
    } else if (key == QLatin1String("LY") || key == QLatin1String("LT")) {
        s.sql = QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.hj_name,b.g_bz,g.gc_name from ") + lines +
                QStringLiteral(" a") + kGoods + kClass + QStringLiteral(" where a.gl_djh=? order by a.id");
    } else {
        // With no sql and no params, openPrintLines leaves the query closed.
        s.params.clear();
    }
    // The log entry is written on every call, also for a prefix without a line select.
    writeLog(printLogText(prefix));
    return s;
}

void openPrintLines(Report &rep, const PrintSelect &sel)
{
    Query &q = dataModule()->Q_GoodsPrin;
    // Closed first so the previous printout's rows are not kept. An empty select leaves the query
    // closed but still bound to the report.
    q.close();
    if (!sel.isEmpty()) openQuery(q, sel.sql, sel.params);
    rep.setDataset(QStringLiteral("frxDBDataset1"), &q);
    // Both dataset names point at the same query.
    rep.setDataset(QStringLiteral("frxDBDataset2"), &q);
    rep.setRowsPerPage(sel.rowsPerPage);
}

void prepareDocPrint(Report &rep, const QString &templateFile, const QString &docNo, const QString &kind)
{
    rep.load(templateFile);
    // The lines of the number's own kind when it prints under `kind` (a
    // production return under "SC", a department return or scrap under
    // "LY", a loan under "khjh"), else those of the kind.
    const DocKind *own = docKindOf(docNo);
    // The number's own kind wins when its printVars equals the requested kind, e.g. a production
    // return printed under "SC". Otherwise the kind registered for kind is used.
    const DocKind *k = own && own->printVars && kind == QLatin1String(own->printVars) ? own : docKindByPrintVars(kind);
    // Falls back to the number's first two letters when no kind, or no printLines, is found.
    const QString prefix = k && k->printLines ? QString::fromLatin1(k->printLines) : docNo.left(2);
    // Lines are opened before the header variables are set; printDocLines also writes the log
    // here.
    openPrintLines(rep, printDocLines(docNo, prefix));
    printDocVars(rep, docNo, kind);
}
