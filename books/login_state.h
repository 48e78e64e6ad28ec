#pragma once
// The login state: who is logged in and into which account set, the company
// header, every system parameter of jxc_xtcs, the report templates chosen from
// them, backup, member-point and SMS settings. It is one value (LoginState),
// reset and loaded as a whole; text values start empty, numbers at 0, flags
// false. Each member is also reachable under its own name (adminSn, csKc ...),
// a reference into the one value, as every form reads them; the typed
// parameters as fields of sysParams (sysParams.levelPrices ...).
#include <QString>

inline const QString kAdminRole = QStringLiteral("100001");

// The columns of jxc_xtcs in loading order: X(name, column) a text value of
// the login state, T(field, column, reader) a field of the typed set
// (SysParams) and the routine that reads its stored text.
#define HV_XTCS_COLUMNS(X, T)                                                                                          \
    X(csCgdj, "cs_cgdj") X(csXsdj, "cs_xsdj") X(csXgdj, "cs_xgdj") X(csKc, "cs_kc") X(csYsdh, "cs_ysdh")               \
    T(autoProductCode, "cs_spbh", flag) X(csHcj, "cs_hcj") T(returnsOnlySupplied, "cs_ct", flag) X(csXt, "cs_xt") X(csShdj, "cs_shdj")                     \
    X(csXjyh, "cs_xjyh") X(csCbjs, "cs_cbjs") X(csPosdj, "cs_posdj") X(csDjrq, "cs_djrq") X(csDysx, "cs_dysx")         \
    T(warnLowPrepayment, "cs_cs001", flag) T(saleCostEditable, "cs_cs002", flag) X(csHbfh, "cs_hbfh")                  \
    T(displayBaud, "cs_cs004", baud) T(purchaseOrders, "cs_cs007", flag) T(salesOrders, "cs_cs008", flag)              \
    T(costFromStock, "cs_cs009", flag) T(chooseSaleStyle, "cs_cs010", flag) T(chooseReceiptStyle, "cs_cs011", flag)    \
    T(levelPrices, "cs_cs013", flag) T(saleFixedRows, "cs_cs005", rows) T(receiptFixedRows, "cs_cs006", rows)          \
    X(csBcqdy, "cs_bcqdy") T(refuseExpiredSale, "cs_cs017", flag) T(printReceiptOnSave, "cs_cs016", flag)              \
    X(csDjzddy, "cs_djzddy") X(csTmzdsc, "cs_tmzdsc") X(csTmscff, "cs_tmscff") T(offersEarnPoints, "cs_tjcyjf", flag)                \
    X(csPosfkws, "cs_posfkws") X(csZjews, "cs_zjews") X(csJews, "cs_jews") X(csXswsText, "cs_xsws")                    \
    X(csKp, "cs_kp") X(csHs, "cs_hs") X(csSpck, "cs_spck") X(csSprk, "cs_sprk") X(csLsj, "cs_lsj")                     \
    X(csSms, "cs_sms") X(csTax, "cs_tax") X(csDbdj, "cs_dbdj") X(csJhzk, "cs_jhzk") X(csZdzk, "cs_zdzk")               \
    X(csPossk, "cs_possk") X(csHt, "cs_ht") X(csKddy, "cs_kddy") X(csFzdw, "cs_fzdw")                                  \
    T(auxUnitStock, "cs_cs003", flag) X(csCgje, "cs_cgje") X(csXsje, "cs_xsje") X(csDjsh, "cs_djsh")                   \
    T(holdsTodayOnly, "cs_poshooktoday", flag) X(csBarcode, "cs_barcode") X(csBarunique, "cs_barunique")                     \
    X(csZerocost, "cs_zerocost") X(csPosrq, "cs_posrq") X(csShtc, "cs_shtc") X(csCgyh, "cs_cgyh") X(csXsyh, "cs_xsyh") \
    X(csEmployts, "cs_employts") X(csXsjgts, "cs_xsjgts") X(csActivatets, "cs_activatets")                             \
    T(customerHistory, "cs_activate", flag) T(supplierHistory, "cs_employ", flag) T(fontSize, "cs_cs031", font)        \
    T(summaryDifference, "cs_cs023", flag) X(csWxzf, "cs_wxzf") T(shelves, "cs_cs012", flag) X(csTx, "cs_tx")          \
    X(csMryt, "cs_mryt") T(supplierLicences, "cs_cs025", flag) X(csPosblur, "cs_posblur")

#define HV_JFSZ_COLUMNS(X)                                                                                             \
    X(jfJfgz, "jf_jfgz") X(jfMfje, "jf_mfje") X(jfDjjf, "jf_djjf") X(jfJsrjf, "jf_jsrjf") X(jfJsrjl, "jf_jsrjl")       \
    X(jfDbjf, "jf_dbjf") X(jfDbrq1, "jf_dbrq1") X(jfDbrq2, "jf_dbrq2") X(jfYelj, "jf_yelj") X(jfHysk, "jf_hysk")       \
    X(jfQchy, "jf_qchy") X(jfXgxf, "jf_xgxf") X(jfIck, "jf_ick") X(jfIcktype, "jf_icktype")                            \
    X(jfSrjflx, "jf_srjflx") X(jfSrjfbs, "jf_srjfbs") X(jfSrjfts, "jf_srjfts") X(jfHyr, "jf_hyr")                      \
    X(jfHyr1, "jf_hyr1") X(jfHyr2, "jf_hyr2") X(jfHyrmy1, "jf_hyrmy1") X(jfHyrmy2, "jf_hyrmy2")                        \
    X(jfHyrzk, "jf_hyrzk")

// The typed parameters, named for what they switch (the caption the
// parameters form shows beside each column). A flag reads false for "0" and
// "False", true for any other text; a value never stored (no row, an empty
// text, a NULL written or a column the upgrade adds) keeps its default below.
struct SysParams {
    bool warnLowPrepayment = false;  // cs_cs001: warn when a customer's prepayment does not cover a sale
    bool saleCostEditable = false;   // cs_cs002: the sales line editor may change the cost price
    bool auxUnitStock = false;       // cs_cs003: stock lists show the quantity in the first auxiliary unit
    int displayBaud = 9600;          // cs_cs004: speed of the customer display (stored 0 is 2400, else 9600)
    int saleFixedRows = 0;           // cs_cs005: a sales document prints pages of this many rows (0: as many as it has)
    int receiptFixedRows = 0;        // cs_cs006: the same for a purchase receipt
    bool purchaseOrders = false;     // cs_cs007: purchase orders on; receipts are accepted against them
    bool salesOrders = false;        // cs_cs008: sales orders on; sales check out against them
    bool costFromStock = false;      // cs_cs009: the cost of a line is the stock row's, not the last ledger row's
    bool chooseSaleStyle = false;    // cs_cs010: printing a sales document asks for its print style
    bool chooseReceiptStyle = false; // cs_cs011: printing a purchase receipt asks for its print style
    bool shelves = false;            // cs_cs012: products carry a shelf
    bool levelPrices = false;        // cs_cs013: level wholesale prices 1..5 by customer class
    bool printReceiptOnSave = false; // cs_cs016: a purchase document prints when it is saved
    bool refuseExpiredSale = false;  // cs_cs017: expired goods cannot be sold
    bool summaryDifference = false;  // cs_cs023: the stock summary shows the cost difference
    bool supplierLicences = false;   // cs_cs025: suppliers carry their registration licences
    // On unless set off: the history panels as a new account set stores
    // them, the others as the program has always read an unstored value.
    bool customerHistory = true;     // cs_activate: a sale shows the current customer's earlier sales
    bool supplierHistory = true;     // cs_employ: a purchase shows the current supplier's earlier deliveries
    bool returnsOnlySupplied = true; // cs_ct: a purchase return takes only goods the supplier delivered
    bool offersEarnPoints = true;    // cs_tjcyjf: special-offer goods earn member points
    bool holdsTodayOnly = true;      // cs_poshooktoday: the till keeps only today's held sales
    bool autoProductCode = true;     // cs_spbh: a new product gets the next code of its class
    int fontSize = 0;            // cs_cs031: font size of every form, the list's position + 8
};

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
    // One text value per loaded column cs_<x> not in the typed set, in loading
    // order. A bit column reads as "True"/"False", an int column as its digits.
#define HV_DECLARE_TEXT(var, col) QString var;
#define HV_SKIP_TYPED(field, col, reader)
    HV_XTCS_COLUMNS(HV_DECLARE_TEXT, HV_SKIP_TYPED)
    SysParams params; // the typed ones

    // Integers derived from the parameters (normalised to 0..8).
    int csXsws = 0;   // amount and unit-cost decimals (cs_xsws; its text is csXswsText)
    int cbjsNum = 0;  // quantity decimals (cs_cbjs; its text is csCbjs)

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
HV_XTCS_COLUMNS(HV_ALIAS_TEXT, HV_SKIP_TYPED)
HV_JFSZ_COLUMNS(HV_ALIAS_TEXT)
#undef HV_ALIAS_TEXT
#undef HV_SKIP_TYPED
inline SysParams &sysParams = loginState().params;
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
inline int &fontSize = loginState().params.fontSize;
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

// false for "", "0" and "False" (exact, case-sensitive); true for any other
// text. The one reading of every on/off parameter: a flag left empty (NULL,
// or a column an older book lacks) is off, as the parameters window shows it.
bool isTrue(const QString &s);

// A document is audited as it is saved (cs_shdj): every kind's save asks
// this one rule.
bool auditsOnSave();

// An on/off column of jxc_xtcs as the program reads it, for the parameters
// window: isTrue of the stored text; nothing stored (an older book lacks the
// column) is off, but for the typed flags that default to on (SysParams).
bool parameterFlagOn(const QString &column, const QString &stored);

// A flag of jxc_xtcs the program reads two ways while nothing is stored in
// it: cs_tmzdsc, off for the goods pickers (a double click opens the line
// editor), on for the product editor (the barcode follows the code). It is
// declared without a default, and nothing stores it but a change of it, so
// that a book that never stored it keeps both readings.
bool parameterFlagKeptUnstored(const QString &column);

// isTrue(flag), and for kind "cj" also showJj, "xs" also showSj, "all" both.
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
