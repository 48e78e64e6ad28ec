#include "books/login_state.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "base/numbers.h"
#include "books/rights.h"
#include "books/sys_params.h"

#include <type_traits>

QString callerForm, dlgMode, curKhSn, gridMsgOk;

LoginState &loginState()
{
    static LoginState state;
    return state;
}

namespace {

// A column read as text into a member, or through a reader into the typed set.
struct Column {
    QString LoginState::*value;
    const char *name;
    void (*read)(SysParams &, const QString &) = nullptr;
    bool unstoredOn = false; // a typed flag whose default is on
};

// Readers of the typed parameters: the stored text and the field's default.
bool flag(const QString &text, bool unset) { return text.isEmpty() ? unset : isTrue(text); }
// A positive row count, else 0 (no fixed rows).
int rows(const QString &text, int)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}
int baud(const QString &text, int unset)
{
    if (text.isEmpty()) return unset;
    return text == QLatin1String("0") ? 2400 : 9600;
}
// Not a number: a conversion error, and the size keeps what it held.
int font(const QString &text, int) { return intOfText(text) + 8; }

#define HV_COLUMN_ENTRY(var, col) {&LoginState::var, col},
#define HV_TYPED_ENTRY(field, col, reader)                                                                             \
    {nullptr, col, [](SysParams &p, const QString &t) { p.field = reader(t, SysParams{}.field); },                     \
     std::is_same_v<decltype(SysParams::field), bool> && bool(SysParams{}.field)},
const Column xtcsColumns[] = {HV_XTCS_COLUMNS(HV_COLUMN_ENTRY, HV_TYPED_ENTRY)};
const Column jfszColumns[] = {HV_JFSZ_COLUMNS(HV_COLUMN_ENTRY)};

// Account set and operator of the last load.
QString g_loadedFor;

// Everything loadSysParams fills back to its start value: a fresh state
// that keeps only the operator and account set.
LoginState withOperatorOnly(const LoginState &s)
{
    LoginState r;
    r.adminSn = s.adminSn;
    r.adminName = s.adminName;
    r.roleSn = s.roleSn;
    r.ztDbName = s.ztDbName;
    r.ztName = s.ztName;
    return r;
}

// The first row's value of a column; "" when the table has no row or the
// column (an older book lacks it): nothing stored.
QString firstRowText(const ResultSet &rs, const char *column)
{
    const QString name = QString::fromLatin1(column);
    return rs.isEmpty() || rs.col(name) < 0 ? QString() : rs.text(0, name);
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

void loadParameters(LoginState &s)
{
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_xtcs"));
    for (const Column &c : xtcsColumns) {
        // A column an older book lacks reads as nothing stored; the columns
        // after it are read all the same.
        QString text = firstRowText(rs, c.name);
        // A number or list nothing is stored in holds what the program reads then.
        if (text.isEmpty())
            if (const QVariant u = parameterUnstored(QString::fromLatin1(c.name)); u.isValid()) text = u.toString();
        try {
            if (c.read) {
                c.read(s.params, text);
                continue;
            }
            s.*c.value = text;
            if (c.value == &LoginState::csXswsText) s.csXsws = intOfText(s.csXswsText);
            else if (c.value == &LoginState::csCbjs) s.cbjsNum = intOfText(s.csCbjs);
        } catch (const ConvertError &) {
            // Not a number: the value keeps what it held.
        }
    }
}

void normaliseParameters(LoginState &s)
{
    if (s.csZdzk.isEmpty()) s.csZdzk = QStringLiteral("0");
    if (s.csJews.isEmpty()) s.csJews = parameterUnstored(QStringLiteral("cs_jews")).toString();
    const int jews = strToInt(s.csJews); // not a number: a conversion error for the caller
    if (jews < 0 || jews > 8) s.csJews = QStringLiteral("2");
    if (s.csXsws < 0 || s.csXsws > 8) s.csXsws = 2;
    if (s.cbjsNum < 0 || s.cbjsNum > 8) s.cbjsNum = 2;
    if (!isTrue(s.csZjews)) s.csJews = QString::number(s.csXsws);
    if (s.csDjrq.isEmpty()) s.csDjrq = QStringLiteral("0");
}

void chooseTemplates(LoginState &s)
{
    s.spxsFr3 = QStringLiteral("spxs.fr3");
    s.xsthFr3 = QStringLiteral("xsth.fr3");
    if (isTrue(s.csLsj)) {
        s.spxsFr3 = QStringLiteral("spxs2.fr3");
        s.xsthFr3 = QStringLiteral("xsth2.fr3");
    }
    s.kcdbdFr3 = s.csDbdj == QLatin1String("1") ? QStringLiteral("kcdbd2.fr3") : QStringLiteral("kcdbd.fr3");
    const QString v = s.showJj ? QString() : QStringLiteral("2");
    s.cgjhFr3 = QStringLiteral("cgjh%1.fr3").arg(v);
    s.cgthFr3 = QStringLiteral("cgth%1.fr3").arg(v);
    s.bmlydFr3 = QStringLiteral("bmlyd%1.fr3").arg(v);
    s.bmthdFr3 = QStringLiteral("bmthd%1.fr3").arg(v);
    s.scrkdFr3 = QStringLiteral("scrkd%1.fr3").arg(v);
    s.sctkdFr3 = QStringLiteral("sctkd%1.fr3").arg(v);
    if (!s.showSj) {
        s.spxsFr3 = QStringLiteral("spxs4.fr3");
        s.xsthFr3 = QStringLiteral("xsth4.fr3");
    }
}

void loadBackup(LoginState &s)
{
    s.backExit = QStringLiteral("0");
    s.backAuto = QStringLiteral("0");
    s.backSj = 0; // no row reads as zero hours
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_backup"));
    if (rs.isEmpty()) return;
    s.backSj = intOfText(rs.text(0, QStringLiteral("back_sj")));
    s.backAuto = rs.text(0, QStringLiteral("back_auto"));
    s.backExit = rs.text(0, QStringLiteral("back_exit"));
    if (isTrue(s.backAuto)) s.backAuto = QStringLiteral("1");
    if (isTrue(s.backExit)) s.backExit = QStringLiteral("1");
}

void loadSmsParams(LoginState &s)
{
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_smscs"));
    s.smsSign = firstRowText(rs, "sms_sign");
    s.smsUser = firstRowText(rs, "sms_user");
    s.smsPwd = firstRowText(rs, "sms_pwd");
    s.smsCznote = firstRowText(rs, "sms_cznote");
    s.smsXfnote = firstRowText(rs, "sms_xfnote");
}

void loadMemberPoints(LoginState &s)
{
    s.hyrToday.clear();
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_jfsz"));
    for (const Column &c : jfszColumns) s.*c.value = firstRowText(rs, c.name);
    if (s.jfHyr != QLatin1String("0")) {
        const QDate today = sysToday();
        if (s.jfHyr == QLatin1String("1")) {
            if (dayInRange(today.day(), s.jfHyrmy1, s.jfHyrmy2)) s.hyrToday = QStringLiteral("1");
        } else if (s.jfHyr == QLatin1String("2")) {
            const QString t = today.toString(QStringLiteral("yyyy-MM-dd"));
            if (t >= s.jfHyr1 && t <= s.jfHyr2) s.hyrToday = QStringLiteral("1");
        }
    }
    loadSmsParams(s);
}

void loadEmailDue(LoginState &s)
{
    s.emailDue = QStringLiteral("0");
    const ResultSet rs = openSelect(QStringLiteral("select e_send,e_date from jxc_email"));
    if (!rs.isEmpty() && isTrue(rs.text(0, 0)) && rs.text(0, 1) < todayText()) s.emailDue = QStringLiteral("1");
}

} // namespace

bool isTrue(const QString &s)
{
    return !(s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("False"));
}

bool auditsOnSave() { return isTrue(csShdj); }

bool parameterFlagOn(const QString &column, const QString &stored)
{
    if (!stored.isEmpty()) return isTrue(stored);
    for (const Column &c : xtcsColumns)
        if (c.unstoredOn && column == QLatin1String(c.name)) return true;
    return false;
}

bool parameterFlagKeptUnstored(const QString &column) { return column == QLatin1String("cs_tmzdsc"); }

bool priceVisible(const QString &flag, const QString &kind)
{
    if (!isTrue(flag)) return false;
    if (kind == QLatin1String("cj")) return showJj;
    if (kind == QLatin1String("xs")) return showSj;
    if (kind == QLatin1String("all")) return showJj && showSj;
    return true;
}

void loadSmsParams() { loadSmsParams(loginState()); }

void loadSysParams()
{
    // The new state is built apart and replaces the current one whole. For
    // another account set or operator it starts fresh, so nothing of the
    // previous set survives a column or table the new set lacks.
    const QString loadFor = db().path() + QLatin1Char('|') + ztDbName + QLatin1Char('|') + adminSn +
                            QLatin1Char('|') + roleSn;
    LoginState s = loadFor == g_loadedFor ? loginState() : withOperatorOnly(loginState());
    // Whatever was read stays, also when a step below raises.
    struct Commit {
        LoginState &s;
        const QString &loadFor;
        ~Commit()
        {
            loginState() = s;
            g_loadedFor = loadFor;
        }
    } commit{s, loadFor};
    rightsChanged();

    const ResultSet company = openSelect(QStringLiteral("select * from jxc_company"));
    s.companyName = firstRowText(company, "c_name");
    s.companyTele = firstRowText(company, "c_tele");
    s.companyLxr = firstRowText(company, "c_lxr");
    s.companyAddress = firstRowText(company, "c_address");
    s.companyJc = firstRowText(company, "c_jc");
    s.companyNote = firstRowText(company, "c_note");

    try {
        loadParameters(s);
    } catch (const std::exception &) {
        // The values not read keep what they held; normalisation below still
        // gives usable decimals.
    }
    normaliseParameters(s);

    // The rights read the parameters just loaded (warehouse binding).
    loginState() = s;
    s.showJj = hasRight(QStringLiteral("qtcz"), 16);
    s.canModiDate = hasRight(QStringLiteral("qtcz"), 17);
    s.showSj = hasRight(QStringLiteral("qtcz"), 18);
    s.showCbj = hasRight(QStringLiteral("xsgl"), 15);

    chooseTemplates(s);
    loadBackup(s);

    try {
        loadMemberPoints(s);
    } catch (const std::exception &) {
    }
    try {
        loadEmailDue(s);
    } catch (const std::exception &) {
    }
}

void setLoginState(const LoginState &state)
{
    loginState() = state;
    g_loadedFor.clear();
    rightsChanged();
}

void resetLoginState()
{
    setLoginState(LoginState{});
    for (QString *t : {&callerForm, &dlgMode, &curKhSn, &gridMsgOk}) t->clear();
}
