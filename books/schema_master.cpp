// Master data: products and their classes, units, barcodes, kit bills and
// storage locations, warehouses, suppliers, customers, regions, staff,
// departments, quotations, contracts and contact logs.
//
// The table definitions are the source of the schema; tests/data/schema/ lists
// the same columns for the schema test.
#include "base/clock.h"
#include "books/para.h"
#include "books/schema.h"

// Returns a fixed list of table definitions for master data. Each entry holds a table name, its
// columns as name and SQL type pairs, and either a capture-less lambda that inserts starting rows
// or nullptr when the table starts empty. Seed values refer to one another across tables by code
// or by name, so the entries below are linked: changing a code in one seed can leave another seed
// pointing at a row that no longer exists.
const std::vector<TableDef> &masterTables()
{
    // A function-local static, so the vector is built once, on the first call, and C++ makes that
    // first build thread-safe. The lambdas stored in it are not run here. Calls such as
    // todayText(), todayPlusMonthsText() and the read of brandName happen only when a seed lambda
    // runs, so seeded dates and names reflect that moment, not program start.
    static const std::vector<TableDef> tables = {
    // product class tree.
    {"jxc_goodsclass",
     {
         {"gc_sn", "varchar(32)"}, {"gc_name", "nvarchar(64)"}, {"gc_jm", "varchar(32)"}, {"gc_key", "int"},
         {"gc_pid", "int"}, {"gc_cid", "int"},
     },
     [] {
         // Seeds a two-level tree in which gc_pid holds the gc_cid of the parent. The root "所有类别"
         // has gc_pid 0, gc_cid 1 and no gc_sn. The default class "默认类别" has gc_pid 1, which
         // points at the root, and gc_cid 2 with gc_sn "1000". The product pseudo-row seeded below
         // uses gc_cid 2, so that number must stay the id of the default class.
         insertRows("jxc_goodsclass", {"gc_name", "gc_pid", "gc_cid", "gc_sn", "gc_jm", "gc_key"},
                    {
                        {QStringLiteral("所有类别"), 0, 1, QString(QLatin1String("")), QStringLiteral("SYLB"), 1},
                        {QStringLiteral("默认类别"), 1, 2, QStringLiteral("1000"), QStringLiteral("MRLB"), 2},
                    });
     }},
    // product master; one row per product, plus the discount pseudo-product "00000000".
    {"jxc_goods",
     {
         {"g_sn", "varchar(32)"}, {"g_name", "nvarchar(128)"}, {"g_jm", "varchar(64)"}, {"g_jj", "numeric(28,8)"},
         {"g_sj", "numeric(28,8)"}, {"g_sj1", "numeric(28,8)"}, {"g_sj2", "numeric(28,8)"},
         {"g_sj3", "numeric(28,8)"}, {"g_sj4", "numeric(28,8)"}, {"g_sj5", "numeric(28,8)"},
         {"g_lsj", "numeric(28,8)"}, {"g_zdkc", "int"}, {"g_tjsp", "bit"}, {"g_sccs", "nvarchar(200)"},
         {"g_bz", "nvarchar(200)"}, {"g_kc", "numeric(28,8)"}, {"g_zhxs", "numeric(28,8)"}, {"g_gdcbj", "bit"},
         {"dw_name2", "nvarchar(64)"}, {"g_scjj", "numeric(28,8)"}, {"g_cbj", "numeric(28,8)"}, {"g_cgpl", "int"},
         {"g_xspl", "int"}, {"g_jy", "bit"}, {"bl", "int"}, {"g_tclb", "int"}, {"g_tclr", "numeric(28,8)"},
         {"g_tc", "numeric(28,8)"}, {"g_sptm", "nvarchar(64)"}, {"g_sptm2", "nvarchar(64)"},
         {"g_pjjj", "numeric(28,8)"}, {"g_zbq", "varchar(64)"}, {"g_dzll", "numeric(28,8)"},
         {"g_hyj", "numeric(28,8)"}, {"g_tj", "numeric(28,8)"}, {"g_tjqx", "bit"}, {"g_ks", "varchar(32)"},
         {"g_js", "varchar(32)"}, {"g_dxdz", "bit"}, {"g_updatepos", "varchar(64)"}, {"g_iszp", "bit"},
         {"g_zpjf", "numeric(28,8)"}, {"g_clxs", "numeric(28,8)"}, {"g_yjlx", "nvarchar(64)"},
         {"g_tym", "nvarchar(64)"}, {"hj_name", "nvarchar(64)"}, {"g_sy", "bit"}, {"g_tcje", "numeric(28,8)"},
         {"g_bzq", "numeric(28,8)"}, {"g_tssp", "bit"}, {"g_hyrdz", "bit"}, {"g_tsjf", "numeric(28,8)"},
         {"gc_cid", "int"}, {"gc_sn", "varchar(32)"}, {"dw_name", "nvarchar(64)"}, {"gg_name", "nvarchar(64)"},
         {"color_name", "nvarchar(64)"}, {"g_zczhyxq", "varchar(16)"}, {"g_zczh1", "nvarchar(64)"},
         {"g_zczh2", "nvarchar(64)"}, {"g_zczh3", "nvarchar(64)"}, {"g_zczh4", "nvarchar(64)"},
         {"g_zczh5", "nvarchar(64)"}, {"gg_jm", "nvarchar(64)"}, {"color_jm", "nvarchar(64)"},
         {"g_spm", "nvarchar(64)"}, {"g_ybbh", "nvarchar(64)"}, {"ghs_sn", "varchar(8)"},
     },
     [] {
         // Inserts the discount pseudo-product "00000000". It is the same code that jxc_kcsp keeps
         // a row for in every warehouse. The 40 column names and 40 values are matched by
         // position, so adding a column means adding a value at the same index. Example: index 16
         // is g_zhxs = 1, index 33 is gc_cid = 2 (the default class), and the last is ghs_sn =
         // "100001" (the seeded supplier). Columns not named here, such as g_sj and g_tclr, take
         // the column default.
         insertRow("jxc_goods", {"g_sn", "g_name", "g_jm", "g_jj", "g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj", "g_zdkc", "g_tjsp", "g_sccs", "g_bz", "g_kc", "g_zhxs", "g_scjj", "g_cbj", "g_cgpl", "g_xspl", "g_jy", "g_tclb", "g_tc", "g_sptm", "g_pjjj", "g_dzll", "g_hyj", "g_tj", "g_tjqx", "g_dxdz", "g_iszp", "g_zpjf", "gc_cid", "gc_sn", "dw_name", "gg_name", "color_name", "g_zczhyxq", "ghs_sn"},
                   {QStringLiteral("00000000"), QStringLiteral("优惠商品"), QStringLiteral("YHSP"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, QString(QLatin1String("")), QStringLiteral("在销售或进货有优惠时,平衡商品总额!"), 0, 1, 0, 0, 0, 0, 1, 0, 0, QString(QLatin1String("")), 0, 1, 0, 0, 0, 0, 0, 0, 2, QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QStringLiteral("2100-12-31"), QStringLiteral("100001")});
     }},
    // units of measure.
    {"jxc_dw",
     {
         {"dw_sn", "varchar(8)"}, {"dw_name", "nvarchar(64)"},
     },
     [] {
         // Five units with codes 100001 to 100005. Products and their auxiliary units store the
         // unit by dw_name, not by dw_sn, so the name is what links rows here to jxc_goods and
         // jxc_goodsdw. The discount pseudo-product leaves its dw_name empty.
         insertRows("jxc_dw", {"dw_sn", "dw_name"},
                    {
                        {QStringLiteral("100001"), QStringLiteral("张")},
                        {QStringLiteral("100002"), QStringLiteral("盒")},
                        {QStringLiteral("100003"), QStringLiteral("袋")},
                        {QStringLiteral("100004"), QStringLiteral("箱")},
                        {QStringLiteral("100005"), QStringLiteral("瓶")},
                    });
     }},
    // auxiliary units of a product, with their own barcode, factor and prices.
    {"jxc_goodsdw",
     {
         {"g_sn", "varchar(32)"}, {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"},
         {"g_zhxs", "numeric(28,8)"}, {"g_jj", "numeric(28,8)"}, {"g_sj", "numeric(28,8)"},
         {"g_sj1", "numeric(28,8)"}, {"g_sj2", "numeric(28,8)"}, {"g_sj3", "numeric(28,8)"},
         {"g_sj4", "numeric(28,8)"}, {"g_sj5", "numeric(28,8)"}, {"g_lsj", "numeric(28,8)"},
         {"g_scjj", "numeric(28,8)"}, {"g_cbj", "numeric(28,8)"}, {"g_pjjj", "numeric(28,8)"},
     },
     nullptr},
    // extra barcodes of a product.
    {"jxc_goodstm",
     {
         {"g_sn", "varchar(32)"}, {"g_tmbz", "nvarchar(32)"}, {"g_sptm", "varchar(64)"},
     },
     nullptr},
    // named extra prices of a product.
    {"jxc_goodsprice",
     {
         {"gp_name", "varchar(32)"}, {"gp_price", "numeric(28,8)"}, {"g_sn", "varchar(32)"},
     },
     nullptr},
    // colour list.
    {"jxc_color",
     {
         {"color_sn", "varchar(8)"}, {"color_name", "nvarchar(64)"},
     },
     [] {
         // Four colours. jxc_goods keeps color_name and color_jm but no colour code, so a
         // product's colour is matched against this list by name.
         insertRows("jxc_color", {"color_sn", "color_name"},
                    {
                        {QStringLiteral("100001"), QStringLiteral("透明")},
                        {QStringLiteral("100002"), QStringLiteral("绿")},
                        {QStringLiteral("100003"), QStringLiteral("橙")},
                        {QStringLiteral("100004"), QStringLiteral("白")},
                    });
     }},
    // product models (规格型号).
    {"jxc_ggxh",
     {
         {"gg_sn", "varchar(8)"}, {"gg_name", "nvarchar(64)"},
     },
     [] {
         // Three models. Products store gg_name and gg_jm rather than gg_sn, so the text in
         // gg_name is the value carried into jxc_goods and the stock ledger rows.
         insertRows("jxc_ggxh", {"gg_sn", "gg_name"},
                    {
                        {QStringLiteral("100001"), QStringLiteral("500ml")},
                        {QStringLiteral("100002"), QStringLiteral("100ml")},
                        {QStringLiteral("100003"), QStringLiteral("100g*24袋")},
                    });
     }},
    // generic-name list.
    {"jxc_tym",
     {
         {"g_tym", "nvarchar(64)"}, {"tym_sn", "varchar(8)"},
     },
     nullptr},
    // storage locations.
    {"jxc_hjxx",
     {
         {"hgl_djh", "varchar(8)"}, {"hj_name", "nvarchar(64)"}, {"hj_wz", "nvarchar(32)"},
         {"hj_flag", "varchar(1)"},
     },
     [] {
         // A single default storage location, "默认货架" at "默认位置", with hj_flag "1". jxc_goods refers
         // to a location through hj_name only.
         insertRow("jxc_hjxx", {"hgl_djh", "hj_name", "hj_wz", "hj_flag"},
                   {QStringLiteral("100001"), QStringLiteral("默认货架"), QStringLiteral("默认位置"), QStringLiteral("1")});
     }},
    // bill of components of a kit product: one row per component.
    {"jxc_plxx",
     {
         {"g_sn", "varchar(32)"}, {"pl_gsn", "varchar(32)"}, {"ck_sn", "varchar(8)"}, {"pl_sl", "numeric(28,8)"},
         {"pl_wh", "nvarchar(255)"}, {"pl_note", "nvarchar(200)"}, {"pl_flag", "varchar(1)"},
     },
     nullptr},
    // split and bundle templates, laid out like jxc_plxx.
    {"jxc_cfkbmb",
     {
         {"g_sn", "varchar(32)"}, {"pl_gsn", "varchar(32)"}, {"ck_sn", "varchar(8)"}, {"pl_sl", "numeric(28,8)"},
         {"pl_wh", "nvarchar(255)"}, {"pl_note", "nvarchar(200)"}, {"pl_flag", "varchar(2)"},
     },
     nullptr},
    // warehouses.
    {"jxc_ckxx",
     {
         {"ck_sn", "varchar(8)"}, {"ck_name", "nvarchar(64)"}, {"ck_jm", "varchar(32)"}, {"ck_fzr", "varchar(32)"},
         {"ck_aname", "nvarchar(200)"}, {"ck_asn", "varchar(200)"}, {"ck_tele", "varchar(32)"},
         {"ck_address", "nvarchar(64)"}, {"ck_note", "nvarchar(200)"}, {"ck_default", "bit"}, {"ck_pos", "bit"},
     },
     [] {
         // Seeds the main warehouse "100001" and marks it with ck_default and ck_pos both set to
         // 1. ck_aname and ck_asn are comma-terminated lists, "admin," and "100001,", the same
         // pattern as kh_uname and kh_usn in the customer seed. Here "100001" is the code of the
         // default staff member seeded in jxc_user. ck_tele and ck_address are not listed and take
         // the column default.
         insertRow("jxc_ckxx", {"ck_sn", "ck_name", "ck_jm", "ck_fzr", "ck_aname", "ck_asn", "ck_note", "ck_default", "ck_pos"},
                   {QStringLiteral("100001"), QStringLiteral("主仓库"), QStringLiteral("ZCK"), QStringLiteral("小李"), QStringLiteral("admin,"), QStringLiteral("100001,"), QStringLiteral("各种商品"), 1, 1});
     }},
    // suppliers, with the licences that the medical-device trade requires and their expiry dates.
    {"jxc_ghsxx",
     {
         {"ghs_sn", "varchar(8)"}, {"ghs_name", "nvarchar(128)"}, {"ghs_jm", "varchar(128)"},
         {"ghs_lxr", "nvarchar(32)"}, {"ghs_tele", "varchar(64)"}, {"ghs_address", "nvarchar(128)"},
         {"ghs_zczh", "varchar(64)"}, {"ghs_xkzh", "varchar(64)"}, {"ghs_xkrq", "varchar(16)"}, {"ghs_jy", "bit"},
         {"ghs_note", "nvarchar(200)"}, {"ghs_shr", "nvarchar(32)"}, {"ghs_jyfw", "nvarchar(200)"},
         {"ghs_lwje", "numeric(28,8)"}, {"ghs_default", "bit"}, {"ghs_pl", "int"}, {"ck_sn", "varchar(8)"},
         {"ck_name", "nvarchar(64)"}, {"ghs_forbid", "bit"}, {"gt_name", "nvarchar(32)"},
         {"z_name", "nvarchar(32)"}, {"ghs_fr", "nvarchar(32)"}, {"ghs_frno", "varchar(32)"},
         {"ghs_http", "varchar(64)"}, {"ghs_khh", "nvarchar(32)"}, {"ghs_yhzh", "varchar(32)"},
         {"ghs_yyzzh", "varchar(32)"}, {"ghs_gsp", "varchar(32)"}, {"ghs_gmp", "varchar(32)"},
         {"ghs_wtsh", "varchar(32)"}, {"ghs_zlbzxy", "varchar(32)"}, {"ghs_yyrq", "varchar(16)"},
         {"ghs_gsprq", "varchar(16)"}, {"ghs_gmprq", "varchar(16)"}, {"ghs_wtrq", "varchar(16)"},
         {"ghs_zlrq", "varchar(16)"}, {"ghs_qyxz", "varchar(1)"}, {"ghs_zczj", "varchar(16)"},
         {"ghs_zlrzqk", "varchar(32)"}, {"ghs_zlrzrq", "varchar(16)"}, {"ghs_ypjyxkz", "nvarchar(64)"},
         {"ghs_ypjyxkzrq", "varchar(16)"}, {"ghs_spjyxkz", "nvarchar(64)"}, {"ghs_spjyxkzrq", "varchar(16)"},
         {"ghs_ylqxxkz", "nvarchar(64)"}, {"ghs_ylqxxkzrq", "varchar(16)"}, {"ghs_elbapz", "nvarchar(64)"},
         {"ghs_elbapzrq", "varchar(16)"}, {"ghs_wtr", "nvarchar(16)"}, {"ghs_wtrno", "nvarchar(32)"},
         {"ghs_wtrrq1", "varchar(16)"}, {"ghs_wtrrq2", "varchar(16)"},
     },
     [] {
         // Inserts the default supplier "100001", which the product pseudo-row names in its
         // ghs_sn. Names and values line up by position. The pair ck_sn "-1" and ck_name "所有仓库"
         // also appears in the customer and staff seeds, for a row not tied to one warehouse. The
         // licence dates come from todayPlusMonthsText(120), except ghs_yyrq, which uses 240.
         // ghs_wtrrq1 uses todayText(), so each date is computed when the lambda runs. gt_name is
         // stored as plain text, "经营企业", and not as a code from jxc_ghstype.
         insertRow("jxc_ghsxx", {"ghs_sn", "ghs_name", "ghs_jm", "ghs_lxr", "ghs_tele", "ghs_address", "ghs_zczh", "ghs_xkzh", "ghs_xkrq", "ghs_jy", "ghs_note", "ghs_shr", "ghs_jyfw", "ghs_lwje", "ghs_default", "ghs_pl", "ck_sn", "ck_name", "ghs_forbid", "gt_name", "z_name", "ghs_fr", "ghs_frno", "ghs_http", "ghs_khh", "ghs_yhzh", "ghs_yyzzh", "ghs_gsp", "ghs_gmp", "ghs_wtsh", "ghs_zlbzxy", "ghs_yyrq", "ghs_gsprq", "ghs_gmprq", "ghs_wtrq", "ghs_zlrq", "ghs_qyxz", "ghs_zczj", "ghs_zlrzqk", "ghs_zlrzrq", "ghs_ypjyxkzrq", "ghs_spjyxkz", "ghs_spjyxkzrq", "ghs_ylqxxkz", "ghs_ylqxxkzrq", "ghs_elbapz", "ghs_elbapzrq", "ghs_wtr", "ghs_wtrno", "ghs_wtrrq1", "ghs_wtrrq2"},
                   {QStringLiteral("100001"), QStringLiteral("普通供货商"), QStringLiteral("PTGHS"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), todayPlusMonthsText(120), 0, QStringLiteral("普通供货商为一些零碎的，不固定的商品供货商"), QString(QLatin1String("")), QString(QLatin1String("")), 0, 1, 0, QStringLiteral("-1"), QStringLiteral("所有仓库"), 0, QStringLiteral("经营企业"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), todayPlusMonthsText(240), todayPlusMonthsText(120), todayPlusMonthsText(120), todayPlusMonthsText(120), todayPlusMonthsText(120), QStringLiteral("1"), QString(QLatin1String("")), QString(QLatin1String("")), todayPlusMonthsText(120), todayPlusMonthsText(120), QString(QLatin1String("")), todayPlusMonthsText(120), QString(QLatin1String("")), todayPlusMonthsText(120), QString(QLatin1String("")), todayPlusMonthsText(120), QString(QLatin1String("")), QString(QLatin1String("")), todayText(), todayPlusMonthsText(120)});
     }},
    // supplier types.
    {"jxc_ghstype",
     {
         {"gt_sn", "varchar(8)"}, {"gt_name", "nvarchar(32)"}, {"gt_default", "bit"},
     },
     [] {
         // Three supplier grades, A, B and C. All have gt_default 0, so none is flagged as the
         // default type.
         insertRows("jxc_ghstype", {"gt_sn", "gt_name", "gt_default"},
                    {
                        {QStringLiteral("100001"), QStringLiteral("A级供货商"), 0},
                        {QStringLiteral("100002"), QStringLiteral("B级供货商"), 0},
                        {QStringLiteral("100003"), QStringLiteral("C级供货商"), 0},
                    });
     }},
    // customers.
    {"jxc_khxx",
     {
         {"kh_sn", "varchar(8)"}, {"kh_name", "nvarchar(128)"}, {"kh_jm", "varchar(128)"},
         {"kh_lxr", "nvarchar(32)"}, {"kh_tele", "varchar(64)"}, {"kh_address", "nvarchar(128)"},
         {"kh_zczh", "varchar(64)"}, {"kh_xkzh", "varchar(64)"}, {"kh_note", "nvarchar(200)"},
         {"kh_lwje", "numeric(28,8)"}, {"kh_default", "bit"}, {"kh_pl", "int"}, {"ck_sn", "varchar(8)"},
         {"ck_name", "nvarchar(64)"}, {"kh_forbid", "bit"}, {"kh_uname", "nvarchar(200)"},
         {"kh_usn", "varchar(200)"}, {"kt_sn", "varchar(8)"}, {"kt_name", "nvarchar(32)"},
         {"z_name", "nvarchar(32)"},
     },
     [] {
         // Inserts the default customer "100001" with kh_default 1, linked to all warehouses
         // through ck_sn "-1". kh_uname and kh_usn name the default staff member as
         // comma-terminated lists. The pair kt_sn "1000" and kt_name "零售客户" matches the first row
         // seeded into jxc_khtype, so those two seeds must change together. kh_address holds a
         // text telling the user where in the settings the company header is edited.
         insertRow("jxc_khxx", {"kh_sn", "kh_name", "kh_jm", "kh_lxr", "kh_tele", "kh_address", "kh_zczh", "kh_xkzh", "kh_note", "kh_lwje", "kh_default", "kh_pl", "ck_sn", "ck_name", "kh_forbid", "kh_uname", "kh_usn", "kt_sn", "kt_name", "z_name"},
                   {QStringLiteral("100001"), QStringLiteral("普通客户"), QStringLiteral("PTKH"), QString(QLatin1String("")), QString(QLatin1String("")), QStringLiteral("系统设置—设置—公司信息修改抬头"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, 1, 0, QStringLiteral("-1"), QStringLiteral("所有仓库"), 0, QStringLiteral("默认员工,"), QStringLiteral("100001,"), QStringLiteral("1000"), QStringLiteral("零售客户"), QString(QLatin1String(""))});
     }},
    // customer levels; the level selects the sale price column (retail, levels one to five).
    {"jxc_khtype",
     {
         {"kt_sn", "varchar(8)"}, {"kt_name", "nvarchar(32)"}, {"kt_default", "bit"},
     },
     [] {
         // Six customer levels, with codes 1000 to 1005 in ascending order, starting with retail
         // and then levels one to five. All have kt_default 0. Code 1000 is the level that the
         // default customer row refers to.
         insertRows("jxc_khtype", {"kt_sn", "kt_name", "kt_default"},
                    {
                        {QStringLiteral("1000"), QStringLiteral("零售客户"), 0},
                        {QStringLiteral("1001"), QStringLiteral("一级"), 0},
                        {QStringLiteral("1002"), QStringLiteral("二级"), 0},
                        {QStringLiteral("1003"), QStringLiteral("三级"), 0},
                        {QStringLiteral("1004"), QStringLiteral("四级"), 0},
                        {QStringLiteral("1005"), QStringLiteral("五级"), 0},
                    });
     }},
    // regions, shared by customers and suppliers.
    {"jxc_zone",
     {
         {"z_sn", "varchar(8)"}, {"z_name", "nvarchar(32)"}, {"z_jm", "varchar(32)"}, {"z_default", "bit"},
     },
     [] {
         // Three regions. Customers and suppliers store a region by z_name only. The default
         // customer and the default supplier leave it empty.
         insertRows("jxc_zone", {"z_sn", "z_name", "z_jm", "z_default"},
                    {
                        {QStringLiteral("100001"), QStringLiteral("省会地区"), QStringLiteral("SHDQ"), 0},
                        {QStringLiteral("100002"), QStringLiteral("地市区域"), QStringLiteral("DSQY"), 0},
                        {QStringLiteral("100003"), QStringLiteral("其他区域"), QStringLiteral("QTQY"), 0},
                    });
     }},
    // staff (handlers and salesmen).
    {"jxc_user",
     {
         {"u_sn", "varchar(8)"}, {"u_name", "nvarchar(32)"}, {"u_jm", "varchar(32)"}, {"u_duty", "nvarchar(32)"},
         {"u_tele", "varchar(32)"}, {"u_address", "nvarchar(128)"}, {"u_note", "nvarchar(200)"},
         {"u_tc", "numeric(28,8)"}, {"u_cgpl", "int"}, {"u_xspl", "int"}, {"u_cg", "bit"}, {"u_xs", "bit"},
         {"u_kc", "bit"}, {"u_jy", "bit"}, {"u_tcfs", "int"}, {"u_zdlr", "numeric(28,8)"},
         {"u_tctxt", "nvarchar(8)"}, {"ck_sn", "varchar(8)"}, {"ck_name", "nvarchar(64)"},
         {"u_fdmc", "varchar(64)"},
     },
     [] {
         // Inserts the default staff member "100001", "默认员工", with u_cg, u_xs and u_kc set to 1
         // and u_jy set to 0. The commission method is given twice: as u_tcfs 0 and as the label
         // u_tctxt "按销售额提成", which fits its nvarchar(8). ck_sn "-1" links the staff member to all
         // warehouses. u_note and u_fdmc are not set.
         insertRow("jxc_user", {"u_sn", "u_name", "u_jm", "u_duty", "u_tele", "u_address", "u_tc", "u_cgpl", "u_xspl", "u_cg", "u_xs", "u_kc", "u_jy", "u_tcfs", "u_zdlr", "u_tctxt", "ck_sn", "ck_name"},
                   {QStringLiteral("100001"), QStringLiteral("默认员工"), QStringLiteral("MRYG"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, 0, 0, 1, 1, 1, 0, 0, 0, QStringLiteral("按销售额提成"), QStringLiteral("-1"), QStringLiteral("所有仓库")});
     }},
    // departments.
    {"jxc_dept",
     {
         {"de_sn", "varchar(8)"}, {"de_name", "nvarchar(64)"},
     },
     [] {
         // A single default department, "100001". Expense and income vouchers in jxc_yyfy refer to
         // a department through de_sn.
         insertRow("jxc_dept", {"de_sn", "de_name"},
                   {QStringLiteral("100001"), QStringLiteral("默认部门")});
     }},
    // supplier price quotations per product.
    {"jxc_ghsbj",
     {
         {"g_sn", "varchar(32)"}, {"gb_bj", "numeric(28,8)"}, {"ghs_sn", "varchar(8)"}, {"gb_bjrq", "varchar(32)"},
         {"u_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"gb_note", "nvarchar(200)"},
     },
     nullptr},
    // customer price quotations per product.
    {"jxc_khbj",
     {
         {"g_sn", "varchar(32)"}, {"kb_bj", "numeric(28,8)"}, {"kh_sn", "varchar(8)"}, {"kb_bjrq", "varchar(32)"},
         {"u_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"kb_note", "nvarchar(200)"},
     },
     nullptr},
    // maintenance workers ("养护员") for the care of stored devices and after-sales service.
    {"jxc_azg",
     {
         {"az_sn", "varchar(8)"}, {"az_name", "nvarchar(32)"}, {"az_jm", "varchar(32)"}, {"az_duty", "varchar(32)"},
         {"az_tele", "varchar(32)"}, {"az_address", "varchar(128)"},
     },
     [] {
         // A single default maintenance worker, "100001", "默认维护员", with duty, telephone and
         // address left empty.
         insertRow("jxc_azg", {"az_sn", "az_name", "az_jm", "az_duty", "az_tele", "az_address"},
                   {QStringLiteral("100001"), QStringLiteral("默认维护员"), QStringLiteral("MRWHY"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String(""))});
     }},
    // branch stores.
    {"jxc_fd",
     {
         {"fd_sn", "varchar(8)"}, {"fd_name", "varchar(64)"}, {"fd_dcrq", "varchar(32)"},
     },
     [] {
         // Builds the flagship store name by joining brandName and "旗舰店" when the lambda runs, and
         // leaves fd_dcrq empty. The table that follows, jxc_lsfdxx, is the only table in this
         // list with a NOT NULL column, fd_sn.
         insertRow("jxc_fd", {"fd_sn", "fd_name", "fd_dcrq"},
                   {QStringLiteral("100001"), brandName + QStringLiteral("旗舰店"), QString(QLatin1String(""))});
     }},
    // branch store details.
    {"jxc_lsfdxx",
     {
         {"fd_sn", "varchar(8) not null"}, {"fd_name", "varchar(64)"}, {"fd_lxr", "varchar(32)"},
         {"fd_tele", "varchar(32)"}, {"fd_address", "varchar(128)"}, {"fd_note", "nvarchar(200)"},
     },
     nullptr},
    // contracts and attachments linked to documents.
    {"jxc_htgl",
     {
         {"gl_djh", "varchar(16)"}, {"ht_sn", "varchar(8)"}, {"ht_rq", "varchar(32)"}, {"ht_name", "nvarchar(64)"},
         {"ht_jm", "varchar(32)"}, {"ht_note", "text"}, {"ht_path", "nvarchar(128)"}, {"ht_fujian", "varchar(32)"},
         {"ht_fjname", "nvarchar(64)"}, {"ht_type", "varchar(4)"}, {"a_name", "nvarchar(32)"},
         {"u_sn", "varchar(8)"}, {"ghs_sn", "varchar(8)"},
     },
     nullptr},
    // customer contracts.
    {"jxc_khhtgl",
     {
         {"ht_sn", "varchar(8)"}, {"ht_rq", "varchar(32)"}, {"ht_name", "nvarchar(64)"},
         {"ht_path", "nvarchar(128)"}, {"ht_jm", "varchar(32)"}, {"u_sn", "varchar(8)"}, {"kh_sn", "varchar(8)"},
     },
     nullptr},
    // supplier contact log.
    {"jxc_ghslx",
     {
         {"lx_rq", "varchar(32)"}, {"lx_note", "text"}, {"u_sn", "varchar(8)"}, {"ghs_sn", "varchar(8)"},
     },
     nullptr},
    // customer contact log.
    {"jxc_khlx",
     {
         {"lx_rq", "varchar(32)"}, {"lx_note", "text"}, {"u_sn", "varchar(8)"}, {"kh_sn", "varchar(8)"},
     },
     nullptr},
    // salesman diary.
    {"jxc_ywyrz",
     {
         {"rz_rq", "varchar(32)"}, {"rz_note", "text"}, {"u_sn", "varchar(8)"},
     },
     nullptr},
    // product reminders.
    {"jxc_goodsremind",
     {
         {"gr_mode", "varchar(1)"}, {"gr_date", "varchar(64)"}, {"gr_note", "text"}, {"gr_time", "varchar(32)"},
         {"gr_obj", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"g_sn", "varchar(32)"},
     },
     nullptr},
    };
    // Every call returns the same static vector by const reference, so callers share one copy that
    // cannot be modified and that lives until the program exits.
    return tables;
}
