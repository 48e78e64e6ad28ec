#include "books/rights.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"

#include <QHash>

namespace {

const QStringList &rightsModules()
{
    static const QStringList m = {QStringLiteral("cggl"), QStringLiteral("xsgl"), QStringLiteral("kcgl"),
                                  QStringLiteral("wlzk"), QStringLiteral("tjgl"), QStringLiteral("rcgl"),
                                  QStringLiteral("whgl"), QStringLiteral("qtcz")};
    return m;
}

QString checkedModule(const QString &module)
{
    const QString m = module.trimmed().toLower();
    if (!rightsModules().contains(m))
        throw SqlError::error(QStringLiteral("no such column: ") + module);
    return m;
}

bool rightAt(const QString &rights, int position)
{
    return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

// What the current operator's rights were read from, and what was read.
struct RightsCache {
    QString dbPath, role, admin, cgyh;
    qint64 changes = -1, version = -1;
    bool boundKnown = false;
    bool bound = false;
    bool roleRead = false;
    bool operatorRead = false;
    QHash<QString, QString> strings; // module -> rights string
};

RightsCache &cache()
{
    static RightsCache c;
    return c;
}

RightsCache &currentCache()
{
    RightsCache &c = cache();
    Connection &conn = db();
    // Our own writes move totalChanges, another workstation's the data version:
    // a role or binding changed anywhere holds at the next test.
    const qint64 changes = conn.totalChanges();
    const qint64 version = conn.dataVersion();
    if (c.dbPath != conn.path() || c.role != roleSn || c.admin != adminSn || c.cgyh != csCgyh ||
        c.changes != changes || c.version != version) {
        c = RightsCache();
        c.dbPath = conn.path();
        c.role = roleSn;
        c.admin = adminSn;
        c.cgyh = csCgyh;
        c.changes = changes;
        c.version = version;
    }
    return c;
}

} // namespace

bool isRightsModule(const QString &module) { return rightsModules().contains(module.trimmed().toLower()); }

void rightsChanged() { cache() = RightsCache(); }

bool hasRight(const QString &module, int position)
{
    const QString m = checkedModule(module);
    RightsCache &c = currentCache();
    if (!c.operatorRead) {
        // The role is read with the rights: an operator moved to another role
        // at another workstation has the new role's rights at his next test.
        ResultSet op;
        try {
            if (!adminSn.isEmpty()) op = db().select(QStringLiteral("select r_sn from jxc_admin where a_sn=?"), {adminSn});
        } catch (const SqlError &) {
            // A set without its operator table keeps the role read at sign-in.
        }
        if (!op.isEmpty() && !op.text(0, 0).isEmpty() && op.text(0, 0) != roleSn) {
            roleSn = op.text(0, 0);
            c.role = roleSn;
        }
        c.operatorRead = true;
    }
    if (csCgyh == QLatin1String("1") && roleSn != kAdminRole) {
        if (!c.boundKnown) {
            // The operator's code must be a whole entry of a warehouse's
            // comma list ("100001,100002,"), not part of a longer code.
            c.bound = !adminSn.isEmpty() &&
                      !queryScalar(QStringLiteral("select ck_sn from jxc_ckxx where ") + operatorListedIn() + QStringLiteral(" limit 1"),
                                   {adminSn.trimmed()})
                           .isEmpty();
            c.boundKnown = true;
        }
        if (!c.bound) return false;
    }
    if (!c.roleRead) {
        // One read of the role's row keeps the strings of every module.
        const ResultSet rs = db().select(QStringLiteral("select * from jxc_role where r_sn=?"), {roleSn});
        for (const QString &mod : rightsModules()) {
            const int col = rs.col(mod);
            if (col >= 0) c.strings.insert(mod, rs.isEmpty() ? QString() : rs.text(0, col));
        }
        c.roleRead = true;
    }
    auto it = c.strings.constFind(m);
    // A module column the table lacks raises, as its own select would.
    if (it == c.strings.constEnd())
        it = c.strings.insert(m, queryScalar(QStringLiteral("select %1 from jxc_role where r_sn=?").arg(m), {roleSn}));
    return rightAt(*it, position);
}

bool hasRightOf(const QString &module, int position, const QString &operatorName)
{
    const QString m = checkedModule(module);
    const QString rights =
        queryScalar(QStringLiteral("select a.%1 from jxc_role a,jxc_admin b where a.r_sn=b.r_sn and b.a_name=?").arg(m),
                    {operatorName});
    return rightAt(rights, position);
}

void writeLog(const QString &note)
{
    QString cut = note.left(200);
    // Never leave half of a character that takes two code units.
    if (cut.size() == 200 && cut.back().isHighSurrogate()) cut.chop(1);
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
            {nowText(), adminName, cut});
}

QString verifyDjDate(const QString &, const QString &) { return QStringLiteral("ok"); }

QString verifyUnCheckDj(const QString &) { return QStringLiteral("ok"); }

QString operatorListedIn(const QString &listColumn)
{
    return QStringLiteral("instr(','||replace(%1,' ','')||',', ','||?||',')>0").arg(listColumn);
}

bool boundToWarehouses() { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; }
