// The stock side of the books: the stock movement ledger, stock per
// warehouse, stock per batch, inbound rows and allocations, monthly figures.
//
// The table definitions are the source of the schema; tests/data/schema/ lists
// the same columns for the schema test.
#include "books/data_module.h"
#include "books/schema.h"

const std::vector<TableDef> &ledgerTables()
{
    static const std::vector<TableDef> tables = {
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
    // inbound rows: one row per received line with its remaining quantity; read by the batch sufficiency check, written by no routine.
    {"jxc_rklist",
     {
         {"gl_flag", "varchar(8)"}, {"gl_djh", "varchar(16)"}, {"gl_kdrq", "varchar(32)"},
         {"ghs_name", "nvarchar(128)"}, {"g_sn", "varchar(32)"}, {"gl_dj", "numeric(28,8)"},
         {"gl_sl", "numeric(28,8)"}, {"gl_zje", "numeric(28,8)"}, {"gl_sysl", "numeric(28,8)"},
         {"gl_dqkc", "numeric(28,8)"}, {"ck_sn", "varchar(8)"}, {"id2", "int"}, {"t_ph", "varchar(64)"},
         {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"},
     },
     nullptr},
    // allocations of outbound lines to inbound rows; written by no routine.
    {"jxc_cklist",
     {
         {"gl_flag", "varchar(8)"}, {"gl_djh", "varchar(16)"}, {"gl_kdrq", "varchar(32)"},
         {"ghs_name", "nvarchar(128)"}, {"g_sn", "varchar(32)"}, {"gl_sl", "numeric(28,8)"},
         {"gl_cbj", "numeric(28,8)"}, {"gl_zcb", "numeric(28,8)"}, {"gl_djh2", "varchar(16)"},
         {"gl_sysl", "numeric(28,8)"}, {"ck_sn", "varchar(8)"}, {"id2", "int"}, {"rkid", "int"}, {"ckid", "int"},
         {"t_ph", "varchar(64)"}, {"t_scrq", "varchar(16)"}, {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"},
     },
     nullptr},
    // monthly stock figures per warehouse; stocktaking and split postings and their cancels adjust js_sl, and the data settlement deletes the months up to its cut-off.
    {"jxc_kcjs",
     {
         {"js_rq", "varchar(16)"}, {"js_sl", "numeric(28,8)"}, {"js_zje", "numeric(28,8)"},
         {"js_xssl", "numeric(28,8)"}, {"js_xsje", "numeric(28,8)"}, {"js_cgsl", "numeric(28,8)"},
         {"js_cgje", "numeric(28,8)"}, {"js_xslr", "numeric(28,8)"}, {"js_xscb", "numeric(28,8)"},
         {"ck_sn", "varchar(8)"},
     },
     nullptr},
    // per-product quantities with supplier name, flag and date; named only in a static query of the salesman statistics form.
    {"jxc_ckjth",
     {
         {"g_sn", "varchar(32)"}, {"jt_sl", "numeric(28,8)"}, {"ghs_name", "nvarchar(128)"},
         {"jt_flag", "varchar(1)"}, {"jt_rq", "varchar(32)"},
     },
     nullptr},
    };
    return tables;
}

void createTkc()
{
    Transaction tx(db());
    createTableNamed(QStringLiteral("jxc_tkc"));
    tx.commit();
}
