/*
 * Lists one product's batches with stock in one warehouse through the qTkcpc dataset shown in a
 * grid, and turns the current row into a StockBatch. load() reopens the dataset; each row change
 * of the grid then emits taken with current().
 */
#include "ui/doc_form/batch_page.h"
#include "base/clock.h"
#include "books/batch_expiry.h"
#include "books/formats.h"
#include "ui/data_grid.h"

#include <QVBoxLayout>

DocBatchPage::DocBatchPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxTabPc"));
    auto *lay = new QVBoxLayout(this);
    cxGridPcView = new DataGrid(this);
    cxGridPcView->setObjectName(QStringLiteral("cxGridPcView"));
    cxGridPcView->setDataset(&qTkcpc);
    const struct {
        const char *field, *caption;
        int width;
    } cols[] = {{"g_sn", "商品编号", 80},  {"g_name", "商品名称", 140}, {"t_sl", "库存数量", 70},  {"t_ph", "产品批号", 90},
                {"t_yxq", "有效期至", 80}, {"t_scrq", "生产日期", 80}, {"t_mjph", "灭菌批号", 90}};
    for (const auto &c : cols) {
        GridColumn &g = cxGridPcView->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
        // Only the quantity column takes the quantity number format.
        if (QLatin1String(c.field) == QLatin1String("t_sl")) {
            NumberFormat f;
            setSlColumnFormat(f);
            applyColumnFormat(g, f);
        }
    }
    cxGridPcView->columnsChanged();
    lay->addWidget(cxGridPcView);
    connect(cxGridPcView, &DataGrid::currentRowChanged, this, [this](int row) {
        // A row change on an empty dataset, or to no row, emits nothing.
        if (row >= 0 && !qTkcpc.isEmpty()) emit taken(current());
    });
}

void DocBatchPage::load(const QString &gSn, const QString &ckSn, bool newestFirst)
{
    // The batch proposed first is the one an outbound line takes by default.
    const BatchOrder order = newestFirst ? BatchOrder{QStringLiteral("order by a.id desc"), {}}
                                         : batchProposalOrder(QStringLiteral("a."), sysToday());
    // Product and warehouse fill the two WHERE placeholders in that order; the order clause's own
    // parameters (none for newest first) follow them.
    Params ps{gSn, ckSn};
    ps += order.params;
    qTkcpc.open(QStringLiteral("select a.*,b.g_name from jxc_tkc a,jxc_goods b where a.g_sn=b.g_sn and a.t_sl>0 and a.g_sn=? "
                               "and a.ck_sn=? %1")
                    .arg(order.sql),
                ps);
}

StockBatch DocBatchPage::current() const
{
    StockBatch b;
    // An empty dataset gives a batch with no texts and quantity 0.
    if (qTkcpc.isEmpty()) return b;
    b.ph = qTkcpc.text(QStringLiteral("t_ph"));
    b.sl = qTkcpc.num(QStringLiteral("t_sl"));
    // A blank batch number returns only that number and the quantity; the other three texts stay
    // empty.
    if (b.ph.trimmed().isEmpty()) return b;
    b.yxq = qTkcpc.text(QStringLiteral("t_yxq"));
    b.scrq = qTkcpc.text(QStringLiteral("t_scrq"));
    b.mjph = qTkcpc.text(QStringLiteral("t_mjph"));
    return b;
}
