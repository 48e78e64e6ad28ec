// Working rows of one operation rather than of the books: the cart, picker,
// import and report scratch lines, mostly scoped by the operator's name.
//
// The table definitions are the source of the schema; tests/data/schema/ lists
// the same columns for the schema test.
#include "books/data_module.h"
#include "books/schema.h"

const std::vector<TableDef> &scratchTables()
{
    static const std::vector<TableDef> tables = {
    // per-operator scratch lines used by the product pickers, imports and report builders; each user first deletes the current operator's rows.
    {"jxc_tempspxf",
     {
         {"g_sn", "varchar(32)"}, {"ts_dj", "numeric(28,8)"}, {"ts_cbj", "numeric(28,8)"},
         {"ts_zcb", "numeric(28,8)"}, {"ts_cbj2", "numeric(28,8)"}, {"ts_sl", "numeric(28,8)"}, {"id3", "int"},
         {"rid", "int"}, {"ts_je", "numeric(28,8)"}, {"ts_tax", "numeric(28,8)"}, {"ts_taxdj", "numeric(28,8)"},
         {"ts_taxje", "numeric(28,8)"}, {"ts_lsj", "numeric(28,8)"}, {"ts_zje", "numeric(28,8)"},
         {"a_name", "nvarchar(32)"}, {"ts_dzl", "numeric(28,8)"}, {"t_jhrq", "varchar(32)"},
         {"ts_zhdj", "numeric(28,8)"}, {"ts_note", "nvarchar(200)"}, {"ts_bz2", "nvarchar(64)"},
         {"t_zp", "nvarchar(16)"}, {"ghs_sn", "varchar(8)"}, {"t_ddh", "nvarchar(32)"}, {"t_ph", "varchar(64)"},
         {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"idck", "int"},
         {"gl_djh2", "nvarchar(16)"}, {"hy_sn", "varchar(8)"}, {"g_xlh", "text"}, {"a_owner", "varchar(64)"},
         {"t_phfp", "int"},
     },
     nullptr},
    // the cart of document entry: per-operator lines that a product picker collects before they are copied into the document's line table; emptied for the operator each time a picker opens.
    {"jxc_tempspxf2",
     {
         {"g_sn", "varchar(32)"}, {"ts_dj", "numeric(28,8)"}, {"ts_cbj", "numeric(28,8)"},
         {"ts_zcb", "numeric(28,8)"}, {"ts_cbj2", "numeric(28,8)"}, {"ts_sl", "numeric(28,8)"}, {"id3", "int"},
         {"rid", "int"}, {"ts_je", "numeric(28,8)"}, {"ts_tax", "numeric(28,8)"}, {"ts_taxdj", "numeric(28,8)"},
         {"ts_taxje", "numeric(28,8)"}, {"ts_lsj", "numeric(28,8)"}, {"ts_zje", "numeric(28,8)"},
         {"a_name", "nvarchar(32)"}, {"ts_dzl", "numeric(28,8)"}, {"t_jhrq", "varchar(32)"},
         {"ts_zhdj", "numeric(28,8)"}, {"ts_note", "nvarchar(200)"}, {"ts_bz2", "nvarchar(64)"},
         {"t_zp", "nvarchar(16)"}, {"ts_zsl", "numeric(28,8)"}, {"g_tmbz", "nvarchar(32)"},
         {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"}, {"ghs_sn", "varchar(8)"}, {"t_ph", "varchar(64)"},
         {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"t_ddh", "nvarchar(32)"},
         {"idck", "int"}, {"gl_djh2", "nvarchar(16)"}, {"t_cfsm", "nvarchar(32)"}, {"ts_xm", "varchar(32)"},
         {"ts_cardno", "varchar(32)"}, {"t_cfhm", "nvarchar(32)"}, {"t_addr", "nvarchar(32)"},
         {"t_mobile", "nvarchar(32)"}, {"t_yaoshi", "nvarchar(32)"}, {"hy_sn", "varchar(8)"},
         {"t_ccbg", "nvarchar(32)"}, {"t_zlzk", "nvarchar(64)"}, {"t_ysjl", "nvarchar(32)"},
         {"t_ysr", "nvarchar(32)"}, {"t_ysrq", "varchar(16)"}, {"g_xlh", "text"}, {"t_phfp", "int"},
         {"a_owner", "varchar(64)"},
     },
     nullptr},
    // per-operator scratch of daily product movement totals; only the year-end closing deletes from it.
    {"jxc_tempspbd",
     {
         {"t_rq", "varchar(32)"}, {"g_sn", "varchar(32)"}, {"g_name", "nvarchar(128)"}, {"t_cg", "numeric(28,8)"},
         {"t_ct", "numeric(28,8)"}, {"t_cj", "numeric(28,8)"}, {"t_xs", "numeric(28,8)"}, {"t_xt", "numeric(28,8)"},
         {"t_xj", "numeric(28,8)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // per-operator scratch of a purchase and sales analysis; no routine uses it.
    {"jxc_tempyyfx",
     {
         {"yy_rq", "varchar(32)"}, {"yy_cgsl", "numeric(28,8)"}, {"yy_cgje", "numeric(28,8)"},
         {"yy_xssl", "numeric(28,8)"}, {"yy_xsje", "numeric(28,8)"}, {"yy_xscb", "numeric(28,8)"},
         {"yy_xslr", "numeric(28,8)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // per-operator workspace of the stock and commission reports: each report fills the generic columns hz_txt1, hz_txt2, hz_flag and the eight amounts with its own figures (the commission statistics, for example, show hz_txt1 as "业务员姓名" and hz_kc as "销售金额").
    {"jxc_jxchz",
     {
         {"g_sn", "varchar(32)"}, {"ck_sn", "varchar(8)"}, {"hz_txt1", "nvarchar(32)"}, {"hz_txt2", "nvarchar(32)"},
         {"id2", "int"}, {"hz_flag", "varchar(4)"}, {"hz_kc", "numeric(28,8)"}, {"hz_kczje", "numeric(28,8)"},
         {"hz_rksl", "numeric(28,8)"}, {"hz_rkzje", "numeric(28,8)"}, {"hz_cksl", "numeric(28,8)"},
         {"hz_ckzje", "numeric(28,8)"}, {"hz_glkc", "numeric(28,8)"}, {"hz_glkczje", "numeric(28,8)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // column mapping of the Excel import in progress: one row per target column; the import forms empty the whole table before they fill it.
    {"jxc_importchk",
     {
         {"i_fieldid", "nvarchar(32)"}, {"i_excelfield", "nvarchar(64)"}, {"i_sele", "bit"}, {"i_image", "int"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // rows of the Excel import in progress with their import status; the import forms empty the whole table before they fill it.
    {"jxc_importdata",
     {
         {"id_exceldata", "nvarchar(128)"}, {"id_status", "nvarchar(64)"}, {"id_sele", "bit"}, {"id_image", "int"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // per-operator scratch of the extra barcodes of a product being created.
    {"jxc_goodstmp",
     {
         {"g_sn", "varchar(32)"}, {"g_tmbz", "nvarchar(32)"}, {"g_sptm", "varchar(64)"}, {"a_name", "nvarchar(32)"},
         {"a_owner", "varchar(64)"},
     },
     nullptr},
    // per-operator scratch of the auxiliary units of a product being created (g_sn "-1" until the product is saved).
    {"jxc_goodsdwtmp",
     {
         {"g_sn", "varchar(32)"}, {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"},
         {"g_zhxs", "numeric(28,8)"}, {"g_jj", "numeric(28,8)"}, {"g_sj", "numeric(28,8)"},
         {"g_sj1", "numeric(28,8)"}, {"g_sj2", "numeric(28,8)"}, {"g_sj3", "numeric(28,8)"},
         {"g_sj4", "numeric(28,8)"}, {"g_sj5", "numeric(28,8)"}, {"g_lsj", "numeric(28,8)"},
         {"g_scjj", "numeric(28,8)"}, {"g_cbj", "numeric(28,8)"}, {"g_pjjj", "numeric(28,8)"},
         {"a_name", "nvarchar(32)"}, {"a_owner", "varchar(64)"},
     },
     nullptr},
    // per-operator scratch of a split or bundle calculation.
    {"jxc_cfsptmp",
     {
         {"g_sn", "varchar(32)"}, {"g_name", "nvarchar(128)"}, {"tmp_cksl", "numeric(28,8)"},
         {"tmp_ckje", "numeric(28,8)"}, {"tmp_rksl", "numeric(28,8)"}, {"tmp_rkje", "numeric(28,8)"},
         {"tmp_currkc", "numeric(28,8)"}, {"tmp_kc", "numeric(28,8)"}, {"a_name", "nvarchar(32)"},
         {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"},
         {"a_owner", "varchar(64)"},
     },
     nullptr},
    // stocktaking scratch; no routine uses it.
    {"jxc_kcpdtemp",
     {
         {"gl_djh", "varchar(16)"}, {"pd_sl", "numeric(28,8)"}, {"sp_sl", "numeric(28,8)"},
         {"ck_name", "varchar(32)"}, {"pd_rq", "varchar(32)"}, {"pd_status", "bit"}, {"a_name", "nvarchar(32)"},
         {"t_ph", "varchar(64)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"},
     },
     nullptr},
    // scratch copy of jxc_khjhsp; no routine uses it.
    {"jxc_khjhsptmp",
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
    // scratch copy of jxc_plxx; no routine uses it.
    {"jxc_plxxtmp",
     {
         {"g_sn", "varchar(32)"}, {"pl_gsn", "varchar(32)"}, {"ck_sn", "varchar(8)"}, {"pl_sl", "numeric(28,8)"},
         {"pl_wh", "nvarchar(255)"}, {"pl_note", "nvarchar(200)"}, {"pl_dzl", "numeric(28,8)"},
         {"ck_name", "nvarchar(64)"}, {"pl_msg", "nvarchar(32)"}, {"pl_flag", "varchar(1)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // fixed-asset import scratch; no routine uses it.
    {"jxc_gdzctmp",
     {
         {"zc_sn", "nvarchar(8)"}, {"zc_bh", "nvarchar(32)"}, {"zc_mc", "nvarchar(64)"},
         {"zc_ggxh", "nvarchar(32)"}, {"zc_lx", "nvarchar(32)"}, {"zc_ms", "nvarchar(200)"},
         {"zc_sccs", "nvarchar(64)"}, {"zc_bm", "nvarchar(32)"}, {"zc_cfdd", "nvarchar(64)"},
         {"zc_bgr", "nvarchar(32)"}, {"zc_zt", "nvarchar(16)"}, {"zc_syr", "nvarchar(32)"},
         {"zc_zsl", "numeric(28,8)"}, {"zc_sl", "numeric(28,8)"}, {"zc_jcsl", "numeric(28,8)"},
         {"zc_bfsl", "numeric(28,8)"}, {"zc_dj", "numeric(28,8)"}, {"zc_je", "numeric(28,8)"},
         {"zc_dw", "nvarchar(32)"}, {"zc_czlv", "numeric(28,8)"}, {"zc_czje", "numeric(28,8)"},
         {"zc_zjfs", "nvarchar(32)"}, {"zc_rq", "varchar(16)"}, {"zc_djrq", "varchar(16)"},
         {"zc_syrq", "varchar(16)"}, {"zc_zjys", "varchar(2)"}, {"zc_zjtxt", "nvarchar(16)"}, {"zc_synx", "int"},
         {"zc_tm", "nvarchar(32)"}, {"zc_bf", "bit"}, {"zc_bz", "nvarchar(200)"}, {"zc_note", "nvarchar(200)"},
         {"zc_fj", "nvarchar(32)"}, {"zc_fjname", "nvarchar(128)"}, {"zc_flag", "nvarchar(2)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    };
    return tables;
}

void createTempspxf2()
{
    Transaction tx(db());
    createTableNamed(QStringLiteral("jxc_tempspxf2"));
    tx.commit();
}
