// The money side of the books: receivables and payables with their running
// balances, vouchers, invoices, the cash and bank journal and accounts,
// expenses and income, payment records and fixed assets.
//
// The table definitions are the source of the schema; tests/data/schema/ lists
// the same columns for the schema test.
#include "base/clock.h"
#include "books/schema.h"

const std::vector<TableDef> &moneyTables()
{
    static const std::vector<TableDef> tables = {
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
         insertRows("jxc_xjyh", {"gl_djh", "xj_rq", "xj_dlx", "u_name", "ghs_sn", "ghs_name", "ck_name", "xj_je", "xj_kmmc", "xj_note", "a_name", "xj_ljje", "xj_chk"},
                    {
                        {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("现金"), QStringLiteral("现金期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")},
                        {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("工行帐号"), QStringLiteral("工行期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")},
                        {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("建行帐号"), QStringLiteral("建行期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")},
                        {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("微信"), QStringLiteral("微信期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")},
                        {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("支付宝"), QStringLiteral("支付宝期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")},
                        {QString(QLatin1String("")), todayText(), QStringLiteral("期初金额"), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, QStringLiteral("对账账户"), QStringLiteral("对账账户期初数"), QStringLiteral("admin"), 0, QStringLiteral("1")},
                    });
     }},
    // cash and bank accounts.
    {"jxc_yhzh",
     {
         {"yh_sn", "varchar(8)"}, {"yh_type", "varchar(32)"}, {"yh_name", "nvarchar(32)"},
         {"yh_zje", "numeric(28,8)"}, {"yh_note", "nvarchar(200)"},
     },
     [] {
         insertRows("jxc_yhzh", {"yh_sn", "yh_type", "yh_name", "yh_zje", "yh_note"},
                    {
                        {QStringLiteral("100001"), QStringLiteral("现金 "), QStringLiteral("现金"), 0, QString(QLatin1String(""))},
                        {QStringLiteral("100002"), QStringLiteral("工行合计 "), QStringLiteral("工行帐号"), 0, QString(QLatin1String(""))},
                        {QStringLiteral("100003"), QStringLiteral("建行合计 "), QStringLiteral("建行帐号"), 0, QString(QLatin1String(""))},
                        {QStringLiteral("100004"), QStringLiteral("微信 "), QStringLiteral("微信"), 0, QString(QLatin1String(""))},
                        {QStringLiteral("100005"), QStringLiteral("支付宝 "), QStringLiteral("支付宝"), 0, QString(QLatin1String(""))},
                        {QStringLiteral("100006"), QStringLiteral("对账账户 "), QStringLiteral("对账账户"), 0, QString(QLatin1String(""))},
                    });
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
    // expense and income types.
    {"jxc_fylx",
     {
         {"fy_lx", "nvarchar(64)"}, {"fy_fx", "int"}, {"fy_note", "nvarchar(200)"},
     },
     [] {
         insertRows("jxc_fylx", {"fy_lx", "fy_fx", "fy_note"},
                    {
                        {QStringLiteral("费用"), 0, QStringLiteral("费用支出")},
                        {QStringLiteral("运费"), 0, QStringLiteral("运费支出")},
                        {QStringLiteral("包装费"), 0, QStringLiteral("包装费支出")},
                        {QStringLiteral("应付工资"), 0, QStringLiteral("人员工资支出")},
                        {QStringLiteral("收入"), 1, QStringLiteral("收入类型")},
                    });
     }},
    // supplier payment records; named only in data-module queries whose SQL is replaced when they are opened.
    {"jxc_ghsfk",
     {
         {"gf_sn", "varchar(16)"}, {"gf_fkrq", "varchar(32)"}, {"gf_fkfs", "varchar(32)"},
         {"gf_fkje", "numeric(28,8)"}, {"gf_note", "nvarchar(200)"}, {"gl_djh", "varchar(16)"},
         {"gf_je", "numeric(28,8)"}, {"u_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"ghs_sn", "varchar(8)"},
     },
     nullptr},
    // customer receipt records; named only in data-module queries whose SQL is replaced when they are opened.
    {"jxc_khfk",
     {
         {"kf_sn", "varchar(16)"}, {"kf_fkrq", "varchar(32)"}, {"kf_fkfs", "varchar(32)"},
         {"kf_fkje", "numeric(28,8)"}, {"kf_note", "nvarchar(200)"}, {"gl_djh", "varchar(16)"},
         {"kf_je", "numeric(28,8)"}, {"kf_fdmc", "varchar(32)"}, {"u_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"},
         {"kh_sn", "varchar(8)"},
     },
     nullptr},
    // payment methods; no routine reads them.
    {"jxc_fkfs",
     {
         {"fk_sn", "varchar(8)"}, {"fk_name", "nvarchar(32)"},
     },
     [] {
         insertRows("jxc_fkfs", {"fk_sn", "fk_name"},
                    {
                        {QStringLiteral("100001"), QStringLiteral("现金")},
                        {QStringLiteral("100002"), QStringLiteral("银行转帐")},
                    });
     }},
    // payment details; no routine reads them.
    {"jxc_fkmx",
     {
         {"fk_sn", "varchar(16)"}, {"gl_djh", "varchar(16)"}, {"fk_je", "numeric(28,8)"}, {"fk_lx", "bit"},
     },
     nullptr},
    // money records per staff member; its u_name follows a change of the staff member's name, and it is probed before a staff member is deleted.
    {"jxc_zcmx",
     {
         {"zc_rq", "varchar(32)"}, {"zc_je", "numeric(28,8)"}, {"zc_lx", "nvarchar(32)"},
         {"zc_note", "nvarchar(200)"}, {"u_name", "nvarchar(32)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // fixed-asset cards; no routine uses the fixed-asset tables.
    {"jxc_gdzc",
     {
         {"zc_sn", "varchar(8)"}, {"zc_bh", "nvarchar(32)"}, {"zc_mc", "nvarchar(64)"}, {"zc_ggxh", "nvarchar(32)"},
         {"zc_lx", "nvarchar(32)"}, {"zc_ms", "nvarchar(200)"}, {"zc_sccs", "nvarchar(64)"},
         {"zc_bm", "nvarchar(32)"}, {"zc_cfdd", "nvarchar(64)"}, {"zc_bgr", "nvarchar(32)"},
         {"zc_zt", "nvarchar(16)"}, {"zc_syr", "nvarchar(32)"}, {"zc_zsl", "numeric(28,8)"},
         {"zc_sl", "numeric(28,8)"}, {"zc_jcsl", "numeric(28,8)"}, {"zc_bfsl", "numeric(28,8)"},
         {"zc_dj", "numeric(28,8)"}, {"zc_je", "numeric(28,8)"}, {"zc_dw", "nvarchar(32)"},
         {"zc_czlv", "numeric(28,8)"}, {"zc_czje", "numeric(28,8)"}, {"zc_zjfs", "nvarchar(32)"},
         {"zc_rq", "varchar(16)"}, {"zc_djrq", "varchar(16)"}, {"zc_syrq", "varchar(16)"},
         {"zc_zjys", "varchar(2)"}, {"zc_zjtxt", "nvarchar(16)"}, {"zc_tm", "nvarchar(32)"}, {"zc_synx", "int"},
         {"zc_ns", "int"}, {"zc_ys", "int"}, {"zc_byjz", "numeric(28,8)"}, {"zc_ljzj", "numeric(28,8)"},
         {"zc_byzj", "numeric(28,8)"}, {"zc_bf", "bit"}, {"zc_bz", "nvarchar(200)"}, {"zc_note", "nvarchar(200)"},
         {"zc_fj", "nvarchar(32)"}, {"zc_fjname", "nvarchar(128)"}, {"u_name", "nvarchar(32)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // fixed-asset scrapping records.
    {"jxc_gdzcbf",
     {
         {"gl_djh", "varchar(16)"}, {"zc_bh", "nvarchar(32)"}, {"bf_rq", "varchar(16)"}, {"bf_fs", "nvarchar(32)"},
         {"bf_sl", "numeric(28,8)"}, {"bf_yy", "nvarchar(200)"}, {"bf_bz", "nvarchar(32)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // fixed-asset change records.
    {"jxc_gdzcbg",
     {
         {"gl_djh", "varchar(16)"}, {"zc_bh", "nvarchar(32)"}, {"bg_rq", "varchar(16)"}, {"bg_yy", "nvarchar(200)"},
         {"bg_qzt", "nvarchar(32)"}, {"bg_hzt", "nvarchar(32)"}, {"bg_qbgr", "nvarchar(32)"},
         {"bg_hbgr", "nvarchar(32)"}, {"bg_qsyr", "nvarchar(32)"}, {"bg_hsyr", "nvarchar(32)"},
         {"bg_qbm", "nvarchar(32)"}, {"bg_hbm", "nvarchar(32)"}, {"bg_qje", "numeric(28,8)"},
         {"bg_hje", "numeric(28,8)"}, {"bg_qcfdd", "nvarchar(32)"}, {"bg_hcfdd", "nvarchar(32)"},
         {"bg_qsl", "numeric(28,8)"}, {"bg_hsl", "numeric(28,8)"}, {"bg_qtxx", "nvarchar(200)"},
         {"bg_note", "nvarchar(200)"}, {"bg_shr", "nvarchar(32)"}, {"bg_status", "int"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // fixed-asset lending records.
    {"jxc_gdzcjy",
     {
         {"gl_djh", "varchar(16)"}, {"zc_bh", "nvarchar(32)"}, {"jy_cbm", "nvarchar(32)"},
         {"jy_cbgr", "nvarchar(32)"}, {"jy_syr", "nvarchar(32)"}, {"jy_bm", "nvarchar(32)"},
         {"jy_rq", "varchar(32)"}, {"jy_nghrq", "varchar(32)"}, {"jy_sl", "numeric(28,8)"},
         {"jy_ghrq", "varchar(32)"}, {"jy_shr", "nvarchar(32)"}, {"jy_note", "nvarchar(200)"},
         {"jy_bz", "nvarchar(200)"}, {"jy_gh", "nvarchar(1)"}, {"jy_ghtxt", "nvarchar(4)"}, {"jy_status", "int"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // fixed-asset repair records.
    {"jxc_gdzcwx",
     {
         {"gl_djh", "varchar(16)"}, {"zc_bh", "nvarchar(32)"}, {"wx_sxrq", "varchar(16)"},
         {"wx_gzms", "nvarchar(200)"}, {"wx_wxrq", "varchar(16)"}, {"wx_xlms", "nvarchar(200)"},
         {"wx_sl", "numeric(28,8)"}, {"wx_je", "numeric(28,8)"}, {"wx_note", "nvarchar(200)"},
         {"wx_sqr", "nvarchar(32)"}, {"wx_ztxt", "nvarchar(32)"}, {"wx_zt", "nvarchar(1)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // fixed-asset categories.
    {"jxc_gdzclb",
     {
         {"lb_sn", "varchar(8)"}, {"lb_name", "nvarchar(32)"},
     },
     [] {
         insertRow("jxc_gdzclb", {"lb_sn", "lb_name"},
                   {QStringLiteral("100001"), QStringLiteral("默认类别")});
     }},
    // fixed-asset parameter lists, told apart by gs_flag.
    {"jxc_gdzccs",
     {
         {"gs_sn", "varchar(8)"}, {"gs_name", "nvarchar(32)"}, {"gs_flag", "varchar(4)"},
     },
     [] {
         insertRows("jxc_gdzccs", {"gs_sn", "gs_name", "gs_flag"},
                    {
                        {QStringLiteral("100001"), QStringLiteral("默认部门"), QStringLiteral("1")},
                        {QStringLiteral("100002"), QStringLiteral("默认保管人"), QStringLiteral("2")},
                        {QStringLiteral("100003"), QStringLiteral("默认使用人"), QStringLiteral("3")},
                        {QStringLiteral("100004"), QStringLiteral("台"), QStringLiteral("4")},
                        {QStringLiteral("100005"), QStringLiteral("默认审核人"), QStringLiteral("5")},
                    });
     }},
    };
    return tables;
}
