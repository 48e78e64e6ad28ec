#pragma once
// The login state: who is logged in and into which account set, the company
// header, every system parameter of jxc_xtcs, the report templates chosen from
// them, backup, member-point and SMS settings, and the hand-off strings forms
// pass to the dialogs they open. All values are process-wide; text values
// start empty, numbers at 0, flags false.
#include <QString>

// ---------------------------------------------------------------- operator and account set
// Written by the login.
extern QString adminSn;   // jxc_admin.a_sn
extern QString adminName; // jxc_admin.a_name (creator of documents, log and scratch rows)
extern QString roleSn;    // jxc_admin.r_sn; kAdminRole is the administrator
extern QString ztDbName;  // file name of the account set's database under data/
extern QString ztName;    // the account set's name

inline const QString kAdminRole = QStringLiteral("100001");

// ---------------------------------------------------------------- company header (jxc_company)
extern QString companyName;    // c_name
extern QString companyTele;    // c_tele
extern QString companyLxr;     // c_lxr, contact person
extern QString companyAddress; // c_address
extern QString companyNote;    // c_note
extern QString companyJc;      // c_jc, short name

// ---------------------------------------------------------------- system parameters (jxc_xtcs)
// One text value per loaded column cs_<x>, in loading order. A bit column
// reads as "True"/"False", an int column as its digits.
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

#define HV_DECLARE_TEXT(var, col) extern QString var;
HV_XTCS_COLUMNS(HV_DECLARE_TEXT)

// Integers derived from the parameters (normalised to 0..8).
extern int csXsws;   // amount and unit-cost decimals (cs_xsws; its text is csXswsText)
extern int cbjsNum;  // quantity decimals (cs_cbjs; its text is csCbjs)
extern int fontSize; // font size of every form: cs_cs031 + 8

// ---------------------------------------------------------------- rights of the operator
// Evaluated with hasRight at every load.
extern bool showJj;      // qtcz 16: may see purchase prices
extern bool canModiDate; // qtcz 17: may change document dates
extern bool showSj;      // qtcz 18: may see sales prices
extern bool showCbj;     // xsgl 15: may see cost prices in the sales line editors

// ---------------------------------------------------------------- report templates (file names under report/)
extern QString spxsFr3;  // sales document
extern QString xsthFr3;  // sales return
extern QString kcdbdFr3; // transfer
extern QString cgjhFr3;  // purchase receipt
extern QString cgthFr3;  // purchase return
extern QString bmlydFr3; // requisition
extern QString bmthdFr3; // department return
extern QString scrkdFr3; // production receipt
extern QString sctkdFr3; // production return

// ---------------------------------------------------------------- backup (jxc_backup)
extern QString backAuto; // "1" when set, else the stored text ("0" when there is no row)
extern QString backExit;
extern int backSj; // hours between automatic backups

// ---------------------------------------------------------------- member points (jxc_jfsz)
#define HV_JFSZ_COLUMNS(X)                                                                                             \
    X(jfJfgz, "jf_jfgz") X(jfMfje, "jf_mfje") X(jfDjjf, "jf_djjf") X(jfJsrjf, "jf_jsrjf") X(jfJsrjl, "jf_jsrjl")       \
    X(jfDbjf, "jf_dbjf") X(jfDbrq1, "jf_dbrq1") X(jfDbrq2, "jf_dbrq2") X(jfYelj, "jf_yelj") X(jfHysk, "jf_hysk")       \
    X(jfQchy, "jf_qchy") X(jfXgxf, "jf_xgxf") X(jfIck, "jf_ick") X(jfIcktype, "jf_icktype")                            \
    X(jfSrjflx, "jf_srjflx") X(jfSrjfbs, "jf_srjfbs") X(jfSrjfts, "jf_srjfts") X(jfHyr, "jf_hyr")                      \
    X(jfHyr1, "jf_hyr1") X(jfHyr2, "jf_hyr2") X(jfHyrmy1, "jf_hyrmy1") X(jfHyrmy2, "jf_hyrmy2")                        \
    X(jfHyrzk, "jf_hyrzk")

HV_JFSZ_COLUMNS(HV_DECLARE_TEXT)
extern QString hyrToday; // "1" on a member day, else empty

// ---------------------------------------------------------------- SMS (jxc_smscs)
extern QString smsSign;
extern QString smsUser;
extern QString smsPwd;
extern QString smsCznote; // text of the top-up message
extern QString smsXfnote; // text of the purchase message

extern QString emailDue; // "1" when a reminder e-mail is due, else "0"

// ---------------------------------------------------------------- hand-off strings
// Written by a form just before it opens a dialog (or by the dialog before it
// closes) and read by the other side. Several forms use the same slot for
// different things: each use reads the value it has just set.
extern QString callerForm;  // tag of the form that opened a shared picker or dialog
extern QString dlgMode;     // open mode of a dialog ("add", "modi", "hb" for re-login, ...)
extern QString pickMode;    // document kind for the product picker and line editor
extern QString curGSn;      // product code between picker, line editor and product editor
extern QString curKhSn;     // customer of the current document or filter
extern QString curGhsSn;    // supplier of the current document or filter
extern QString curDeSn;     // department of the current document or filter
extern QString passFlag;    // request and answer strings between a form and its dialog
extern QString passMode;
extern QString passKey;
extern QString passValue;
extern QString passText;
extern QString passResult;
extern QString passDjh;
extern QString prinSeleKind; // print-style family
extern QString prinDjh;      // print request
extern QString zdthDjh;      // number of the document to return whole
extern QString modiDateDjh;  // number for the change-date dialogs
extern QString callFrom;     // where a change of date was started ("jthcx")
extern QString unChkResult;  // "ok" after a successful cancel of an audit
extern QString canClose;     // scratch flags of close and activation handlers
extern QString tmpFlag;
extern QString gridMsgOk;    // "1" while a grid layout is being adjusted
extern QString posAuthName;  // supervisor authorisation of the point-of-sale window
extern QString posAuthRole;
extern QString posPaying;    // re-entry guard of the point-of-sale checkout

#undef HV_DECLARE_TEXT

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
