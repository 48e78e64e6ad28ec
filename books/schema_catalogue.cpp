// Vocabularies kept as data: report templates, import columns, point-of-sale
// function keys, couriers, GSP categories, dosage forms and the barcode-label
// queue and layout.
//
// The table definitions are the source of the schema; tests/data/schema/ lists
// the same columns for the schema test.
#include "books/para.h"
#include "books/data_module.h"
#include "books/schema.h"

namespace {

// One report template as bbglDefaults stores it: sn goes to b_sn, group to b_lx, groupName to
// b_lxmc, name to b_name and file to b_file. The sn and file strings are plain ASCII and are read
// as Latin-1, while groupName and name hold Chinese text and are read as UTF-8. Group 5 has no
// entries, so no code here starts with 6, and the sequence restarts at 00001 in each group.
struct Template {
    const char *sn;
    int group;
    const char *groupName;
    const char *name;
    const char *file;
};

// Report templates by module; the code is the group number plus one
// followed by a five-digit sequence.
const Template kTemplates[] = {
    // 进货管理
    {"100001", 0, "进货管理", "采购进货单", "cgjh.fr3"},
    {"100002", 0, "进货管理", "采购进货单(无进价)", "cgjh2.fr3"},
    {"100003", 0, "进货管理", "采购退货单", "cgth.fr3"},
    {"100004", 0, "进货管理", "采购退货单(无进价)", "cgth2.fr3"},
    {"100005", 0, "进货管理", "采购订单", "cgd.fr3"},
    {"100006", 0, "进货管理", "采购订单(无进价)", "cgd2.fr3"},
    {"100007", 0, "进货管理", "采购进货待审核表", "cgjhdsh.fr3"},
    {"100008", 0, "进货管理", "采购进货单据表", "cgjhdjb.fr3"},
    {"100009", 0, "进货管理", "采购进货汇总表", "cgjhhzb.fr3"},
    {"100010", 0, "进货管理", "采购进货明细表", "cgjhmxb.fr3"},
    {"100011", 0, "进货管理", "采购退货待审核表", "cgthdsh.fr3"},
    {"100012", 0, "进货管理", "采购退货单据表", "cgthdjb.fr3"},
    {"100013", 0, "进货管理", "采购退货汇总表", "cgthhzb.fr3"},
    {"100014", 0, "进货管理", "采购退货明细表", "cgthmxb.fr3"},
    {"100015", 0, "进货管理", "生产入库单", "scrkd.fr3"},
    {"100016", 0, "进货管理", "生产入库单(无进价)", "scrkd2.fr3"},
    {"100017", 0, "进货管理", "生产退库单", "sctkd.fr3"},
    {"100018", 0, "进货管理", "生产退库单(无进价)", "sctkd2.fr3"},
    {"100019", 0, "进货管理", "生产入库待审核表", "scrkdsh.fr3"},
    {"100020", 0, "进货管理", "生产入库单据表", "scrkdjb.fr3"},
    {"100021", 0, "进货管理", "生产入库汇总表", "scrkhzb.fr3"},
    {"100022", 0, "进货管理", "生产入库明细表", "scrkmxb.fr3"},
    {"100023", 0, "进货管理", "生产退库待审核表", "sctkdsh.fr3"},
    {"100024", 0, "进货管理", "生产退库单据表", "sctkdjb.fr3"},
    {"100025", 0, "进货管理", "生产退库汇总表", "sctkhzb.fr3"},
    {"100026", 0, "进货管理", "生产退库明细表", "sctkmxb.fr3"},
    {"100027", 0, "进货管理", "入库统计表", "rktjb.fr3"},
    {"100028", 0, "进货管理", "退货统计表", "thtjb.fr3"},
    // 销售管理
    {"200001", 1, "销售管理", "销售单", "spxs.fr3"},
    {"200002", 1, "销售管理", "销售单(含零售价)", "spxs2.fr3"},
    {"200003", 1, "销售管理", "销售单(不含售价)", "spxs4.fr3"},
    {"200004", 1, "销售管理", "销售单(批次合并)", "spxs3.fr3"},
    {"200005", 1, "销售管理", "销售退货单", "xsth.fr3"},
    {"200006", 1, "销售管理", "销售退货单(含零售价)", "xsth2.fr3"},
    {"200007", 1, "销售管理", "销售退货单(不含售价)", "xsth4.fr3"},
    {"200008", 1, "销售管理", "销售订单", "xsd.fr3"},
    {"200009", 1, "销售管理", "销售订单(不含售价)", "xsd2.fr3"},
    {"200010", 1, "销售管理", "商品销售待审核表", "spxsdsh.fr3"},
    {"200011", 1, "销售管理", "商品销售单据表", "spxsdjb.fr3"},
    {"200012", 1, "销售管理", "商品销售汇总表", "spxshzb.fr3"},
    {"200013", 1, "销售管理", "商品销售明细表", "spxsmxb.fr3"},
    {"200014", 1, "销售管理", "销售退货待审核表", "xsthdsh.fr3"},
    {"200015", 1, "销售管理", "销售退货单据表", "xsthdjb.fr3"},
    {"200016", 1, "销售管理", "销售退货汇总表", "xsthhzb.fr3"},
    {"200017", 1, "销售管理", "销售退货明细表", "xsthmxb.fr3"},
    {"200018", 1, "销售管理", "部门领用单", "bmlyd.fr3"},
    {"200019", 1, "销售管理", "部门领用单(无进价)", "bmlyd2.fr3"},
    {"200020", 1, "销售管理", "部门退回单", "bmthd.fr3"},
    {"200021", 1, "销售管理", "部门退回单(无进价)", "bmthd2.fr3"},
    {"200022", 1, "销售管理", "部门领用待审核表", "bmlydsh.fr3"},
    {"200023", 1, "销售管理", "部门领用单据表", "bmlydjb.fr3"},
    {"200024", 1, "销售管理", "部门领用汇总表", "bmlyhzb.fr3"},
    {"200025", 1, "销售管理", "部门领用明细表", "bmlymxb.fr3"},
    {"200026", 1, "销售管理", "部门领用部门汇总表", "bmlyhzbbm.fr3"},
    {"200027", 1, "销售管理", "部门领用综合查询", "bmlycx.fr3"},
    {"200028", 1, "销售管理", "部门退回待审核表", "bmthdsh.fr3"},
    {"200029", 1, "销售管理", "部门退回单据表", "bmthdjb.fr3"},
    {"200030", 1, "销售管理", "部门退回汇总表", "bmthhzb.fr3"},
    {"200031", 1, "销售管理", "部门退回明细表", "bmthmxb.fr3"},
    {"200032", 1, "销售管理", "出库统计表", "cktjb.fr3"},
    {"200033", 1, "销售管理", "退库统计表", "tktjb.fr3"},
    {"200034", 1, "销售管理", "POS销售流水账", "poslsz.fr3"},
    {"200035", 1, "销售管理", "POS销售流水账明细表", "posmxb.fr3"},
    {"200036", 1, "销售管理", "POS商品销售统计", "postj.fr3"},
    {"200037", 1, "销售管理", "商品销售排行", "posxsph1.fr3"},
    {"200038", 1, "销售管理", "收银员销售排行", "posxsph2.fr3"},
    {"200039", 1, "销售管理", "商品类别销售排行", "posxsph3.fr3"},
    {"200040", 1, "销售管理", "收银员收银统计明细表", "possytj2.fr3"},
    {"200041", 1, "销售管理", "收银员收银统计汇总表", "possytj1.fr3"},
    {"200042", 1, "销售管理", "POS出入款管理", "poscrk.fr3"},
    {"200043", 1, "销售管理", "POS小票", "posxp.fr3"},
    {"200044", 1, "销售管理", "POS小票58", "posxp58.fr3"},
    {"200045", 1, "销售管理", "POS交班小票", "jbxp.fr3"},
    {"200046", 1, "销售管理", "POS交班小票(58)", "jbxp58.fr3"},
    {"200047", 1, "销售管理", "POS销售退货单", "posxsd.fr3"},
    {"200048", 1, "销售管理", "当前收银员明细80", "possyymx.fr3"},
    {"200049", 1, "销售管理", "当前收银员明细58", "possyymx58.fr3"},
    // 库存管理
    {"300001", 2, "库存管理", "库存调拨单", "kcdbd.fr3"},
    {"300002", 2, "库存管理", "库存调拨单(预设售价)", "kcdbd2.fr3"},
    {"300003", 2, "库存管理", "库存盘点单", "kcpdd.fr3"},
    {"300004", 2, "库存管理", "商品报损报溢单", "bsby.fr3"},
    {"300005", 2, "库存管理", "商品报损报溢单(无进价)", "bsby2.fr3"},
    {"300006", 2, "库存管理", "库存查询表", "kccx.fr3"},
    {"300007", 2, "库存管理", "库存调拨待审核表", "kcdbdsh.fr3"},
    {"300008", 2, "库存管理", "库存调拨单据表", "kcdbdjb.fr3"},
    {"300009", 2, "库存管理", "库存调拨汇总表", "kcdbhzb.fr3"},
    {"300010", 2, "库存管理", "库存调拨明细表", "kcdbmxb.fr3"},
    {"300011", 2, "库存管理", "库存盘点待审核表", "kcpddsh.fr3"},
    {"300012", 2, "库存管理", "库存盘点单据表", "kcpddjb.fr3"},
    {"300013", 2, "库存管理", "库存盘点明细表", "kcpdmxb.fr3"},
    {"300014", 2, "库存管理", "报损报溢待审核表", "bsbydsh.fr3"},
    {"300015", 2, "库存管理", "报损报溢单据表", "bsbydjb.fr3"},
    {"300016", 2, "库存管理", "报损报溢汇总表", "bsbyhzb.fr3"},
    {"300017", 2, "库存管理", "报损报溢明细表", "bsbymxb.fr3"},
    {"300018", 2, "库存管理", "拆分单", "cfd.fr3"},
    {"300019", 2, "库存管理", "拆分单(无单价)", "cfd2.fr3"},
    {"300020", 2, "库存管理", "捆绑单", "kbd.fr3"},
    {"300021", 2, "库存管理", "捆绑单(无单价)", "kbd2.fr3"},
    {"300022", 2, "库存管理", "商品拆分待审核表", "cfddsh.fr3"},
    {"300023", 2, "库存管理", "商品拆分查询表", "cfdcx.fr3"},
    {"300024", 2, "库存管理", "商品捆绑待审核表", "kbddsh.fr3"},
    {"300025", 2, "库存管理", "商品捆绑查询表", "kbdcx.fr3"},
    // 往来账款
    {"400001", 3, "往来账款", "欠款单", "ysyfyfk.fr3"},
    {"400002", 3, "往来账款", "供货商付款单", "ysyffkd.fr3"},
    {"400003", 3, "往来账款", "客户欠款单", "ysyfysk.fr3"},
    {"400004", 3, "往来账款", "客户收款单", "ysyfskd.fr3"},
    {"400005", 3, "往来账款", "应付款登记表", "yfkdj.fr3"},
    {"400006", 3, "往来账款", "付款登记表", "yfkfk.fr3"},
    {"400007", 3, "往来账款", "应付款单据表", "yfkmxb.fr3"},
    {"400008", 3, "往来账款", "应付款汇总表", "yfkglhzb.fr3"},
    {"400009", 3, "往来账款", "应付款明细表", "yfkglmxb.fr3"},
    {"400010", 3, "往来账款", "应收款登记表", "yskdj.fr3"},
    {"400011", 3, "往来账款", "收款登记表", "ysksk.fr3"},
    {"400012", 3, "往来账款", "应收款单据表", "yskmxb.fr3"},
    {"400013", 3, "往来账款", "应收款汇总表", "yskglhzb.fr3"},
    {"400014", 3, "往来账款", "应收款明细表", "yskglmxb.fr3"},
    {"400015", 3, "往来账款", "费用、收入单", "fyd.fr3"},
    {"400016", 3, "往来账款", "费用及收入待审核表", "fyjsrdsh.fr3"},
    {"400017", 3, "往来账款", "费用及收入明细表", "fyjsrmxb.fr3"},
    {"400018", 3, "往来账款", "费用及收入汇总表", "fyjsrhzb.fr3"},
    {"400019", 3, "往来账款", "现金银行出款、入款单", "xjyhd.fr3"},
    {"400020", 3, "往来账款", "现金银行待审核表", "xjyhdsh.fr3"},
    {"400021", 3, "往来账款", "现金银行明细表", "xjyhmxb.fr3"},
    {"400022", 3, "往来账款", "现金银行汇总表", "xjyhhzb.fr3"},
    // 统计报表
    {"500001", 4, "统计报表", "进销存统计明细表", "jxctjmxb.fr3"},
    {"500002", 4, "统计报表", "进销存统计汇总表", "jxctjhzb.fr3"},
    {"500003", 4, "统计报表", "收货对账单", "shdzd.fr3"},
    {"500004", 4, "统计报表", "发货对账单", "fhdzd.fr3"},
    {"500005", 4, "统计报表", "发货成本单据表", "fhcbdjb.fr3"},
    {"500006", 4, "统计报表", "发货成本汇总表", "fhcbhzb.fr3"},
    {"500007", 4, "统计报表", "销售毛利单据表", "xsmldjb.fr3"},
    {"500008", 4, "统计报表", "销售毛利汇总表", "xsmlhzb.fr3"},
    {"500009", 4, "统计报表", "业务员销售单据表", "ywyxsdjb.fr3"},
    {"500010", 4, "统计报表", "业务员销售汇总表", "ywyxshzb.fr3"},
    {"500011", 4, "统计报表", "业务员销售明细表", "ywyxsmxb.fr3"},
    {"500012", 4, "统计报表", "业务员提成汇总表", "ywyxstc.fr3"},
    {"500013", 4, "统计报表", "业务员提成明细表", "ywylrtc.fr3"},
    // 系统设置
    {"700001", 6, "系统设置", "商品信息表", "spxxgl.fr3"},
    {"700002", 6, "系统设置", "供货商信息表", "ghsgl.fr3"},
    {"700003", 6, "系统设置", "客户信息表", "khgl.fr3"},
    {"700004", 6, "系统设置", "员工信息表", "user.fr3"},
    {"700005", 6, "系统设置", "仓库信息表", "ckgl.fr3"},
    {"700006", 6, "系统设置", "商品标价签", "goodsprice.fr3"},
    // 掩护管理
    {"800001", 7, "掩护管理", "医疗器械养护记录", "yhjl.fr3"},
    {"800002", 7, "掩护管理", "医疗器械养护汇总表", "yhjlhzb.fr3"},
    {"800003", 7, "掩护管理", "医疗器械售后服务记录", "fwjl.fr3"},
    {"800004", 7, "掩护管理", "医疗器械售后服务汇总表", "fwjlhzb.fr3"},
    {"800005", 7, "掩护管理", "维护员信息", "azg.fr3"},
};

// Fills jxc_bbgl with one row per kTemplates entry, in array order: 28 purchase, 49 sales, 25
// stock, 22 accounts, 13 statistics, 6 settings and 5 in the last group, 148 rows in all. It calls
// insertRow once per row instead of insertRows, because insertRows takes a std::initializer_list,
// and one cannot be built at run time from an array.
void bbglDefaults()
{
    // Each value's position matches the column list: {"100001", 0, "进货管理", "采购进货单", "cgjh.fr3"}
    // becomes b_sn "100001", b_lx 0, b_lxmc "进货管理", b_name "采购进货单", b_file "cgjh.fr3". A new field
    // in Template needs both a column here and a value at the same position.
    for (const Template &t : kTemplates)
        insertRow(QStringLiteral("jxc_bbgl"), {"b_sn", "b_lx", "b_lxmc", "b_name", "b_file"},
                  {QString::fromLatin1(t.sn), t.group, QString::fromUtf8(t.groupName), QString::fromUtf8(t.name),
                   QString::fromLatin1(t.file)});
}

// One Excel-import target column: field goes to i_fieldid, caption to i_fieldname and table to
// i_tablename. The same field can appear under several tables ("g_sn" under jxc_goods and
// jxc_dbsp, "z_name" under jxc_ghsxx and jxc_khxx), so a row is identified only by field and table
// together.
struct ImportField {
    const char *field;
    const char *caption;
    const char *table;
};

// Columns an Excel workbook may be mapped to, per target table.
const ImportField kImportFields[] = {
    {"g_sn", "商品编号", "jxc_goods"},
    {"g_name", "商品名称", "jxc_goods"},
    {"g_sptm", "商品条码", "jxc_goods"},
    {"dw_name", "单位", "jxc_goods"},
    {"gg_name", "产品规格", "jxc_goods"},
    {"color_name", "注册证号", "jxc_goods"},
    {"color_jm", "储藏条件", "jxc_goods"},
    {"gg_jm", "生产许可证号", "jxc_goods"},
    {"g_yjlx", "器械类型", "jxc_goods"},
    {"g_jj", "预设进价", "jxc_goods"},
    {"g_sj", "预设售价", "jxc_goods"},
    {"g_sj1", "一级价格", "jxc_goods"},
    {"g_sj2", "二级价格", "jxc_goods"},
    {"g_sj3", "三级价格", "jxc_goods"},
    {"g_sj4", "四级价格", "jxc_goods"},
    {"g_sj5", "五级价格", "jxc_goods"},
    {"g_lsj", "零售价", "jxc_goods"},
    {"g_zdkc", "最低库存", "jxc_goods"},
    {"g_sccs", "生产厂商", "jxc_goods"},
    {"g_zczhyxq", "注册证号有效期", "jxc_goods"},
    {"gc_name", "商品类别", "jxc_goods"},
    {"g_bz", "备注", "jxc_goods"},
    {"g_bzq", "有效期(月)", "jxc_goods"},
    {"hj_name", "所在库位", "jxc_goods"},
    {"g_tym", "通用名", "jxc_goods"},
    {"g_spm", "商品码", "jxc_goods"},
    {"g_ybbh", "医保编码", "jxc_goods"},
    {"g_zczh5", "注册人/备案", "jxc_goods"},
    {"ghs_name", "供货商名称", "jxc_ghsxx"},
    {"ghs_lxr", "联系人", "jxc_ghsxx"},
    {"ghs_tele", "联系电话", "jxc_ghsxx"},
    {"ghs_lwje", "期初应付", "jxc_ghsxx"},
    {"gt_name", "供货商类型", "jxc_ghsxx"},
    {"z_name", "所属地区", "jxc_ghsxx"},
    {"ghs_address", "联系地址", "jxc_ghsxx"},
    {"ghs_note", "备注", "jxc_ghsxx"},
    {"ghs_fr", "法人", "jxc_ghsxx"},
    {"ghs_http", "企业网址", "jxc_ghsxx"},
    {"ghs_zczj", "注册资金", "jxc_ghsxx"},
    {"ghs_khh", "开户行", "jxc_ghsxx"},
    {"ghs_yhzh", "银行账号", "jxc_ghsxx"},
    {"ghs_yyzzh", "统一社会信用代码", "jxc_ghsxx"},
    {"ghs_zczh", "注册证号", "jxc_ghsxx"},
    {"ghs_xkzh", "许可证号", "jxc_ghsxx"},
    {"ghs_gsp", "GSP证号", "jxc_ghsxx"},
    {"ghs_gmp", "GMP证号", "jxc_ghsxx"},
    {"ghs_wtsh", "委托书号", "jxc_ghsxx"},
    {"ghs_zlbzxy", "质量保证协议号", "jxc_ghsxx"},
    {"ghs_zlrzqk", "质量认证情况", "jxc_ghsxx"},
    {"ghs_frno", "法人身份证", "jxc_ghsxx"},
    {"ghs_ypjyxkz", "商品经营许可证", "jxc_ghsxx"},
    {"ghs_spjyxkz", "食品经营许可证", "jxc_ghsxx"},
    {"ghs_ylqxxkz", "医疗器械许可证", "jxc_ghsxx"},
    {"ghs_elbapz", "二类备案凭证", "jxc_ghsxx"},
    {"ghs_wtr", "委托人姓名", "jxc_ghsxx"},
    {"ghs_wtrno", "委托人身份证号", "jxc_ghsxx"},
    {"kh_name", "客户名称", "jxc_khxx"},
    {"kh_lxr", "联系人", "jxc_khxx"},
    {"kh_tele", "联系电话", "jxc_khxx"},
    {"kh_lwje", "期初应收", "jxc_khxx"},
    {"kt_name", "客户类型", "jxc_khxx"},
    {"z_name", "所属地区", "jxc_khxx"},
    {"kh_address", "联系地址", "jxc_khxx"},
    {"kh_note", "备注", "jxc_khxx"},
    {"kh_zczh", "注册证号", "jxc_khxx"},
    {"kh_xkzh", "经营许可证号", "jxc_khxx"},
    {"hy_bh", "会员卡号", "jxc_hyxx"},
    {"hy_name", "会员姓名", "jxc_hyxx"},
    {"hy_mm", "会员密码", "jxc_hyxx"},
    {"hy_sex", "性别", "jxc_hyxx"},
    {"hy_sr", "出生日期", "jxc_hyxx"},
    {"hy_jf", "会员积分", "jxc_hyxx"},
    {"hy_zhje", "卡内金额", "jxc_hyxx"},
    {"hy_zje", "累计消费", "jxc_hyxx"},
    {"hy_jrrq", "加入日期", "jxc_hyxx"},
    {"hy_dwzy", "单位职业", "jxc_hyxx"},
    {"hy_mobile", "移动电话", "jxc_hyxx"},
    {"hy_tele", "固定电话", "jxc_hyxx"},
    {"hy_email", "电子邮件", "jxc_hyxx"},
    {"hy_zjlx", "证件类型", "jxc_hyxx"},
    {"hy_zjhm", "证件号码", "jxc_hyxx"},
    {"hy_address", "联系地址", "jxc_hyxx"},
    {"g_sn", "商品编号", "jxc_dbsp"},
    {"g_name", "名称", "jxc_dbsp"},
    {"dw_name", "单位", "jxc_dbsp"},
    {"gg_name", "规格型号", "jxc_dbsp"},
    {"color_name", "颜色", "jxc_dbsp"},
    {"db_sl", "数量", "jxc_dbsp"},
};

// Fills jxc_import with one row per kImportFields entry, in array order, so the rows of each
// target table sit next to each other. It uses insertRow per row for the same reason as
// bbglDefaults: the rows come from an array, not an initializer list.
void importDefaults()
{
    // The field and table names are ASCII and read as Latin-1, while the captions are Chinese and
    // read as UTF-8. The header says text columns are created with collate nocase, so a lookup by
    // i_tablename or i_fieldid ignores ASCII case.
    for (const ImportField &f : kImportFields)
        insertRow(QStringLiteral("jxc_import"), {"i_fieldid", "i_fieldname", "i_tablename"},
                  {QString::fromLatin1(f.field), QString::fromUtf8(f.caption), QString::fromLatin1(f.table)});
}

} // namespace

// The catalogue group of table definitions. Each entry gives the table name, its columns in order
// without id (createTableSql adds id first) and an optional function that inserts the default
// rows. Entries with nullptr, such as jxc_tm and jxc_txm, are created empty. Nothing is inserted
// here: a defaults function runs only when createTable is called for its table.
const std::vector<TableDef> &catalogueTables()
{
    // A function-local static, built once on the first call; C++ makes that first initialisation
    // happen only once even when several threads call at the same time. The defaults lambdas
    // capture nothing, so they convert to the plain void (*)() pointer that TableDef::defaults
    // holds. Adding a capture would stop the code from compiling.
    static const std::vector<TableDef> tables = {
    // report template catalogue: one row per print template in the `report` folder, grouped by module; the report-template form lists it and opens the templates from it (the print routines name their template files directly).
    {"jxc_bbgl",
     {
         {"b_sn", "varchar(8)"}, {"b_lx", "int"}, {"b_lxmc", "nvarchar(8)"}, {"b_name", "nvarchar(32)"},
         {"b_file", "varchar(32)"},
     },
     bbglDefaults},
    // Excel import vocabulary: the columns that an Excel workbook may be mapped to, per target table; the import wizards list the rows of their target table and let the operator pair each with a workbook column.
    {"jxc_import",
     {
         {"i_fieldid", "varchar(32)"}, {"i_fieldname", "nvarchar(32)"}, {"i_tablename", "varchar(32)"},
     },
     importDefaults},
    // courier companies; no routine reads them.
    {"jxc_kdgs",
     {
         {"kg_sn", "varchar(8)"}, {"kg_name", "nvarchar(64)"},
     },
     [] {
         // Twenty-three couriers with codes 1001 to 1023 in sequence. insertRows prepares one
         // statement and runs it once per row, in the listed order, so ids follow the codes in a
         // fresh table.
         insertRows("jxc_kdgs", {"kg_sn", "kg_name"},
                    {
                        {QStringLiteral("1001"), QStringLiteral("EMS")},
                        {QStringLiteral("1002"), QStringLiteral("顺丰快递")},
                        {QStringLiteral("1003"), QStringLiteral("中通快递")},
                        {QStringLiteral("1004"), QStringLiteral("申通快递")},
                        {QStringLiteral("1005"), QStringLiteral("天天快递")},
                        {QStringLiteral("1006"), QStringLiteral("星晨急便")},
                        {QStringLiteral("1007"), QStringLiteral("圆通速递")},
                        {QStringLiteral("1008"), QStringLiteral("韵达快运")},
                        {QStringLiteral("1009"), QStringLiteral("宅急送")},
                        {QStringLiteral("1010"), QStringLiteral("中铁快运")},
                        {QStringLiteral("1011"), QStringLiteral("汇通快运")},
                        {QStringLiteral("1012"), QStringLiteral("信丰物流")},
                        {QStringLiteral("1013"), QStringLiteral("快捷快递")},
                        {QStringLiteral("1014"), QStringLiteral("德邦快递")},
                        {QStringLiteral("1015"), QStringLiteral("百世快运")},
                        {QStringLiteral("1016"), QStringLiteral("优速快递")},
                        {QStringLiteral("1017"), QStringLiteral("速腾快递")},
                        {QStringLiteral("1018"), QStringLiteral("远成快运")},
                        {QStringLiteral("1019"), QStringLiteral("韵达速递")},
                        {QStringLiteral("1020"), QStringLiteral("百世快递")},
                        {QStringLiteral("1021"), QStringLiteral("全速通国际快递")},
                        {QStringLiteral("1022"), QStringLiteral("汇升快递")},
                        {QStringLiteral("1023"), QStringLiteral("联合快递")},
                    });
     }},
    // point-of-sale function keys: one row per function with the key that triggers it.
    {"jxc_gnb",
     {
         {"gn_name", "nvarchar(32)"}, {"gn_jz", "int"},
     },
     [] {
         // Eleven till functions, each stored with its key value as written. All eleven values are
         // different, so no key value is given to two functions. gn_jz is declared int, and the
         // values are passed as integers, not strings.
         insertRows("jxc_gnb", {"gn_name", "gn_jz"},
                    {
                        {QStringLiteral("付款结账"), 187},
                        {QStringLiteral("修改折扣"), 118},
                        {QStringLiteral("修改数量"), 115},
                        {QStringLiteral("删除当前"), 46},
                        {QStringLiteral("删除全部"), 34},
                        {QStringLiteral("选择会员"), 113},
                        {QStringLiteral("打开钱箱"), 117},
                        {QStringLiteral("挂单"), 119},
                        {QStringLiteral("解挂"), 120},
                        {QStringLiteral("锁定屏幕"), 121},
                        {QStringLiteral("设为赠品"), 123},
                    });
     }},
    // GSP business-scope categories; no routine reads them.
    {"jxc_gspcs",
     {
         {"gsp_sn", "varchar(8)"}, {"gsp_name", "nvarchar(32)"}, {"gsp_sele", "bit"},
     },
     [] {
         // Thirteen GSP categories, codes 1001 to 1013, each inserted with gsp_sele 0. gsp_sele is
         // a bit column, which createTable declares not null with default 0 and on conflict
         // replace, so a NULL written here would also be stored as 0.
         insertRows("jxc_gspcs", {"gsp_sn", "gsp_name", "gsp_sele"},
                    {
                        {QStringLiteral("1001"), QStringLiteral("中药材"), 0},
                        {QStringLiteral("1002"), QStringLiteral("中药饮片"), 0},
                        {QStringLiteral("1003"), QStringLiteral("中成药"), 0},
                        {QStringLiteral("1004"), QStringLiteral("化学原制剂"), 0},
                        {QStringLiteral("1005"), QStringLiteral("抗生素制剂"), 0},
                        {QStringLiteral("1006"), QStringLiteral("生化商品"), 0},
                        {QStringLiteral("1007"), QStringLiteral("生物制品"), 0},
                        {QStringLiteral("1008"), QStringLiteral("麻醉商品"), 0},
                        {QStringLiteral("1009"), QStringLiteral("精神商品"), 0},
                        {QStringLiteral("1010"), QStringLiteral("医疗用毒性商品"), 0},
                        {QStringLiteral("1011"), QStringLiteral("消毒商品"), 0},
                        {QStringLiteral("1012"), QStringLiteral("保健食品"), 0},
                        {QStringLiteral("1013"), QStringLiteral("医疗器械"), 0},
                    });
     }},
    // dosage-form list; no routine reads it.
    {"jxc_yjlx",
     {
         {"g_yjlx", "nvarchar(32)"}, {"lx_sn", "varchar(8)"},
     },
     [] {
         // The column list names lx_sn before g_yjlx, the reverse of the declared order. Values
         // pair with the names given here, not with the declaration, so {"1001", "片剂"} stores
         // lx_sn "1001" and g_yjlx "片剂". Seventeen forms are inserted, codes 1001 to 1017.
         insertRows("jxc_yjlx", {"lx_sn", "g_yjlx"},
                    {
                        {QStringLiteral("1001"), QStringLiteral("片剂")},
                        {QStringLiteral("1002"), QStringLiteral("胶囊")},
                        {QStringLiteral("1003"), QStringLiteral("颗粒")},
                        {QStringLiteral("1004"), QStringLiteral("丸剂")},
                        {QStringLiteral("1005"), QStringLiteral("散剂")},
                        {QStringLiteral("1006"), QStringLiteral("滴丸")},
                        {QStringLiteral("1007"), QStringLiteral("口服液")},
                        {QStringLiteral("1008"), QStringLiteral("洗剂")},
                        {QStringLiteral("1009"), QStringLiteral("膏剂")},
                        {QStringLiteral("1010"), QStringLiteral("喷雾剂")},
                        {QStringLiteral("1011"), QStringLiteral("粉剂")},
                        {QStringLiteral("1012"), QStringLiteral("栓剂")},
                        {QStringLiteral("1013"), QStringLiteral("糖浆")},
                        {QStringLiteral("1014"), QStringLiteral("针剂")},
                        {QStringLiteral("1015"), QStringLiteral("注射器")},
                        {QStringLiteral("1016"), QStringLiteral("贴剂")},
                        {QStringLiteral("1017"), QStringLiteral("润滑剂")},
                    });
     }},
    // barcode label print queue: products and the number of labels to print for each; the purchase and sales forms add their products.
    {"jxc_tm",
     {
         {"g_sn", "varchar(32)"}, {"tm_sl", "numeric(28,8)"},
     },
     nullptr},
    // expanded barcode label rows for printing: one row per label.
    {"jxc_txm",
     {
         {"tm_code", "varchar(64)"},
     },
     nullptr},
    // barcode label layout: one row; no routine reads it.
    {"jxc_tmdy",
     {
         {"tm_width", "int"}, {"tm_height", "int"}, {"tm_num", "int"}, {"tm_padding", "int"},
         {"tm_titledisp", "bit"}, {"tm_title", "varchar(64)"}, {"tm_titleleft", "int"}, {"tm_titletop", "int"},
         {"tm_titlepadding", "int"}, {"tm_titlealign", "int"}, {"tm_code", "varchar(64)"}, {"tm_codeleft", "int"},
         {"tm_codetop", "int"}, {"tm_codeheight", "int"}, {"tm_codetype", "int"}, {"tm_codedisp", "bit"},
         {"tm_footdisp", "bit"}, {"tm_foot", "varchar(64)"}, {"tm_footleft", "int"}, {"tm_foottop", "int"},
         {"tm_footpadding", "int"}, {"tm_footalign", "int"},
     },
     [] {
         // The single layout row: 22 columns and 22 values, paired by position. For example,
         // tm_width 100, tm_height 30, tm_num 1 and tm_padding 150 come first, and tm_codetype 14
         // is the fifteenth pair. The title and footer text are brandName followed by a fixed
         // suffix. The three display flags (tm_titledisp, tm_codedisp, tm_footdisp) are 1.
         // Inserting or removing a column means editing both lists at the same position.
         insertRow("jxc_tmdy", {"tm_width", "tm_height", "tm_num", "tm_padding", "tm_titledisp", "tm_title", "tm_titleleft", "tm_titletop", "tm_titlepadding", "tm_titlealign", "tm_code", "tm_codeleft", "tm_codetop", "tm_codeheight", "tm_codetype", "tm_codedisp", "tm_footdisp", "tm_foot", "tm_footleft", "tm_foottop", "tm_footpadding", "tm_footalign"},
                   {100, 30, 1, 150, 1, brandName + QStringLiteral("软件标题"), 2, 2, 2, 0, QStringLiteral("1234567890"), 2, 50, 50, 14, 1, 1, brandName + QStringLiteral("软件脚注"), 2, 100, 2, 0});
     }},
    };
    // Returns the same static vector on every call. No code here changes it after it is built, so
    // references and pointers into it, like the TableDef pointers returned by findTableDef, stay
    // valid for the rest of the program.
    return tables;
}

// Resets the report-template catalogue on its own, outside createAllTables. Any rows added to or
// edited in jxc_bbgl are lost, and the 148 default templates come back with new ids.
void createBbgl()
{
    // Groups the drop, the create and the 148 inserts into one transaction on the open book, so
    // they are committed together.
    Transaction tx(db());
    // Finds jxc_bbgl's definition among every table list, drops the table if it exists, recreates
    // it and runs bbglDefaults. No entry in fixedIndexes names jxc_bbgl and it has no gl_djh
    // column, so the explicit and document-number index steps add nothing here. If the name were
    // unknown, the call would raise and commit below would be skipped.
    createTableNamed(QStringLiteral("jxc_bbgl"));
    // Reached only when the drop, the create and every insert have succeeded. Until this point
    // none of the work is committed.
    tx.commit();
}
