#pragma once
// The customer's earlier audited sales of a product ("客户消费该商品记录"),
// shown by the sales and sales-return line editors: date, number, price,
// quantity and total of the last twenty lines (every customer's with
// cs_activate off).
#include <QString>

class DataGrid;
class Dataset;

// The grid over `lines` with its columns and footers.
DataGrid *salesHistoryGrid(Dataset &lines);
// Opens `lines` on the product's last audited sales lines.
void openSalesHistory(Dataset &lines, const QString &gSn, const QString &khSn);
