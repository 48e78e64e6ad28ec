// Indexes on what the ledgers, lookups and joins search. Document numbers
// (gl_djh) get theirs from createIndexSql and stay non-unique: two
// workstations may save the same number and the audit renumbers one of them.
#include "books/schema.h"
#include "books/doc_kinds.h"

namespace {
std::vector<IndexDef> fixedIndexes();
}

const std::vector<IndexDef> &indexDefs()
{
    static const std::vector<IndexDef> defs = [] {
        std::vector<IndexDef> d = fixedIndexes();
        // a window's unsaved lines by its mark (only unsaved lines keep one:
        // ownUnsavedNo of books/doc_refit.h)
        for (const MarkedLineTable &t : markedLineTables()) d.push_back(markIndex(t.lines));
        return d;
    }();
    return defs;
}

IndexDef markIndex(const char *lineTable) { return {lineTable, "a_owner,a_name", false, "a_owner is not null"}; }

namespace {
std::vector<IndexDef> fixedIndexes()
{
    return {
        // master codes that are never stored twice
        {"jxc_goods", "g_sn", true},
        {"jxc_ckxx", "ck_sn", true},
        {"jxc_ghsxx", "ghs_sn", true},
        {"jxc_khxx", "kh_sn", true},
        {"jxc_user", "u_sn", true},
        {"jxc_dept", "de_sn", true},
        // other master codes and barcodes
        {"jxc_goods", "g_sptm"},
        // products as the pickers list them, the most purchased first
        {"jxc_goods", "g_cgpl desc,g_sn"},
        {"jxc_goodsclass", "gc_sn"},
        {"jxc_goodsdw", "g_sn"},
        {"jxc_goodsdw", "g_sptm"},
        {"jxc_goodstm", "g_sn"},
        {"jxc_goodstm", "g_sptm"},
        {"jxc_goodsprice", "g_sn"},
        {"jxc_dw", "dw_sn"},
        {"jxc_color", "color_sn"},
        {"jxc_ggxh", "gg_sn"},
        {"jxc_tym", "tym_sn"},
        {"jxc_hjxx", "hgl_djh"},
        {"jxc_plxx", "g_sn"},
        {"jxc_cfkbmb", "g_sn"},
        {"jxc_ghstype", "gt_sn"},
        {"jxc_khtype", "kt_sn"},
        {"jxc_zone", "z_sn"},
        {"jxc_ghsbj", "g_sn,ghs_sn"},
        {"jxc_khbj", "g_sn,kh_sn"},
        {"jxc_azg", "az_sn"},
        {"jxc_fd", "fd_sn"},
        {"jxc_lsfdxx", "fd_sn"},
        {"jxc_khhtgl", "kh_sn"},
        {"jxc_ghslx", "ghs_sn"},
        {"jxc_khlx", "kh_sn"},
        {"jxc_ywyrz", "u_sn"},
        {"jxc_goodsremind", "g_sn"},
        // document lines by product (statistics, and the probes before a product is deleted)
        {"jxc_cgsp", "g_sn"},
        {"jxc_jhsp", "g_sn"},
        {"jxc_thsp", "g_sn"},
        {"jxc_xssp", "g_sn"},
        {"jxc_lsxssp", "g_sn"},
        {"jxc_xsthsp", "g_sn"},
        // a sale's returns, by the sale and by the sale's lines (a sale's
        // cancel looks for a return that took its goods back)
        {"jxc_xsthsp", "gl_djh2"},
        {"jxc_xsthsp", "id2"},
        {"jxc_dbsp", "g_sn"},
        {"jxc_bssp", "g_sn"},
        {"jxc_bysp", "g_sn"},
        {"jxc_kcpdsp", "g_sn"},
        {"jxc_bmlysp", "g_sn"},
        {"jxc_scrksp", "g_sn"},
        // a customer's sales (the batches sold to him)
        {"jxc_lsxsd", "kh_sn"},
        // purchase orders by date (the order query's lines, the order import)
        {"jxc_cgd", "j_jhrq"},
        // sales and returns by date (salesman statistics, commission)
        {"jxc_lsxsd", "ls_xsrq"},
        {"jxc_xsthd", "th_xsrq"},
        // stock ledger, stock and batch stock
        {"jxc_goodslist", "g_sn,ck_sn,gl_kdrq"},
        // a pair's opening rows from a date (the stock repairs put back their
        // own), found without reading the pair's other rows
        {"jxc_goodslist", "g_sn,ck_sn,gl_kdrq", false, "gl_flag='qc'"},
        {"jxc_goodslist", "gl_kdrq"},
        // a product's rows in the order they were written (its id follows
        // in the index): the postings written after a document
        {"jxc_goodslist", "g_sn"},
        {"jxc_goodslist", "u_name,gl_kdrq"}, // a salesman's sales (statistics, commission)
        // One partner's goods lines by date (the partner statement's detail).
        // On lower(ghs_sn), which only a statement naming that expression
        // uses: the reports that join every partner to the ledger keep
        // reading it by date.
        {"jxc_goodslist", "lower(ghs_sn),gl_kdrq"},
        {"jxc_kcsp", "g_sn,ck_sn"},
        {"jxc_tkc", "g_sn,ck_sn,t_ph"},
        {"jxc_rklist", "g_sn,ck_sn"},
        {"jxc_cklist", "g_sn,ck_sn"},
        // running balances per partner and per account
        {"jxc_ysyfk", "k_type,k_ghskh,k_rq"},
        {"jxc_ysyfk", "k_type,k_rq"}, // every customer's over a period (commission)
        {"jxc_fpdjb", "fp_type,fp_ghskh,fp_rq"},
        {"jxc_xjyh", "xj_kmmc,xj_rq"},
        // scratch rows are read and emptied per operator
        {"jxc_tempspxf", "a_name"},
        {"jxc_tempspxf2", "a_name"},
        {"jxc_tempspbd", "a_name"},
        {"jxc_tempyyfx", "a_name"},
        {"jxc_jxchz", "a_name"},
        {"jxc_goodstmp", "a_name"},
        {"jxc_goodsdwtmp", "a_name"},
        {"jxc_cfsptmp", "a_name"},
        {"jxc_kcpdtemp", "a_name"},
        {"jxc_khjhsptmp", "a_name"},
        {"jxc_plxxtmp", "a_name"},
        {"jxc_gdzctmp", "a_name"},
        // members by code and by card number (point of sale)
        {"jxc_hyxx", "hy_sn"},
        {"jxc_hyxx", "hy_bh"},
        // a member's history and bonus plans, and members' till bills
        {"jxc_hyxf", "hy_sn"},
        {"jxc_hyxf", "hs_zsfs"},
        {"jxc_posxsd", "hy_sn"},
        // the till's bills by date and by cashier, cash records and top-ups by cashier
        {"jxc_posxsd", "pos_xsrq"},
        {"jxc_posxsd", "a_name,pos_xsrq"},
        {"jxc_posxsd", "pos_note"}, // the held bills among them
        {"jxc_crk", "a_name,crk_rq"},
        {"jxc_hyxf", "a_name,xf_rq"},
        // a sale's lines taken back by till returns
        {"jxc_posxssp", "gl_djh2,idck"},
        // the till's lines of one product (product statistics' detail)
        {"jxc_posxssp", "g_sn"},
        // the pairs a repair has yet to finish, found pair by pair as it goes
        {"jxc_repair_left", "rl_kind,g_sn,ck_sn"},
    };
}
} // namespace
