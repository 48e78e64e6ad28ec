/*
 * Imports sales-order (XD) lines into a sale (XS) through the order-import kit, then re-costs only
 * the lines just added. Each import records the highest sale line id, runs the kit, refuses the
 * import if any new line has a negative unit factor, and rewrites the cost of lines above the
 * recorded id. All of this happens in one transaction, so a Refusal thrown before commit leaves it
 * uncommitted. The query wrappers only pass the XD kind to the kit.
 */
#include "sales/sales_order_import.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "engine/line_numbers.h"
#include "engine/stock_rows.h"

namespace simport {

namespace {
// Dereferences the lookup, so the XD kind must be registered.
const DocKind &xd() { return *docKind(QStringLiteral("XD")); }

orderimport::Target saleTarget(const SaleTarget &t)
{
    orderimport::Target r;
    r.kind = docKind(QStringLiteral("XS"));
    r.docNo = t.docNo;
    r.date = t.date;
    r.handler = t.handler;
    r.receivedColumn = QStringLiteral("ls_cksl");
    // Lines count as fully delivered unless csSpck is on.
    r.receivedAll = !isTrue(csSpck);
    r.sameColumns = QStringList{QStringLiteral("zhje"), QStringLiteral("lsj"), QStringLiteral("cbj"), QStringLiteral("zcb"),
                                QStringLiteral("cbj2"), QStringLiteral("g_zhxs")};
    r.extras = QStringList{QStringLiteral("t_zp=''")};
    return r;
}

// Returns 0 on an empty table. Because every imported line gets a larger id, "id > this value"
// selects exactly the new lines; for example, with max 120 the new lines are 121 and up.
qint64 lastLineId() { return queryScalar(QStringLiteral("select ifnull(max(id),0) from jxc_lsxssp")).toLongLong(); }

// The cost of the lines of `no` after `afterId`: per product, the cost in
// the order's warehouse on the sale's date.
void setCbj(const QString &no, qint64 afterId, const QString &ckSn, const QString &date)
{
    // One pass per distinct product, so a product on several lines is costed once.
    const ResultSet goods =
        openSelect(QStringLiteral("select distinct g_sn from jxc_lsxssp where gl_djh=? and id>? order by g_sn"), {no, afterId});
    for (int i = 0; i < goods.rowCount(); ++i) {
        const QString gSn = goods.text(i, 0);
        const double x = costPrice(gSn, ckSn, date);
        // By the line's factor as the sale's lines read it (a line without
        // one counts its base quantity over its quantity).
        const QString factor = lineFactorSql(*docKind(QStringLiteral("XS")));
        // Binds follow the text order: ls_cbj2, then the ? in ls_cbj, then the one inside the
        // line-cost expression, then the document, product and id. With x = 2.5 and factor 12,
        // ls_cbj becomes 30. gl_djh3 and idck are cleared on these lines.
        execSql(QStringLiteral("update jxc_lsxssp set ls_cbj2=?,ls_cbj=%2*?,ls_zcb=%1,gl_djh3='',idck=0 "
                               "where gl_djh=? and g_sn=? and id>?")
                    .arg(lineCostSql(QStringLiteral("ls_sl"), factor + QStringLiteral("*?")), factor),
                {x, x, x, no, gSn, afterId});
    }
}

QString orderWarehouse(const QString &orderNo) { return orderHeader(orderNo).ckSn; }

// An order line whose unit factor is below 0 is not taken into the sale:
// refused, naming the order, before the import commits anything.
void refuseNegativeFactors(const QString &no, qint64 afterId)
{
    const QString bad = negativeFactorRefusal(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh=? and id>?"), {no, afterId},
                                              QStringLiteral("不能导入！"), QStringLiteral("gl_djh2"));
    if (!bad.isEmpty()) throw Refusal(bad);
}
} // namespace

QString ordersSql(const orderimport::Filter &f, Params &params) { return orderimport::ordersSql(xd(), f, params); }
QString orderLinesSql() { return orderimport::orderLinesSql(xd()); }
QString detailSql(const orderimport::Filter &f, Params &params) { return orderimport::detailSql(xd(), f, params); }
orderimport::Header orderHeader(const QString &orderNo) { return orderimport::header(xd(), orderNo); }

QString importWholeOrder(const SaleTarget &t, const QString &orderNo, bool original)
{
    Transaction tx(db());
    const qint64 before = lastLineId();
    const QString no = orderimport::importWhole(xd(), saleTarget(t), orderNo, original);
    // Checked before any cost is written, so a refusal leaves the sale untouched apart from the
    // uncommitted import.
    refuseNegativeFactors(no, before);
    setCbj(no, before, orderWarehouse(orderNo), t.date);
    tx.commit();
    return no;
}

QString importOrderLines(const SaleTarget &t, const QList<qint64> &orderLineIds, bool original)
{
    // Nothing is chosen, so the current number comes back without opening a transaction.
    if (orderLineIds.isEmpty()) return t.docNo;
    Transaction tx(db());
    const qint64 before = lastLineId();
    const QString no = orderimport::importLines(xd(), saleTarget(t), orderLineIds, original);
    refuseNegativeFactors(no, before);
    // Only the first chosen line's order gives the warehouse; lines from other orders are costed
    // there as well.
    const QString first = queryScalar(QStringLiteral("select gl_djh from jxc_xssp where id=?"), {orderLineIds.first()});
    setCbj(no, before, orderWarehouse(first), t.date);
    tx.commit();
    return no;
}

} // namespace simport
