#include "posting/postenv.h"
#include "core/clock.h"
#include "core/dataModule.h"
#include "core/loginState.h"
#include "core/numbers.h"
#include "core/rights.h"

#include <cmath>

namespace postenv {

double R(double x, int n) { return roundN(x, n); }

bool isTrue(const QString &s) { return ::isTrue(s); }

int amountDecimals() { return csXsws; }
int qtyDecimals() { return cbjsNum; }
int totalDecimals()
{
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
    const QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    const QString stem = prefix + d.toString(QStringLiteral("yyMMdd"));
    QString mx = queryScalar(QStringLiteral("select max(%1) from %2 where %1 like ?").arg(column, table), {stem + "%"});
    if (prefix == "YS" || prefix == "YF" || prefix == "SK" || prefix == "FK") {
        QString m2 = queryScalar(QStringLiteral("select max(gl_djh) from jxc_ysyfk_dj where gl_djh like ?"), {stem + "%"});
        if (m2 > mx) mx = m2;
    }
    if (mx.size() >= 13) {
        int seq = qMax(10000, mx.mid(8, 5).toInt());
        return stem + QString::number(seq + 1);
    }
    return stem + QStringLiteral("10001");
}

QString defaultCkSn()
{
    QString s = queryScalar(QStringLiteral("select ck_sn from jxc_ckxx where ck_default<>0 order by id limit 1"));
    return s.isEmpty() ? queryScalar(QStringLiteral("select ck_sn from jxc_ckxx order by id limit 1")) : s;
}
QString defaultCkName()
{
    QString s = queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_default<>0 order by id limit 1"));
    return s.isEmpty() ? queryScalar(QStringLiteral("select ck_name from jxc_ckxx order by id limit 1")) : s;
}
QString defaultGhsSn()
{
    QString s = queryScalar(
        QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0 and ghs_forbid=0 order by id limit 1"));
    return s.isEmpty() ? queryScalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_forbid=0 order by id limit 1"))
                       : s;
}

} // namespace postenv
