#include "posting/postenv.h"
#include "core/clock.h"
#include "core/dataModule.h"

#include <cmath>

// Interim values until the login state lands; tests set them through
// postenvSet().
namespace {
struct Env {
    int xsws = 2, cbjs = 2;
    QString jews = "2", zjews = "0", kp = "0", cs007 = "0", cs008 = "0", cs009 = "0", xsjgts = "0";
    QString admin = "admin";
} g;
} // namespace

void postenvSet(const QString &key, const QString &value)
{
    if (key == "cs_xsws") g.xsws = value.toInt();
    else if (key == "cs_cbjs") g.cbjs = value.toInt();
    else if (key == "cs_jews") g.jews = value;
    else if (key == "cs_zjews") g.zjews = value;
    else if (key == "cs_kp") g.kp = value;
    else if (key == "cs_cs007") g.cs007 = value;
    else if (key == "cs_cs008") g.cs008 = value;
    else if (key == "cs_cs009") g.cs009 = value;
    else if (key == "cs_xsjgts") g.xsjgts = value;
    else if (key == "adminName") g.admin = value;
}

namespace postenv {

double R(double x, int n)
{
    const double p = std::pow(10.0, n);
    return std::round((x + 0.000000001) * p) / p;
}

bool isTrue(const QString &s) { return !(s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("False")); }

int amountDecimals() { return g.xsws; }
int qtyDecimals() { return g.cbjs; }
int totalDecimals() { return isTrue(g.zjews) ? g.jews.toInt() : g.xsws; }

QString csKp() { return g.kp; }
QString csCs007() { return g.cs007; }
QString csCs008() { return g.cs008; }
QString csCs009() { return g.cs009; }
QString csXsjgts() { return g.xsjgts; }
QString adminName() { return g.admin; }
QString todayText() { return ::todayText(); }

void writeLog(const QString &note)
{
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
            {nowText(), g.admin, note.left(200)});
}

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
