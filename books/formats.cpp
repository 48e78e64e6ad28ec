/*
 * Fills NumberFormat fields from the account set's parameters: csXsws gives amount decimals,
 * csHbfh the currency symbol, cbjsNum quantity decimals and csJews footer amount decimals. Each
 * setter leaves the format untouched when its decimals count falls outside 0 to 8. posKeyName
 * reads the assigned key code from jxc_gnb.
 */
#include "books/formats.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/login_state.h"

// Valid decimal counts are 0 through 8 inclusive.
static bool inRange(int n) { return n >= 0 && n <= 8; }

void setJeEditFormat(NumberFormat &f)
{
    if (!inRange(csXsws)) return;
    f.displayFormat = jeFormat(csXsws, csHbfh);
    f.decimals = csXsws;
    // For example, 2 decimals allows 15 characters.
    f.maxLength = csXsws + 13;
}

void setJeColumnFormat(NumberFormat &f)
{
    if (!inRange(csXsws)) return;
    f.displayFormat = jeFormat(csXsws, csHbfh);
    f.currencyEditor = true;
    f.decimals = csXsws;
}

void setJeBandColumnFormat(NumberFormat &f)
{
    if (!inRange(csXsws)) return;
    f.displayFormat = jeFormat(csXsws, csHbfh);
    f.currencyEditor = true;
}

void setJeFooterFormat(NumberFormat &f)
{
    // csJews is text; a value that is not a number becomes -1, fails the range check, and leaves
    // the format unchanged.
    const int n = strToIntDef(csJews, -1);
    if (!inRange(n)) return;
    f.displayFormat = footerFormat(n);
}

void setJeBandFooterFormat(NumberFormat &f)
{
    if (!inRange(csXsws)) return;
    f.displayFormat = footerFormat(csXsws);
}

void setSlEditFormat(NumberFormat &f)
{
    if (!inRange(cbjsNum)) return;
    f.displayFormat = slFormat(cbjsNum);
    f.decimals = cbjsNum;
    f.maxLength = cbjsNum + 13;
}

void setSlColumnFormat(NumberFormat &f)
{
    if (!inRange(cbjsNum)) return;
    f.displayFormat = slColumnFormat(cbjsNum);
    f.currencyEditor = true;
    f.decimals = cbjsNum;
}

void setSlBandColumnFormat(NumberFormat &f)
{
    if (!inRange(cbjsNum)) return;
    f.displayFormat = slFormat(cbjsNum);
    f.currencyEditor = true;
}

void setSlFooterFormat(NumberFormat &f)
{
    if (!inRange(cbjsNum)) return;
    f.displayFormat = slColumnFormat(cbjsNum);
}

void setSlBandFooterFormat(NumberFormat &f)
{
    if (!inRange(cbjsNum)) return;
    f.displayFormat = slFormat(cbjsNum);
}

// ---------------------------------------------------------------- formatFloat

QString posKeyName(const QString &functionName)
{
    const ResultSet rs = openSelect(QStringLiteral("select gn_jz from jxc_gnb where gn_name=?"), {functionName});
    if (rs.isEmpty()) return QString();
    // Only the first matching row is used.
    return keyName(intOfText(rs.text(0, 0)));
}
