#pragma once
// The functions of the main window: every button of the seven groups, the
// point-of-sale popup and the top bar, with the rights that open them, the
// form each opens (by its class name, through the form registry) and the
// name a refusal gives.
#include <QString>
#include <vector>

enum class EntryShown {
    Always,
    ModeOff,  // purchase acceptance / sales check-out mode off
    ModeOn,   // ... on
    PosOn,    // point of sale enabled
    Never,
};

enum class EntryGate {
    Rights,    // any of the right positions, in order
    AdminOnly, // role 100001 only
    None,
};

enum class EntryAction {
    Open,      // opens its form
    Receipt,   // the purchase receipt and what it hands on
    Sale,      // the sale and what it hands on
    PosMenu,   // the point-of-sale popup
    Relogin,
    Help,      // readme2.htm
    Exit,
};

struct MainEntry {
    const char *object;   // control name ("btn_Menu1_Btn1", "img_Menu1_Cangku", "act_Pos_Lsz")
    int group;            // 1..7 the groups, 0 the top bar, -1 the point-of-sale popup
    const char *caption;  // the function's name on the button or menu item
    EntryShown shown;
    EntryGate gate;
    const char *module;   // rights module
    int rights[3];        // positions, 0 ends the list
    const char *form;     // registered form ("" for none)
    bool kept;            // the form is kept after its first use (else per use)
    const char *refusal;  // name in the refusal
    const char *refusalInMode; // name in acceptance / check-out mode ("" = refusal)
    int row, col;         // place on the group's diagram
    EntryAction action;
};

const std::vector<MainEntry> &mainEntries();
const MainEntry *mainEntry(const QString &object);

// Arrows of a group's diagram (from, to: control names); drawn between the
// two when both are shown. Groups 1 and 2 have one set per mode.
struct FlowArrow {
    const char *from, *to;
};
const std::vector<FlowArrow> &flowArrows(int group, bool modeOn);

// The panel that shows a group (group 5 shows RzPanel_Menu8).
QString groupPanelName(int group);

// Refusal of the main window: "您没有权限进行" + name + the warehouse line.
QString rightRefusal(const QString &name);
inline const QString kAdminOnly = QStringLiteral("只有系统管理员才能使用此功能！");

// The typed result of the purchase receipt and of the sale (a QVariantMap):
//   "returnWhole": number of the document the operator chose to return whole;
//   "issueWhole": (receipt only) number of the receipt to issue whole to a department.
// The main window then opens the purchase return / sales return or the
// requisition with that number as their argument (a QString).
inline const char *kHandOffReturnWhole = "returnWhole";
inline const char *kHandOffIssueWhole = "issueWhole";
