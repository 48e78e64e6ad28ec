#include "books/login_state.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "base/numbers.h"
#include "books/rights.h"

#define HV_DEFINE_TEXT(var, col) QString var;

QString adminSn, adminName, roleSn, ztDbName, ztName;
QString companyName, companyTele, companyLxr, companyAddress, companyNote, companyJc;
HV_XTCS_COLUMNS(HV_DEFINE_TEXT)
int csXsws = 0;
int cbjsNum = 0;
int fontSize = 0;
bool showJj = false, canModiDate = false, showSj = false, showCbj = false;
QString spxsFr3, xsthFr3, kcdbdFr3, cgjhFr3, cgthFr3, bmlydFr3, bmthdFr3, scrkdFr3, sctkdFr3;
QString backAuto, backExit;
int backSj = 0;
HV_JFSZ_COLUMNS(HV_DEFINE_TEXT)
QString hyrToday;
QString smsSign, smsUser, smsPwd, smsCznote, smsXfnote;
QString emailDue;

QString callerForm, dlgMode, pickMode, curGSn, curKhSn, curGhsSn, curDeSn;
QString passFlag, passMode, passKey, passValue, passText, passResult, passDjh;
QString prinSeleKind, prinDjh, zdthDjh, modiDateDjh, callFrom, unChkResult;
QString canClose, tmpFlag, gridMsgOk, posAuthName, posAuthRole, posPaying;

namespace {

struct Column {
    QString *value;
    const char *name;
};

#define HV_COLUMN_ENTRY(var, col) {&var, col},
const Column xtcsColumns[] = {HV_XTCS_COLUMNS(HV_COLUMN_ENTRY)};
const Column jfszColumns[] = {HV_JFSZ_COLUMNS(HV_COLUMN_ENTRY)};

// Account set and operator of the last load.
QString g_loadedFor;

// Everything loadSysParams fills back to its start value.
void resetLoadedValues()
{
    companyName.clear();
    companyTele.clear();
    companyLxr.clear();
    companyAddress.clear();
    companyNote.clear();
    companyJc.clear();
    for (const Column &c : xtcsColumns) c.value->clear();
    csXsws = 0;
    cbjsNum = 0;
    fontSize = 0;
    showJj = canModiDate = showSj = showCbj = false;
    for (QString *t : {&spxsFr3, &xsthFr3, &kcdbdFr3, &cgjhFr3, &cgthFr3, &bmlydFr3, &bmthdFr3, &scrkdFr3, &sctkdFr3})
        t->clear();
    backAuto.clear();
    backExit.clear();
    backSj = 0;
    for (const Column &c : jfszColumns) c.value->clear();
    hyrToday.clear();
    for (QString *t : {&smsSign, &smsUser, &smsPwd, &smsCznote, &smsXfnote}) t->clear();
    emailDue.clear();
}

// The first row's value of a column; "" when the table has no row. A missing
// column raises.
QString firstRowText(const ResultSet &rs, const char *column)
{
    const QString name = QString::fromLatin1(column);
    if (rs.col(name) < 0) throw SqlError(1, 1, QStringLiteral("no such column: ") + name);
    return rs.isEmpty() ? QString() : rs.text(0, name);
}

bool dayInRange(int day, const QString &from, const QString &to)
{
    // The bounds are days of the month ("5" and "05" alike); an empty lower
    // bound means the first of the month.
    bool okTo = false;
    const int hi = to.trimmed().toInt(&okTo);
    if (!okTo) return false;
    int lo = 0;
    if (!from.trimmed().isEmpty()) {
        bool okFrom = false;
        lo = from.trimmed().toInt(&okFrom);
        if (!okFrom) return false;
    }
    return day >= lo && day <= hi;
}

void loadParameters()
{
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_xtcs"));
    for (const Column &c : xtcsColumns) {
        *c.value = firstRowText(rs, c.name);
        if (c.value == &csXswsText) csXsws = intOfText(csXswsText);
        else if (c.value == &csCbjs) cbjsNum = intOfText(csCbjs);
        else if (c.value == &csCs031) fontSize = intOfText(csCs031) + 8;
    }
}

void normaliseParameters()
{
    if (csZdzk.isEmpty()) csZdzk = QStringLiteral("0");
    if (csJews.isEmpty()) csJews = QStringLiteral("2");
    const int jews = strToInt(csJews); // not a number: a conversion error for the caller
    if (jews < 0 || jews > 8) csJews = QStringLiteral("2");
    if (csXsws < 0 || csXsws > 8) csXsws = 2;
    if (cbjsNum < 0 || cbjsNum > 8) cbjsNum = 2;
    if (!isTrue(csZjews)) csJews = QString::number(csXsws);
    if (csDjrq.isEmpty()) csDjrq = QStringLiteral("0");
    // A speed kept from the previous load (the read above stopped before
    // cs_cs004) stays as it is; mapping it again would turn 2400 into 9600.
    if (csCs004 != QLatin1String("2400") && csCs004 != QLatin1String("9600"))
        csCs004 = csCs004 == QLatin1String("0") ? QStringLiteral("2400") : QStringLiteral("9600");
}

void chooseTemplates()
{
    spxsFr3 = QStringLiteral("spxs.fr3");
    xsthFr3 = QStringLiteral("xsth.fr3");
    if (isTrue(csLsj)) {
        spxsFr3 = QStringLiteral("spxs2.fr3");
        xsthFr3 = QStringLiteral("xsth2.fr3");
    }
    kcdbdFr3 = csDbdj == QLatin1String("1") ? QStringLiteral("kcdbd2.fr3") : QStringLiteral("kcdbd.fr3");
    const QString v = showJj ? QString() : QStringLiteral("2");
    cgjhFr3 = QStringLiteral("cgjh%1.fr3").arg(v);
    cgthFr3 = QStringLiteral("cgth%1.fr3").arg(v);
    bmlydFr3 = QStringLiteral("bmlyd%1.fr3").arg(v);
    bmthdFr3 = QStringLiteral("bmthd%1.fr3").arg(v);
    scrkdFr3 = QStringLiteral("scrkd%1.fr3").arg(v);
    sctkdFr3 = QStringLiteral("sctkd%1.fr3").arg(v);
    if (!showSj) {
        spxsFr3 = QStringLiteral("spxs4.fr3");
        xsthFr3 = QStringLiteral("xsth4.fr3");
    }
}

void loadBackup()
{
    backExit = QStringLiteral("0");
    backAuto = QStringLiteral("0");
    backSj = 0; // no row reads as zero hours
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_backup"));
    if (rs.isEmpty()) return;
    backSj = intOfText(rs.text(0, QStringLiteral("back_sj")));
    backAuto = rs.text(0, QStringLiteral("back_auto"));
    backExit = rs.text(0, QStringLiteral("back_exit"));
    if (isTrue(backAuto)) backAuto = QStringLiteral("1");
    if (isTrue(backExit)) backExit = QStringLiteral("1");
}

void loadMemberPoints()
{
    hyrToday.clear();
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_jfsz"));
    for (const Column &c : jfszColumns) *c.value = firstRowText(rs, c.name);
    if (jfHyr != QLatin1String("0")) {
        const QDate today = sysToday();
        if (jfHyr == QLatin1String("1")) {
            if (dayInRange(today.day(), jfHyrmy1, jfHyrmy2)) hyrToday = QStringLiteral("1");
        } else if (jfHyr == QLatin1String("2")) {
            const QString t = today.toString(QStringLiteral("yyyy-MM-dd"));
            if (t >= jfHyr1 && t <= jfHyr2) hyrToday = QStringLiteral("1");
        }
    }
    loadSmsParams();
}

void loadEmailDue()
{
    emailDue = QStringLiteral("0");
    const ResultSet rs = openSelect(QStringLiteral("select e_send,e_date from jxc_email"));
    if (!rs.isEmpty() && isTrue(rs.text(0, 0)) && rs.text(0, 1) < todayText()) emailDue = QStringLiteral("1");
}

} // namespace

bool isTrue(const QString &s)
{
    return !(s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("False"));
}

bool priceVisible(const QString &flag, const QString &kind)
{
    if (flag == QLatin1String("0") || flag == QLatin1String("False")) return false;
    if (kind == QLatin1String("cj")) return showJj;
    if (kind == QLatin1String("xs")) return showSj;
    if (kind == QLatin1String("all")) return showJj && showSj;
    return true;
}

void loadSmsParams()
{
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_smscs"));
    smsSign = firstRowText(rs, "sms_sign");
    smsUser = firstRowText(rs, "sms_user");
    smsPwd = firstRowText(rs, "sms_pwd");
    smsCznote = firstRowText(rs, "sms_cznote");
    smsXfnote = firstRowText(rs, "sms_xfnote");
}

void loadSysParams()
{
    // Another account set or operator: nothing of the previous load may
    // survive a column or table the new set lacks.
    const QString loadFor = db().path() + QLatin1Char('|') + ztDbName + QLatin1Char('|') + adminSn +
                            QLatin1Char('|') + roleSn;
    if (loadFor != g_loadedFor) {
        resetLoadedValues();
        g_loadedFor = loadFor;
    }
    rightsChanged();

    const ResultSet company = openSelect(QStringLiteral("select * from jxc_company"));
    companyName = firstRowText(company, "c_name");
    companyTele = firstRowText(company, "c_tele");
    companyLxr = firstRowText(company, "c_lxr");
    companyAddress = firstRowText(company, "c_address");
    companyJc = firstRowText(company, "c_jc");
    companyNote = firstRowText(company, "c_note");

    try {
        loadParameters();
    } catch (const std::exception &) {
        // The values not read keep what they held; normalisation below still
        // gives usable decimals.
    }
    normaliseParameters();

    showJj = hasRight(QStringLiteral("qtcz"), 16);
    canModiDate = hasRight(QStringLiteral("qtcz"), 17);
    showSj = hasRight(QStringLiteral("qtcz"), 18);
    showCbj = hasRight(QStringLiteral("xsgl"), 15);

    chooseTemplates();
    loadBackup();

    try {
        loadMemberPoints();
    } catch (const std::exception &) {
    }
    try {
        loadEmailDue();
    } catch (const std::exception &) {
    }
}

void resetLoginState()
{
    resetLoadedValues();
    g_loadedFor.clear();
    rightsChanged();
    for (QString *t : {&adminSn, &adminName, &roleSn, &ztDbName, &ztName, &callerForm, &dlgMode, &pickMode, &curGSn,
                       &curKhSn, &curGhsSn, &curDeSn, &passFlag, &passMode, &passKey, &passValue, &passText,
                       &passResult, &passDjh, &prinSeleKind, &prinDjh, &zdthDjh, &modiDateDjh, &callFrom,
                       &unChkResult, &canClose, &tmpFlag, &gridMsgOk, &posAuthName, &posAuthRole, &posPaying})
        t->clear();
}
