#pragma once
// The workbook import of sales lines (TF_Spxs_Import, "销售单数据导入") and
// of sales-order lines (TF_Spdd_Import, "销售订单数据导入"): the kit's line
// import wizard with the sales specs. Both read 商品编号, 商品名称, 单价,
// 打折率, 数量, 备注 (the template 模板文件/商品销售单模板.xlsx) and take only
// products with a stock row in the document's warehouse; each staged row
// carries the product's retail price and its cost in that warehouse on the
// document's date.
//  - Sales: a price of 0 or none takes the customer's default price, a
//    negative one is refused; the default tax rate applies; delivered in
//    full unless goods leave separately (cs_spck).
//  - Orders: the price must be given and above 0; no tax.
#include "ui/doc_form/line_import.h"

namespace simport {

LineImportSpec saleSpec();
LineImportSpec orderSpec();

} // namespace simport
