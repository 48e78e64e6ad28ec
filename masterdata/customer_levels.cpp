/*
 * Renames a customer level and the copies of its name held by that level's customers in one
 * transaction, then refreshes any open level and customer datasets so screens read the new name.
 */
#include "masterdata/customer_levels.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "ui/dataset.h"

QString renameCustomerLevel(const QString &ktSn, const QString &typed)
{
    const QString name = sqlSafe(typed.trimmed());
    Connection &c = db();
    {
        Transaction tx(c);
        // The stored name is read before the level is updated, because the customers' copies are
        // matched by that old name.
        const QString old = c.scalar(QStringLiteral("select kt_name from jxc_khtype where kt_sn=?"), {ktSn});
        c.exec(QStringLiteral("update jxc_khtype set kt_name=? where kt_sn=?"), {name, ktSn});
        // Only this level's customers: two levels may carry one name.
        if (name != old) c.exec(QStringLiteral("update jxc_khxx set kt_name=? where kt_name=? and kt_sn=?"), {name, old, ktSn});
        tx.commit();
    }
    // Refreshing runs only after the commit, and only on datasets already open; closed ones stay
    // closed.
    Dataset &types = dmSet(QStringLiteral("Q_Khtype"));
    if (types.isActive()) types.refresh();
    Dataset &customers = dmSet(QStringLiteral("Q_Khxx"));
    if (customers.isActive()) customers.refresh();
    Query &khxx = dataModule()->Q_Khxx;
    if (khxx.isActive()) khxx.open();
    return name;
}
