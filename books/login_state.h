#pragma once
// The login state: who is logged in and into which account set, the company
// header, every system parameter of jxc_xtcs, the report templates chosen from
// them, backup, member-point and SMS settings. It is one value (LoginState),
// reset and loaded as a whole; text values start empty, numbers at 0, flags
// false. Each member is also reachable under its own name (adminSn, csKc ...),
// a reference into the one value, as every form reads them.
#include <QString>

inline const QString kAdminRole = QStringLiteral("100001");

#define HV_XTCS_COLUMNS(X)                                                                                             \
    X(csCgdj, "cs_cgdj") X(csXsdj, "cs_xsdj") X(csXgdj, "cs_xgdj") X(csKc, "cs_kc") X(csYsdh, "cs_ysdh")               \
    X(csSpbh, "cs_spbh") X(csHcj, "cs_hcj") X(csCt, "cs_ct") X(csXt, "cs_xt") X(csShdj, "cs_shdj")                     \
    X(csXjyh, "cs_xjyh") X(csCbjs, "cs_cbjs") X(csPosdj, "cs_posdj") X(csDjrq, "cs_djrq") X(csDysx, "cs_dysx")         \
    X(csCs001, "cs_cs001") X(csCs002, "cs_cs002") X(csHbfh, "cs_hbfh") X(csCs004, "cs_cs004")                          \
    X(csCs007, "cs_cs007") X(csCs008, "cs_cs008") X(csCs009, "cs_cs009") X(csCs010, "cs_cs010")                        \
    X(csCs011, "cs_cs011") X(csCs013, "cs_cs013") X(csCs014, "cs_cs014") X(csCs005, "cs_cs005")                        \
    X(csCs006, "cs_cs006") X(csBcqdy, "cs_bcqdy") X(csCs017, "cs_cs017") X(csCs016, "cs_cs016")                        \
    X(csDjzddy, "cs_djzddy") X(csTmzdsc, "cs_tmzdsc") X(csTmscff, "cs_tmscff") X(csTjcyjf, "cs_tjcyjf")                \
    X(csPosfkws, "cs_posfkws") X(csZjews, "cs_zjews") X(csJews, "cs_jews") X(csXswsText, "cs_xsws")                    \
    X(csKp, "cs_kp") X(csHs, "cs_hs") X(csSpck, "cs_spck") X(csSprk, "cs_sprk") X(csLsj, "cs_lsj")                     \
    X(csSms, "cs_sms") X(csTax, "cs_tax") X(csDbdj, "cs_dbdj") X(csJhzk, "cs_jhzk") X(csZdzk, "cs_zdzk")               \
    X(csPossk, "cs_possk") X(csHt, "cs_ht") X(csKddy, "cs_kddy") X(csFzdw, "cs_fzdw") X(csCs003, "cs_cs003")           \
    X(csCgje, "cs_cgje") X(csXsje, "cs_xsje") X(csDjsh, "cs_djsh") X(csPoshooktoday, "cs_poshooktoday")                \
    X(csBarcode, "cs_barcode") X(csBarunique, "cs_barunique") X(csZerocost, "cs_zerocost") X(csPosrq, "cs_posrq")      \
    X(csShtc, "cs_shtc") X(csCgyh, "cs_cgyh") X(csXsyh, "cs_xsyh") X(csEmployts, "cs_employts")                        \
    X(csXsjgts, "cs_xsjgts") X(csActivatets, "cs_activatets") X(csActivate, "cs_activate") X(csEmploy, "cs_employ")    \
    X(csCs031, "cs_cs031") X(csCs023, "cs_cs023") X(csWxzf, "cs_wxzf") X(csCs012, "cs_cs012") X(csTx, "cs_tx")         \
    X(csMryt, "cs_mryt") X(csCs025, "cs_cs025") X(csPosblur, "cs_posblur")

#define HV_JFSZ_COLUMNS(X)                                                                                             \
    X(jfJfgz, "jf_jfgz") X(jfMfje, "jf_mfje") X(jfDjjf, "jf_djjf") X(jfJsrjf, "jf_jsrjf") X(jfJsrjl, "jf_jsrjl")       \
    X(jfDbjf, "jf_dbjf") X(jfDbrq1, "jf_dbrq1") X(jfDbrq2, "jf_dbrq2") X(jfYelj, "jf_yelj") X(jfHysk, "jf_hysk")       \
    X(jfQchy, "jf_qchy") X(jfXgxf, "jf_xgxf") X(jfIck, "jf_ick") X(jfIcktype, "jf_icktype")                            \
    X(jfSrjflx, "jf_srjflx") X(jfSrjfbs, "jf_srjfbs") X(jfSrjfts, "jf_srjfts") X(jfHyr, "jf_hyr")                      \
    X(jfHyr1, "jf_hyr1") X(jfHyr2, "jf_hyr2") X(jfHyrmy1, "jf_hyrmy1") X(jfHyrmy2, "jf_hyrmy2")                        \
    X(jfHyrzk, "jf_hyrzk")

#define HV_DECLARE_TEXT(var, col) QString var;

struct LoginState {
    // ---------------------------------------------------------------- operator and account set
    // Written by the login.
    QString adminSn;   // jxc_admin.a_sn
    QString adminName; // jxc_admin.a_name (creator of documents, log and scratch rows)
    QString roleSn;    // jxc_admin.r_sn; kAdminRole is the administrator
    QString ztDbName;  // file name of the account set's database under data/
    QString ztName;    // the account set's name


    // ---------------------------------------------------------------- company header (jxc_company)
    QString companyName;    // c_name
    QString companyTele;    // c_tele
    QString companyLxr;     // c_lxr, contact person
    QString companyAddress; // c_address
    QString companyNote;    // c_note
    QString companyJc;      // c_jc, short name

    // ---------------------------------------------------------------- system parameters (jxc_xtcs)
    // One text value per loaded column cs_<x>, in loading order. A bit column
    // reads as "True"/"False", an int column as its digits.
#define HV_DECLARE_TEXT(var, col) QString var;
    HV_XTCS_COLUMNS(HV_DECLARE_TEXT)

    // Integers derived from the parameters (normalised to 0..8).
    int csXsws = 0;   // amount and unit-cost decimals (cs_xsws; its text is csXswsText)
    int cbjsNum = 0;  // quantity decimals (cs_cbjs; its text is csCbjs)
    int fontSize = 0; // font size of every form: cs_cs031 + 8

    // ---------------------------------------------------------------- rights of the operator
    // Evaluated with hasRight at every load.
    bool showJj = false;      // qtcz 16: may see purchase prices
    bool canModiDate = false; // qtcz 17: may change document dates
    bool showSj = false;      // qtcz 18: may see sales prices
    bool showCbj = false;     // xsgl 15: may see cost prices in the sales line editors

    // ---------------------------------------------------------------- report templates (file names under report/)
    QString spxsFr3;  // sales document
    QString xsthFr3;  // sales return
    QString kcdbdFr3; // transfer
    QString cgjhFr3;  // purchase receipt
    QString cgthFr3;  // purchase return
    QString bmlydFr3; // requisition
    QString bmthdFr3; // department return
    QString scrkdFr3; // production receipt
    QString sctkdFr3; // production return

    // ---------------------------------------------------------------- backup (jxc_backup)
    QString backAuto; // "1" when set, else the stored text ("0" when there is no row)
    QString backExit;
    int backSj = 0; // hours between automatic backups

    // ---------------------------------------------------------------- member points (jxc_jfsz)
    HV_JFSZ_COLUMNS(HV_DECLARE_TEXT)
    QString hyrToday; // "1" on a member day, else empty

    // ---------------------------------------------------------------- SMS (jxc_smscs)
    QString smsSign;
    QString smsUser;
    QString smsPwd;
    QString smsCznote; // text of the top-up message
    QString smsXfnote; // text of the purchase message

    QString emailDue; // "1" when a reminder e-mail is due, else "0"
};

#undef HV_DECLARE_TEXT

// The one login state of the program.
LoginState &loginState();
// Replaces it whole (log-in of tests, log-out); the rights cache follows.
void setLoginState(const LoginState &state);

// Every member under its own name.
#define HV_ALIAS_TEXT(var, col) inline QString &var = loginState().var;
HV_XTCS_COLUMNS(HV_ALIAS_TEXT)
HV_JFSZ_COLUMNS(HV_ALIAS_TEXT)
#undef HV_ALIAS_TEXT
inline QString &adminSn = loginState().adminSn;
inline QString &adminName = loginState().adminName;
inline QString &roleSn = loginState().roleSn;
inline QString &ztDbName = loginState().ztDbName;
inline QString &ztName = loginState().ztName;
inline QString &companyName = loginState().companyName;
inline QString &companyTele = loginState().companyTele;
inline QString &companyLxr = loginState().companyLxr;
inline QString &companyAddress = loginState().companyAddress;
inline QString &companyNote = loginState().companyNote;
inline QString &companyJc = loginState().companyJc;
inline int &csXsws = loginState().csXsws;
inline int &cbjsNum = loginState().cbjsNum;
inline int &fontSize = loginState().fontSize;
inline bool &showJj = loginState().showJj;
inline bool &canModiDate = loginState().canModiDate;
inline bool &showSj = loginState().showSj;
inline bool &showCbj = loginState().showCbj;
inline QString &spxsFr3 = loginState().spxsFr3;
inline QString &xsthFr3 = loginState().xsthFr3;
inline QString &kcdbdFr3 = loginState().kcdbdFr3;
inline QString &cgjhFr3 = loginState().cgjhFr3;
inline QString &cgthFr3 = loginState().cgthFr3;
inline QString &bmlydFr3 = loginState().bmlydFr3;
inline QString &bmthdFr3 = loginState().bmthdFr3;
inline QString &scrkdFr3 = loginState().scrkdFr3;
inline QString &sctkdFr3 = loginState().sctkdFr3;
inline QString &backAuto = loginState().backAuto;
inline QString &backExit = loginState().backExit;
inline int &backSj = loginState().backSj;
inline QString &hyrToday = loginState().hyrToday;
inline QString &smsSign = loginState().smsSign;
inline QString &smsUser = loginState().smsUser;
inline QString &smsPwd = loginState().smsPwd;
inline QString &smsCznote = loginState().smsCznote;
inline QString &smsXfnote = loginState().smsXfnote;
inline QString &emailDue = loginState().emailDue;

// ---------------------------------------------------------------- hand-off strings
// Not part of the login state: values a form leaves for the dialog it opens.
// They give way to typed arguments and results form by form.
extern QString callerForm;  // tag of the form that opened a shared picker or dialog
extern QString dlgMode;     // open mode of a dialog ("add", "modi", ...)
extern QString curKhSn;     // customer of the current document or filter
extern QString gridMsgOk;   // "1" while a grid layout is being adjusted

// ---------------------------------------------------------------- routines

// false for "", "0" and "False" (exact, case-sensitive); true for any other text.
bool isTrue(const QString &s);

// flag neither "0" nor "False" (an empty flag counts as true), and for kind
// "cj" also showJj, "xs" also showSj, "all" both.
bool priceVisible(const QString &flag, const QString &kind);

// Loads the company header, parameters, rights, templates, backup, member
// points, SMS and e-mail settings (everything but the operator values).
// A load for another account set or operator than the previous one first
// resets every value it fills, so nothing of the previous set survives a
// column the new set lacks.
void loadSysParams();
// First row of jxc_smscs into the SMS values.
void loadSmsParams();

// Returns every value of the login state (also operator and hand-off values)
// to its start value (tests, log-out).
void resetLoginState();
