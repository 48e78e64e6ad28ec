/*
 * Holds the main window's functions as one constant table, with the arrows of each group's
 * diagram, and looks them up. Each row ties a control name to its group, caption, the mode in
 * which it is shown, its rights gate and positions, the form it opens, the names a refusal uses,
 * its place on the diagram and the action it triggers. mainEntry finds a row by control name and
 * flowArrows gives a group's arrows, chosen by mode for groups 1 and 2. groupPanelName and
 * rightRefusal build the panel name and the refusal text from a group or a name. All tables are
 * namespace-scope constants, so the references and pointers handed out stay valid while the
 * program runs.
 */
#include "shell/main_entries.h"

namespace {
using S = EntryShown;
using G = EntryGate;
using A = EntryAction;

// Per group from the top row of the diagram to the bottom, left to right.
const std::vector<MainEntry> kEntries = {
    // 1 inbound
    {"btn_Menu1_Btn7", 1, "采购订单", S::ModeOn, G::Rights, "cggl", {18, 19, 20}, "TF_Cgd", true, "采购进货！", "", 0, 0, A::Open},
    {"btn_Menu1_Btn1", 1, "采购进货", S::ModeOff, G::Rights, "cggl", {1, 2, 3}, "TF_Cgjh", true, "采购进货！", "验收入库！", 0, 1, A::Receipt},
    {"btn_Menu1_BtnA", 1, "验收入库", S::ModeOn, G::Rights, "cggl", {1, 2, 3}, "TF_Cgjh", true, "采购进货！", "验收入库！", 0, 1, A::Receipt},
    {"btn_Menu1_Btn8", 1, "采购进货", S::Never, G::Rights, "cggl", {1, 2, 3}, "TF_Cgjh", true, "采购进货！", "验收入库！", 0, 1, A::Receipt},
    {"btn_Menu1_Btn3", 1, "入库统计", S::Always, G::Rights, "cggl", {13}, "TF_Rktj", true, "入库统计！", "", 0, 2, A::Open},
    {"btn_Menu1_Btn5", 1, "生产入库", S::Always, G::Rights, "cggl", {7, 8, 9}, "TF_Scrk", true, "生产入库！", "", 1, 0, A::Open},
    {"img_Menu1_Cangku", 1, "当前库存", S::Always, G::Rights, "kcgl", {1}, "TF_Kccx", true, "库存商品变动查询！", "", 1, 1, A::Open},
    {"btn_Menu1_Btn4", 1, "生产退库", S::Always, G::Rights, "cggl", {10, 11, 12}, "TF_Sctk", true, "生产退库！", "", 1, 2, A::Open},
    {"btn_Menu1_Btn2", 1, "采购退货", S::ModeOff, G::Rights, "cggl", {4, 5, 6}, "TF_Cgth", true, "采购退货！", "", 2, 1, A::Open},
    {"btn_Menu1_Btn9", 1, "采购退货", S::ModeOn, G::Rights, "cggl", {4, 5, 6}, "TF_Cgth", true, "采购退货！", "", 2, 1, A::Open},
    {"btn_Menu1_Btn6", 1, "退货统计", S::Always, G::Rights, "cggl", {14}, "TF_Rkthtj", true, "退货统计！", "", 2, 2, A::Open},
    // 2 outbound
    {"btn_Menu2_Btn3", 2, "销售订单", S::ModeOn, G::Rights, "xsgl", {18, 19, 20}, "TF_Spdd", true, "商品销售！", "", 0, 0, A::Open},
    {"btn_Menu2_Btn1", 2, "商品销售", S::ModeOff, G::Rights, "xsgl", {1, 2, 3}, "TF_Spxs", true, "商品销售！", "复核出库！", 0, 1, A::Sale},
    {"btn_Menu2_BtnC", 2, "复核出库", S::ModeOn, G::Rights, "xsgl", {1, 2, 3}, "TF_Spxs", true, "商品销售！", "复核出库！", 0, 1, A::Sale},
    {"btn_Menu2_Btn8", 2, "商品销售", S::Never, G::Rights, "xsgl", {1, 2, 3}, "TF_Spxs", true, "商品销售！", "复核出库！", 0, 1, A::Sale},
    {"btn_Menu2_Btn6", 2, "出库统计", S::Always, G::Rights, "xsgl", {13}, "TF_Cktj", true, "出库统计！", "", 0, 2, A::Open},
    {"btn_Menu2_BtnA", 2, "POS销售", S::PosOn, G::Rights, "xsgl", {21}, "TF_PosMainForm", true, "POS销售！", "", 0, 3, A::Open},
    {"btn_Menu2_Btn5", 2, "部门领用", S::Always, G::Rights, "xsgl", {7, 8, 9}, "TF_Bmly", true, "部门领用！", "", 1, 0, A::Open},
    {"img_Menu2_Cangku", 2, "当前库存", S::Always, G::Rights, "kcgl", {1}, "TF_Kccx", true, "库存商品变动查询！", "", 1, 1, A::Open},
    {"btn_Menu2_Btn2", 2, "部门退回", S::Always, G::Rights, "xsgl", {10, 11, 12}, "TF_Bmth", true, "部门退回！", "", 1, 2, A::Open},
    {"btn_Menu2_BtnB", 2, "POS查询", S::PosOn, G::Rights, "xsgl", {22}, "", false, "POS查询！", "", 1, 3, A::PosMenu},
    {"btn_Menu2_Btn4", 2, "销售退货", S::ModeOff, G::Rights, "xsgl", {4, 5, 6}, "TF_Xsth", true, "销售退货！", "", 2, 1, A::Open},
    {"btn_Menu2_Btn9", 2, "销售退货", S::ModeOn, G::Rights, "xsgl", {4, 5, 6}, "TF_Xsth", true, "销售退货！", "", 2, 1, A::Open},
    {"btn_Menu2_Btn7", 2, "退库统计", S::Always, G::Rights, "xsgl", {14}, "TF_Cktktj", true, "退库统计！", "", 2, 2, A::Open},
    // 3 stock
    {"btn_Menu3_Btn1", 3, "库存调拨", S::Always, G::Rights, "kcgl", {2, 3, 4}, "TF_Kcdb", true, "库存调拨！", "", 0, 0, A::Open},
    {"btn_Menu3_Btn2", 3, "拆分捆绑", S::Always, G::Rights, "kcgl", {14, 15, 16}, "TF_Cfkb", true, "商品拆分捆绑！", "", 0, 1, A::Open},
    {"btn_Menu3_Btn3", 3, "报损报溢", S::Always, G::Rights, "kcgl", {8, 9, 10}, "TF_Bsby", true, "报损报溢！", "", 0, 2, A::Open},
    {"img_Menu3_Cangku", 3, "当前库存", S::Always, G::Rights, "kcgl", {1}, "TF_Kccx", true, "库存商品变动查询！", "", 1, 1, A::Open},
    {"btn_Menu3_Btn4", 3, "库存盘点", S::Always, G::Rights, "kcgl", {5, 6, 7}, "TF_Kcpd", true, "库存盘点！", "", 2, 0, A::Open},
    {"btn_Menu3_Btn7", 3, "过期查询", S::Always, G::Rights, "kcgl", {17}, "TF_Bzqcx", true, "过期查询！", "", 2, 1, A::Open},
    {"btn_Menu3_Btn6", 3, "库存报警", S::Always, G::Rights, "kcgl", {11}, "TF_Sjtx", false, "库存报警查询！", "", 2, 2, A::Open},
    // 4 statistics
    {"btn_Menu4_Btn1", 4, "进销存明细", S::Always, G::Rights, "tjgl", {1}, "TF_Jxcmx", true, "进销存明细！", "", 0, 0, A::Open},
    {"btn_Menu4_Btn2", 4, "进销存汇总", S::Always, G::Rights, "tjgl", {2}, "TF_Jxchz", true, "进销存汇总！", "", 0, 1, A::Open},
    {"btn_Menu4_Btn5", 4, "发货成本", S::Always, G::Rights, "tjgl", {5}, "TF_Fhcb", true, "发货成本！", "", 0, 2, A::Open},
    {"img_Menu4_Cangku", 4, "当前库存", S::Always, G::Rights, "kcgl", {1}, "TF_Kccx", true, "库存商品变动查询！", "", 1, 1, A::Open},
    {"btn_Menu4_Btn3", 4, "收货对账单", S::Always, G::Rights, "tjgl", {4}, "TF_Shdzd", true, "收货对账单！", "", 1, 0, A::Open},
    {"btn_Menu4_Btn4", 4, "发货对账单", S::Always, G::Rights, "tjgl", {3}, "TF_Fhdzd", true, "发货对账单！", "", 1, 2, A::Open},
    {"btn_Menu4_Btn6", 4, "销售毛利", S::Always, G::Rights, "tjgl", {6}, "TF_Xsmltj", true, "销售毛利！", "", 2, 0, A::Open},
    {"btn_Menu4_Btn7", 4, "业务员统计", S::Always, G::Rights, "tjgl", {7}, "TF_Ywyxstj", true, "业务员销售统计！", "", 2, 2, A::Open},
    // 5 current accounts
    {"btn_Menu8_Btn1", 5, "应收登记", S::Always, G::Rights, "wlzk", {1, 7}, "TF_Yskdj", true, "应收登记！", "", 0, 0, A::Open},
    {"btn_Menu8_Btn2", 5, "收款登记", S::Always, G::Rights, "wlzk", {2, 8}, "TF_Ysksk", true, "收款登记！", "", 0, 1, A::Open},
    {"btn_Menu8_Btn3", 5, "应收帐表", S::Always, G::Rights, "wlzk", {3}, "TF_Yskgl", true, "应收帐表！", "", 0, 2, A::Open},
    {"btn_Menu8_Btn7", 5, "现金银行", S::Always, G::Rights, "wlzk", {13, 15}, "TF_Xjyh", true, "现金银行！", "", 1, 0, A::Open},
    {"img_Menu8_Cangku", 5, "当前库存", S::Always, G::Rights, "kcgl", {1}, "TF_Kccx", true, "库存商品变动查询！", "", 1, 1, A::Open},
    {"btn_Menu8_Btn8", 5, "费用及收入", S::Always, G::Rights, "wlzk", {12, 14}, "TF_Fyjsr", true, "费用及收入！", "", 1, 2, A::Open},
    {"btn_Menu8_Btn4", 5, "应付登记", S::Always, G::Rights, "wlzk", {4, 9}, "TF_Yfkdj", true, "应付登记！", "", 2, 0, A::Open},
    {"btn_Menu8_Btn5", 5, "付款登记", S::Always, G::Rights, "wlzk", {5, 10}, "TF_Yfkfk", true, "付款登记！", "", 2, 1, A::Open},
    {"btn_Menu8_Btn6", 5, "应付帐表", S::Always, G::Rights, "wlzk", {6}, "TF_Yfkgl", true, "应付帐表！", "", 2, 2, A::Open},
    // 6 system settings
    {"btn_Menu6_Btn1", 6, "商品信息", S::Always, G::Rights, "qtcz", {1}, "TF_Spxxgl", true, "商品信息管理！", "", 0, 0, A::Open},
    {"btn_Menu6_Btn2", 6, "供货商", S::Always, G::Rights, "qtcz", {2}, "TF_Ghsgl", true, "供货商管理！", "", 0, 1, A::Open},
    {"btn_Menu6_Btn3", 6, "客户", S::Always, G::Rights, "qtcz", {3}, "TF_Khgl", true, "客户管理！", "", 0, 2, A::Open},
    {"btn_Menu6_Btn8", 6, "仓库设置", S::Always, G::Rights, "qtcz", {5}, "TF_Ckgl", false, "仓库设置！", "", 0, 3, A::Open},
    {"btn_Menu6_Btn9", 6, "员工管理", S::Always, G::Rights, "qtcz", {4}, "TF_User", false, "员工管理！", "", 0, 4, A::Open},
    {"btn_Menu6_Btn6", 6, "操作员设置", S::Always, G::Rights, "qtcz", {6}, "TF_Admin", false, "操作员设置！", "", 1, 0, A::Open},
    {"btn_Menu6_Btn7", 6, "角色权限", S::Always, G::AdminOnly, "", {0}, "TF_Role", false, "", "", 1, 1, A::Open},
    {"btn_Menu6_Btn5", 6, "系统参数", S::Always, G::Rights, "qtcz", {7}, "TF_Xtcs", false, "系统设置！", "", 1, 2, A::Open},
    {"btn_Menu6_Btn4", 6, "部门管理", S::Always, G::Rights, "qtcz", {8}, "TF_Dept", false, "部门管理！", "", 1, 3, A::Open},
    {"btn_Menu6_BtnC", 6, "会员管理", S::Always, G::Rights, "qtcz", {20}, "TF_Hygl", true, "会员管理！", "", 1, 4, A::Open},
    {"btn_Menu6_BtnB", 6, "备份恢复", S::Always, G::Rights, "qtcz", {9}, "TF_Backup", false, "备份/恢复数据库！", "", 2, 0, A::Open},
    {"btn_Menu6_BtnA", 6, "期初建账", S::Always, G::Rights, "qtcz", {12}, "TF_QcjzXc", false, "期初建账！", "", 2, 1, A::Open},
    {"btn_Menu6_BtnD", 6, "系统维护", S::Always, G::None, "", {0}, "TF_Xtwh", false, "", "", 2, 2, A::Open},
    // 7 care
    {"btn_Menu7_Btn1", 7, "养护记录", S::Always, G::Rights, "whgl", {1}, "TF_Yhjl", true, "养护记录！", "", 0, 0, A::Open},
    {"btn_Menu7_Btn2", 7, "养护查询", S::Always, G::Rights, "whgl", {2}, "TF_Yhcx", true, "养护查询！", "", 0, 1, A::Open},
    {"btn_Menu7_Btn3", 7, "售后服务记录", S::Always, G::Rights, "whgl", {3}, "TF_Fwjl", true, "售后服务记录！", "", 0, 2, A::Open},
    {"btn_Menu7_Btn4", 7, "售后服务查询", S::Always, G::Rights, "whgl", {4}, "TF_Fwcx", true, "售后服务查询！", "", 1, 0, A::Open},
    {"btn_Menu7_Btn5", 7, "维护员管理", S::Always, G::Rights, "whgl", {5}, "TF_Azg", false, "维护员管理！", "", 1, 1, A::Open},
    // the point-of-sale popup
    {"act_Pos_Lsz", -1, "POS销售流水账(&T)", S::Always, G::Rights, "xsgl", {22}, "TF_Posxs_Lsz", true, "POS销售流水账！", "", 0, 0, A::Open},
    {"act_Pos_Tj", -1, "POS商品销售统计(&U)", S::Always, G::Rights, "xsgl", {22}, "TF_Posxs_Tj", true, "POS商品销售统计！", "", 0, 0, A::Open},
    {"act_Pos_Ph", -1, "POS销售排行(&V)", S::Always, G::Rights, "xsgl", {22}, "TF_Posxs_Ph", true, "POS销售排行！", "", 0, 0, A::Open},
    {"act_Pos_Hy", -1, "会员消费统计(&W)", S::Always, G::Rights, "xsgl", {22}, "TF_Posxs_Hy", true, "会员消费统计！", "", 0, 0, A::Open},
    {"act_Pos_Sytj", -1, "收银员收银统计(&X)", S::Always, G::Rights, "tjgl", {18}, "TF_Posxs_Sytj", true, "收银员收银统计！", "", 0, 0, A::Open},
    {"act_Pos_Crk", -1, "收银员出入款管理(&Y)", S::Always, G::Rights, "tjgl", {19}, "TF_Posxs_Crk", true, "收银员出入款管理！", "", 0, 0, A::Open},
    {"act_Pos_Tc", -1, "POS销售提成(&Z)", S::Always, G::Rights, "xsgl", {22}, "TF_Posxs_Tc", true, "POS销售提成！", "", 0, 0, A::Open},
    // the top bar
    {"btn_Top_Cxdl", 0, "重新登录", S::Always, G::None, "", {0}, "", false, "", "", 0, 0, A::Relogin},
    {"btn_Top_Xgmm", 0, "修改密码", S::Always, G::None, "", {0}, "TF_PwdModi", true, "", "", 0, 1, A::Open},
    {"btn_Top_Djcx", 0, "单据查询", S::Always, G::Rights, "tjgl", {8}, "TF_Djcx", true, "单据查询！", "", 0, 2, A::Open},
    {"btn_Top_Rmcz", 0, "入门操作", S::Always, G::None, "", {0}, "", false, "", "", 0, 3, A::Help},
    {"btn_Top_Pccx", 0, "批次查询", S::Always, G::Rights, "tjgl", {9}, "TF_Spcx", true, "批次查询！", "", 0, 4, A::Open},
    {"btn_Top_Lxwm", 0, "联系我们", S::Always, G::None, "", {0}, "TF_Lxwm", false, "", "", 0, 5, A::Open},
    {"btn_Top_Tcxt", 0, "退出系统", S::Always, G::None, "", {0}, "", false, "", "", 0, 6, A::Exit},
    {"btn_Top_Spgl", 0, "商品管理", S::Always, G::Rights, "qtcz", {1}, "TF_Spxxgl", true, "商品信息管理！", "", 0, 7, A::Open},
};

// The empty set for every group without a diagram (6, 7, the top bar 0 and the popup -1), so
// flowArrows can always return a reference and callers need no null check.
const std::vector<FlowArrow> kNone;
// Group 1 with acceptance mode off: the purchase receipt (Btn1) and production inbound (Btn5) lead
// into the stock image, which leads to production return (Btn4) and purchase return (Btn2); the
// receipt then leads to inbound statistics (Btn3) and the return to return statistics (Btn6).
// Every end named here is a ModeOff or Always row, so every arrow can be drawn in this mode.
const std::vector<FlowArrow> kArrows1Off = {{"btn_Menu1_Btn1", "img_Menu1_Cangku"}, {"btn_Menu1_Btn5", "img_Menu1_Cangku"},
                                            {"img_Menu1_Cangku", "btn_Menu1_Btn4"}, {"img_Menu1_Cangku", "btn_Menu1_Btn2"},
                                            {"btn_Menu1_Btn1", "btn_Menu1_Btn3"}, {"btn_Menu1_Btn2", "btn_Menu1_Btn6"}};
// Group 1 with acceptance mode on: the order (Btn7) leads to acceptance (BtnA) in place of the
// receipt, and the return is Btn9, the ModeOn twin of Btn2 at the same place (row 2, col 1), so
// the seven arrows name only controls shown in this mode.
const std::vector<FlowArrow> kArrows1On = {{"btn_Menu1_Btn7", "btn_Menu1_BtnA"}, {"btn_Menu1_BtnA", "img_Menu1_Cangku"},
                                           {"btn_Menu1_Btn5", "img_Menu1_Cangku"}, {"img_Menu1_Cangku", "btn_Menu1_Btn4"},
                                           {"img_Menu1_Cangku", "btn_Menu1_Btn9"}, {"btn_Menu1_BtnA", "btn_Menu1_Btn3"},
                                           {"btn_Menu1_Btn9", "btn_Menu1_Btn6"}};
// Group 2 with check-out mode off: stock leads to the sale (Btn1) and the department issue (Btn5),
// the department return (Btn2) and the sales return (Btn4) lead back into stock, each document
// leads to its statistics, and stock leads to POS sale (BtnA) and on to POS query (BtnB). BtnA and
// BtnB are PosOn rows, so their two arrows have shown ends only while point of sale is enabled.
const std::vector<FlowArrow> kArrows2Off = {{"img_Menu2_Cangku", "btn_Menu2_Btn1"}, {"img_Menu2_Cangku", "btn_Menu2_Btn5"},
                                            {"btn_Menu2_Btn2", "img_Menu2_Cangku"}, {"btn_Menu2_Btn4", "img_Menu2_Cangku"},
                                            {"btn_Menu2_Btn1", "btn_Menu2_Btn6"}, {"btn_Menu2_Btn4", "btn_Menu2_Btn7"},
                                            {"img_Menu2_Cangku", "btn_Menu2_BtnA"}, {"btn_Menu2_BtnA", "btn_Menu2_BtnB"}};
// Group 2 with check-out mode on: the sales order (Btn3) and stock both lead to check-out (BtnC),
// which takes the sale's place, and Btn9 stands in for Btn4 at row 2, col 1; the POS arrows are
// the same as in the other mode.
const std::vector<FlowArrow> kArrows2On = {{"btn_Menu2_Btn3", "btn_Menu2_BtnC"}, {"img_Menu2_Cangku", "btn_Menu2_BtnC"},
                                           {"img_Menu2_Cangku", "btn_Menu2_Btn5"}, {"btn_Menu2_Btn2", "img_Menu2_Cangku"},
                                           {"btn_Menu2_Btn9", "img_Menu2_Cangku"}, {"btn_Menu2_BtnC", "btn_Menu2_Btn6"},
                                           {"btn_Menu2_Btn9", "btn_Menu2_Btn7"}, {"img_Menu2_Cangku", "btn_Menu2_BtnA"},
                                           {"btn_Menu2_BtnA", "btn_Menu2_BtnB"}};
// Group 3: transfer, split/bundle and loss/overflow lead into stock; stock leads to the stocktake,
// the expiry query (Btn7) and the stock alarm (Btn6). One set serves both modes.
const std::vector<FlowArrow> kArrows3 = {{"btn_Menu3_Btn1", "img_Menu3_Cangku"}, {"btn_Menu3_Btn2", "img_Menu3_Cangku"},
                                         {"btn_Menu3_Btn3", "img_Menu3_Cangku"}, {"img_Menu3_Cangku", "btn_Menu3_Btn4"},
                                         {"img_Menu3_Cangku", "btn_Menu3_Btn7"}, {"img_Menu3_Cangku", "btn_Menu3_Btn6"}};
// Group 4: one arrow from the stock image to each of the seven statistics buttons, so every report
// is drawn as fed by stock.
const std::vector<FlowArrow> kArrows4 = {{"img_Menu4_Cangku", "btn_Menu4_Btn1"}, {"img_Menu4_Cangku", "btn_Menu4_Btn2"},
                                         {"img_Menu4_Cangku", "btn_Menu4_Btn5"}, {"img_Menu4_Cangku", "btn_Menu4_Btn3"},
                                         {"img_Menu4_Cangku", "btn_Menu4_Btn4"}, {"img_Menu4_Cangku", "btn_Menu4_Btn6"},
                                         {"img_Menu4_Cangku", "btn_Menu4_Btn7"}};
// Group 5 uses the Menu8 control names: the receivables chain Btn1 to Btn2 to Btn3, the payables
// chain Btn4 to Btn5 to Btn6, and cash and bank (Btn7) through stock to expenses and income
// (Btn8).
const std::vector<FlowArrow> kArrows5 = {{"btn_Menu8_Btn1", "btn_Menu8_Btn2"}, {"btn_Menu8_Btn2", "btn_Menu8_Btn3"},
                                         {"btn_Menu8_Btn4", "btn_Menu8_Btn5"}, {"btn_Menu8_Btn5", "btn_Menu8_Btn6"},
                                         {"btn_Menu8_Btn7", "img_Menu8_Cangku"}, {"img_Menu8_Cangku", "btn_Menu8_Btn8"}};
} // namespace

// The whole table in declaration order. Rows can share one place, e.g. group 1 has Btn1 (ModeOff),
// BtnA (ModeOn) and Btn8 (Never) all at row 0, col 1, so a caller must filter by the shown value
// before laying out a diagram.
const std::vector<MainEntry> &mainEntries() { return kEntries; }

// Finds a function by its control name; the returned pointer points into the static table and
// stays valid for the program's life.
const MainEntry *mainEntry(const QString &object)
{
    // Linear scan over about eighty rows with an exact, case-sensitive comparison; the first
    // matching row wins.
    for (const MainEntry &e : kEntries)
        if (object == QLatin1String(e.object)) return &e;
    // An unknown control name gives nullptr, which the caller has to check before reading the row.
    return nullptr;
}

// Groups 3 to 5 ignore modeOn; e.g. flowArrows(1, true) gives kArrows1On with its seven arrows,
// while flowArrows(6, true) gives the empty set.
const std::vector<FlowArrow> &flowArrows(int group, bool modeOn)
{
    switch (group) {
    case 1: return modeOn ? kArrows1On : kArrows1Off;
    case 2: return modeOn ? kArrows2On : kArrows2Off;
    case 3: return kArrows3;
    case 4: return kArrows4;
    case 5: return kArrows5;
    // Any group without a diagram, including 0, -1 or an out-of-range number, gets the shared
    // empty set rather than an error.
    default: return kNone;
    }
}

QString groupPanelName(int group)
{
    // Only group 5 is renamed, because its controls carry Menu8 names; e.g. group 3 gives
    // "RzPanel_Menu3" and group 5 gives "RzPanel_Menu8".
    return QStringLiteral("RzPanel_Menu%1").arg(group == 5 ? 8 : group);
}

QString rightRefusal(const QString &name)
{
    // The name is used as given; table names already end with a full-width exclamation mark, e.g.
    // "采购进货！" gives 您没有权限进行采购进货！, then a blank line (two CR LF pairs), then 或者没有可用的仓库。
    return QStringLiteral("您没有权限进行") + name + QStringLiteral("\r\n\r\n") + QStringLiteral("或者没有可用的仓库。");
}
