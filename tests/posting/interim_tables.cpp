// Tables the postings need, for tests run before every table group of the
// schema is in: each is created only when the schema did not create it.
#include "tests/posting/postingfixture.h"
#include "core/clock.h"
#include "core/schema.h"

// Returns the tables as TableDef entries: a table name, its column list as name and SQL type
// pairs, and a seeding function, or nullptr when the table starts out empty.
const std::vector<TableDef> &interimPostingTables()
{
    // The function-local static is built once on the first call and shared by every later caller.
    // Its initialisation is thread-safe under C++11. Each amount and quantity column is
    // numeric(28,8), each code column is varchar and each name or note column is nvarchar.
    static const std::vector<TableDef> tables = {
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
    // stock movement ledger: one row per posted line, product and warehouse; read in the order gl_kdrq, id.
    {"jxc_goodslist",
     {
         {"gl_flag", "varchar(8)"}, {"gl_djh", "varchar(16)"}, {"gl_kdrq", "varchar(32)"}, {"g_sn", "varchar(32)"},
         {"g_name", "nvarchar(128)"}, {"g_jm", "varchar(64)"}, {"dw_name", "nvarchar(64)"},
         {"gl_dj", "numeric(28,8)"}, {"gl_cbj", "numeric(28,8)"}, {"gl_zcb", "numeric(28,8)"},
         {"gl_sl", "numeric(28,8)"}, {"gl_dzl", "numeric(28,8)"}, {"gl_zje", "numeric(28,8)"},
         {"gl_je", "numeric(28,8)"}, {"gl_tax", "numeric(28,8)"}, {"gl_taxdj", "numeric(28,8)"},
         {"gl_taxje", "numeric(28,8)"}, {"gl_lsj", "numeric(28,8)"}, {"gl_lr", "numeric(28,8)"},
         {"gl_qxsl", "numeric(28,8)"}, {"gl_checker", "nvarchar(32)"}, {"gl_chkrq", "varchar(16)"},
         {"gl_sqsl", "numeric(28,8)"}, {"gl_sqje", "numeric(28,8)"}, {"gl_pjjj", "numeric(28,8)"},
         {"gl_kc", "numeric(28,8)"}, {"gl_kczje", "numeric(28,8)"}, {"gl_note", "nvarchar(200)"},
         {"gl_bz", "nvarchar(64)"}, {"gl_bz2", "nvarchar(64)"}, {"u_name", "nvarchar(32)"},
         {"a_name", "nvarchar(32)"}, {"ck_sn", "varchar(8)"}, {"ck_name", "nvarchar(64)"}, {"ghs_sn", "varchar(8)"},
         {"ghs_name", "nvarchar(128)"}, {"gg_name", "nvarchar(64)"}, {"color_name", "nvarchar(64)"},
         {"gl_sysl", "numeric(28,8)"}, {"id2", "int"}, {"idck", "int"}, {"gl_djh2", "nvarchar(16)"},
         {"gl_fdmc", "varchar(64)"}, {"gl_dqkc", "numeric(28,8)"}, {"t_ddh", "varchar(32)"},
         {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"},
         {"t_jhrq", "varchar(32)"}, {"t_ccbg", "nvarchar(32)"}, {"t_zlzk", "nvarchar(64)"},
         {"t_ysjl", "nvarchar(32)"}, {"t_ysr", "nvarchar(32)"}, {"t_ysrq", "varchar(16)"},
     },
     nullptr},
    // stock per product and warehouse; every warehouse also holds a row for the pseudo-product "00000000".
    {"jxc_kcsp",
     {
         {"kc_sl", "numeric(28,8)"}, {"kc_cbj", "numeric(28,8)"}, {"kc_zsl", "numeric(28,8)"},
         {"kc_xssl", "numeric(28,8)"}, {"kc_zcb", "numeric(28,8)"}, {"g_sn", "varchar(32)"},
         {"ck_sn", "varchar(8)"},
     },
     nullptr},
    // stock per batch: one row per product, warehouse and batch (t_ph, t_yxq, t_scrq, t_mjph); rows of products without batch number carry empty batch columns.
    {"jxc_tkc",
     {
         {"g_sn", "varchar(32)"}, {"t_jhrq", "varchar(32)"}, {"t_ph", "varchar(64)"}, {"t_mjph", "varchar(64)"},
         {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_sl", "numeric(28,8)"}, {"t_dj", "numeric(28,8)"},
         {"ck_sn", "varchar(8)"},
     },
     nullptr},
    // receivables and payables ledger: one row per posted document, voucher or opening amount, with the running balance of the customer or supplier; read in the order k_rq, id.
    {"jxc_ysyfk",
     {
         {"gl_djh", "varchar(16)"}, {"k_rq", "varchar(32)"}, {"k_fkfs", "varchar(32)"}, {"k_yfje", "numeric(28,8)"},
         {"k_sfje", "numeric(28,8)"}, {"k_qcje", "numeric(28,8)"}, {"k_yhje", "numeric(28,8)"},
         {"k_ljje", "numeric(28,8)"}, {"k_flag", "int"}, {"k_type", "varchar(4)"}, {"k_djlx", "varchar(4)"},
         {"k_djtxt", "nvarchar(16)"}, {"gl_djh2", "nvarchar(16)"}, {"k_note", "nvarchar(200)"},
         {"u_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"k_ghskh", "varchar(8)"},
     },
     nullptr},
    // receivable and payable vouchers (registrations "YS", "YF", collections "SK", payments "FK") before and after their audit; laid out as jxc_ysyfk plus the small-change and audit columns.
    {"jxc_ysyfk_dj",
     {
         {"gl_djh", "varchar(16)"}, {"k_rq", "varchar(32)"}, {"k_fkfs", "varchar(32)"}, {"k_yfje", "numeric(28,8)"},
         {"k_sfje", "numeric(28,8)"}, {"k_qcje", "numeric(28,8)"}, {"k_yhje", "numeric(28,8)"},
         {"k_ljje", "numeric(28,8)"}, {"k_mlje", "numeric(28,8)"}, {"k_flag", "int"}, {"k_type", "varchar(4)"},
         {"k_djlx", "varchar(4)"}, {"k_djtxt", "nvarchar(16)"}, {"gl_djh2", "nvarchar(16)"},
         {"k_note", "nvarchar(200)"}, {"k_check", "bit"}, {"k_checker", "nvarchar(32)"}, {"k_chkrq", "varchar(16)"},
         {"u_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"k_ghskh", "varchar(8)"},
     },
     nullptr},
    // invoice register: one row per document with invoice tracking, with the running invoice balance of the customer or supplier; kept only when invoice tracking (cs_kp) is on.
    {"jxc_fpdjb",
     {
         {"gl_djh", "varchar(16)"}, {"fp_rq", "varchar(32)"}, {"fp_no", "varchar(32)"},
         {"fp_yfje", "numeric(28,8)"}, {"fp_sfje", "numeric(28,8)"}, {"fp_kpje", "numeric(28,8)"},
         {"fp_qcje", "numeric(28,8)"}, {"fp_ljje", "numeric(28,8)"}, {"fp_flag", "int"}, {"fp_type", "varchar(4)"},
         {"fp_djlx", "varchar(4)"}, {"fp_djtxt", "nvarchar(16)"}, {"fp_note", "nvarchar(200)"},
         {"fp_ghskh", "varchar(8)"}, {"fp_check", "bit"}, {"fp_checker", "nvarchar(32)"},
         {"fp_chkrq", "varchar(16)"}, {"fp_kprq", "varchar(32)"}, {"u_sn", "varchar(8)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // cash and bank journal: one row per movement of an account, with the running balance of the account; read in the order xj_rq, id per account.
    {"jxc_xjyh",
     {
         {"xj_rq", "varchar(32)"}, {"gl_djh", "varchar(16)"}, {"xj_dlx", "nvarchar(32)"},
         {"xj_je", "numeric(28,8)"}, {"xj_ljje", "numeric(28,8)"}, {"xj_chk", "varchar(1)"},
         {"u_name", "nvarchar(32)"}, {"ghs_name", "nvarchar(128)"}, {"ghs_sn", "varchar(8)"},
         {"ck_name", "nvarchar(64)"}, {"xj_kmmc", "nvarchar(32)"}, {"xj_note", "nvarchar(200)"},
         {"a_name", "nvarchar(32)"},
     },
     [] {
         // Seeds one opening-balance row for each account: empty document number, today's date
         // from todayText(), a zero amount and a zero running balance, admin as operator and
         // xj_chk "1". insertRow names its columns, so their order here may differ from the table
         // definition.
         insertRow("jxc_xjyh", {"gl_djh", "xj_rq", "xj_dlx", "u_name", "ghs_sn", "ghs_name", "ck_name", "xj_je", "xj_kmmc", "xj_note", "a_name", "xj_ljje", "xj_chk"},
                   {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("现金"), QStringLiteral("现金期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")});
         // Opening row for the account whose xj_kmmc is "工行帐号"; this equals the yh_name of account
         // 100002 seeded into jxc_yhzh below.
         insertRow("jxc_xjyh", {"gl_djh", "xj_rq", "xj_dlx", "u_name", "ghs_sn", "ghs_name", "ck_name", "xj_je", "xj_kmmc", "xj_note", "a_name", "xj_ljje", "xj_chk"},
                   {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("工行帐号"), QStringLiteral("工行期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")});
         // Opening row for "建行帐号", the yh_name of account 100003; like every seeded row here it
         // starts with a zero amount.
         insertRow("jxc_xjyh", {"gl_djh", "xj_rq", "xj_dlx", "u_name", "ghs_sn", "ghs_name", "ck_name", "xj_je", "xj_kmmc", "xj_note", "a_name", "xj_ljje", "xj_chk"},
                   {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("建行帐号"), QStringLiteral("建行期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")});
         // Opening row for "微信", the yh_name of account 100004; the note follows the same pattern
         // of account name plus "期初数".
         insertRow("jxc_xjyh", {"gl_djh", "xj_rq", "xj_dlx", "u_name", "ghs_sn", "ghs_name", "ck_name", "xj_je", "xj_kmmc", "xj_note", "a_name", "xj_ljje", "xj_chk"},
                   {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("微信"), QStringLiteral("微信期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")});
         // Opening row for "支付宝", the yh_name of account 100005, dated today like the others.
         insertRow("jxc_xjyh", {"gl_djh", "xj_rq", "xj_dlx", "u_name", "ghs_sn", "ghs_name", "ck_name", "xj_je", "xj_kmmc", "xj_note", "a_name", "xj_ljje", "xj_chk"},
                   {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("支付宝"), QStringLiteral("支付宝期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")});
         // Opening row for "对账账户", the sixth and last account (100006). Each of the six jxc_yhzh
         // names appears once as an xj_kmmc here, so every account has exactly one starting row in
         // the journal.
         insertRow("jxc_xjyh", {"gl_djh", "xj_rq", "xj_dlx", "u_name", "ghs_sn", "ghs_name", "ck_name", "xj_je", "xj_kmmc", "xj_note", "a_name", "xj_ljje", "xj_chk"},
                   {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("对账账户"), QStringLiteral("对账账户期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")});
     }},
    // cash and bank accounts.
    {"jxc_yhzh",
     {
         {"yh_sn", "varchar(8)"}, {"yh_type", "varchar(32)"}, {"yh_name", "nvarchar(32)"},
         {"yh_zje", "numeric(28,8)"}, {"yh_note", "nvarchar(200)"},
     },
     [] {
         // Seeds six accounts with codes 100001 to 100006, each with a zero yh_zje and an empty
         // note. Each yh_type carries a trailing space, so a lookup by type must compare the whole
         // text, space included.
         insertRow("jxc_yhzh", {"yh_sn", "yh_type", "yh_name", "yh_zje", "yh_note"},
                   {QStringLiteral("100001"), QStringLiteral("现金 "), QStringLiteral("现金"), 0, QString(QLatin1String(""))});
         // Account 100002; its yh_type "工行合计 " differs from its yh_name "工行帐号".
         insertRow("jxc_yhzh", {"yh_sn", "yh_type", "yh_name", "yh_zje", "yh_note"},
                   {QStringLiteral("100002"), QStringLiteral("工行合计 "), QStringLiteral("工行帐号"), 0, QString(QLatin1String(""))});
         // Account 100003; the type "建行合计 " again differs from the name "建行帐号".
         insertRow("jxc_yhzh", {"yh_sn", "yh_type", "yh_name", "yh_zje", "yh_note"},
                   {QStringLiteral("100003"), QStringLiteral("建行合计 "), QStringLiteral("建行帐号"), 0, QString(QLatin1String(""))});
         // Account 100004; for this account the type is the name plus a trailing space.
         insertRow("jxc_yhzh", {"yh_sn", "yh_type", "yh_name", "yh_zje", "yh_note"},
                   {QStringLiteral("100004"), QStringLiteral("微信 "), QStringLiteral("微信"), 0, QString(QLatin1String(""))});
         // Account 100005; the type is the name plus a trailing space.
         insertRow("jxc_yhzh", {"yh_sn", "yh_type", "yh_name", "yh_zje", "yh_note"},
                   {QStringLiteral("100005"), QStringLiteral("支付宝 "), QStringLiteral("支付宝"), 0, QString(QLatin1String(""))});
         // Account 100006; the type is the name plus a trailing space, like the other accounts
         // whose name and type match.
         insertRow("jxc_yhzh", {"yh_sn", "yh_type", "yh_name", "yh_zje", "yh_note"},
                   {QStringLiteral("100006"), QStringLiteral("对账账户 "), QStringLiteral("对账账户"), 0, QString(QLatin1String(""))});
     }},
    // expense and income vouchers (prefixes "FY" and "SR"), also written by the posting of freight and packing charges.
    {"jxc_yyfy",
     {
         {"fy_rq", "varchar(32)"}, {"gl_djh", "varchar(16)"}, {"fy_lx", "nvarchar(64)"}, {"fy_je", "numeric(28,8)"},
         {"fy_flag", "varchar(1)"}, {"u_sn", "varchar(8)"}, {"de_sn", "varchar(8)"}, {"fy_kmmc", "nvarchar(32)"},
         {"fy_chk", "varchar(1)"}, {"fy_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"},
         {"fy_sc", "nvarchar(16)"},
     },
     nullptr},
    // operation log: one row per logged action.
    {"jxc_log",
     {
         {"log_time", "varchar(32)"}, {"a_name", "nvarchar(32)"}, {"log_note", "nvarchar(200)"},
     },
     nullptr},
    };
    // Returns a reference to the static list, so every caller reads the same definitions.
    return tables;
}
