/*
 * Holds one static description of every document kind (its prefix, header and line tables, column
 * stems, ledgers, rights, templates and print keys) and answers questions about it. Lookups scan
 * the table in declaration order and return the first kind that matches a prefix or a print key.
 * Column names are built by joining a kind's stem with a suffix. The SQL builders turn a line's
 * quantity columns into base-quantity and conversion-factor expressions, falling back to 1
 * wherever a value is missing or zero. Optional columns are checked against the schema
 * definitions, and template and price visibility follow the showJj and showSj flags.
 */
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/schema.h"

#include <algorithm>
#include <iterator>

namespace {

// The four ledgers a trading voucher posts to. Purchase receipts (CJ) and sales (XS) add
// ExpenseLedger; their returns (CT, XT) use exactly these four.
constexpr unsigned kTrade = StockLedger | PartnerLedger | InvoiceLedger | CashLedger;
// Partner and cash ledgers only. Exchanges (XH) add StockLedger, and so do collections (SK) and
// payments (FK).
constexpr unsigned kMoney = PartnerLedger | CashLedger;

// The header variables of the trading vouchers, in the order they are set:
// header columns, the partner's balance, the partner, the amounts in capitals.
constexpr const char *kCgjhVars = "ckName jhDate uName Kmmc Note gldjh2 yunfei baozfei fpno checker chkrq xxyh xxyf "
                                  "xxsf aName khqk ljqkje ghsName ghsLxr ghsTele ghsAddress yf sf";
// Purchase returns keep only the header, partner and capital-amount groups. There are no freight,
// invoice or partner-balance variables, so khqk and ljqkje are absent.
constexpr const char *kCgthVars =
    "ckName jhDate uName Kmmc Note checker chkrq ghsName ghsLxr ghsTele ghsAddress yf sf";
// Purchase orders add the handler's telephone (uTele) and the supplier's number (ghsBh), and carry
// no freight or invoice fields.
constexpr const char *kCgdVars = "ckName jhDate uName uTele Kmmc Note gldjh2 checker chkrq xxyf xxsf aName ghsBh "
                                 "ghsName ghsLxr ghsTele ghsAddress yf sf";
// Sales add the invoice amount (fpje), the customer's note (khNote) and a third capital amount
// (yf2) to the receipt's groups.
constexpr const char *kSpxsVars = "ckName jhDate uName Kmmc Note gldjh2 yunfei baozfei fpno fpje checker chkrq xxyh "
                                  "xxyf xxsf aName khqk ljqkje khName khLxr khTele khAddress khNote yf sf yf2";
constexpr const char *kXsthVars =
    "ckName jhDate uName Kmmc Note checker chkrq khqk ljqkje khName khLxr khTele khAddress yf sf";
constexpr const char *kXshhVars = "ckName jhDate uName Note gldjh2 checker chkrq xxyf xxsf aName khqk ljqkje khName "
                                  "khLxr khTele khAddress khNote yf sf";
constexpr const char *kSpddVars = "ckName jhDate uName Kmmc Note gldjh2 checker chkrq xxyf xxsf aName khqk ljqkje "
                                  "khName khLxr khTele khAddress khNote yf sf";

// Order matters to the lookups, because each returns the first match. Some kinds share tables and
// print keys: JH and HH share jxc_khjh and the keys "khjh"; LY, LT and LF share jxc_bmlyd and the
// key "LY"; SC and ST share jxc_scrkd and the print variables "SC". The earlier entry (JH, LY, SC)
// is the one found by those keys. A stockSign of 1 brings goods into stock and -1 takes them out.
// The returns (CT, XT) also mark their amounts negative.
const DocKind kKinds[] = {
    // ---------------------------------------------------------------- purchasing and sales
    {.prefix = "CJ", .name = "采购进货单", .header = "jxc_jhd", .lines = "jxc_jhsp", .cols = "j", .lineCols = "jh",
     .date = "j_jhrq", .status = "j_status", .checker = "j_checker", .chkrq = "j_chkrq", .partner = "ghs_sn",
     .partnerKind = PartnerKind::Supplier, .ledgers = kTrade | ExpenseLedger, .flag = "cj", .cashText = "采购进货", .stockSign = 1,
     .checksStock = true, .shortVerb = "出库", .qtyCols = {"jh_sl", "jh_zsl"}, .module = "cggl", .auditRight = 2, .cancelRight = 3,
     .templateVar = "cgjhFr3", .printVars = "cgjh", .printHeader = kCgjhVars, .printLines = "CJ",
     .printLog = "打印采购进货单", .audit = DocAudit::Cj, .cancel = DocCancel::Cj, .priceRight = PriceRight::Purchase, .received = "rksl",
     .deleteRight = 16, .addLineRight = 15, .listTemplate = "cgjh", .query = {.sort = 1, .partner = true, .number2 = "gl_djh2", .amounts = true, .bound = true, .lineUnit = true}},
    {.prefix = "CT", .name = "采购退货单", .header = "jxc_thd", .lines = "jxc_thsp", .cols = "th", .lineCols = "th",
     .date = "th_thrq", .status = "th_status", .checker = "th_checker", .chkrq = "th_chkrq", .partner = "ghs_sn",
     .partnerKind = PartnerKind::Supplier, .ledgers = kTrade, .flag = "ct", .cashText = "采购退货", .stockSign = -1, .negativeAmounts = true,
     .checksStock = true, .shortVerb = "退货", .qtyCols = {"th_sl", "th_zsl"}, .module = "cggl", .auditRight = 5, .cancelRight = 6,
     .templateVar = "cgthFr3", .printVars = "cgth", .printHeader = kCgthVars, .printLines = "CT",
     .printLog = "打印采购退货单", .audit = DocAudit::Ct, .cancel = DocCancel::Ct, .priceRight = PriceRight::Purchase,
     .copyExtras = "gl_djh2,idck", .listTemplate = "cgth", .query = {.sort = 2, .partner = true, .amounts = true, .bound = true, .lineUnit = true}},
    {.prefix = "CD", .name = "采购订单", .header = "jxc_cgd", .lines = "jxc_cgsp", .cols = "j", .lineCols = "jh",
     .date = "j_jhrq", .status = "j_status", .checker = "j_checker", .chkrq = "j_chkrq", .partner = "ghs_sn",
     .partnerKind = PartnerKind::Supplier, .module = "cggl", .auditRight = 19, .cancelRight = 20,
     .templateBase = "cgd", .templateAlt = TemplateAlt::NoPurchasePrice, .printVars = "cgd", .printHeader = kCgdVars,
     .printLines = "CD", .printLog = "打印采购订单", .audit = DocAudit::Order, .priceRight = PriceRight::Purchase, .received = "rksl"},
    {.prefix = "XS", .name = "商品销售单", .header = "jxc_lsxsd", .lines = "jxc_lsxssp", .cols = "ls", .lineCols = "ls",
     .date = "ls_xsrq", .status = "ls_status", .checker = "ls_checker", .chkrq = "ls_chkrq", .partner = "kh_sn",
     .partnerKind = PartnerKind::Customer, .ledgers = kTrade | ExpenseLedger, .flag = "xs", .cashText = "商品销售", .stockSign = -1,
     .checksStock = true, .shortVerb = "销售", .qtyCols = {"ls_sl", "ls_zsl", "g_zhxs"}, .module = "xsgl", .auditRight = 2, .cancelRight = 3,
     .templateVar = "spxsFr3", .printVars = "spxs", .printHeader = kSpxsVars, .printLines = "XS",
     .printLog = "打印商品销售单", .audit = DocAudit::Xs, .cancel = DocCancel::Xs, .posMark = "ls_dhbz=1",
     .copyExtras = "ls_zhje=ts_zje,t_zp,ls_lsj=ts_lsj,ls_cbj=ts_cbj,ls_zcb=ts_zcb,ls_cbj2=ts_cbj2,g_zhxs=ts_zhdj,"
                   "gl_djh3=gl_djh2,idck,g_tmbz='',"
                   "ls_cksl=case (select cs_spck from jxc_xtcs limit 1) when '1' then 0 when 'True' then 0 else ts_sl end",
     .deleteRight = 17, .addLineRight = 19, .listTemplate = "spxs", .query = {.sort = 4, .partner = true, .number2 = "gl_djh2", .amounts = true, .bound = true, .lineUnit = true}},
    {.prefix = "XT", .name = "销售退货单", .header = "jxc_xsthd", .lines = "jxc_xsthsp", .cols = "th", .lineCols = "th",
     .date = "th_xsrq", .status = "th_status", .checker = "th_checker", .chkrq = "th_chkrq", .partner = "kh_sn",
     .partnerKind = PartnerKind::Customer, .ledgers = kTrade, .flag = "xt", .cashText = "顾客退货", .stockSign = 1, .negativeAmounts = true,
     .checksStock = true, .shortVerb = "出库", .qtyCols = {"th_sl", "th_zsl", "g_zhxs"}, .module = "xsgl", .auditRight = 5, .cancelRight = 6,
     .templateVar = "xsthFr3", .printVars = "xsth", .printHeader = kXsthVars, .printLines = "XT",
     .printLog = "打印销售退货单", .audit = DocAudit::Xt, .cancel = DocCancel::Xt, .cancelLog = "商品退货单",
     .posMark = "th_qk<>0 and th_qk is not null",
     .copyExtras = "gl_djh2,idck,th_zhje=ts_zje,th_lsj=ts_lsj,th_cbj=ts_cbj,th_zcb=ts_zcb,g_zhxs=ts_zhdj", .listTemplate = "xsth", .query = {.sort = 5, .partner = true, .amounts = true, .bound = true, .lineUnit = true}},
    // Exchanges have no rights of their own: they are guarded like sales.
    {.prefix = "XH", .name = "商品换货单", .header = "jxc_xshhd", .lines = "jxc_xshhsp", .cols = "ls", .lineCols = "ls",
     .date = "ls_xsrq", .status = "ls_status", .checker = "ls_checker", .chkrq = "ls_chkrq", .partner = "kh_sn",
     .partnerKind = PartnerKind::Customer, .ledgers = StockLedger | kMoney, .module = "xsgl", .auditRight = 2,
     .cancelRight = 3, .templateBase = "xshh", .printVars = "xshh", .printHeader = kXshhVars, .printLines = "XH",
     .printLog = "打印商品换货单", .cancel = DocCancel::Xh},
    {.prefix = "XD", .name = "销售订单", .header = "jxc_xsd", .lines = "jxc_xssp", .cols = "ls", .lineCols = "ls",
     .date = "ls_xsrq", .status = "ls_status", .checker = "ls_checker", .chkrq = "ls_chkrq", .partner = "kh_sn",
     .partnerKind = PartnerKind::Customer, .module = "xsgl", .auditRight = 19, .cancelRight = 20,
     .templateBase = "xsd", .templateAlt = TemplateAlt::NoSalesPrice, .printVars = "spdd", .printHeader = kSpddVars,
     .printLines = "XD", .printLog = "打印销售订单", .audit = DocAudit::Order, .received = "cksl",
     .copyExtras = "ls_zhje=ts_zje,t_zp,ls_lsj=ts_lsj,ls_cbj=ts_cbj,ls_zcb=ts_zcb,ls_cbj2=ts_cbj2,g_zhxs=ts_zhdj",
     .entryRight = 18},
    // Customer goods loans and their returns: no entry form, so no audit right.
    {.prefix = "JH", .name = "客户借货单", .header = "jxc_khjh", .lines = "jxc_khjhsp", .cols = "jh", .lineCols = "jh",
     .date = "jh_rq", .status = "jh_status", .checker = "jh_checker", .chkrq = "jh_chkrq", .partner = "kh_sn",
     .partnerKind = PartnerKind::Customer, .ledgers = StockLedger, .flag = "jh", .stockSign = -1, .module = "rcgl",
     .cancelRight = 4, .templateBase = "khjh", .printVars = "khjh", .printLines = "khjh",
     .printLog = "打印客户借货单", .cancel = DocCancel::Jh},
    {.prefix = "HH", .name = "客户还货单", .header = "jxc_khjh", .lines = "jxc_khjhsp", .cols = "jh", .lineCols = "jh",
     .date = "jh_rq", .status = "jh_status", .checker = "jh_checker", .chkrq = "jh_chkrq", .partner = "kh_sn",
     .partnerKind = PartnerKind::Customer, .ledgers = StockLedger | ExpenseLedger, .flag = "hh", .stockSign = 1,
     .module = "rcgl", .cancelRight = 4, .templateBase = "khjh", .printVars = "khjh", .printLines = "khjh",
     .printLog = "打印客户借货单", .cancel = DocCancel::Hh},

    // ---------------------------------------------------------------- warehouse documents
    {.prefix = "DB", .name = "库存调拨单", .header = "jxc_kcdbd", .lines = "jxc_dbsp", .cols = "db", .lineCols = "db",
     .date = "db_dbrq", .status = "db_status", .checker = "db_checker", .chkrq = "db_chkrq",
     .ledgers = StockLedger, .flag = "db", .checksStock = true, .shortVerb = "出库", .qtyCols = {"db_sl", "db_zsl"}, .module = "kcgl",
     .auditRight = 3, .cancelRight = 4, .templateVar = "kcdbdFr3", .printVars = "kcdb", .printLines = "DB",
     .printLog = "打印库存调拨单", .audit = DocAudit::StockDoc, .cancel = DocCancel::Db, .priceRight = PriceRight::Purchase, .warehouse = "ck_out",
     .copyExtras = "gl_djh2,idck,db_sj=ts_lsj", .entryRight = 2, .listTemplate = "kcdb", .query = {.sort = 7, .bound = true, .lineUnit = true},
     .dateCaption = "调拨日期"},
    {.prefix = "PD", .name = "库存盘点单", .header = "jxc_kcpd", .lines = "jxc_kcpdsp", .cols = "pd", .lineCols = "pd",
     .date = "pd_rq", .status = "pd_status", .checker = "pd_checker", .chkrq = "pd_chkrq",
     .ledgers = StockLedger | ExpenseLedger, .flag = "pd", .module = "kcgl", .auditRight = 6, .cancelRight = 7,
     .templateBase = "kcpdd", .printVars = "kcpd", .printLines = "PD", .printLog = "打印库存盘点单",
     .audit = DocAudit::Stocktake, .cancel = DocCancel::Pd, .cancelLog = "库存盘点单：", .listTemplate = "kcpd",
     .dateCaption = "盘点日期"},
    {.prefix = "BS", .name = "商品报损单", .header = "jxc_bsd", .lines = "jxc_bssp", .cols = "bs", .lineCols = "bs",
     .date = "bs_bsrq", .status = "bs_status", .checker = "bs_checker", .chkrq = "bs_chkrq",
     .ledgers = StockLedger | ExpenseLedger, .flag = "bs", .stockSign = -1, .checksStock = true, .shortVerb = "报损",
     .module = "kcgl", .auditRight = 9, .cancelRight = 10, .templateBase = "bsby",
     .templateAlt = TemplateAlt::NoPurchasePrice, .printVars = "spbs", .printLines = "BS",
     .printLog = "打印商品报损单", .audit = DocAudit::StockDoc, .cancel = DocCancel::Bs, .priceRight = PriceRight::Purchase,
     .copyExtras = "gl_djh2,idck", .entryRight = 8, .listTemplate = "bsby", .query = {.sort = 8, .bound = true}},
    // The overflow's cancel checks the receipt remainders (checkRklistEnough), then the warehouse.
    {.prefix = "BY", .name = "商品报溢单", .header = "jxc_byd", .lines = "jxc_bysp", .cols = "by", .lineCols = "by",
     .date = "by_byrq", .status = "by_status", .checker = "by_checker", .chkrq = "by_chkrq",
     .ledgers = StockLedger | ExpenseLedger, .flag = "by", .stockSign = 1, .checksStock = true, .shortVerb = "出库",
     .module = "kcgl", .auditRight = 9,
     .cancelRight = 10, .templateBase = "bsby", .templateAlt = TemplateAlt::NoPurchasePrice, .printVars = "spby",
     .printLines = "BY", .printLog = "打印商品报溢单", .audit = DocAudit::StockDoc, .cancel = DocCancel::By, .priceRight = PriceRight::Purchase,
     .entryRight = 8, .listTemplate = "bsby", .query = {.sort = 9, .bound = true}},
    {.prefix = "CF", .name = "商品拆分单", .header = "jxc_cfd", .lines = "jxc_cfsp", .cols = "cf", .lineCols = "cf",
     .date = "cf_cfrq", .status = "cf_status", .checker = "cf_checker", .chkrq = "cf_chkrq",
     .ledgers = StockLedger | ExpenseLedger, .flag = "cf", .module = "kcgl", .auditRight = 15, .cancelRight = 16,
     .templateBase = "cfd", .templateAlt = TemplateAlt::NoPurchasePrice, .printVars = "spcf", .printLines = "CF",
     .printLog = "打印商品拆分单", .audit = DocAudit::Split, .cancel = DocCancel::Cf, .copyExtras = "ck_sn=ghs_sn", .listTemplate = "cfd", .query = {.sort = 10, .bound = true}},
    {.prefix = "KB", .name = "商品捆绑单", .header = "jxc_kbd", .lines = "jxc_kbsp", .cols = "kb", .lineCols = "kb",
     .date = "kb_kbrq", .status = "kb_status", .checker = "kb_checker", .chkrq = "kb_chkrq",
     .ledgers = StockLedger | ExpenseLedger, .flag = "kb", .module = "kcgl", .auditRight = 15, .cancelRight = 16,
     .templateBase = "kbd", .templateAlt = TemplateAlt::NoPurchasePrice, .printVars = "spkb", .printLines = "KB",
     .printLog = "打印商品捆绑单", .audit = DocAudit::Split, .cancel = DocCancel::Kb, .copyExtras = "ck_sn=ghs_sn,gl_djh2,idck", .listTemplate = "kbd", .query = {.sort = 11, .bound = true}},

    // ---------------------------------------------------------------- production and requisitions
    // The department stands in the partner columns of their ledger rows.
    {.prefix = "SC", .name = "生产入库单", .header = "jxc_scrkd", .lines = "jxc_scrksp", .cols = "sc", .lineCols = "sc",
     .date = "sc_rq", .status = "sc_status", .checker = "sc_checker", .chkrq = "sc_chkrq", .partner = "de_sn",
     .partnerKind = PartnerKind::Department, .ledgers = StockLedger, .flag = "sc", .stockSign = 1,
     .checksStock = true, .shortVerb = "出库", .module = "cggl", .auditRight = 8, .cancelRight = 9,
     .templateVar = "scrkdFr3", .printVars = "SC", .printLines = "SC", .printLog = "打印生产入库单",
     .audit = DocAudit::Dept, .cancel = DocCancel::Sc, .priceRight = PriceRight::Purchase, .copyExtras = "sc_flag=1", .listTemplate = "scrk", .query = {.sort = 14, .partner = true, .kindCondition = "sc_flag=1"}},
    {.prefix = "ST", .name = "生产退库单", .header = "jxc_scrkd", .lines = "jxc_scrksp", .cols = "sc", .lineCols = "sc",
     .date = "sc_rq", .status = "sc_status", .checker = "sc_checker", .chkrq = "sc_chkrq", .partner = "de_sn",
     .partnerKind = PartnerKind::Department, .ledgers = StockLedger, .flag = "st", .stockSign = -1,
     .checksStock = true, .shortVerb = "退货", .module = "cggl", .auditRight = 11, .cancelRight = 12,
     .templateVar = "sctkdFr3", .printVars = "SC", .printLines = "ST", .printLog = "打印生产退回单",
     .audit = DocAudit::Dept, .cancel = DocCancel::St, .priceRight = PriceRight::Purchase, .copyExtras = "sc_flag=-1,gl_djh2,idck", .listTemplate = "sctk", .query = {.sort = 14, .partner = true, .kindCondition = "sc_flag=-1"}},
    // Requisition lines keep the base quantity in ly_zsl (older lines only ly_sl).
    {.prefix = "LY", .name = "部门领用单", .header = "jxc_bmlyd", .lines = "jxc_bmlysp", .cols = "ly", .lineCols = "ly",
     .date = "ly_rq", .status = "ly_status", .checker = "ly_checker", .chkrq = "ly_chkrq", .partner = "de_sn",
     .partnerKind = PartnerKind::Department, .ledgers = StockLedger | ExpenseLedger, .flag = "ly", .stockSign = -1,
     .checksStock = true, .shortVerb = "领用", .qtyCols = {"ly_sl", "ly_zsl", "g_zhxs"}, .module = "xsgl", .auditRight = 8, .cancelRight = 9,
     .templateVar = "bmlydFr3", .printVars = "LY", .printLines = "LY", .printLog = "打印部门领用单",
     .audit = DocAudit::Dept, .cancel = DocCancel::Ly, .priceRight = PriceRight::Purchase, .copyExtras = "g_zhxs=ts_zhdj,ly_flag=1,gl_djh2,idck", .listTemplate = "bmly",
     .query = {.sort = 15, .partner = true, .kindCondition = "gl_djh like 'LY%'"}, .lineNote = "t_ph", .lineBatch = "t_ph2"},
    {.prefix = "LT", .name = "部门退回单", .header = "jxc_bmlyd", .lines = "jxc_bmlysp", .cols = "ly", .lineCols = "ly",
     .date = "ly_rq", .status = "ly_status", .checker = "ly_checker", .chkrq = "ly_chkrq", .partner = "de_sn",
     .partnerKind = PartnerKind::Department, .ledgers = StockLedger | ExpenseLedger, .flag = "lt", .stockSign = 1,
     .checksStock = true, .shortVerb = "出库", .qtyCols = {"ly_sl", "ly_zsl", "g_zhxs"}, .module = "xsgl", .auditRight = 11, .cancelRight = 12,
     .templateVar = "bmthdFr3", .printVars = "LY", .printLines = "LT", .printLog = "打印部门退回单",
     .audit = DocAudit::Dept, .cancel = DocCancel::Lt, .priceRight = PriceRight::Purchase, .copyExtras = "g_zhxs=ts_zhdj,ly_flag=-1,ly_hhsl=0,ly_qxsl=0,gl_djh2=t_zp,id2=ghs_sn,idck",
     .listTemplate = "bmth", .query = {.sort = 15, .partner = true, .kindCondition = "gl_djh like 'LT%'"}, .lineNote = "t_ph",
     .lineBatch = "t_ph2"},
    // Scrap has no ledger rows; it is cancelled (and checked) and printed with the returns.
    {.prefix = "LF", .name = "部门报废单", .header = "jxc_bmlyd", .lines = "jxc_bmlysp", .cols = "ly", .lineCols = "ly",
     .date = "ly_rq", .status = "ly_status", .checker = "ly_checker", .chkrq = "ly_chkrq", .partner = "de_sn",
     .partnerKind = PartnerKind::Department, .ledgers = ExpenseLedger, .module = "xsgl", .auditRight = 11, .cancelRight = 12, .templateBase = "bmbfd",
     .templateAlt = TemplateAlt::NoPurchasePrice, .printVars = "LY", .printLines = "LY", .audit = DocAudit::Dept, .cancel = DocCancel::Lt,
     .cancelName = "部门退回单", .query = {.sort = 15, .partner = true, .kindCondition = "gl_djh like 'LF%'"}},
    // Processing orders: no form enters them; they are listed and printed.
    {.prefix = "JG", .name = "生产加工单", .header = "jxc_scjgd", .lines = "jxc_scjgdlb", .cols = "jg", .lineCols = "jg",
     .date = "jg_scrq", .status = "jg_status", .checker = "jg_checker", .chkrq = "jg_chkrq", .partner = "de_sn",
     .partnerKind = PartnerKind::Department, .templateBase = "cpjgd", .templateAlt = TemplateAlt::NoPurchasePrice,
     .printVars = "JG", .printLines = "JG", .printLog = "打印产品加工单", .query = {.sort = 12}},
    {.prefix = "WF", .name = "外发加工单", .header = "jxc_wfjgd", .lines = "jxc_wfjgdpl", .cols = "wf", .lineCols = "wf",
     .date = "wf_fdrq", .status = "wf_status", .checker = "wf_checker", .chkrq = "wf_chkrq", .partner = "ghs_sn",
     .partnerKind = PartnerKind::Supplier, .templateBase = "wfjgd", .templateAlt = TemplateAlt::NoPurchasePrice,
     .printVars = "WF", .printLines = "WF", .printLog = "打印外发加工单", .query = {.sort = 13, .partner = true, .warehouse = false, .lineTable = "jxc_wfjgd"}},
    {.prefix = "WS", .name = "外发收货单", .header = "jxc_wfshd", .cols = "ws", .date = "ws_shrq",
     .status = "ws_status", .checker = "ws_checker", .chkrq = "ws_chkrq", .partner = "ghs_sn",
     .partnerKind = PartnerKind::Supplier, .printLines = "WS", .printLog = "打印外发收货单"},
    {.prefix = "WT", .name = "外发调整单", .header = "jxc_wftzd", .lines = "jxc_wftzdpl", .cols = "wt", .lineCols = "wt",
     .date = "wt_rq", .status = "wt_status", .checker = "wt_checker", .chkrq = "wt_chkrq", .partner = "ghs_sn",
     .partnerKind = PartnerKind::Supplier, .printLines = "WT", .printLog = "打印外发调整单"},

    // ---------------------------------------------------------------- money
    // Vouchers of receivables and payables: registrations and write-offs (YS,
    // YF), collections (SK) and payments (FK); their ledger rows in jxc_ysyfk
    // carry the same numbers. Audited and cancelled in their own windows.
    {.prefix = "YS", .name = "应收款登记", .header = "jxc_ysyfk_dj", .cols = "k", .date = "k_rq", .status = "k_check",
     .checker = "k_checker", .chkrq = "k_chkrq", .partner = "k_ghskh", .partnerKind = PartnerKind::Customer,
     .ledgers = PartnerLedger, .module = "wlzk", .auditRight = 7, .cancelRight = 7, .templateBase = "ysyfysk"},
    {.prefix = "SK", .name = "收款登记", .header = "jxc_ysyfk_dj", .cols = "k", .date = "k_rq", .status = "k_check",
     .checker = "k_checker", .chkrq = "k_chkrq", .partner = "k_ghskh", .partnerKind = PartnerKind::Customer,
     .ledgers = kMoney | StockLedger, .module = "wlzk", .auditRight = 8, .cancelRight = 8,
     .templateBase = "ysyfskd"},
    {.prefix = "YF", .name = "应付款登记", .header = "jxc_ysyfk_dj", .cols = "k", .date = "k_rq", .status = "k_check",
     .checker = "k_checker", .chkrq = "k_chkrq", .partner = "k_ghskh", .partnerKind = PartnerKind::Supplier,
     .ledgers = PartnerLedger, .module = "wlzk", .auditRight = 9, .cancelRight = 9, .templateBase = "ysyfyfk"},
    {.prefix = "FK", .name = "付款登记", .header = "jxc_ysyfk_dj", .cols = "k", .date = "k_rq", .status = "k_check",
     .checker = "k_checker", .chkrq = "k_chkrq", .partner = "k_ghskh", .partnerKind = PartnerKind::Supplier,
     .ledgers = kMoney | StockLedger, .module = "wlzk", .auditRight = 10, .cancelRight = 10,
     .templateBase = "ysyffkd"},
    // Cash and bank vouchers: paid in, paid out, transfer (two rows, one number).
    {.prefix = "XJ", .name = "现金银行收款", .header = "jxc_xjyh", .cols = "xj", .date = "xj_rq", .status = "xj_chk",
     .ledgers = CashLedger, .module = "wlzk", .auditRight = 15, .cancelRight = 15, .templateBase = "xjyhd"},
    {.prefix = "XC", .name = "现金银行付款", .header = "jxc_xjyh", .cols = "xj", .date = "xj_rq", .status = "xj_chk",
     .ledgers = CashLedger, .module = "wlzk", .auditRight = 15, .cancelRight = 15, .templateBase = "xjyhd"},
    {.prefix = "XZ", .name = "现金银行转账", .header = "jxc_xjyh", .cols = "xj", .date = "xj_rq", .status = "xj_chk",
     .ledgers = CashLedger, .module = "wlzk", .auditRight = 15, .cancelRight = 15},
    // Expense and income records (fy_flag "1" / "2").
    {.prefix = "FY", .name = "费用", .header = "jxc_yyfy", .cols = "fy", .date = "fy_rq", .status = "fy_chk",
     .partner = "de_sn", .partnerKind = PartnerKind::Department, .ledgers = ExpenseLedger | CashLedger,
     .module = "wlzk", .auditRight = 14, .cancelRight = 14, .templateBase = "fyd"},
    {.prefix = "SR", .name = "收入", .header = "jxc_yyfy", .cols = "fy", .date = "fy_rq", .status = "fy_chk",
     .partner = "de_sn", .partnerKind = PartnerKind::Department, .ledgers = ExpenseLedger | CashLedger,
     .module = "wlzk", .auditRight = 14, .cancelRight = 14, .templateBase = "fyd"},

    // ---------------------------------------------------------------- point of sale and members
    // Posted at once, never pending, never cancelled.
    {.prefix = "RK", .name = "收银员入款", .header = "jxc_crk", .cols = "crk", .date = "crk_rq"},
    {.prefix = "CK", .name = "收银员出款", .header = "jxc_crk", .cols = "crk", .date = "crk_rq"},
    {.prefix = "XF", .name = "会员充值", .header = "jxc_hyxf", .cols = "xf", .date = "xf_rq", .partner = "hy_sn",
     .partnerKind = PartnerKind::Member, .ledgers = CashLedger, .templateBase = "hyxf"},
    {.prefix = "DH", .name = "赠品兑换单", .header = "jxc_dhd", .lines = "jxc_dhzp", .cols = "dh", .lineCols = "dh",
     .date = "dh_dhrq", .partner = "hy_sn", .partnerKind = PartnerKind::Member, .ledgers = StockLedger,
     .flag = "dh", .stockSign = -1, .checksStock = true, .shortVerb = "兑换", .query = {.sort = 12, .bound = true, .handler = false}},
    {.prefix = "ZS", .name = "赠品赠送单", .header = "jxc_zsd", .lines = "jxc_zszp", .cols = "zp", .lineCols = "zp",
     .date = "zp_zsrq", .markedLines = false},
};

// A null name never matches. The comparison is exact and case-sensitive on Latin-1 text, so
// same("CJ", "cj") is false.
bool same(const char *a, const QString &b) { return a && b == QLatin1String(a); }

} // namespace

// The table is a static array, so these bounds stay valid for the whole run. Iterating from begin
// to end visits the kinds in declaration order.
const DocKind *docKindsBegin() { return std::begin(kKinds); }
const DocKind *docKindsEnd() { return std::end(kKinds); }

// Returns each line table that holds marked lines, listed once and paired with the header of the
// first kind that uses it.
const std::vector<MarkedLineTable> &markedLineTables()
{
    // Built once on the first call, as a function-local static, and shared by every later call.
    // Kinds added to kKinds are picked up only through this single construction.
    static const std::vector<MarkedLineTable> tables = [] {
        std::vector<MarkedLineTable> t;
        for (const DocKind &k : kKinds) {
            // Skips kinds without a line table (WS, the money and cash vouchers, the cashier
            // entries) and kinds that opt out with markedLines false (ZS).
            if (!*k.lines || !k.markedLines) continue;
            // Compares the table names by content, not by pointer. So jxc_khjhsp, named by both JH
            // and HH, gives one entry (with jxc_khjh); jxc_bmlysp from LY, LT and LF also gives
            // one.
            if (std::none_of(t.begin(), t.end(), [&](const MarkedLineTable &m) { return qstrcmp(m.lines, k.lines) == 0; }))
                t.push_back({k.lines, k.header});
        }
        return t;
    }();
    return tables;
}

// Matching is exact and case-sensitive: "CJ" finds the purchase receipt and "cj" finds nothing.
const DocKind *docKind(const QString &prefix)
{
    // Only two-character prefixes are searched. "C" or "CJX" returns null at once.
    if (prefix.size() != 2) return nullptr;
    for (const DocKind &k : kKinds)
        if (same(k.prefix, prefix)) return &k;
    return nullptr;
}

// The kind of a document number is read from its first two characters, so "CJ0001" gives 采购进货单. A
// number shorter than two characters gives a prefix of the wrong size, and so null.
const DocKind *docKindOf(const QString &djh) { return docKind(djh.left(2)); }

// First match in table order. "khjh" returns the loan kind JH rather than HH, "LY" returns 部门领用单
// rather than LT or LF, and "SC" returns SC rather than ST. An unknown key gives null.
const DocKind *docKindByPrintVars(const QString &key)
{
    for (const DocKind &k : kKinds)
        if (same(k.printVars, key)) return &k;
    return nullptr;
}

// Also first in table order. "khjh" gives JH and "LY" gives LY (not LF), while "LT", "ST" and the
// other keys name one kind each. An unknown key gives null.
const DocKind *docKindByPrintLines(const QString &key)
{
    for (const DocKind &k : kKinds)
        if (same(k.printLines, key)) return &k;
    return nullptr;
}

// Two ways to a template. A kind with templateVar takes the operator's chosen file from the
// matching LoginState member. Otherwise templateBase gives a fixed file name. A kind with neither
// gets "".
QString docTemplateFile(const DocKind &k)
{
    if (k.templateVar) {
        // Pointers to LoginState members are keyed by the names used in kKinds. The value is read
        // from loginState() on every call, so a template changed during the session is seen at
        // once.
        static const struct {
            const char *name;
            QString LoginState::*value;
        } vars[] = {{"spxsFr3", &LoginState::spxsFr3},   {"xsthFr3", &LoginState::xsthFr3},
                    {"kcdbdFr3", &LoginState::kcdbdFr3}, {"cgjhFr3", &LoginState::cgjhFr3},
                    {"cgthFr3", &LoginState::cgthFr3},   {"bmlydFr3", &LoginState::bmlydFr3},
                    {"bmthdFr3", &LoginState::bmthdFr3}, {"scrkdFr3", &LoginState::scrkdFr3},
                    {"sctkdFr3", &LoginState::sctkdFr3}};
        for (const auto &v : vars)
            if (qstrcmp(v.name, k.templateVar) == 0) return loginState().*(v.value);
        // A templateVar missing from this list yields "" rather than falling through to
        // templateBase.
        return {};
    }
    if (!k.templateBase) return {};
    // The "2" variant applies only when the kind hides a price the operator may not see. For
    // example, BS has base "bsby" with NoPurchasePrice: when showJj is false the result is
    // "bsby2.fr3", otherwise "bsby.fr3". XD with NoSalesPrice follows showSj instead.
    const bool second = (k.templateAlt == TemplateAlt::NoPurchasePrice && !showJj) ||
                        (k.templateAlt == TemplateAlt::NoSalesPrice && !showSj);
    return QString::fromLatin1(k.templateBase) + (second ? QStringLiteral("2.fr3") : QStringLiteral(".fr3"));
}

// Header columns are the kind's stem, an underscore and the suffix. For CJ, "jhrq" gives "j_jhrq";
// for DB, "status" gives "db_status".
QString headerColumn(const DocKind &k, const char *suffix)
{
    return QString::fromLatin1(k.cols) + QLatin1Char('_') + QString::fromLatin1(suffix);
}

// Line columns use the line stem, which can differ from the header stem. CJ's lines take "jh", so
// "sl" gives "jh_sl".
QString lineColumn(const DocKind &k, const char *suffix)
{
    return QString::fromLatin1(k.lineCols) + QLatin1Char('_') + QString::fromLatin1(suffix);
}

// The kind's named quantity column when it has one (XS: "ls_sl"), else the stem with "_sl" (PD:
// "pd_sl").
QString lineQtyColumn(const DocKind &k) { return k.qtyCols.qty ? L(k.qtyCols.qty) : lineColumn(k, "sl"); }

// The column holding the quantity in base units (XS: "ls_zsl", LY: "ly_zsl"). It is "" for kinds
// without one, such as PD or BS.
QString lineBaseColumn(const DocKind &k) { return k.qtyCols.base ? L(k.qtyCols.base) : QString(); }

// The alias is prefixed to each column as it stands, so it must carry its own dot ("a."), or be ""
// for no alias.
QString lineBaseQtySql(const DocKind &k, const QString &alias)
{
    // Without a base column the entered quantity is taken as already in base units. For PD with
    // alias "a." this gives "a.pd_sl".
    if (!k.qtyCols.base) return alias + lineQtyColumn(k);
    // Uses the stored base quantity where present, else the entered quantity times the line's
    // factor. For XS: coalesce(a.ls_zsl, a.ls_sl * factor), so a line whose ls_zsl is null still
    // counts, converted by its factor.
    return QStringLiteral("coalesce(%1%2,%1%3*%4)").arg(alias, L(k.qtyCols.base), lineQtyColumn(k), lineFactorSql(k, alias));
}

// Builds an SQL factor that is never null or zero, so multiplying by it can neither blank nor zero
// a quantity. It falls back to 1 when nothing usable is stored.
QString lineFactorSql(const DocKind &k, const QString &alias)
{
    // A factor kept empty (an import's text) is none, as 0 and null are.
    if (k.qtyCols.factor && k.qtyCols.base)
        return QStringLiteral("coalesce(nullif(nullif(%1%2,''),0),nullif(%1%3*1.0/nullif(%1%4,0),0),1)")
            .arg(alias, L(k.qtyCols.factor), L(k.qtyCols.base), lineQtyColumn(k));
    // With only a factor column, the factor is used unless it is empty, null or 0, in which case
    // it is 1.
    if (k.qtyCols.factor) return QStringLiteral("ifnull(nullif(nullif(%1%2,''),0),1)").arg(alias, L(k.qtyCols.factor));
    // A kind with neither column always converts at 1, so its base quantity equals its entered
    // quantity.
    if (!k.qtyCols.base) return QStringLiteral("1");
    // The factor is recovered as base over entered quantity: jh_zsl 24 with jh_sl 2 gives 12. The
    // *1.0 keeps the division fractional when both columns hold integers (10 and 4 give 2.5, not
    // 2). A zero quantity, or a ratio of 0, falls back to 1.
    return QStringLiteral("ifnull(nullif(%1%2*1.0/nullif(%1%3,0),0),1)").arg(alias, L(k.qtyCols.base), lineQtyColumn(k));
}

// Returns the column name only when the kind has a line table and the schema lists that column,
// else "". Callers can then leave out columns that a given line table lacks.
QString lineColumnIf(const DocKind &k, const char *suffix)
{
    const QString c = lineColumn(k, suffix);
    return *k.lines && tableHasColumn(L(k.lines), c) ? c : QString();
}

// The header counterpart: "" when the kind's header table has no such column in the schema
// definitions.
QString headerColumnIf(const DocKind &k, const char *suffix)
{
    const QString c = headerColumn(k, suffix);
    return tableHasColumn(L(k.header), c) ? c : QString();
}

// Checks the schema definitions held by the program, not the live database. A table without a
// definition reports no columns. Column names match regardless of case, so "JH_SL" is found as
// "jh_sl".
bool tableHasColumn(const QString &table, const QString &column)
{
    const TableDef *t = findTableDef(table);
    if (!t) return false;
    for (const ColumnDef &c : t->columns)
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// For each partner kind, gives its table, key column, name column and search column, then the
// captions for all, current and the singular noun. Departments search by de_name, so it fills both
// the name and the search column.
PartnerTable partnerTable(const DocKind &k)
{
    switch (k.partnerKind) {
    case PartnerKind::Supplier:
        return {L("jxc_ghsxx"), L("ghs_sn"), L("ghs_name"), L("ghs_jm"), QStringLiteral("全部供货商"), QStringLiteral("当前供货商"),
                QStringLiteral("供货商")};
    case PartnerKind::Customer:
        return {L("jxc_khxx"), L("kh_sn"), L("kh_name"), L("kh_jm"), QStringLiteral("全部客户"), QStringLiteral("当前客户"),
                QStringLiteral("客户")};
    case PartnerKind::Department:
        return {L("jxc_dept"), L("de_sn"), L("de_name"), L("de_name"), QStringLiteral("全部部门"), QStringLiteral("当前部门"),
                QStringLiteral("部门")};
    case PartnerKind::Member:
    // Members and kinds without a partner get a default-constructed PartnerTable. Callers must not
    // assume a table name is present for them.
    case PartnerKind::None: break;
    }
    return {};
}

// Kinds marked with purchase-price rights follow showJj. Every other kind, including those that
// set no priceRight (XS, XD, PD, XH), follows showSj.
bool kindPricesShown(const DocKind &k) { return k.priceRight == PriceRight::Purchase ? showJj : showSj; }
