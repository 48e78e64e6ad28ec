#pragma once
// A program folder with the default account set on its list, signed out,
// the start-up tips and reminders off unless a test turns them on.
#include "base/password.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "shell/operator_login.h"
#include "tests/support/test_support.h"

#include <QFile>

class ShellTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        execSql("update jxc_xtcs set cs_tx=0, cs_mryt=0");
        connectRegistryDb();
        disconnectRegistryDb();
    }
    void TearDown() override
    {
        rightsChanged();
        SchemaDbTest::TearDown();
    }
    // An account set on the list; its file is a copy of the default set's.
    void addSet(const QString &sn, const QString &name, const QString &file, bool isDefault = false, bool forbid = false,
                bool copyBook = true)
    {
        connectRegistryDb();
        execSqlZT("insert into jxc_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,zt_dbpwd) values (?,?,?,?,'',?,'')",
                  {sn, name, isDefault ? 1 : 0, forbid ? 1 : 0, file});
        if (isDefault) execSqlZT("update jxc_xtzt set zt_default=0 where zt_sn<>?", {sn});
        disconnectRegistryDb();
        if (copyBook) QFile::copy(dataDir() + "jxc.mdb", dataDir() + file);
    }
    // Runs statements on another set's file.
    void onSet(const QString &file, const QStringList &statements)
    {
        Connection other(QStringLiteral("other"));
        other.open(dataDir() + file, false);
        for (const QString &s : statements) other.exec(s);
        other.close();
    }
    void addOperator(const QString &sn, const QString &name, const QString &role, const QString &password, int disabled = 0)
    {
        execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt,a_jy,a_pos,a_zreoje) values (?,?,?,?,?,0,0,0)",
                {sn, name, role, hashPassword(password), disabled});
    }
    // A role holding exactly the given positions of each module.
    void addRole(const QString &sn, const QHash<QString, QList<int>> &rights)
    {
        QStringList cols{"r_sn", "r_name"}, marks{"?", "?"};
        Params values{sn, QStringLiteral("角色") + sn};
        for (const char *m : {"cggl", "xsgl", "whgl", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"}) {
            QString s(60, QLatin1Char('0'));
            for (int p : rights.value(QLatin1String(m))) s[p - 1] = QLatin1Char('1');
            cols << QLatin1String(m);
            marks << "?";
            values << s;
        }
        execSql(QStringLiteral("delete from jxc_role where r_sn=?"), {sn});
        execSql(QStringLiteral("insert into jxc_role (%1) values (%2)").arg(cols.join(','), marks.join(',')), values);
        rightsChanged();
    }
    QStringList log()
    {
        QStringList out;
        const ResultSet rs = openSelect("select log_note from jxc_log order by rowid");
        for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, 0);
        return out;
    }
};
