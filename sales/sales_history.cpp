/*
 * Builds the grid that shows a product's recent sales lines and fills its dataset.
 * salesHistoryGrid binds a new DataGrid to the caller's dataset and gives it five columns, with
 * sum footers on quantity and total. openSalesHistory then opens that same dataset on the query,
 * narrowed to one customer when sysParams.customerHistory is set. The grid keeps a pointer to
 * `lines`, so the dataset must outlive it.
 */
#include "sales/sales_history.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"

DataGrid *salesHistoryGrid(Dataset &lines)
{
    // Created without a parent and returned, so the caller owns it.
    auto *grid = new DataGrid;
    grid->setObjectName(QStringLiteral("cxGridXsView"));
    grid->setDataset(&lines);
    NumberFormat je, sl, slFoot, jeFoot;
    setJeColumnFormat(je);
    setSlColumnFormat(sl);
    setSlFooterFormat(slFoot);
    setJeFooterFormat(jeFoot);
    grid->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("销售日期"), 130);
    grid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120);
    applyColumnFormat(grid->addColumn(QStringLiteral("ls_dj"), QStringLiteral("销售单价"), 80), je);
    GridColumn &q = grid->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70);
    applyColumnFormat(q, sl);
    q.footer = GridColumn::Summary::Sum;
    applyFooterFormat(q, slFoot);
    GridColumn &z = grid->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 90);
    applyColumnFormat(z, je);
    z.footer = GridColumn::Summary::Sum;
    applyFooterFormat(z, jeFoot);
    grid->columnsChanged();
    return grid;
}

void openSalesHistory(Dataset &lines, const QString &gSn, const QString &khSn)
{
    // Read on each call; with it off, the customer argument is ignored and every customer's lines
    // of the product are listed.
    const bool byCustomer = sysParams.customerHistory;
    QString sql = QStringLiteral("select b.ls_xsrq,a.*,c.kh_name,d.g_lsj from jxc_lsxssp a,jxc_lsxsd b,jxc_khxx c,jxc_goods d "
                                 "where b.ls_status=1 and a.gl_djh=b.gl_djh and b.kh_sn=c.kh_sn and a.g_sn=d.g_sn and a.g_sn=?");
    // Binds follow placeholder order: the product first, then the customer only when its condition
    // is appended.
    Params ps{gSn};
    if (byCustomer) {
        sql += QStringLiteral(" and b.kh_sn=?");
        ps << khSn;
    }
    // Newest document first and its newest line first within it, so the limit keeps the latest
    // twenty lines.
    lines.open(sql + QStringLiteral(" order by a.gl_djh desc,a.id desc limit 20"), ps);
}
