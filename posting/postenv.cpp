/*
 * Forwarders that give the posting engine one namespace for the login-state globals and common
 * routines. Each one returns or calls the global of the same name, and only totalDecimals adds
 * logic of its own.
 */
#include "posting/postenv.h"
#include "core/clock.h"
#include "core/dataModule.h"
#include "core/loginState.h"
#include "core/numbers.h"
#include "core/rights.h"
#include "core/combos.h"
#include "core/serials.h"

#include <cmath>

namespace postenv {

double R(double x, int n) { return roundN(x, n); }

bool isTrue(const QString &s) { return ::isTrue(s); }

int amountDecimals() { return csXsws; }
int qtyDecimals() { return cbjsNum; }
int totalDecimals()
{
    // With csZjews off, totals use the sales decimals. Otherwise csJews counts only when it parses
    // to a value from 0 to 8, so " 3 " gives 3, while "12" or "abc" gives 2.
    if (!::isTrue(csZjews)) return csXsws;
    bool ok = false;
    const int n = csJews.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 8 ? n : 2;
}

QString csKp() { return ::csKp; }
QString csCs007() { return ::csCs007; }
QString csCs008() { return ::csCs008; }
QString csCs009() { return ::csCs009; }
QString csXsjgts() { return ::csXsjgts; }
QString adminName() { return ::adminName; }
QString todayText() { return ::todayText(); }

void writeLog(const QString &note) { ::writeLog(note); }

QString nextDocNo(const QString &table, const QString &column, const QString &prefix, const QString &date)
{
    return ::nextDocNo(table, column, prefix, date);
}
QString defaultCkSn() { return ::defaultCkSn(); }
QString defaultCkName() { return ::defaultCkName(); }
QString defaultGhsSn() { return ::defaultGhsSn(); }

} // namespace postenv
