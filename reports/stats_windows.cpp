/*
 * Holds the eight movement statistics windows as constant tables. Each window has a document
 * column list, summary columns where it has a summary view, and kind menu items. One
 * StatsWindowFacts row per window ties these to kinds, labels, search columns, number prefixes,
 * print templates and flags. The rows are filled by position in the field order of
 * StatsWindowFacts, so adding or moving a field there shifts every value here. statsWindow finds a
 * row by its registry name, and statsWindows with statsWindowCount give the whole array.
 */
#include "reports/stats_windows.h"

namespace {

using F = ColFormat;
using S = ColFooter;
using R = ColRight;
// The footer text shown beside the count (layout A) or alone under the number with the count under
// the date (layout B).
const char *const kCount = "记录数：";

// 入库统计表 (layout A: the count beside 记录数：).
const QueryColumn kRktj[] = {
    {"gl_djh", "单据号", 110, F::Text, S::Count, kCount},
    {"gl_kdrq", "入库日期", 130},
    {"ghs_name", "相关单位", 140},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 140},
    {"gl_dj", "单价", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"gl_sl", "数量", 70, F::Quantity, S::Sum},
    {"gl_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 100},
    {"gc_name", "商品类别", 80},
    {"ck_name", "仓库名称", 80},
    {"t_scrq", "生产日期", 80},
    {"t_ph", "批号", 80},
    {"t_yxq", "有效期", 80},
    {"t_mjph", "灭菌批号", 80},
    {"gl_bz", "备注", 100},
    {"gl_note", "单据备注", 120},
    {"g_bz", "商品备注", 120},
};
// Each entry reads field, caption, width, then optionally format, footer, footer text and the
// right that governs the column; omitted trailing members take the struct's defaults. This list is
// kRktj with the return date caption and without 商品类别 and 商品备注.
const QueryColumn kRkthtj[] = {
    {"gl_djh", "单据号", 110, F::Text, S::Count, kCount},
    {"gl_kdrq", "退货日期", 130},
    {"ghs_name", "相关单位", 140},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 140},
    {"gl_dj", "单价", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"gl_sl", "数量", 70, F::Quantity, S::Sum},
    {"gl_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 100},
    {"ck_name", "仓库名称", 80},
    {"t_scrq", "生产日期", 80},
    {"t_ph", "批号", 80},
    {"t_yxq", "有效期", 80},
    {"t_mjph", "灭菌批号", 80},
    {"gl_bz", "备注", 100},
    {"gl_note", "单据备注", 120},
};
// 出库统计表 (layout B: 记录数： alone, the count under the date).
const QueryColumn kCktj[] = {
    {"gl_djh", "单据号", 110, F::Text, S::Caption, kCount},
    {"gl_kdrq", "出库日期", 130, F::Text, S::Count},
    {"ghs_name", "相关单位", 140},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 140},
    {"gl_dj", "单价", 80, F::Amount, S::None, nullptr, R::BothPrices},
    {"gl_sl", "数量", 70, F::Quantity, S::Sum},
    {"gl_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::BothPrices},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 100},
    {"gc_name", "商品类别", 80},
    {"u_name", "经办人", 70},
    {"ck_name", "仓库名称", 80},
    {"g_sccs", "产品产地", 100},
    {"kh_address", "客户地址", 140},
    {"z_name", "所属地区", 80},
    {"gl_bz", "备注", 100},
    {"gl_note", "单据备注", 120},
};
// Layout B like 出库统计表, with prices under BothPrices and fewer columns: no class, handler, origin,
// address or region.
const QueryColumn kCktktj[] = {
    {"gl_djh", "单据号", 110, F::Text, S::Caption, kCount},
    {"gl_kdrq", "退库日期", 130, F::Text, S::Count},
    {"ghs_name", "相关单位", 140},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 140},
    {"gl_dj", "单价", 80, F::Amount, S::None, nullptr, R::BothPrices},
    {"gl_sl", "数量", 70, F::Quantity, S::Sum},
    {"gl_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::BothPrices},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 100},
    {"ck_name", "仓库名称", 80},
    {"gl_bz", "备注", 100},
    {"gl_note", "单据备注", 120},
};
// The statements: prices by the side's right; 折扣 and the tax columns also
// by parameters (applied by the window).
#define STATEMENT_COLS(PRICE, SIDE)                                                                                    \
    {"gl_djh", "单据号", 110, F::Text, S::Caption, kCount}, {"gl_kdrq", "出库日期", 130, F::Text, S::Count},           \
        {"ghs_name", "相关单位", 140}, {"g_sn", "商品编号", 90}, {"g_name", "商品名称", 140},                          \
        {"gc_name", "类别名称", 80}, {"gl_dj", "单价", 80, F::Amount, S::None, nullptr, PRICE},                       \
        {"gl_sl", "数量", 70, F::Quantity, S::Sum}, {"gl_dzl", "折扣", 60, F::Text, S::None, nullptr, SIDE},           \
        {"gl_tax", "税率", 60, F::Text, S::None, nullptr, SIDE},                                                      \
        {"gl_taxdj", "含税单价", 80, F::Amount, S::None, nullptr, SIDE},                                              \
        {"gl_je", "金额", 90, F::Amount, S::None, nullptr, SIDE},                                                     \
        {"gl_taxje", "税额", 80, F::Amount, S::Sum, nullptr, SIDE},                                                   \
        {"gl_zje", "总金额", 90, F::Amount, S::Sum, nullptr, PRICE}, {"dw_name", "单位", 50},                          \
        {"gg_name", "规格型号", 90}, {"ck_name", "仓库名称", 80}, {"gl_bz", "备注", 100}, {"gl_note", "单据备注", 120}
// 发货对帐单: unit price and total fall under BothPrices, while 折扣 and the four tax columns fall under
// SalesPrice.
const QueryColumn kFhdzd[] = {STATEMENT_COLS(R::BothPrices, R::SalesPrice)};
// 收货对帐单: every price column falls under PurchasePrice.
const QueryColumn kShdzd[] = {STATEMENT_COLS(R::PurchasePrice, R::PurchasePrice)};
#undef STATEMENT_COLS
// 发货成本统计.
const QueryColumn kFhcb[] = {
    {"gl_djh", "单据号", 110, F::Text, S::Caption, kCount},
    {"gl_kdrq", "出库日期", 130, F::Text, S::Count},
    {"ghs_name", "相关单位", 140},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 140},
    {"gc_name", "类别名称", 80},
    {"gl_dj", "单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"gl_cbj", "成本价", 80, F::Amount, S::None, nullptr, R::BothPrices},
    {"gl_sl", "数量", 70, F::Quantity, S::Sum},
    {"gl_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"zje", "总成本", 90, F::Amount, S::Sum, nullptr, R::BothPrices},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 100},
    {"ck_name", "仓库名称", 80},
    {"gl_bz", "备注", 100},
};
// The 汇总表 columns for 发货成本, read from Q_Sum: layout A with the count under 相关单位, and quantity and
// cost summed.
const QueryColumn kFhcbSum[] = {
    {"ghs_name", "相关单位", 160, F::Text, S::Count, kCount},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 140},
    {"gc_name", "类别名称", 80},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 100},
    {"zsl", "数量", 80, F::Quantity, S::Sum},
    {"zje", "成本", 100, F::Amount, S::Sum, nullptr, R::BothPrices},
};
// 销售毛利统计表.
const QueryColumn kXsmltj[] = {
    {"gl_djh", "单据号", 110, F::Text, S::Count, kCount},
    {"ghs_name", "客户名称", 140},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 140},
    {"gc_name", "商品类别", 80},
    {"gl_sl", "数量", 70, F::Quantity, S::Sum},
    {"gl_dj", "销售价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"gl_zje", "销售额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"gl_cbj", "成本价", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"glcbj", "成本额", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
    {"xslr", "毛利", 90, F::Amount, S::Sum, nullptr, R::BothPrices},
    {"lrl", "毛利率", 70, F::Rate},
    {"gl_kdrq", "销售日期", 130},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 100},
    {"ck_name", "仓库名称", 80},
    {"kh_address", "客户地址", 140},
    {"kh_tele", "客户电话", 100},
    {"gl_bz", "备注", 100},
};
// The margin 汇总表: quantity, sales, cost and margin are summed, each amount under its own price
// right, and the margin rate is shown without a footer.
const QueryColumn kXsmltjSum[] = {
    {"kh_name", "客户名称", 160, F::Text, S::Count, kCount},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 140},
    {"gc_name", "商品类别", 80},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 100},
    {"zsl", "销售数量", 80, F::Quantity, S::Sum},
    {"zje", "销售额", 100, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"glzcb", "销售成本", 100, F::Amount, S::Sum, nullptr, R::PurchasePrice},
    {"zlr", "毛利", 100, F::Amount, S::Sum, nullptr, R::BothPrices},
    {"lrl", "毛利率", 70, F::Rate},
    {"kh_address", "客户地址", 140},
};

// The kind menus.
const StatsKindItem kRktjKinds[] = {
    {"btnAllDJ", "所有单据(&X)", ""}, {"btnQkd", "采购入库单(&Y)", "cj"}, {"btnYhd", "生产入库单(&Z)", "sc"}};
// Every kind menu starts with an item whose flag "" clears the filter. The other flags are
// lower-case gl_flag values, unlike the upper-case number prefixes in the facts rows.
const StatsKindItem kRkthtjKinds[] = {
    {"btnAllDJ", "所有单据(&X)", ""}, {"btnQkd", "采购退单(&Y)", "ct"}, {"btnYhd", "次品返工单(&Z)", "st"}};
// The flags xs and ly match this window's trade and department kinds.
const StatsKindItem kCktjKinds[] = {
    {"btnAllDJ", "所有单据(&X)", ""}, {"btnQkd", "销售出库单(&Y)", "xs"}, {"btnYhd", "部门领用单(&Z)", "ly"}};
// The flags xt and lt match this window's trade and department kinds.
const StatsKindItem kCktktjKinds[] = {
    {"btnAllDJ", "所有单据(&X)", ""}, {"btnQkd", "顾客退货单(&Y)", "xt"}, {"btnYhd", "部门退回单(&Z)", "lt"}};
// Shared by 发货对帐单 and 发货成本统计.
const StatsKindItem kShipKinds[] = {{"btnAllDJ", "所有单据(&V)", ""},
                                    {"btnQkd", "销售出库单(&W)", "xs"},
                                    {"btnGkth", "顾客退货单(&X)", "xt"},
                                    {"btnYhd", "部门领用单(&Y)", "ly"},
                                    {"btnBmth", "部门退回单(&Z)", "lt"}};
// The receipt statement's menu, covering both purchase and production entries and their returns.
const StatsKindItem kReceiptKinds[] = {{"btnAllDJ", "所有单据(&V)", ""},
                                       {"btnQkd", "采购入库单(&W)", "cj"},
                                       {"btnCgth", "采购退货单(&X)", "ct"},
                                       {"btnYhd", "生产入库单(&Y)", "sc"},
                                       {"btnCpfg", "次品返工单(&Z)", "st"}};
// Only sales and customer returns, matching the margin window's trade kinds.
const StatsKindItem kMarginKinds[] = {
    {"btnAllDJ", "所有单据(&X)", ""}, {"btnQkd", "销售出库单(&Y)", "xs"}, {"btnGkth", "顾客退货单(&Z)", "xt"}};

// Expands to an array and its element count, filling a pointer field and the count field after it.
#define COLS(t) t, int(std::size(t))
// Across the rows below: only 出库统计表 has a handler list, and only the statements, 发货对帐单 and 收货对帐单,
// set statement and a taxKind. 发货成本统计 and 销售毛利统计表 are the two with a summary view, latest-first
// order and .xls-only export. 销售毛利统计表 alone has no department kinds and no departments in its
// partner list.
const PartnerKind kSup = PartnerKind::Supplier, kCus = PartnerKind::Customer;

// Read in order, the first row gives: trade kind "cj" and department kind "sc", the supplier side
// with departments, and a class box whose root text is 所有类别. It then lists the search columns and
// sets needProduct true, with no customer rule and date order. There is no warehouse list, handler
// list or summary, only the kind menu. Numbers prefixed CJ or SC can be previewed, printing
// follows the purchase price right, and rktjb.fr3 prints with dataset rktjb. No title, statement,
// .xls-only export or tax rule is set.
const StatsWindowFacts kWindows[] = {
    {"TF_Rktj", "F_Rktj", "入库统计表", "cj", "sc", kSup, true, "供货商/部门：", true, "所有类别", "商品信息：",
     "a.g_sn|a.g_name|a.gg_name|a.g_jm|a.gl_djh|a.gl_note|a.gl_bz", true, "", false, false, false, COLS(kRktj),
     StatsSummary::None, nullptr, 0, COLS(kRktjKinds), "CJ,SC", R::PurchasePrice, "rktjb.fr3", "rktjb", nullptr,
     nullptr, StatsTitle::None, false, false, nullptr},
    {"TF_Rkthtj", "F_Rkthtj", "退货统计表", "ct", "st", kSup, true, "供货商/部门：", false, "", "商品名称或编码：",
     "a.g_sn|a.g_name|a.g_jm|a.gg_name|a.gl_djh", false, "", false, false, false, COLS(kRkthtj), StatsSummary::None,
     nullptr, 0, COLS(kRkthtjKinds), "CT,ST", R::PurchasePrice, "thtjb.fr3", "thtjb", nullptr, nullptr,
     StatsTitle::None, false, false, nullptr},
    // A requisition's number is not searched, a sale's is.
    {"TF_Cktj", "F_Cktj", "出库统计表", "xs", "ly", kCus, true, "客户/部门：", true, "所有类别", "商品信息：",
     "a.g_sn|a.g_name|a.g_jm|a.gl_note|a.gl_bz|a.gg_name|case when a.gl_flag='xs' then a.gl_djh end", true, "xs",
     false, false, true, COLS(kCktj), StatsSummary::None, nullptr, 0, COLS(kCktjKinds), "XS,LY", R::BothPrices,
     "cktjb.fr3", "cktjb", nullptr, nullptr, StatsTitle::None, false, false, nullptr},
    {"TF_Cktktj", "F_Cktktj", "退库统计表", "xt", "lt", kCus, true, "客户/部门：", false, "", "商品名称或编码：",
     "a.g_sn|a.g_name|a.g_jm|a.gg_name|a.gl_djh", false, "", false, false, false, COLS(kCktktj), StatsSummary::None,
     nullptr, 0, COLS(kCktktjKinds), "XT,LT", R::BothPrices, "tktjb.fr3", "tktjb", nullptr, nullptr,
     StatsTitle::None, false, false, nullptr},
    {"TF_Fhdzd", "F_Fhdzd", "发货对帐单", "xs,xt", "ly,lt", kCus, true, "客户/部门：", true, "", "商品名称或编码：",
     "a.g_sn|a.g_name|a.g_jm", true, "", false, true, false, COLS(kFhdzd), StatsSummary::None, nullptr, 0,
     COLS(kShipKinds), "XS,LY,XT,LT", R::BothPrices, "fhdzd.fr3", "fhdzd", nullptr, nullptr, StatsTitle::Partner, true,
     false, "xs"},
    {"TF_Shdzd", "F_Shdzd", "收货对帐单", "cj,ct", "sc,st", kSup, true, "供货商/部门：", true, "", "商品名称或编码：",
     "a.g_sn|a.g_name|a.g_jm", true, "", false, true, false, COLS(kShdzd), StatsSummary::None, nullptr, 0,
     COLS(kReceiptKinds), "CJ,SC,CT,ST", R::PurchasePrice, "shdzd.fr3", "shdzd", nullptr, nullptr, StatsTitle::None,
     true, false, "cj"},
    {"TF_Fhcb", "F_Fhcb", "发货成本统计", "xs", "ly", kCus, true, "客户/部门：", true, "", "商品名称或编码：",
     "a.g_sn|a.g_name|a.g_jm", true, "", true, false, false, COLS(kFhcb), StatsSummary::ShipmentCost, COLS(kFhcbSum),
     COLS(kShipKinds), "XS,LY", R::BothPrices, "fhcbdjb.fr3", "fhcbdjb", "fhcbhzb.fr3", "fhcbhzb", StatsTitle::Caption,
     false, true, nullptr},
    {"TF_Xsmltj", "F_Xsmltj", "销售毛利统计表", "xs,xt", "", kCus, false, "客户/部门：", true, "", "商品或客户地址：",
     "a.g_sn|a.g_name|a.g_jm|a.ck_name", true, "xs,xt", true, true, false, COLS(kXsmltj), StatsSummary::SalesMargin,
     COLS(kXsmltjSum), COLS(kMarginKinds), "XS,XT", R::BothPrices, "xsmldjb.fr3", "xsmldjb", "xsmlhzb.fr3", "xsmlhzb",
     StatsTitle::None, false, true, nullptr},
};
#undef COLS

} // namespace

// The array is static, so the pointer stays valid and indexes up to statsWindowCount rows.
const StatsWindowFacts *statsWindows() { return kWindows; }

int statsWindowCount() { return int(std::size(kWindows)); }

const StatsWindowFacts *statsWindow(const QString &form)
{
    // Exact, case-sensitive match on the registry name; the first matching row wins.
    for (const StatsWindowFacts &w : kWindows)
        if (form == QLatin1String(w.form)) return &w;
    // An unknown name gives nullptr.
    return nullptr;
}
