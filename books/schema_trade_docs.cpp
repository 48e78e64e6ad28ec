// Purchase and sales documents: orders, receipts, returns, sales, exchanges,
// customer goods loans, and the remark and waybill lists.
//
// The table definitions are the source of the schema; tests/data/schema/ lists
// the same columns for the schema test.
#include "books/schema.h"

// Returns the column layout of the 22 trade-document tables as one shared list. Each entry holds a
// table name, its columns as name and SQL type pairs in declared order, and a third member that is
// nullptr in every entry here. All tables except jxc_djbz carry a gl_djh varchar(16) column.
// Header tables and their line tables repeat that column, for example jxc_cgd with jxc_cgsp.
// Amounts and quantities use numeric(28,8), meaning 28 digits with 8 of them after the point. That
// leaves 20 integer digits, so 12345678901234567890.12345678 fits but a 21-digit whole part does
// not.
const std::vector<TableDef> &tradeDocTables()
{
    // As a function-local static, the list is built only on the first call, and every later call
    // returns the same object. Since C++11, concurrent first calls wait for that single
    // initialization rather than building it twice. Because it is const, no caller can add, drop
    // or reorder tables or columns at run time. A column change has to be made in the initializer
    // below.
    static const std::vector<TableDef> tables = {
    // purchase order header (prefix "CD").
    {"jxc_cgd",
     {
         {"gl_djh", "varchar(16)"}, {"ghs_sn", "varchar(8)"}, {"ck_sn", "varchar(8)"}, {"j_jhrq", "varchar(32)"},
         {"j_yfje", "numeric(28,8)"}, {"j_sfje", "numeric(28,8)"}, {"u_sn", "varchar(8)"},
         {"j_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"}, {"gl_djh2", "nvarchar(16)"},
         {"j_yhje", "numeric(28,8)"}, {"j_hkje", "numeric(28,8)"}, {"j_th", "int"}, {"j_crk", "bit"},
         {"j_qk", "bit"}, {"j_status", "int"}, {"j_checker", "nvarchar(32)"}, {"j_chkrq", "varchar(16)"},
         {"j_jsfs", "int"}, {"j_kmmc", "nvarchar(32)"}, {"ht_sn", "varchar(8)"}, {"j_dhbz", "int"},
     },
     nullptr},
    // purchase order lines.
    {"jxc_cgsp",
     {
         {"gl_djh", "varchar(16)"}, {"jh_dj", "numeric(28,8)"}, {"jh_sl", "numeric(28,8)"},
         {"jh_je", "numeric(28,8)"}, {"jh_tax", "numeric(28,8)"}, {"jh_taxdj", "numeric(28,8)"},
         {"jh_taxje", "numeric(28,8)"}, {"jh_zje", "numeric(28,8)"}, {"jh_rksl", "numeric(28,8)"},
         {"jh_qxsl", "numeric(28,8)"}, {"jh_zsl", "numeric(28,8)"}, {"jh_dzl", "numeric(28,8)"},
         {"gl_djh2", "nvarchar(16)"}, {"jh_bz", "nvarchar(64)"}, {"jh_bz2", "nvarchar(64)"}, {"id2", "int"},
         {"id3", "int"}, {"g_tmbz", "nvarchar(32)"}, {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"},
         {"g_sn", "varchar(32)"}, {"a_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"},
         {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"g_xlh", "text"},
     },
     nullptr},
    // purchase receipt header (prefix "CJ"); posted by `checkCj`.
    {"jxc_jhd",
     {
         {"gl_djh", "varchar(16)"}, {"ghs_sn", "varchar(8)"}, {"ck_sn", "varchar(8)"}, {"j_jhrq", "varchar(32)"},
         {"j_yfje", "numeric(28,8)"}, {"j_sfje", "numeric(28,8)"}, {"u_sn", "varchar(8)"},
         {"j_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"}, {"gl_djh2", "nvarchar(16)"},
         {"j_yhje", "numeric(28,8)"}, {"j_hkje", "numeric(28,8)"}, {"j_th", "int"}, {"j_crk", "bit"},
         {"j_qk", "bit"}, {"j_fpno", "varchar(32)"}, {"j_fpje", "numeric(28,8)"}, {"j_yf", "numeric(28,8)"},
         {"j_bzf", "numeric(28,8)"}, {"j_yffs", "varchar(16)"}, {"j_dhdid", "varchar(16)"}, {"j_status", "int"},
         {"j_checker", "nvarchar(32)"}, {"j_chkrq", "varchar(16)"}, {"j_jsfs", "int"}, {"j_kmmc", "nvarchar(32)"},
         {"ht_sn", "varchar(8)"}, {"j_dhbz", "int"},
     },
     nullptr},
    // purchase receipt lines.
    {"jxc_jhsp",
     {
         {"gl_djh", "varchar(16)"}, {"jh_dj", "numeric(28,8)"}, {"jh_sl", "numeric(28,8)"},
         {"jh_je", "numeric(28,8)"}, {"jh_tax", "numeric(28,8)"}, {"jh_taxdj", "numeric(28,8)"},
         {"jh_taxje", "numeric(28,8)"}, {"jh_zje", "numeric(28,8)"}, {"jh_rksl", "numeric(28,8)"},
         {"jh_qxsl", "numeric(28,8)"}, {"jh_zsl", "numeric(28,8)"}, {"jh_dzl", "numeric(28,8)"},
         {"gl_djh2", "nvarchar(16)"}, {"jh_bz", "nvarchar(64)"}, {"jh_bz2", "nvarchar(64)"}, {"id2", "int"},
         {"id3", "int"}, {"g_tmbz", "nvarchar(32)"}, {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"},
         {"g_sn", "varchar(32)"}, {"a_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"},
         {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"t_jhrq", "varchar(32)"}, {"t_ccbg", "nvarchar(32)"},
         {"t_zlzk", "nvarchar(64)"}, {"t_ysjl", "nvarchar(32)"}, {"t_ysr", "nvarchar(32)"},
         {"t_ysrq", "varchar(16)"}, {"g_xlh", "text"},
     },
     nullptr},
    // purchase return header (prefix "CT"); posted by `checkCt`.
    {"jxc_thd",
     {
         {"gl_djh", "varchar(16)"}, {"ghs_sn", "varchar(8)"}, {"ck_sn", "varchar(8)"}, {"th_thrq", "varchar(32)"},
         {"th_yfje", "numeric(28,8)"}, {"th_sfje", "numeric(28,8)"}, {"th_hkje", "numeric(28,8)"},
         {"u_sn", "varchar(8)"}, {"th_note", "nvarchar(200)"}, {"th_status", "int"}, {"th_checker", "nvarchar(32)"},
         {"th_chkrq", "varchar(16)"}, {"th_jsfs", "int"}, {"th_kmmc", "nvarchar(32)"}, {"th_fpno", "varchar(32)"},
         {"th_fpje", "numeric(28,8)"}, {"a_name", "nvarchar(32)"}, {"th_qk", "bit"},
     },
     nullptr},
    // purchase return lines.
    {"jxc_thsp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"th_dj", "numeric(28,8)"}, {"th_sl", "numeric(28,8)"},
         {"th_dzl", "numeric(28,8)"}, {"th_bz", "nvarchar(64)"}, {"id2", "int"}, {"th_je", "numeric(28,8)"},
         {"th_tax", "numeric(28,8)"}, {"th_taxdj", "numeric(28,8)"}, {"th_taxje", "numeric(28,8)"},
         {"th_zje", "numeric(28,8)"}, {"th_zsl", "numeric(28,8)"}, {"dw_name", "nvarchar(64)"},
         {"g_sptm", "varchar(64)"}, {"idck", "int"}, {"gl_djh2", "varchar(16)"}, {"a_name", "nvarchar(32)"},
         {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"},
         {"g_xlh", "text"},
     },
     nullptr},
    // sales order header (prefix "XD").
    {"jxc_xsd",
     {
         {"gl_djh", "varchar(16)"}, {"kh_sn", "varchar(8)"}, {"ck_sn", "varchar(8)"}, {"ls_xsrq", "varchar(32)"},
         {"ls_yfje", "numeric(28,8)"}, {"ls_sfje", "numeric(28,8)"}, {"u_sn", "varchar(8)"},
         {"ls_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"}, {"gl_djh2", "nvarchar(16)"},
         {"ls_yhje", "numeric(28,8)"}, {"ls_hkje", "numeric(28,8)"}, {"ls_th", "int"}, {"ls_crk", "bit"},
         {"ls_qk", "bit"}, {"ls_fdmc", "varchar(50)"}, {"ls_hy", "varchar(50)"}, {"hy_sn", "varchar(8)"},
         {"ls_ckrq", "varchar(16)"}, {"ls_status", "int"}, {"ls_checker", "nvarchar(32)"},
         {"ls_chkrq", "varchar(16)"}, {"ls_jsfs", "int"}, {"ls_kmmc", "nvarchar(32)"}, {"ht_sn", "varchar(8)"},
         {"ls_dhbz", "int"},
     },
     nullptr},
    // sales order lines.
    {"jxc_xssp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"ls_dj", "numeric(28,8)"}, {"ls_sl", "numeric(28,8)"},
         {"ls_je", "numeric(28,8)"}, {"ls_cbj", "numeric(28,8)"}, {"ls_zcb", "numeric(28,8)"},
         {"ls_cbj2", "numeric(28,8)"}, {"ls_tax", "numeric(28,8)"}, {"ls_taxdj", "numeric(28,8)"},
         {"ls_taxje", "numeric(28,8)"}, {"ls_lsj", "numeric(28,8)"}, {"ls_zje", "numeric(28,8)"},
         {"ls_cksl", "numeric(28,8)"}, {"ls_qxsl", "numeric(28,8)"}, {"a_name", "nvarchar(32)"},
         {"ls_dzl", "numeric(28,8)"}, {"ls_bz", "nvarchar(64)"}, {"ls_bz2", "nvarchar(64)"}, {"id2", "int"},
         {"id3", "int"}, {"ls_zhje", "numeric(28,8)"}, {"ls_dhdj", "numeric(28,8)"}, {"ls_zsl", "numeric(28,8)"},
         {"g_tmbz", "nvarchar(32)"}, {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"},
         {"g_zhxs", "numeric(28,8)"}, {"ls_dhbz", "int"}, {"t_zp", "nvarchar(16)"}, {"ghs_sn", "varchar(8)"},
         {"gl_djh2", "nvarchar(16)"}, {"t_ddh", "varchar(32)"}, {"t_yjrq", "varchar(16)"},
         {"t_jhrq", "varchar(32)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"},
         {"t_mjph", "varchar(64)"}, {"ls_ygmc", "nvarchar(64)"}, {"g_xlh", "text"},
     },
     nullptr},
    // sales header (prefix "XS"), also written for point-of-sale sales; posted by `checkXs`.
    {"jxc_lsxsd",
     {
         {"gl_djh", "varchar(16)"}, {"kh_sn", "varchar(8)"}, {"ck_sn", "varchar(8)"}, {"ls_xsrq", "varchar(32)"},
         {"ls_yfje", "numeric(28,8)"}, {"ls_sfje", "numeric(28,8)"}, {"u_sn", "varchar(8)"},
         {"ls_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"}, {"gl_djh2", "nvarchar(16)"},
         {"ls_yhje", "numeric(28,8)"}, {"ls_hkje", "numeric(28,8)"}, {"ls_dzl", "numeric(28,8)"}, {"ls_th", "int"},
         {"ls_crk", "bit"}, {"ls_qk", "bit"}, {"ls_fdmc", "varchar(32)"}, {"ls_hy", "varchar(32)"},
         {"ls_ckrq", "varchar(16)"}, {"ls_dhbz", "int"}, {"ls_status", "int"}, {"ls_checker", "nvarchar(32)"},
         {"ls_chkrq", "varchar(16)"}, {"ls_zftype", "varchar(32)"}, {"ls_transactionid", "varchar(64)"},
         {"ls_jsfs", "int"}, {"ls_kmmc", "nvarchar(32)"}, {"ht_sn", "varchar(8)"}, {"ls_fpno", "varchar(32)"},
         {"ls_fpje", "numeric(28,8)"}, {"ls_yf", "numeric(28,8)"}, {"ls_bzf", "numeric(28,8)"},
         {"ls_yffs", "varchar(16)"}, {"ls_lr", "numeric(28,8)"}, {"ls_zt", "varchar(8)"}, {"hy_sn", "varchar(8)"},
         {"pos_xfcs", "int"}, {"pos_sdjf", "int"}, {"pos_zffs", "int"}, {"pos_xj", "numeric(28,8)"},
         {"pos_czk", "numeric(28,8)"}, {"pos_yhk", "numeric(28,8)"}, {"pos_djq", "numeric(28,8)"},
         {"pos_rjid", "varchar(32)"}, {"hy_fdzt", "varchar(32)"}, {"hy_fd", "varchar(32)"},
     },
     nullptr},
    // sales lines, also of point-of-sale sales.
    {"jxc_lsxssp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"ls_dj", "numeric(28,8)"}, {"ls_sl", "numeric(28,8)"},
         {"ls_je", "numeric(28,8)"}, {"ls_cbj", "numeric(28,8)"}, {"ls_zcb", "numeric(28,8)"},
         {"ls_cbj2", "numeric(28,8)"}, {"ls_tax", "numeric(28,8)"}, {"ls_taxdj", "numeric(28,8)"},
         {"ls_taxje", "numeric(28,8)"}, {"ls_lsj", "numeric(28,8)"}, {"ls_zje", "numeric(28,8)"},
         {"ls_cksl", "numeric(28,8)"}, {"ls_qxsl", "numeric(28,8)"}, {"a_name", "nvarchar(32)"},
         {"ls_dzl", "numeric(28,8)"}, {"ls_bz", "nvarchar(64)"}, {"ls_bz2", "nvarchar(64)"}, {"id2", "int"},
         {"id3", "int"}, {"ls_zhje", "numeric(28,8)"}, {"ls_dhdj", "numeric(28,8)"}, {"ls_zsl", "numeric(28,8)"},
         {"g_tmbz", "nvarchar(32)"}, {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"},
         {"g_zhxs", "numeric(28,8)"}, {"ls_dhbz", "int"}, {"t_zp", "nvarchar(16)"}, {"ghs_sn", "varchar(8)"},
         {"gl_djh2", "nvarchar(16)"}, {"idck", "int"}, {"gl_djh3", "nvarchar(16)"}, {"t_ddh", "varchar(32)"},
         {"t_yjrq", "varchar(16)"}, {"t_jhrq", "varchar(32)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"},
         {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"ls_ygmc", "nvarchar(64)"},
         {"t_ccbg", "nvarchar(32)"}, {"t_zlzk", "nvarchar(64)"}, {"t_ysjl", "nvarchar(32)"},
         {"t_ysr", "nvarchar(32)"}, {"t_ysrq", "varchar(16)"}, {"g_xlh", "text"},
         {"ls_cardno", "varchar(32)"}, {"t_cfhm", "nvarchar(32)"}, {"t_phfp", "int"},
     },
     nullptr},
    // staging copy of sales lines; consulted only when a document number with prefix "XS" is drawn or tested for being taken.
    {"jxc_lsxssptemp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"ls_dj", "numeric(28,8)"}, {"ls_sl", "numeric(28,8)"},
         {"ls_zje", "numeric(28,8)"}, {"a_name", "nvarchar(32)"}, {"ls_dzl", "numeric(28,8)"},
         {"ls_bz", "nvarchar(64)"}, {"ls_bz2", "nvarchar(64)"}, {"id2", "int"}, {"id3", "int"},
         {"ls_zhje", "numeric(28,8)"}, {"ls_dhdj", "numeric(28,8)"}, {"ls_zsl", "numeric(28,8)"},
         {"g_tmbz", "nvarchar(32)"}, {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"},
         {"g_zhxs", "numeric(28,8)"}, {"ls_dhbz", "int"}, {"ls_flag", "varchar(8)"}, {"ghs_sn", "varchar(8)"},
         {"idck", "int"}, {"gl_djh2", "nvarchar(16)"}, {"ls_xsrq", "varchar(32)"}, {"t_ph", "varchar(64)"},
         {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"g_xlh", "text"},
     },
     nullptr},
    // sales return header (prefix "XT"), also of point-of-sale returns; posted by `checkXt`.
    {"jxc_xsthd",
     {
         {"gl_djh", "varchar(16)"}, {"kh_sn", "varchar(8)"}, {"ck_sn", "varchar(8)"}, {"th_xsrq", "varchar(32)"},
         {"th_yfje", "numeric(28,8)"}, {"th_sfje", "numeric(28,8)"}, {"th_hkje", "numeric(28,8)"},
         {"u_sn", "varchar(8)"}, {"th_note", "nvarchar(200)"}, {"th_status", "int"}, {"th_checker", "nvarchar(32)"},
         {"th_chkrq", "varchar(16)"}, {"th_jsfs", "int"}, {"th_kmmc", "nvarchar(32)"}, {"th_fpno", "varchar(32)"},
         {"th_fpje", "numeric(28,8)"}, {"a_name", "nvarchar(32)"}, {"th_qk", "bit"}, {"th_zt", "varchar(32)"},
         {"th_fdmc", "varchar(50)"}, {"th_lr", "numeric(28,8)"}, {"hy_sn", "varchar(8)"}, {"pos_zffs", "int"},
         {"pos_xj", "numeric(28,8)"}, {"pos_czk", "numeric(28,8)"}, {"pos_yhk", "numeric(28,8)"},
         {"pos_djq", "numeric(28,8)"}, {"pos_yhje", "numeric(28,8)"}, {"pos_sdjf", "int"},
         {"pos_rjid", "varchar(50)"},
     },
     nullptr},
    // sales return lines.
    {"jxc_xsthsp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"th_dj", "numeric(28,8)"},
         {"th_cbj", "numeric(28,8)"}, {"th_zcb", "numeric(28,8)"}, {"th_sl", "numeric(28,8)"}, {"id2", "int"},
         {"th_je", "numeric(28,8)"}, {"th_tax", "numeric(28,8)"}, {"th_taxdj", "numeric(28,8)"},
         {"th_taxje", "numeric(28,8)"}, {"th_zje", "numeric(28,8)"}, {"th_lsj", "numeric(28,8)"},
         {"a_name", "nvarchar(32)"}, {"th_dzl", "numeric(28,8)"}, {"th_bz", "nvarchar(64)"},
         {"th_zhje", "numeric(28,8)"}, {"th_zsl", "numeric(28,8)"}, {"dw_name", "nvarchar(64)"},
         {"g_sptm", "varchar(64)"}, {"g_zhxs", "numeric(28,8)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"},
         {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"idck", "int"}, {"gl_djh2", "nvarchar(16)"},
         {"g_xlh", "text"},
     },
     nullptr},
    // sales exchange header (prefix "XH"); cancel-audit, printing and number repair handle it, no form enters it.
    {"jxc_xshhd",
     {
         {"gl_djh", "varchar(16)"}, {"kh_sn", "varchar(8)"}, {"ck_sn", "varchar(8)"}, {"ls_xsrq", "varchar(32)"},
         {"ls_yfje", "numeric(28,8)"}, {"ls_sfje", "numeric(28,8)"}, {"u_sn", "varchar(8)"},
         {"ls_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"}, {"gl_djh2", "nvarchar(16)"},
         {"ls_yhje", "numeric(28,8)"}, {"ls_yf", "numeric(28,8)"}, {"ls_bzf", "numeric(28,8)"},
         {"ls_yffs", "varchar(16)"}, {"ls_fdmc", "varchar(50)"}, {"ls_ckrq", "varchar(16)"}, {"ls_status", "int"},
         {"ls_checker", "nvarchar(32)"}, {"ls_chkrq", "varchar(16)"}, {"ls_zftype", "varchar(32)"},
         {"ls_transactionid", "varchar(64)"}, {"ls_jsfs", "int"}, {"ls_kmmc", "nvarchar(32)"}, {"ls_dhbz", "int"},
     },
     nullptr},
    // sales exchange lines: goods going out (ls_dj, ls_sl) and coming back (ls_dj2, ls_sl2).
    {"jxc_xshhsp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"ls_dj", "numeric(28,8)"},
         {"ls_dj2", "numeric(28,8)"}, {"ls_sl", "numeric(28,8)"}, {"ls_sl2", "numeric(28,8)"},
         {"ls_je", "numeric(28,8)"}, {"ls_cbj", "numeric(28,8)"}, {"ls_zcb", "numeric(28,8)"},
         {"ls_cbj2", "numeric(28,8)"}, {"ls_tax", "numeric(28,8)"}, {"ls_taxdj", "numeric(28,8)"},
         {"ls_taxje", "numeric(28,8)"}, {"ls_lsj", "numeric(28,8)"}, {"ls_zje", "numeric(28,8)"},
         {"a_name", "nvarchar(32)"}, {"ls_dzl", "numeric(28,8)"}, {"ls_bz", "nvarchar(64)"},
         {"ls_bz2", "nvarchar(64)"}, {"id2", "int"}, {"id3", "int"}, {"ls_zhje", "numeric(28,8)"},
         {"ls_dhdj", "numeric(28,8)"}, {"ls_dhbz", "int"}, {"t_zp", "nvarchar(16)"}, {"ghs_sn", "varchar(8)"},
         {"gl_djh2", "nvarchar(16)"},
     },
     nullptr},
    // customer goods-loan header; cancel-audit, printing and number repair handle it, no form enters it.
    {"jxc_khjh",
     {
         {"kh_sn", "varchar(8)"}, {"jh_rq", "varchar(32)"}, {"gl_djh", "varchar(16)"}, {"ck_sn", "varchar(8)"},
         {"u_sn", "varchar(8)"}, {"jh_status", "int"}, {"jh_flag", "varchar(2)"}, {"jh_checker", "nvarchar(32)"},
         {"jh_chkrq", "varchar(16)"}, {"a_name", "nvarchar(32)"}, {"jh_note", "nvarchar(200)"},
     },
     nullptr},
    // customer goods-loan lines.
    {"jxc_khjhsp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"jh_dj", "numeric(28,8)"},
         {"jh_zje", "numeric(28,8)"}, {"jh_sl", "numeric(28,8)"}, {"jh_hhsl", "numeric(28,8)"},
         {"jh_xssl", "numeric(28,8)"}, {"jh_sl2", "numeric(28,8)"}, {"jh_yj", "numeric(28,8)"},
         {"jh_yj2", "numeric(28,8)"}, {"jh_zj", "numeric(28,8)"}, {"jh_ts", "numeric(28,8)"},
         {"jh_zzj", "numeric(28,8)"}, {"jh_thyj", "numeric(28,8)"}, {"gl_djh2", "nvarchar(16)"},
         {"jh_flag", "varchar(4)"}, {"jh_kmmc", "nvarchar(32)"}, {"t_ph", "varchar(64)"}, {"t_mjph", "varchar(64)"},
         {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"g_xlh", "text"}, {"id2", "int"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // customer borrowing register; only the year-end closing deletes from it.
    {"jxc_jhgl",
     {
         {"kh_sn", "varchar(8)"}, {"jh_rq", "varchar(32)"}, {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"},
         {"jh_dj", "numeric(28,8)"}, {"jh_sl", "numeric(28,8)"}, {"ck_sn", "varchar(8)"}, {"u_sn", "varchar(8)"},
         {"a_name", "nvarchar(32)"}, {"jh_note", "nvarchar(200)"}, {"jh_flag", "varchar(2)"},
     },
     nullptr},
    // document header laid out like a purchase document; no routine reads or writes it.
    {"jxc_shdj",
     {
         {"gl_djh", "varchar(16)"}, {"ghs_sn", "varchar(8)"}, {"ck_sn", "varchar(8)"}, {"sh_rq", "varchar(32)"},
         {"sh_yfje", "numeric(28,8)"}, {"sh_sfje", "numeric(28,8)"}, {"sh_yhje", "numeric(28,8)"},
         {"u_sn", "varchar(8)"}, {"sh_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"},
         {"gl_djh2", "nvarchar(16)"}, {"sh_th", "int"}, {"sh_flag", "varchar(8)"}, {"sh_djzt", "int"},
         {"sh_kmmc", "nvarchar(32)"},
     },
     nullptr},
    // lines of `jxc_shdj`; no routine reads or writes it.
    {"jxc_shsp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"sh_dj", "numeric(28,8)"}, {"sh_sl", "numeric(28,8)"},
         {"sh_zje", "numeric(28,8)"}, {"sh_dzl", "numeric(28,8)"}, {"sh_zhje", "numeric(28,8)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // standard document remarks.
    {"jxc_djbz",
     {
         {"dgl_djh", "varchar(8)"}, {"dj_name", "nvarchar(64)"}, {"dj_pl", "integer"},
     },
     nullptr},
    // express waybills; only the year-end closing deletes from it.
    {"jxc_kdd",
     {
         {"kd_dh", "varchar(32)"}, {"kg_sn", "varchar(8)"}, {"kd_rq", "varchar(32)"}, {"kd_zl", "numeric(28,8)"},
         {"kd_je", "numeric(28,8)"}, {"kd_jjr", "nvarchar(32)"}, {"kd_src", "nvarchar(32)"},
         {"kd_dwmc", "nvarchar(64)"}, {"kd_address", "nvarchar(200)"}, {"kd_tele", "varchar(32)"},
         {"kd_mobile", "varchar(32)"}, {"kd_zip", "varchar(8)"}, {"kd_sjr", "nvarchar(32)"},
         {"kd_dest", "nvarchar(32)"}, {"kd_dwmc2", "nvarchar(64)"}, {"kd_address2", "nvarchar(200)"},
         {"kd_tele2", "varchar(32)"}, {"kd_mobile2", "varchar(32)"}, {"kd_zip2", "varchar(8)"},
         {"kd_note", "nvarchar(200)"}, {"gl_djh", "varchar(16)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},

    };
    // A reference to the static is returned, so callers share one list instead of each receiving a
    // new vector. The reference stays valid until static objects are destroyed at program exit.
    // Callers that keep it past that point, for example from another static's destructor, would be
    // reading a destroyed object.
    return tables;
}
