/*
 * Checks and changes operator passwords in jxc_admin, opens an account set's database for the
 * login list, and runs a replaceable routine after sign-in. openSetForLogin points the shared data
 * module at the chosen file and reads its operators; on any failure it closes that connection and
 * returns a message. The routine lives in a function-local static that setReleaseCzzsHook
 * replaces.
 */
#include "shell/operator_login.h"
#include "base/password.h"
#include "books/data_module.h"

#include <QFileInfo>
#include <QStringList>


bool operatorHasNoPassword(const QString &name)
{
    return !passwordIsSet(queryScalar(QStringLiteral("select a_pwd from jxc_admin where a_name=? order by id"), {name}));
}

QString changeOwnPassword(const QString &name, const QString &current, const QString &new1, const QString &new2)
{
    // The match is tested first, so a mismatched pair reports kPwdMismatch even when the current
    // password is also wrong; the comparison is on trimmed text, while new1 itself is hashed as
    // typed.
    if (new1.trimmed() != new2.trimmed()) return kPwdMismatch;
    const OperatorRow op = checkOperatorPassword(name, current);
    if (!op.found()) return kPwdWrong;
    execSql(QStringLiteral("update jxc_admin set a_pwd=? where a_name=?"), {hashPassword(new1), name});
    return {};
}

static QString setProblem(const QString &setName, const SqlError *e, bool missing)
{
    if (missing) return QStringLiteral("帐套“%1”的数据库文件不存在，不能登录该帐套，请选择其他帐套！").arg(setName);
    if (e && e->isBusy())
        return QStringLiteral("帐套“%1”的数据库正被其他用户使用，请稍后再试或选择其他帐套！").arg(setName);
    return QStringLiteral("帐套“%1”的数据库文件已损坏或不是本系统的数据库，不能登录该帐套，请选择其他帐套！").arg(setName);
}

SetOperators openSetForLogin(const QString &setName, const QString &dbName)
{
    SetOperators out;
    const QString path = dataDir() + dbName;
    // A missing file never connects, and the close keeps the data module from staying on the
    // previously chosen set.
    if (dbName.isEmpty() || !QFileInfo(path).isFile()) {
        db().close();
        out.problem = setProblem(setName, nullptr, true);
        return out;
    }
    try {
        connectAccountDb(dbName);
        try {
            const ResultSet rs = db().select(QStringLiteral("select a_name,a_sn from jxc_admin where a_jyt=0 order by id"));
            for (int r = 0; r < rs.rowCount(); ++r) {
                out.names << rs.text(r, 0);
                out.codes << rs.text(r, 1);
            }
        } catch (const SqlError &e) {
            // Busy and fatal errors go to the outer handler, which reports them as locked or
            // damaged; any other error is taken as an older file.
            if (e.isBusy() || e.isFatal()) throw;
            // an old file without the column: every operator, without codes
            const ResultSet rs = db().select(QStringLiteral("select a_name from jxc_admin order by id"));
            for (int r = 0; r < rs.rowCount(); ++r) {
                out.names << rs.text(r, 0);
                out.codes << QString();
            }
        }
    } catch (const SqlError &e) {
        // Lists filled before the failure are cleared, so names and codes stay empty and parallel.
        db().close();
        out.names.clear();
        out.codes.clear();
        out.problem = setProblem(setName, &e, false);
    }
    return out;
}

static std::function<void()> &czzsHook()
{
    static std::function<void()> h;
    return h;
}

void setReleaseCzzsHook(std::function<void()> hook) { czzsHook() = std::move(hook); }

void releaseCzzs()
{
    if (!czzsHook()) return;
    // Only std::exception is caught; anything else thrown still reaches the caller.
    try {
        czzsHook()();
    } catch (const std::exception &) {
        // crediting instalments never stops a sign-in; it runs again next time
    }
}
