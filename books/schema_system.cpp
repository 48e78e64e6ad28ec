// What the system keeps about itself: the own company, the parameter row,
// operators and roles, the log, backup, skin and mail settings, reminders,
// tips of the day, the notepad and the settlement statistics; and the
// account-set list of data/codeinfo.dll.
//
// The table definitions are the source of the schema; tests/data/schema/ lists
// the same columns for the schema test.
#include "books/data_module.h"
#include "books/para.h"
#include "books/schema.h"

#include <utility>

namespace {

// The parameter row: one value per parameter column.
void xtcsDefaults()
{
    const std::pair<const char *, QVariant> values[] = {
        {"cs_cgdj", QVariant(2)},
        {"cs_xsdj", QVariant(0)},
        {"cs_xgdj", QVariant(1)},
        {"cs_kc", QVariant(1)},
        {"cs_ysdh", QVariant(0)},
        {"cs_spbh", QVariant(1)},
        {"cs_ct", QVariant(0)},
        {"cs_xt", QVariant(0)},
        {"cs_cgyh", QVariant(0)},
        {"cs_xsyh", QVariant(0)},
        {"cs_shdj", QVariant(0)},
        {"cs_shtc", QVariant(0)},
        {"cs_xjyh", QVariant(1)},
        {"cs_cbjs", QVariant(2)},
        {"cs_xsws", QVariant(2)},
        {"cs_zjews", QVariant(0)},
        {"cs_jews", QVariant(0)},
        {"cs_ts", QString(QLatin1String(""))},
        {"cs_hbfh", QStringLiteral("￥")},
        {"cs_posdj", QVariant(0)},
        {"cs_tjcyjf", QVariant(0)},
        {"cs_posfkws", QVariant(2)},
        {"cs_posblur", QVariant(0)},
        {"cs_poshooktoday", QVariant(1)},
        {"cs_barcode", QVariant(0)},
        {"cs_barunique", QVariant(0)},
        {"cs_zerocost", QVariant(0)},
        {"cs_possk", QVariant(0)},
        {"cs_xsjgts", QVariant(1)},
        {"cs_djsh", QVariant(0)},
        {"cs_employ", QVariant(1)},
        {"cs_employts", QVariant(0)},
        {"cs_employdate", QString(QLatin1String(""))},
        {"cs_wxzf", QVariant(0)},
        {"cs_mchid", QString(QLatin1String(""))},
        {"cs_key", QString(QLatin1String(""))},
        {"cs_kp", QVariant(0)},
        {"cs_hs", QVariant(0)},
        {"cs_tax", QVariant(0)},
        {"cs_sms", QVariant(0)},
        {"cs_hcj", QVariant(0)},
        {"cs_sprk", QVariant(0)},
        {"cs_spck", QVariant(0)},
        {"cs_lsj", QVariant(0)},
        {"cs_scjh", QVariant(0)},
        {"cs_scrk", QVariant(0)},
        {"cs_spcz", QVariant(0)},
        {"cs_dbdj", QVariant(0)},
        {"cs_jhzk", QVariant(0)},
        {"cs_zdzk", QVariant(0)},
        {"cs_ht", QVariant(0)},
        {"cs_kddy", QVariant(0)},
        {"cs_fzdw", QVariant(0)},
        {"cs_cgje", QVariant(0)},
        {"cs_xsje", QVariant(0)},
        {"cs_activate", QVariant(1)},
        {"cs_activatets", QVariant(1)},
        {"cs_djrq", QVariant(0)},
        {"cs_dysx", QVariant(0)},
        {"cs_cs001", QVariant(0)},
        {"cs_cs002", QVariant(0)},
        {"cs_cs003", QVariant(0)},
        {"cs_cs004", QVariant(0)},
        {"cs_cs005", QVariant(0)},
        {"cs_cs006", QVariant(0)},
        {"cs_cs007", QVariant(0)},
        {"cs_cs008", QVariant(0)},
        {"cs_cs009", QVariant(0)},
        {"cs_cs010", QVariant(0)},
        {"cs_cs011", QVariant(0)},
        {"cs_cs012", QVariant(1)},
        {"cs_cs013", QVariant(0)},
        {"cs_cs014", QVariant(0)},
        {"cs_cs015", QVariant(0)},
        {"cs_cs016", QVariant(0)},
        {"cs_cs017", QVariant(0)},
        {"cs_cs018", QVariant(0)},
        {"cs_cs019", QVariant(0)},
        {"cs_cs020", QVariant(0)},
        {"cs_cs021", QVariant(0)},
        {"cs_cs022", QVariant(0)},
        {"cs_cs023", QVariant(0)},
        {"cs_cs024", QVariant(0)},
        {"cs_cs025", QVariant(0)},
        {"cs_cs026", QVariant(0)},
        {"cs_cs027", QVariant(0)},
        {"cs_cs028", QVariant(0)},
        {"cs_cs029", QVariant(0)},
        {"cs_cs030", QVariant(0)},
        {"cs_cs031", QVariant(2)},
        {"cs_cs032", QVariant(0)},
        {"cs_cs033", QVariant(0)},
        {"cs_bcqdy", QVariant(0)},
        {"cs_djzddy", QVariant(0)},
        {"cs_djzddysl", QVariant(0)},
        {"cs_tmzdsc", QVariant(0)},
        {"cs_tmscff", QVariant(0)},
        {"cs_rgf", QVariant(0)},
        {"cs_posrq", QVariant(1)},
        {"cs_tx", QVariant(1)},
        {"cs_mryt", QVariant(0)},
    };
    QStringList cols;
    Params vals;
    for (const auto &[col, val] : values) {
        cols << QString::fromLatin1(col);
        vals << val;
    }
    insertRow(QStringLiteral("jxc_xtcs"), cols, vals);
}

// Tips of the day, in the order they are shown.
const char *const kTips[] = {
    "同一个操作员不可以同时在不同的机器上登录，因为系统要记录正在操作的操作员。保存单据时会保存呢操作员的信息，如果同时登录可能会造成单据信息的重复。",
    "商品的自动编号规则：例如商品编号28000010，其中28是该商品的类别号，000010是该类商品的序号，由000001开始向后排。",
    "把某个常用的仓库、供货商、客户设置为默认的，可以提高工作效率。如：打开商品销售窗口，客户名称显示的将是默认客户，仓库显示的也将是默认仓库。",
    "普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。",
    "普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。",
    "经办人和业务员指的是同一类型的员工，都是在员工设置中增加，如果增加了一个员工，在开单窗口的经办人后将会列出该员工。",
    "在程序正式使用前要进行期初建帐，首先确定程序没有进行过采购或销售等业务。在“系统设置”中点击“系统维护”按钮，在出现的窗口中选择期初建帐功能。",
    "在系统设置中点击“系统维护”按钮，在打开的窗口中点击“修改密码”即可修改当前操作员的密码。",
    "系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。",
    "供货商或客户的期初应付或期初应收金额，可以在往来帐款模块的应付登记和应收登记中输入。",
    "系统对商品成本价，采用加权平均算法! ",
    "各功能中的制单和审核的操作权限是分离的，有审核权限的用户才可以审核单据!",
    "在往来帐款中逐笔记录与供货商或客户之间的往来帐款，可以直观的看出供货商与客户的应付应收款发生情况! ",
    "在\"进销存统计\"功能中，可以查询不同商品的在不同的仓库的发生变化的明细信息，可以准确看出该商品在各个仓库的变化及库存情况! ",
    "单据在未审核状态可以删除，审核过的单据不能删除。单据只有在审核通过之后才会使库存、往来帐款等信息发生变化。已审核的单据可以取消审核!",
    "系统中的商品进价可以屏蔽，使有些用户不能看到进价，确保某些信息的保密与安全。 ",
};

void mrytDefaults()
{
    for (const char *tip : kTips)
        insertRow(QStringLiteral("jxc_mryt"), {"mr_ts", "mr_state", "mr_rq"},
                  {QString::fromUtf8(tip), QStringLiteral("0"), QStringLiteral("2011-1-1")});
}

} // namespace

const std::vector<TableDef> &systemTables()
{
    static const std::vector<TableDef> tables = {
    // the own company of the account set: exactly one row, printed in document headers.
    {"jxc_company",
     {
         {"c_sn", "varchar(8)"}, {"c_name", "nvarchar(64)"}, {"c_jc", "nvarchar(32)"}, {"c_lxr", "nvarchar(32)"},
         {"c_tele", "nvarchar(32)"}, {"c_address", "nvarchar(128)"}, {"c_note", "nvarchar(200)"},
     },
     [] {
         insertRow("jxc_company", {"c_sn", "c_name", "c_jc", "c_tele"},
                   {QStringLiteral("100001"), vendorName, vendorShortName, vendorTele});
     }},
    // system parameters: exactly one row. The parameter loader reads it at login and whenever the main window is activated; the system-parameters form rewrites it on every save by deleting the row and appending a new one with the values it shows, carrying every column it does not show (marked not on the form) over with the value it had.
    {"jxc_xtcs",
     {
         {"cs_cgdj", "int"}, {"cs_xsdj", "int"}, {"cs_xgdj", "bit"}, {"cs_kc", "bit"}, {"cs_ysdh", "bit"},
         {"cs_spbh", "bit"}, {"cs_ct", "bit"}, {"cs_xt", "bit"}, {"cs_cgyh", "int"}, {"cs_xsyh", "int"},
         {"cs_shdj", "bit"}, {"cs_shtc", "bit"}, {"cs_xjyh", "bit"}, {"cs_cbjs", "int"}, {"cs_xsws", "int"},
         {"cs_zjews", "bit"}, {"cs_jews", "int"}, {"cs_ts", "varchar(64)"}, {"cs_hbfh", "nvarchar(4)"},
         {"cs_posdj", "bit"}, {"cs_tjcyjf", "bit"}, {"cs_posfkws", "int"}, {"cs_posblur", "bit"},
         {"cs_poshooktoday", "bit"}, {"cs_barcode", "bit"}, {"cs_barunique", "bit"}, {"cs_zerocost", "bit"},
         {"cs_possk", "bit"}, {"cs_xsjgts", "int"}, {"cs_djsh", "int"}, {"cs_employ", "bit"},
         {"cs_employts", "int"}, {"cs_employdate", "varchar(20)"}, {"cs_wxzf", "bit"}, {"cs_mchid", "varchar(64)"},
         {"cs_key", "varchar(64)"}, {"cs_kp", "bit"}, {"cs_hs", "bit"}, {"cs_tax", "numeric(28,8)"},
         {"cs_sms", "bit"}, {"cs_hcj", "bit"}, {"cs_sprk", "bit"}, {"cs_spck", "bit"}, {"cs_lsj", "bit"},
         {"cs_scjh", "bit"}, {"cs_scrk", "bit"}, {"cs_spcz", "bit"}, {"cs_dbdj", "int"}, {"cs_jhzk", "bit"},
         {"cs_zdzk", "numeric(28,8)"}, {"cs_ht", "bit"}, {"cs_kddy", "bit"}, {"cs_fzdw", "bit"}, {"cs_cgje", "int"},
         {"cs_xsje", "int"}, {"cs_activate", "bit"}, {"cs_activatets", "int"}, {"cs_djrq", "int"},
         {"cs_dysx", "int"}, {"cs_cs001", "bit"}, {"cs_cs002", "bit"}, {"cs_cs003", "bit"}, {"cs_cs004", "int"},
         {"cs_cs005", "int"}, {"cs_cs006", "int"}, {"cs_cs007", "bit"}, {"cs_cs008", "bit"}, {"cs_cs009", "bit"},
         {"cs_cs010", "bit"}, {"cs_cs011", "bit"}, {"cs_cs012", "bit"}, {"cs_cs013", "bit"}, {"cs_cs014", "bit"},
         {"cs_cs015", "bit"}, {"cs_cs016", "bit"}, {"cs_cs017", "bit"}, {"cs_cs018", "bit"}, {"cs_cs019", "bit"},
         {"cs_cs020", "bit"}, {"cs_cs021", "bit"}, {"cs_cs022", "bit"}, {"cs_cs023", "bit"}, {"cs_cs024", "bit"},
         {"cs_cs025", "bit"}, {"cs_cs026", "bit"}, {"cs_cs027", "bit"}, {"cs_cs028", "bit"}, {"cs_cs029", "bit"},
         {"cs_cs030", "bit"}, {"cs_cs031", "int"}, {"cs_cs032", "int"}, {"cs_cs033", "int"}, {"cs_bcqdy", "bit"},
         {"cs_djzddy", "bit"}, {"cs_djzddysl", "int"}, {"cs_tmzdsc", "bit"}, {"cs_tmscff", "int"},
         {"cs_rgf", "bit"}, {"cs_posrq", "bit"}, {"cs_tx", "bit"}, {"cs_mryt", "bit"},
     },
     xtcsDefaults},
    // operators (users who log in).
    {"jxc_admin",
     {
         {"a_sn", "varchar(8)"}, {"a_name", "nvarchar(32)"}, {"r_sn", "varchar(8)"}, {"a_zreoje", "numeric(28,8)"},
         {"a_pos", "bit"}, {"a_pwd", "varchar(32)"}, {"a_jy", "bit"}, {"a_jyt", "int"}, {"a_dbsn", "varchar(8)"},
         {"a_ip", "varchar(32)"}, {"a_time", "varchar(64)"}, {"a_fdmc", "varchar(64)"},
     },
     [] {
         insertRow("jxc_admin", {"a_sn", "a_name", "r_sn", "a_zreoje", "a_pos", "a_pwd", "a_jy", "a_jyt"},
                   {QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), 0, 1, QString(QLatin1String("")), 0, 0});
     }},
    // roles with their rights: one string of "0" and "1" characters per module; a right is the character at its fixed position.
    {"jxc_role",
     {
         {"r_sn", "varchar(8)"}, {"r_name", "nvarchar(32)"}, {"cggl", "varchar(64)"}, {"xsgl", "varchar(64)"},
         {"whgl", "varchar(64)"}, {"kcgl", "varchar(64)"}, {"wlzk", "varchar(64)"}, {"tjgl", "varchar(64)"},
         {"rcgl", "varchar(64)"}, {"qtcz", "varchar(64)"},
     },
     [] {
         insertRow("jxc_role", {"r_sn", "r_name", "cggl", "xsgl", "whgl", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"},
                   {QStringLiteral("100001"), QStringLiteral("系统管理员"), QString(60, QLatin1Char('1')), QString(60, QLatin1Char('1')), QString(60, QLatin1Char('1')), QString(60, QLatin1Char('1')), QString(60, QLatin1Char('1')), QString(60, QLatin1Char('1')), QString(60, QLatin1Char('1')), QString(60, QLatin1Char('1'))});
     }},
    // operation log: one row per logged action.
    {"jxc_log",
     {
         {"log_time", "varchar(32)"}, {"a_name", "nvarchar(32)"}, {"log_note", "nvarchar(200)"},
     },
     nullptr},
    // the product/warehouse pairs a stock recalculation (rl_kind 0) or cost
    // repair (1) has yet to finish, each with the date it runs from and the
    // run that listed it: a run lists its pairs in its first commit and takes
    // each away in the commit that finishes it, so a run killed part-way
    // leaves what it did not do.
    {"jxc_repair_left",
     {
         {"rl_kind", "int"}, {"g_sn", "varchar(32)"}, {"ck_sn", "varchar(8)"}, {"rl_from", "varchar(16)"},
         {"rl_run", "varchar(40)"},
     },
     nullptr},
    // the mark of the last restore or settlement committed to the book (one
    // row, written inside the work's own commit), which the note it keeps
    // beside the book names (books/book_work.h)
    {"jxc_bookwork", {{"bw_mark", "varchar(40)"}}, nullptr},
    // backup settings: one row, written by the main window the first time it backs up on exit.
    {"jxc_backup",
     {
         {"back_auto", "bit"}, {"back_sj", "int"}, {"back_days", "int"}, {"back_path", "nvarchar(200)"},
         {"back_exit", "bit"},
     },
     nullptr},
    // skin chosen per operator.
    {"jxc_skin",
     {
         {"skin_name", "varchar(64)"}, {"a_name", "nvarchar(32)"},
     },
     [] {
         insertRow("jxc_skin", {"skin_name", "a_name"},
                   {QStringLiteral("iMaginary"), QStringLiteral("admin")});
     }},
    // automatic e-mail of daily reports: one row.
    {"jxc_email",
     {
         {"e_smtp", "nvarchar(64)"}, {"e_sqpwd", "nvarchar(64)"}, {"e_email", "nvarchar(64)"}, {"e_lx", "int"},
         {"e_fj1", "bit"}, {"e_fj2", "bit"}, {"e_fj3", "bit"}, {"e_fj4", "bit"}, {"e_fj5", "bit"}, {"e_fj6", "bit"},
         {"e_fj7", "bit"}, {"e_fj8", "bit"}, {"e_fj9", "bit"}, {"e_send", "bit"}, {"e_date", "varchar(16)"},
     },
     [] {
         insertRow("jxc_email", {"e_smtp", "e_sqpwd", "e_email", "e_lx", "e_fj1", "e_fj2", "e_fj3", "e_fj4", "e_fj5", "e_fj6", "e_fj7", "e_fj8", "e_fj9", "e_send", "e_date"},
                   {QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, QString(QLatin1String(""))});
     }},
    // file-server settings for contract attachments; no routine reads them.
    {"jxc_ftpcs",
     {
         {"ftp_ip", "varchar(32)"}, {"ftp_user", "varchar(32)"}, {"ftp_pwd", "varchar(32)"},
         {"ftp_port", "varchar(8)"}, {"ftp_folder", "nvarchar(32)"},
     },
     nullptr},
    // reminders.
    {"jxc_tx",
     {
         {"tx_dx", "varchar(8)"}, {"tx_fs", "int"}, {"tx_sj", "varchar(64)"}, {"tx_note", "text"},
         {"tx_tjsj", "varchar(32)"}, {"a_name", "nvarchar(32)"}, {"tx_lb", "int"}, {"g_sn", "varchar(32)"},
     },
     nullptr},
    // start-up display flags: one row.
    {"jxc_txdisp",
     {
         {"t_mryt", "varchar(1)"}, {"t_sjtx", "varchar(1)"},
     },
     [] {
         insertRow("jxc_txdisp", {"t_mryt", "t_sjtx"},
                   {QStringLiteral("1"), QStringLiteral("0")});
     }},
    // tips of the day.
    {"jxc_mryt",
     {
         {"mr_ts", "nvarchar(200)"}, {"mr_state", "varchar(1)"}, {"mr_rq", "varchar(32)"},
     },
     mrytDefaults},
    // notepad text.
    {"jxc_bqjl",
     {
         {"bq_txt", "text"}, {"bq_flag", "varchar(8)"},
     },
     nullptr},
    // statistics written by the year-end data settlement.
    {"jxc_nj",
     {
         {"nj_jsrq", "varchar(16)"}, {"nj_year", "varchar(16)"}, {"nj_xm", "nvarchar(32)"}, {"nj_ds", "int"},
         {"nj_sl", "numeric(28,8)"}, {"nj_je", "numeric(28,8)"},
     },
     nullptr},
    // list of numeric fields; no routine reads it.
    {"jxc_numeric",
     {
         {"nu_zd", "nvarchar(64)"}, {"nu_biao", "nvarchar(64)"},
     },
     nullptr},
    };
    return tables;
}

// The account-set list, in data/codeinfo.dll. A new list holds the built-in
// set "100001", the default database data/jxc.mdb, as the default set.
const TableDef &xtztTable()
{
    static const TableDef t{"jxc_xtzt",
                            {
                                {"zt_sn", "varchar(8)"},
                                {"zt_name", "nvarchar(64)"},
                                {"zt_default", "bit"},
                                {"zt_forbid", "bit"},
                                {"zt_note", "nvarchar(64)"},
                                {"zt_dbname", "varchar(64)"},
                                {"zt_dbpwd", "varchar(32)"},
                            },
                            [] {
                                execSqlZT(QStringLiteral("insert into jxc_xtzt (zt_sn,zt_name,zt_default,zt_forbid,"
                                                         "zt_note,zt_dbname,zt_dbpwd) values (?,?,1,0,?,?,?)"),
                                          {QStringLiteral("100001"), QStringLiteral("默认帐套"), QString(""),
                                           QStringLiteral("jxc.mdb"), QString("")});
                            }};
    return t;
}

void createXtcs()
{
    Transaction tx(db());
    createTableNamed(QStringLiteral("jxc_xtcs"));
    tx.commit();
}
void createEmail()
{
    Transaction tx(db());
    createTableNamed(QStringLiteral("jxc_email"));
    tx.commit();
}
