#pragma once
// The workbook imports of requisition lines (TF_Bmly_Import,
// "部门领用单数据导入") and of production receipt lines (TF_Scrk_Import,
// "采购单据导入"): the kit's line import wizard with the LineImportSpec values below.
//
// Requisition: 商品编号, 商品名称, 数量, 备注 by position; a product is found
// (by code, then by name) among those with a stock row in the requisition's
// warehouse, disabled ones too; the price is the product's cost in that
// warehouse on the document's date, whatever the sheet holds; the lines
// in the base unit with the note. Template 模板文件/部门领用单模板.xlsx.
//
// Production receipt: 商品编号, 商品名称, 单价, 数量, 备注 by position; any
// product, disabled ones too, whatever its stock; an empty price is 0 and
// no price is refused; receipt lines (sc_flag 1) with the note in sc_bz;
// row numbers beside the preview. Template 模板文件/生产入库单模板.xlsx,
// laid out as the import reads it.
#include "ui/doc_form/line_import.h"

namespace deptimport {

LineImportSpec requisitionSpec();
LineImportSpec productionSpec();

} // namespace deptimport
