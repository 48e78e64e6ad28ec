// Stock, requisition and production documents: transfers, damage and
// overflow, stocktaking, split and bundle, requisitions, production receipts,
// warehouse receipts and issues, processing orders, plans, care and repair
// records.
//
// The table definitions are the source of the schema; tests/data/schema/ lists
// the same columns for the schema test.
#include "books/schema.h"

const std::vector<TableDef> &stockDocTables()
{
    static const std::vector<TableDef> tables = {
    // stock transfer header (prefix "DB").
    {"jxc_kcdbd",
     {
         {"gl_djh", "varchar(16)"}, {"ck_out", "varchar(8)"}, {"ck_in", "varchar(8)"}, {"db_dbrq", "varchar(32)"},
         {"db_status", "int"}, {"db_checker", "nvarchar(32)"}, {"db_chkrq", "varchar(16)"}, {"u_sn", "varchar(8)"},
         {"db_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // stock transfer lines.
    {"jxc_dbsp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"db_sl", "numeric(28,8)"}, {"db_dj", "numeric(28,8)"},
         {"db_sj", "numeric(28,8)"}, {"db_zje", "numeric(28,8)"}, {"db_zsl", "numeric(28,8)"},
         {"g_tmbz", "nvarchar(32)"}, {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"},
         {"a_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"},
         {"t_mjph", "varchar(64)"}, {"idck", "int"}, {"gl_djh2", "varchar(16)"}, {"g_xlh", "text"},
         {"a_owner", "varchar(64)"}, {"t_phfp", "int"},
     },
     nullptr},
    // damage (loss) document header (prefix "BS").
    {"jxc_bsd",
     {
         {"gl_djh", "varchar(16)"}, {"ck_sn", "varchar(8)"}, {"bs_bsrq", "varchar(32)"}, {"bs_status", "int"},
         {"bs_checker", "nvarchar(32)"}, {"bs_chkrq", "varchar(16)"}, {"u_sn", "varchar(8)"},
         {"bs_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // damage document lines.
    {"jxc_bssp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"bs_sl", "numeric(28,8)"}, {"bs_dj", "numeric(28,8)"},
         {"bs_zje", "numeric(28,8)"}, {"bs_note", "nvarchar(200)"}, {"idck", "int"}, {"gl_djh2", "varchar(16)"},
         {"a_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"},
         {"t_mjph", "varchar(64)"}, {"g_xlh", "text"},
         {"a_owner", "varchar(64)"}, {"t_phfp", "int"},
     },
     nullptr},
    // overflow (gain) document header (prefix "BY").
    {"jxc_byd",
     {
         {"gl_djh", "varchar(16)"}, {"ck_sn", "varchar(8)"}, {"by_byrq", "varchar(32)"}, {"by_status", "int"},
         {"by_checker", "nvarchar(32)"}, {"by_chkrq", "varchar(16)"}, {"u_sn", "varchar(8)"},
         {"by_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // overflow document lines.
    {"jxc_bysp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"by_sl", "numeric(28,8)"}, {"by_dj", "numeric(28,8)"},
         {"by_zje", "numeric(28,8)"}, {"by_note", "nvarchar(200)"}, {"idck", "int"}, {"gl_djh2", "varchar(16)"},
         {"a_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"},
         {"t_mjph", "varchar(64)"}, {"g_xlh", "text"},
         {"a_owner", "varchar(64)"},
     },
     nullptr},
    // stocktaking header (prefix "PD").
    {"jxc_kcpd",
     {
         {"gl_djh", "varchar(16)"}, {"pd_sl", "numeric(28,8)"}, {"kc_sl", "numeric(28,8)"},
         {"pd_rq", "varchar(32)"}, {"pd_note", "nvarchar(200)"}, {"pd_status", "int"},
         {"pd_checker", "nvarchar(32)"}, {"pd_chkrq", "varchar(16)"}, {"ck_sn", "varchar(8)"},
         {"u_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // stocktaking lines, one per product and batch.
    {"jxc_kcpdsp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"pd_sl", "numeric(28,8)"}, {"pd_dj", "numeric(28,8)"},
         {"pd_zje", "numeric(28,8)"}, {"id2", "int"}, {"kc_sl", "numeric(28,8)"}, {"kc_zsl", "numeric(28,8)"},
         {"idck", "int"}, {"gl_djh2", "varchar(16)"}, {"pd_rkrq", "varchar(16)"}, {"a_name", "nvarchar(32)"},
         {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"},
         {"a_owner", "varchar(64)"},
     },
     nullptr},
    // split document (prefix "CF"): header and the product that is split.
    {"jxc_cfd",
     {
         {"gl_djh", "varchar(16)"}, {"ck_sn", "varchar(8)"}, {"cf_cfrq", "varchar(32)"}, {"g_sn", "varchar(32)"},
         {"cf_cbj", "numeric(28,8)"}, {"cf_sl", "numeric(28,8)"}, {"cf_status", "int"},
         {"cf_checker", "nvarchar(32)"}, {"cf_chkrq", "varchar(16)"}, {"u_sn", "varchar(8)"},
         {"a_name", "nvarchar(32)"}, {"cf_note", "nvarchar(200)"}, {"t_ph", "varchar(64)"},
         {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"idck", "int"},
         {"gl_djh2", "varchar(16)"},
     },
     nullptr},
    // split document result lines: the products the split yields.
    {"jxc_cfsp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"cf_dj", "numeric(28,8)"}, {"cf_sl", "numeric(28,8)"},
         {"cf_zje", "numeric(28,8)"}, {"ck_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"},
         {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"idck", "int"},
         {"gl_djh2", "varchar(16)"},
         {"a_owner", "varchar(64)"},
         // the wizard's header as chosen while the lines are unsaved: the
         // source or bundle product, its warehouse, quantity and batch
         {"hd_gsn", "varchar(32)"}, {"hd_cksn", "varchar(8)"}, {"hd_sl", "numeric(28,8)"}, {"hd_ph", "varchar(64)"},
         {"hd_scrq", "varchar(16)"}, {"hd_yxq", "varchar(16)"}, {"hd_mjph", "varchar(64)"},
     },
     nullptr},
    // bundle document (prefix "KB"): header and the product that is made up.
    {"jxc_kbd",
     {
         {"gl_djh", "varchar(16)"}, {"ck_sn", "varchar(8)"}, {"kb_kbrq", "varchar(32)"}, {"g_sn", "varchar(32)"},
         {"kb_cbj", "numeric(28,8)"}, {"kb_sl", "numeric(28,8)"}, {"kb_status", "int"},
         {"kb_checker", "nvarchar(32)"}, {"kb_chkrq", "varchar(16)"}, {"u_sn", "varchar(8)"},
         {"a_name", "nvarchar(32)"}, {"kb_note", "nvarchar(200)"}, {"t_ph", "varchar(64)"},
         {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"idck", "int"},
         {"gl_djh2", "varchar(16)"},
     },
     nullptr},
    // bundle document component lines.
    {"jxc_kbsp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"kb_dj", "numeric(28,8)"}, {"kb_sl", "numeric(28,8)"},
         {"kb_zje", "numeric(28,8)"}, {"ck_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"},
         {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"idck", "int"},
         {"gl_djh2", "varchar(16)"},
         {"a_owner", "varchar(64)"}, {"t_phfp", "int"},
         // the wizard's header as chosen while the lines are unsaved: the
         // source or bundle product, its warehouse, quantity and batch
         {"hd_gsn", "varchar(32)"}, {"hd_cksn", "varchar(8)"}, {"hd_sl", "numeric(28,8)"}, {"hd_ph", "varchar(64)"},
         {"hd_scrq", "varchar(16)"}, {"hd_yxq", "varchar(16)"}, {"hd_mjph", "varchar(64)"},
     },
     nullptr},
    // department requisition header: requisitions (prefix "LY", ly_flag 1), department returns (prefix "LT", ly_flag -1) and scrap documents (prefix "LF").
    {"jxc_bmlyd",
     {
         {"gl_djh", "varchar(16)"}, {"ck_sn", "varchar(8)"}, {"de_sn", "varchar(8)"}, {"ly_rq", "varchar(32)"},
         {"ly_zje", "numeric(28,8)"}, {"ly_status", "int"}, {"ly_checker", "nvarchar(32)"},
         {"ly_chkrq", "varchar(16)"}, {"u_sn", "varchar(8)"}, {"ly_note", "nvarchar(200)"}, {"ly_flag", "int"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // department requisition and return lines.
    {"jxc_bmlysp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"ly_sl", "numeric(28,8)"},
         {"ly_hhsl", "numeric(28,8)"}, {"ly_qxsl", "numeric(28,8)"}, {"ly_dj", "numeric(28,8)"},
         {"ly_zje", "numeric(28,8)"}, {"ly_flag", "int"}, {"id2", "int"}, {"idck", "int"},
         {"gl_djh2", "nvarchar(16)"}, {"ly_zsl", "numeric(28,8)"}, {"g_zhxs", "numeric(28,8)"},
         {"g_tmbz", "nvarchar(32)"}, {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"},
         {"a_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"}, {"t_ph2", "varchar(64)"}, {"t_scrq", "varchar(16)"},
         {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"g_xlh", "text"},
         {"a_owner", "varchar(64)"}, {"t_phfp", "int"},
     },
     nullptr},
    // production receipt header: receipts (prefix "SC", sc_flag 1) and production returns (prefix "ST", sc_flag -1).
    {"jxc_scrkd",
     {
         {"gl_djh", "varchar(16)"}, {"ghs_sn", "varchar(8)"}, {"de_sn", "varchar(8)"}, {"ck_sn", "varchar(8)"},
         {"sc_rq", "varchar(16)"}, {"sc_flag", "int"}, {"sc_yfje", "numeric(28,8)"}, {"sc_sfje", "numeric(28,8)"},
         {"sc_status", "int"}, {"sc_checker", "nvarchar(32)"}, {"sc_chkrq", "varchar(16)"}, {"u_sn", "varchar(8)"},
         {"sc_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"}, {"sc_sn2", "varchar(16)"},
         {"sc_yhje", "numeric(28,8)"},
     },
     nullptr},
    // production receipt and return lines.
    {"jxc_scrksp",
     {
         {"gl_djh", "varchar(16)"}, {"sc_dj", "numeric(28,8)"}, {"sc_sl", "numeric(28,8)"},
         {"sc_zje", "numeric(28,8)"}, {"sc_flag", "int"}, {"sc_bz", "nvarchar(64)"}, {"g_sn", "varchar(32)"},
         {"a_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"},
         {"t_mjph", "varchar(64)"}, {"idck", "int"}, {"gl_djh2", "varchar(16)"}, {"g_xlh", "text"},
         {"a_owner", "varchar(64)"}, {"t_phfp", "int"},
     },
     nullptr},
    // warehouse-receipt header; no routine writes it; the year-end closing deletes from it.
    {"jxc_rkd",
     {
         {"gl_djh", "varchar(16)"}, {"rk_rq", "varchar(32)"}, {"rk_zsl", "numeric(28,8)"}, {"ck_sn", "varchar(8)"},
         {"ghs_sn", "varchar(8)"}, {"u_sn", "varchar(8)"}, {"rk_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"},
         {"rk_status", "int"}, {"rk_checker", "nvarchar(32)"}, {"rk_chkrq", "varchar(16)"},
     },
     nullptr},
    // warehouse-receipt lines; no routine writes them; the cancel of a purchase receipt refuses while rows with the receipt's number exist here.
    {"jxc_rksp",
     {
         {"gl_djh", "varchar(16)"}, {"rk_sl", "numeric(28,8)"}, {"g_sn", "varchar(32)"}, {"a_name", "nvarchar(32)"},
         {"gl_djh2", "varchar(16)"}, {"id2", "int"}, {"t_jhrq", "varchar(32)"}, {"rk_zsl", "numeric(28,8)"},
         {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"},
         {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"g_xlh", "text"},
     },
     nullptr},
    // warehouse-issue header; no routine writes it.
    {"jxc_ckd",
     {
         {"gl_djh", "varchar(16)"}, {"ck_rq", "varchar(32)"}, {"ck_zsl", "numeric(28,8)"}, {"ck_sn", "varchar(8)"},
         {"kh_sn", "varchar(8)"}, {"u_sn", "varchar(8)"}, {"ck_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"},
         {"ck_status", "int"}, {"ck_checker", "nvarchar(32)"}, {"ck_chkrq", "varchar(16)"},
     },
     nullptr},
    // warehouse-issue lines; no routine writes them; the cancel of a sale refuses while rows whose gl_djh2 is the sale's number exist here.
    {"jxc_cksp",
     {
         {"gl_djh", "varchar(16)"}, {"ck_sl", "numeric(28,8)"}, {"g_sn", "varchar(32)"}, {"a_name", "nvarchar(32)"},
         {"gl_djh2", "nvarchar(16)"}, {"id2", "int"}, {"t_jhrq", "varchar(32)"}, {"ck_zsl", "numeric(28,8)"},
         {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"},
         {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"idck", "int"}, {"g_xlh", "text"},
     },
     nullptr},
    // production processing order header; no form enters it.
    {"jxc_scjgd",
     {
         {"gl_djh", "varchar(16)"}, {"ck_sn", "varchar(8)"}, {"de_sn", "varchar(8)"}, {"jg_scrq", "varchar(32)"},
         {"jg_note", "nvarchar(200)"}, {"jg_status", "int"}, {"jg_checker", "nvarchar(32)"},
         {"jg_chkrq", "varchar(16)"}, {"u_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // products of a processing order.
    {"jxc_scjgdlb",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"jg_sl", "numeric(28,8)"},
         {"jg_rksl", "numeric(28,8)"}, {"jg_bfsl", "numeric(28,8)"}, {"jg_cb", "numeric(28,8)"},
         {"jg_zcb", "numeric(28,8)"}, {"jg_rgf", "numeric(28,8)"}, {"jg_zrgf", "numeric(28,8)"}, {"id2", "int"},
         {"jg_zzdh", "varchar(32)"}, {"jg_bz", "nvarchar(64)"}, {"pl_flag", "varchar(1)"},
         {"a_name", "nvarchar(32)"},
         {"a_owner", "varchar(64)"},
     },
     nullptr},
    // materials of a processing order.
    {"jxc_scjgdpl",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"pl_gsn", "varchar(32)"}, {"pl_sl", "numeric(28,8)"},
         {"pl_dj", "numeric(28,8)"}, {"pl_cb", "numeric(28,8)"}, {"pl_zsl", "numeric(28,8)"},
         {"pl_zcb", "numeric(28,8)"}, {"jg_rksl", "numeric(28,8)"}, {"pl_wh", "nvarchar(255)"},
         {"pl_note", "nvarchar(200)"}, {"id2", "int"}, {"pl_flag", "varchar(1)"}, {"ck_sn", "varchar(8)"},
         {"idck", "int"}, {"gl_djh2", "varchar(16)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // processing receipt header; no routine writes it.
    {"jxc_jgrkd",
     {
         {"gl_djh", "varchar(16)"}, {"ghs_sn", "varchar(8)"}, {"de_sn", "varchar(8)"}, {"ck_sn", "varchar(8)"},
         {"sc_rq", "varchar(16)"}, {"sc_zsl", "numeric(28,8)"}, {"sc_flag", "int"}, {"sc_yfje", "numeric(28,8)"},
         {"sc_sfje", "numeric(28,8)"}, {"sc_status", "int"}, {"sc_checker", "nvarchar(32)"},
         {"sc_chkrq", "varchar(16)"}, {"u_sn", "varchar(8)"}, {"sc_note", "nvarchar(200)"},
         {"a_name", "nvarchar(32)"}, {"sc_sn2", "varchar(16)"}, {"sc_yhje", "numeric(28,8)"},
     },
     nullptr},
    // processing receipt lines; only the document-date change form probes them.
    {"jxc_jgrksp",
     {
         {"gl_djh", "varchar(16)"}, {"sc_dj", "numeric(28,8)"}, {"sc_sl", "numeric(28,8)"},
         {"sc_zje", "numeric(28,8)"}, {"sc_flag", "int"}, {"g_sn", "varchar(32)"}, {"a_name", "nvarchar(32)"},
         {"gl_djh2", "nvarchar(16)"}, {"id2", "int"}, {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"},
         {"g_xlh", "text"},
     },
     nullptr},
    // outsourced processing order; no form enters it.
    {"jxc_wfjgd",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"ghs_sn", "varchar(8)"}, {"de_sn", "varchar(8)"},
         {"ck_sn", "varchar(8)"}, {"wf_fdrq", "varchar(32)"}, {"wf_wcrq", "varchar(16)"},
         {"wf_sl", "numeric(28,8)"}, {"wf_cb", "numeric(28,8)"}, {"wf_zcb", "numeric(28,8)"},
         {"wf_dj", "numeric(28,8)"}, {"wf_yfje", "numeric(28,8)"}, {"wf_sfje", "numeric(28,8)"},
         {"wf_shsl", "numeric(28,8)"}, {"wf_thsl", "numeric(28,8)"}, {"wf_status", "int"},
         {"wf_checker", "nvarchar(32)"}, {"wf_chkrq", "varchar(16)"}, {"wf_flag", "varchar(1)"}, {"id2", "int"},
         {"wf_bz", "nvarchar(64)"}, {"wf_note", "nvarchar(200)"}, {"wf_zzdh", "varchar(32)"},
         {"u_sn", "varchar(8)"}, {"wf_pl", "varchar(1)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // materials of an outsourced processing order.
    {"jxc_wfjgdpl",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"pl_gsn", "varchar(32)"}, {"pl_sl", "numeric(28,8)"},
         {"pl_dj", "numeric(28,8)"}, {"pl_cb", "numeric(28,8)"}, {"pl_zsl", "numeric(28,8)"},
         {"pl_zcb", "numeric(28,8)"}, {"pl_wh", "nvarchar(255)"}, {"pl_note", "nvarchar(200)"},
         {"ck_sn", "varchar(8)"}, {"idck", "int"}, {"gl_djh2", "varchar(16)"}, {"a_name", "nvarchar(32)"},
         {"a_owner", "varchar(64)"},
     },
     nullptr},
    // outsourced processing receiving document; no form enters it.
    {"jxc_wfshd",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"ck_sn", "varchar(8)"}, {"ws_shrq", "varchar(32)"},
         {"ws_sl", "numeric(28,8)"}, {"ws_dj", "numeric(28,8)"}, {"ws_bfsl", "numeric(28,8)"},
         {"ws_yfje", "numeric(28,8)"}, {"ws_sfje", "numeric(28,8)"}, {"ws_cb", "numeric(28,8)"},
         {"ws_zcb", "numeric(28,8)"}, {"ws_bz", "nvarchar(64)"}, {"ws_note", "nvarchar(200)"}, {"ws_status", "int"},
         {"ws_checker", "nvarchar(32)"}, {"ws_chkrq", "varchar(16)"}, {"ws_kmmc", "nvarchar(32)"},
         {"ws_shbz", "int"}, {"id2", "int"}, {"ghs_sn", "varchar(8)"}, {"u_sn", "varchar(8)"},
         {"a_name", "nvarchar(32)"}, {"gl_djh2", "nvarchar(16)"},
     },
     nullptr},
    // outsourced material adjustment header; no form enters it.
    {"jxc_wftzd",
     {
         {"gl_djh", "varchar(16)"}, {"ck_sn", "varchar(8)"}, {"ghs_sn", "varchar(8)"}, {"wt_rq", "varchar(32)"},
         {"wt_note", "nvarchar(200)"}, {"wt_status", "int"}, {"wt_checker", "nvarchar(32)"},
         {"wt_chkrq", "varchar(16)"}, {"u_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // outsourced material adjustment lines.
    {"jxc_wftzdpl",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"pl_gsn", "varchar(32)"}, {"pl_sl", "numeric(28,8)"},
         {"pl_dj", "numeric(28,8)"}, {"pl_cb", "numeric(28,8)"}, {"pl_zsl", "numeric(28,8)"},
         {"pl_zcb", "numeric(28,8)"}, {"pl_wh", "nvarchar(255)"}, {"pl_note", "nvarchar(200)"},
         {"ck_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"idck", "int"}, {"gl_djh2", "nvarchar(16)"},
         {"a_owner", "varchar(64)"},
     },
     nullptr},
    // production plan header; only the year-end closing deletes from it.
    {"jxc_plan",
     {
         {"gl_djh", "varchar(16)"}, {"jg_ddh", "nvarchar(64)"}, {"jg_ddbh", "varchar(32)"},
         {"jg_khbh", "varchar(32)"}, {"jg_jhrq", "varchar(16)"}, {"jg_rq", "varchar(16)"},
         {"jg_note", "nvarchar(200)"}, {"jg_jsyq", "text"}, {"jg_status", "int"}, {"jg_checker", "nvarchar(32)"},
         {"jg_chkrq", "varchar(16)"}, {"kh_sn", "varchar(8)"}, {"de_sn", "varchar(8)"}, {"u_sn", "varchar(8)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // products of a production plan; only the year-end closing deletes from it.
    {"jxc_planlb",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"jg_sl", "numeric(28,8)"},
         {"jg_scsl", "numeric(28,8)"}, {"g_tsjf", "numeric(28,8)"}, {"jg_cb", "numeric(28,8)"},
         {"jg_zcb", "numeric(28,8)"}, {"id2", "int"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // materials of a production plan; only the year-end closing deletes from it.
    {"jxc_planpl",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"pl_gsn", "varchar(32)"}, {"pl_sl", "numeric(28,8)"},
         {"pl_dj", "numeric(28,8)"}, {"pl_cb", "numeric(28,8)"}, {"pl_zsl", "numeric(28,8)"},
         {"pl_jgzsl", "numeric(28,8)"}, {"pl_zcb", "numeric(28,8)"}, {"pl_wh", "nvarchar(255)"},
         {"pl_note", "nvarchar(200)"}, {"ck_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // maintenance records of stored devices ("养护").
    {"jxc_yhjl",
     {
         {"yh_rq", "varchar(16)"}, {"yh_sl", "numeric(28,8)"}, {"yh_wgzl", "nvarchar(64)"},
         {"yh_wd", "varchar(32)"}, {"yh_sd", "varchar(32)"}, {"yh_csjg", "nvarchar(200)"}, {"g_sn", "varchar(32)"},
         {"ck_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"az_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"},
         {"t_mjph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"},
     },
     nullptr},
    // after-sales service records per customer.
    {"jxc_fwjl",
     {
         {"fw_rq", "varchar(16)"}, {"fw_sl", "numeric(28,8)"}, {"fw_nr", "nvarchar(200)"},
         {"fw_cljg", "nvarchar(200)"}, {"g_sn", "varchar(32)"}, {"kh_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"},
         {"az_name", "nvarchar(32)"}, {"t_ph", "varchar(64)"}, {"t_mjph", "varchar(64)"}, {"t_scrq", "varchar(16)"},
         {"t_yxq", "varchar(16)"},
     },
     nullptr},
    // repair parameter lists; no routine reads them.
    {"jxc_wxcs",
     {
         {"cs_sn", "varchar(8)"}, {"cs_name", "nvarchar(200)"}, {"cs_flag", "varchar(1)"},
     },
     nullptr},
    // repair orders; only the year-end closing deletes from it.
    {"jxc_wxd",
     {
         {"gl_djh", "varchar(16)"}, {"wx_khmc", "nvarchar(64)"}, {"wx_lxr", "nvarchar(32)"},
         {"wx_tele", "varchar(32)"}, {"wx_address", "nvarchar(64)"}, {"wx_spmc", "nvarchar(64)"},
         {"wx_ggxh", "nvarchar(64)"}, {"wx_dw", "nvarchar(16)"}, {"wx_color", "nvarchar(16)"},
         {"wx_wxrq", "varchar(32)"}, {"wx_bxlx", "nvarchar(8)"}, {"wx_wxlx", "nvarchar(8)"},
         {"wx_bcxx", "nvarchar(64)"}, {"wx_cppz", "nvarchar(200)"}, {"wx_sjfj", "nvarchar(200)"},
         {"wx_gzms", "nvarchar(200)"}, {"wx_wxqk", "nvarchar(200)"}, {"wx_zt", "nvarchar(8)"},
         {"wx_qz", "nvarchar(4)"}, {"wx_bxqx", "nvarchar(8)"}, {"wx_wxcs", "int"}, {"wx_pjfy", "numeric(28,8)"},
         {"wx_wxfy", "numeric(28,8)"}, {"wx_hjfy", "numeric(28,8)"}, {"wx_gmrq", "varchar(32)"},
         {"wx_gdlx", "nvarchar(8)"}, {"wx_wxry", "nvarchar(16)"}, {"wx_note", "nvarchar(200)"},
         {"wx_qjrq", "varchar(32)"}, {"wx_kmmc", "varchar(32)"}, {"wx_jsfs", "int"}, {"wx_sfje", "numeric(28,8)"},
         {"wx_status", "int"}, {"wx_checker", "nvarchar(32)"}, {"wx_chkrq", "varchar(16)"},
         {"wx_bxdh", "nvarchar(32)"}, {"wx_jszt", "nvarchar(32)"}, {"wx_jsrq", "nvarchar(16)"},
         {"wx_wxrdh", "nvarchar(16)"}, {"wx_clmc", "nvarchar(64)"}, {"wx_clje", "numeric(28,8)"},
         {"wx_gssl", "numeric(28,8)"}, {"wx_gsje", "numeric(28,8)"}, {"wx_cph", "nvarchar(16)"},
         {"wx_cx", "nvarchar(32)"}, {"wx_cjh", "nvarchar(32)"}, {"wx_fdjh", "nvarchar(32)"},
         {"wx_xslc", "nvarchar(16)"}, {"gl_djh2", "nvarchar(16)"}, {"ck_sn", "varchar(8)"}, {"kh_sn", "varchar(8)"},
         {"u_sn", "varchar(32)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // repair order lines; only the year-end closing deletes from it.
    {"jxc_wxsp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"wx_dj", "numeric(28,8)"}, {"wx_sl", "numeric(28,8)"},
         {"wx_zje", "numeric(28,8)"}, {"wx_gs", "numeric(28,8)"}, {"wx_gsf", "numeric(28,8)"},
         {"wx_zgsf", "numeric(28,8)"}, {"wx_pj", "int"}, {"wx_pjtxt", "nvarchar(8)"}, {"wx_xmmc", "nvarchar(32)"},
         {"wx_bz", "nvarchar(64)"}, {"wx_dzl", "numeric(28,8)"}, {"wx_zhje", "numeric(28,8)"}, {"g_xlh", "text"},
         {"a_name", "nvarchar(32)"}, {"idck", "int"}, {"gl_djh2", "nvarchar(16)"},
     },
     nullptr},
    // returns to the factory for repair, counted and removed by the year-end closing
    {"jxc_fcwxd", {{"gl_djh", "varchar(16)"}, {"wx_rq", "varchar(32)"}, {"wx_sl", "numeric(28,8)"}}, nullptr},
    // materials drawn for production plans, removed by the year-end closing
    {"jxc_planpd", {{"gl_djh", "varchar(16)"}, {"plan_yqrq", "varchar(32)"}}, nullptr},
    };
    return tables;
}
