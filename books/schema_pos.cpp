// Point of sale and members: tickets and their lines, device, printing, font
// and function-key settings, shift handovers, cash in and out, members,
// levels, offers, points, stored value, gift redemptions and SMS.
//
// The table definitions are the source of the schema; tests/data/schema/ lists
// the same columns for the schema test.
#include "books/para.h"
#include "books/schema.h"

const std::vector<TableDef> &posTables()
{
    static const std::vector<TableDef> tables = {
    // point-of-sale ticket header, for sales and returns; a held ticket carries pos_note "gd".
    {"jxc_posxsd",
     {
         {"gl_djh", "varchar(16)"}, {"hy_sn", "varchar(8)"}, {"pos_xsrq", "varchar(32)"}, {"kh_sn", "varchar(8)"},
         {"ck_sn", "varchar(8)"}, {"pos_yfje", "numeric(28,8)"}, {"pos_sfje", "numeric(28,8)"},
         {"pos_mlje", "numeric(28,8)"}, {"a_name", "nvarchar(32)"}, {"u_sn", "varchar(8)"},
         {"pos_note", "nvarchar(200)"}, {"pos_zffs", "int"}, {"pos_xj", "numeric(28,8)"},
         {"pos_czk", "numeric(28,8)"}, {"pos_yhk", "numeric(28,8)"}, {"pos_djq", "numeric(28,8)"},
         {"pos_yhje", "numeric(28,8)"}, {"pos_yhzkje", "numeric(28,8)"}, {"pos_wxje", "numeric(28,8)"},
         {"pos_zfbje", "numeric(28,8)"}, {"pos_zftype", "varchar(32)"}, {"pos_transactionid", "varchar(64)"},
         {"pos_rjid", "varchar(50)"}, {"pos_bcjf", "numeric(28,8)"}, {"pos_jfye", "numeric(28,8)"},
         {"pos_zlje", "numeric(28,8)"}, {"pos_zjf", "numeric(28,8)"},
         // what the member posting changed (points, spend, visits, stored value): its reversal takes that back
         {"pos_hyjf", "numeric(28,8)"}, {"pos_hyje", "numeric(28,8)"}, {"pos_hycs", "numeric(28,8)"},
         {"pos_hyzhje", "numeric(28,8)"},
     },
     nullptr},
    // point-of-sale ticket lines, with the prescription registration of prescription products.
    {"jxc_posxssp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"pos_dj", "numeric(28,8)"},
         {"pos_sl", "numeric(28,8)"}, {"pos_zje", "numeric(28,8)"}, {"t_zp", "nvarchar(16)"},
         {"a_name", "nvarchar(32)"}, {"pos_dzl", "numeric(28,8)"}, {"pos_cbj", "numeric(28,8)"},
         {"pos_zcb", "numeric(28,8)"}, {"pos_lsj", "numeric(28,8)"}, {"pos_zsl", "numeric(28,8)"},
         {"g_tmbz", "nvarchar(32)"}, {"dw_name", "nvarchar(64)"}, {"g_sptm", "varchar(64)"},
         {"g_zhxs", "numeric(28,8)"}, {"pos_zhje", "numeric(28,8)"}, {"idck", "int"}, {"gl_djh2", "varchar(16)"},
         {"t_scrq", "varchar(16)"}, {"t_cfsm", "nvarchar(32)"}, {"pos_xm", "nvarchar(32)"},
         {"pos_cardno", "varchar(32)"}, {"t_cfhm", "nvarchar(32)"}, {"t_addr", "nvarchar(32)"},
         {"t_mobile", "nvarchar(32)"}, {"t_yaoshi", "nvarchar(32)"}, {"t_ph", "varchar(64)"},
         {"t_yxq", "varchar(16)"}, {"t_mjph", "varchar(64)"}, {"g_xlh", "text"}, {"t_phfp", "int"},
         {"t_zhxs", "numeric(28,8)"},
     },
     nullptr},
    // point-of-sale device settings: one row, edited on the system-parameters form.
    {"jxc_poscs",
     {
         {"pos_qxjk", "int"}, {"pos_jkzl", "int"}, {"pos_kxjk", "int"}, {"pos_dkqx", "bit"}, {"pos_tmlx", "int"},
         {"pos_jzqz", "varchar(4)"}, {"pos_jsqz", "varchar(4)"}, {"pos_jews", "int"}, {"pos_djws", "int"},
         {"pos_zlws", "int"},
     },
     [] {
         insertRow("jxc_poscs", {"pos_qxjk", "pos_jkzl", "pos_kxjk", "pos_dkqx", "pos_tmlx", "pos_jzqz", "pos_jsqz", "pos_jews", "pos_djws", "pos_zlws"},
                   {0, 0, 0, 1, 0, QStringLiteral("24"), QStringLiteral("25"), 2, 2, 2});
     }},
    // point-of-sale receipt printing settings: one row.
    {"jxc_posprint",
     {
         {"pp_zjdy", "bit"}, {"pp_dkqx", "bit"}, {"pp_zdqz", "bit"}, {"pp_dyfs", "int"}, {"pp_dyj", "int"},
         {"pp_kd", "int"}, {"pp_bt1", "nvarchar(64)"}, {"pp_bt2", "nvarchar(64)"}, {"pp_jz1", "nvarchar(64)"},
         {"pp_jz2", "nvarchar(64)"}, {"pp_khs", "varchar(2)"}, {"pp_fs", "varchar(4)"}, {"pp_xfjf", "bit"},
         {"pp_fkfs", "bit"}, {"pp_jedx", "bit"}, {"pp_bzxx", "bit"},
     },
     [] {
         insertRow("jxc_posprint", {"pp_zjdy", "pp_dkqx", "pp_zdqz", "pp_dyfs", "pp_dyj", "pp_bt1", "pp_bt2", "pp_jz1", "pp_jz2", "pp_khs", "pp_fs", "pp_xfjf", "pp_fkfs", "pp_jedx", "pp_bzxx"},
                   {0, 0, 0, 0, 0, brandName + QStringLiteral("旗舰店"), QStringLiteral("欢迎惠顾"), QStringLiteral("欢迎使用") + brandName + QStringLiteral("进销存"), QStringLiteral("管理软件 ") + brandName + QStringLiteral("是专家"), QStringLiteral("2"), QStringLiteral("1"), 0, 0, 0, 1});
     }},
    // font size of the point-of-sale window: one row.
    {"jxc_posfont",
     {
         {"font_size", "varchar(32)"},
     },
     [] {
         insertRow("jxc_posfont", {"font_size"},
                   {QStringLiteral("14")});
     }},
    // point-of-sale shift handovers: takings per payment kind between the start and end of a shift.
    {"jxc_poshb",
     {
         {"jb_begintime", "varchar(32)"}, {"jb_endtime", "varchar(32)"}, {"a_name", "nvarchar(32)"},
         {"jb_xjje", "numeric(28,8)"}, {"jb_czkje", "numeric(28,8)"}, {"jb_yhkje", "numeric(28,8)"},
         {"jb_djqje", "numeric(28,8)"}, {"jb_wxje", "numeric(28,8)"}, {"jb_zfbje", "numeric(28,8)"},
         {"jb_zlje", "numeric(28,8)"}, {"jb_mlje", "numeric(28,8)"}, {"jb_thje", "numeric(28,8)"},
         {"jb_rkje", "numeric(28,8)"}, {"jb_ckje", "numeric(28,8)"}, {"jb_xsje", "numeric(28,8)"},
         {"jb_xjje2", "numeric(28,8)"}, {"jb_yhkje2", "numeric(28,8)"}, {"jb_wxje2", "numeric(28,8)"},
         {"jb_zfbje2", "numeric(28,8)"}, {"jb_zlje2", "numeric(28,8)"}, {"jb_xfje", "numeric(28,8)"},
         {"jb_yjje", "numeric(28,8)"}, {"jb_sjje", "numeric(28,8)"}, {"jb_note", "nvarchar(64)"},
     },
     nullptr},
    // shift handover log; no routine uses it (the point of sale uses jxc_poshb).
    {"jxc_jbgl",
     {
         {"jb_time", "varchar(32)"}, {"jb_curruser", "nvarchar(32)"}, {"jb_nextuser", "nvarchar(32)"},
         {"jb_jjzje", "numeric(28,8)"}, {"jb_bbskzje", "numeric(28,8)"}, {"jb_sjyyk", "numeric(28,8)"},
         {"jb_xfyyk", "numeric(28,8)"}, {"jb_note", "nvarchar(200)"},
     },
     nullptr},
    // point-of-sale cash paid in (prefix "RK") and paid out (prefix "CK").
    {"jxc_crk",
     {
         {"gl_djh", "varchar(16)"}, {"crk_rq", "varchar(32)"}, {"crk_flag", "varchar(1)"},
         {"crk_je", "numeric(28,8)"}, {"crk_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"},
         {"a_name2", "nvarchar(32)"},
     },
     nullptr},
    // online payment records; no routine uses them.
    {"jxc_wxfk",
     {
         {"gl_djh", "varchar(16)"}, {"auth_code", "varchar(32)"}, {"out_trade_no", "varchar(32)"},
         {"total_fee", "numeric(28,8)"}, {"refund_fee", "numeric(28,8)"}, {"mch_create_ip", "varchar(16)"},
         {"service", "varchar(64)"}, {"out_refund_no", "varchar(32)"}, {"err_code", "varchar(32)"},
         {"err_msg", "nvarchar(32)"}, {"refund_id", "varchar(64)"}, {"trade_type", "varchar(32)"},
         {"transaction_id", "varchar(64)"}, {"out_transaction_id", "varchar(64)"}, {"mch_id", "varchar(32)"},
         {"time_end", "varchar(32)"}, {"wx_flag", "varchar(4)"}, {"wx_time", "varchar(32)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // members with their cards, points and stored value.
    {"jxc_hyxx",
     {
         {"hy_sn", "varchar(8)"}, {"hy_fsn", "varchar(8)"}, {"hy_bh", "varchar(32)"}, {"hy_name", "nvarchar(32)"},
         {"hy_jm", "varchar(32)"}, {"hy_status", "bit"}, {"hl_sn", "varchar(8)"}, {"hh_sn", "varchar(8)"},
         {"hy_mm", "varchar(16)"}, {"hy_jf", "numeric(28,8)"}, {"hy_zjf", "numeric(28,8)"},
         {"hy_zhje", "numeric(28,8)"}, {"hy_ye", "numeric(28,8)"}, {"hy_zje", "numeric(28,8)"},
         {"hy_jrrq", "varchar(16)"}, {"hy_dqrq", "varchar(16)"}, {"hy_sj", "bit"}, {"hy_qx", "bit"},
         {"hy_cs", "int"}, {"hy_syje", "numeric(28,8)"}, {"hy_xjsyje", "numeric(28,8)"},
         {"hy_note", "nvarchar(200)"}, {"hy_fd", "varchar(32)"}, {"hy_fdzt", "varchar(32)"},
         {"hy_hyidkh", "varchar(32)"}, {"hy_glnl", "int"}, {"hy_sex", "nvarchar(2)"}, {"hy_sr", "varchar(16)"},
         {"hy_tele", "varchar(32)"}, {"hy_mobile", "varchar(16)"}, {"hy_email", "varchar(64)"},
         {"hy_zjlx", "nvarchar(64)"}, {"hy_zjhm", "nvarchar(64)"}, {"hy_dwzy", "nvarchar(64)"},
         {"hy_address", "nvarchar(64)"}, {"hy_qtxx", "nvarchar(64)"}, {"hy_cg", "bit"}, {"hy_chk", "bit"},
     },
     [] {
         insertRow("jxc_hyxx", {"hy_sn", "hy_bh", "hy_name", "hl_sn", "hh_sn", "hy_jf", "hy_zjf", "hy_zhje", "hy_ye", "hy_zje", "hy_jrrq", "hy_sj", "hy_qx", "hy_cs", "hy_syje", "hy_xjsyje", "hy_glnl", "hy_cg"},
                   {QStringLiteral("100001"), QStringLiteral("0000"), QStringLiteral("无卡客户"), QStringLiteral("100001"), QStringLiteral("100001"), 0, 0, 0, 0, 0, QStringLiteral("2010-01-01"), 0, 0, 0, 0, 0, 0, 0});
     }},
    // member levels.
    {"jxc_hyfl",
     {
         {"hl_sn", "varchar(8)"}, {"hl_name", "nvarchar(32)"}, {"hl_zk", "numeric(28,8)"},
         {"hl_jfxx", "numeric(28,8)"}, {"hl_jfsx", "numeric(28,8)"},
     },
     [] {
         insertRows("jxc_hyfl", {"hl_sn", "hl_name", "hl_zk", "hl_jfxx", "hl_jfsx"},
                    {
                        {QStringLiteral("100001"), QStringLiteral("普通会员"), 1, 0, 0},
                        {QStringLiteral("100002"), QStringLiteral("初级会员"), 1, 1, 999999},
                    });
     }},
    // member level details; no routine uses them.
    {"jxc_hyjbxx",
     {
         {"hgl_djh", "varchar(8)"}, {"hj_jbid", "varchar(16)"}, {"hj_jbmc", "nvarchar(32)"},
         {"hj_zkl", "numeric(28,8)"}, {"hj_jfxx", "numeric(28,8)"}, {"hj_jfsx", "numeric(28,8)"},
     },
     nullptr},
    // discount per product and member level, read by the point of sale for products with g_dxdz.
    {"jxc_dxdz",
     {
         {"g_sn", "varchar(32)"}, {"hl_sn", "varchar(8)"}, {"hl_dxzk", "numeric(28,8)"},
     },
     nullptr},
    // member points rules: one row.
    {"jxc_jfsz",
     {
         {"jf_jfgz", "int"}, {"jf_mfje", "numeric(28,8)"}, {"jf_djjf", "bit"}, {"jf_jsrjf", "int"},
         {"jf_jsrjl", "int"}, {"jf_dbjf", "int"}, {"jf_dbrq1", "varchar(32)"}, {"jf_dbrq2", "varchar(32)"},
         {"jf_srjflx", "int"}, {"jf_srjfbs", "int"}, {"jf_srjfts", "int"}, {"jf_yelj", "bit"}, {"jf_hysk", "bit"},
         {"jf_qchy", "bit"}, {"jf_xgxf", "bit"}, {"jf_hyr", "int"}, {"jf_hyr1", "varchar(32)"},
         {"jf_hyr2", "varchar(32)"}, {"jf_hyrmy1", "varchar(2)"}, {"jf_hyrmy2", "varchar(2)"},
         {"jf_hyrzk", "numeric(28,8)"}, {"jf_ick", "bit"}, {"jf_icktype", "int"},
     },
     [] {
         insertRow("jxc_jfsz", {"jf_jfgz", "jf_mfje", "jf_djjf", "jf_jsrjf", "jf_jsrjl", "jf_dbjf", "jf_dbrq1", "jf_dbrq2", "jf_srjflx", "jf_srjfbs", "jf_srjfts", "jf_yelj", "jf_hysk", "jf_qchy", "jf_xgxf", "jf_hyr", "jf_hyr1", "jf_hyr2", "jf_hyrmy1", "jf_hyrmy2", "jf_hyrzk", "jf_ick", "jf_icktype"},
                   {1, 0, 0, 0, 0, 0, QString(QLatin1String("")), QString(QLatin1String("")), 0, 0, 0, 0, 0, 0, 0, 0, QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), QString(QLatin1String("")), 0, 0, 0});
     }},
    // points redemption records.
    {"jxc_jfdh",
     {
         {"hy_sn", "varchar(8)"}, {"jf_xfjf", "numeric(28,8)"}, {"jf_rq", "varchar(32)"},
         {"a_name", "nvarchar(32)"}, {"jf_note", "nvarchar(200)"},
     },
     nullptr},
    // member offer schemes.
    {"jxc_hyyh",
     {
         {"hh_sn", "varchar(8)"}, {"hh_name", "nvarchar(32)"}, {"hh_zl", "int"}, {"hh_yh1", "numeric(28,8)"},
         {"hh_yh2", "numeric(28,8)"}, {"hh_yh3", "numeric(28,8)"}, {"hh_zlname", "nvarchar(32)"},
         {"hh_note", "nvarchar(200)"},
     },
     [] {
         insertRow("jxc_hyyh", {"hh_sn", "hh_name", "hh_zl", "hh_yh1", "hh_yh2", "hh_yh3", "hh_zlname", "hh_note"},
                   {QStringLiteral("100001"), QStringLiteral("不优惠"), 0, 1, 0, 0, QStringLiteral("存款优惠"), QStringLiteral("实际款=所付存款*1")});
     }},
    // stored-value top-up bonus rules.
    {"jxc_hyczzs",
     {
         {"hs_sn", "varchar(8)"}, {"hs_zsfs", "int"}, {"hs_txt", "nvarchar(32)"}, {"hs_myje", "numeric(28,8)"},
         {"hs_czje", "numeric(28,8)"}, {"hs_zsje", "numeric(28,8)"}, {"hs_note", "nvarchar(200)"},
     },
     nullptr},
    // member top-up history (prefix "XF"), with scheduled bonus instalments.
    {"jxc_hyxf",
     {
         {"gl_djh", "varchar(16)"}, {"hy_sn", "varchar(8)"}, {"xf_rq", "varchar(32)"}, {"xf_je", "numeric(28,8)"},
         {"xf_yhje", "numeric(28,8)"}, {"xf_xj", "numeric(28,8)"}, {"xf_czk", "numeric(28,8)"},
         {"xf_xyk", "numeric(28,8)"}, {"xf_djq", "numeric(28,8)"}, {"xf_wxje", "numeric(28,8)"},
         {"xf_zfbje", "numeric(28,8)"}, {"xf_zlje", "numeric(28,8)"}, {"xf_note", "nvarchar(200)"},
         {"xf_zt", "varchar(32)"}, {"xf_fdzt", "varchar(32)"}, {"xf_fd", "varchar(32)"}, {"xf_zsrq", "varchar(16)"},
         {"hs_zsfs", "int"}, {"hs_myje", "numeric(28,8)"}, {"hs_zsje", "numeric(28,8)"}, {"xf_id", "varchar(32)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // gift redemption header (prefix "DH").
    {"jxc_dhd",
     {
         {"gl_djh", "varchar(16)"}, {"hy_sn", "varchar(8)"}, {"dh_dhrq", "varchar(32)"}, {"dh_sl", "numeric(28,8)"},
         {"dh_jf", "numeric(28,8)"}, {"dh_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"},
         {"ck_sn", "varchar(8)"},
     },
     nullptr},
    // gift redemption lines.
    {"jxc_dhzp",
     {
         {"gl_djh", "varchar(16)"}, {"g_sn", "varchar(32)"}, {"dh_zpjf", "numeric(28,8)"},
         {"dh_sl", "numeric(28,8)"}, {"dh_jf", "numeric(28,8)"}, {"a_name", "nvarchar(32)"}, {"idck", "int"},
         {"gl_djh2", "varchar(16)"},
         {"a_owner", "varchar(64)"},
         {"hy_sn", "varchar(8)"}, // the member the unsaved lines were chosen for ("100001" a walk-in customer)
         {"ck_sn", "varchar(8)"}, // the warehouse they were chosen from
     },
     nullptr},
    // SMS batch header.
    {"jxc_sms",
     {
         {"gl_djh", "varchar(16)"}, {"sms_rq", "varchar(16)"}, {"sms_note", "nvarchar(250)"},
         {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // SMS messages per member.
    {"jxc_smshy",
     {
         {"gl_djh", "varchar(16)"}, {"hy_sn", "varchar(8)"}, {"hy_mobile", "varchar(16)"},
         {"sms_rq", "varchar(32)"}, {"sms_note", "nvarchar(250)"}, {"a_name", "nvarchar(32)"},
         {"sms_zt", "nvarchar(200)"}, // outcome: 已发送, 发送失败：<reason>, 未发送：<reason>
     },
     nullptr},
    // SMS gateway account and message templates: one row.
    {"jxc_smscs",
     {
         {"sms_sign", "varchar(32)"}, {"sms_user", "varchar(32)"}, {"sms_pwd", "varchar(32)"},
         {"sms_cznote", "nvarchar(250)"}, {"sms_xfnote", "nvarchar(250)"},
         {"sms_host", "varchar(128)"}, {"sms_charset", "varchar(16)"}, // gateway address and character set
     },
     nullptr},

    // Tables the point of sale reads and writes beside the ones above.
    // customer-display port: one row.
    {"jxc_poskx", {{"pos_com", "nvarchar(32)"}}, nullptr},
    // gift items with their stock.
    {"jxc_zpxx",
     {{"zp_sn", "varchar(8)"}, {"zp_name", "nvarchar(64)"}, {"zp_jm", "varchar(64)"}, {"zp_sl", "numeric(28,8)"}},
     nullptr},
    // gift-giving header (prefix "ZS"); gl_xsdjh is the sale it belongs to.
    {"jxc_zsd",
     {
         {"gl_djh", "varchar(16)"}, {"gl_xsdjh", "varchar(16)"}, {"zp_zsrq", "varchar(32)"}, {"zp_sl", "numeric(28,8)"},
         {"zp_zl", "numeric(28,8)"}, {"zp_note", "nvarchar(200)"}, {"a_name", "nvarchar(32)"},
     },
     nullptr},
    // gift-giving lines.
    {"jxc_zszp",
     {{"gl_djh", "varchar(16)"}, {"zp_sn", "varchar(8)"}, {"zp_sl", "numeric(28,8)"}, {"a_name", "nvarchar(32)"}},
     nullptr},
    };
    return tables;
}
