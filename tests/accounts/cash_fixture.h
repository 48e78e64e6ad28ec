/*
 * Test fixture for the cash journal tests, built on AdminDbTest. SetUp fixes the clock, moves
 * every existing journal row to 2020-01-01, and adds staff member and department rows that both
 * use sn 100002. The helpers insert audited rows as other postings would, read back every row's
 * running balance, read one balance by a where clause, and copy report templates into the test
 * directory.
 */
#pragma once
// A book with the default accounts opened on 2020-01-01, two staff members,
// a department and the clock fixed at 2026-06-15 10:30.
#include "books/data_module.h"
#include "books/login_state.h"
#include "base/clock.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QMap>

class CashTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // Saved rows take their time of day from this clock. A voucher dated 2026-03-01 is stamped
        // "2026-03-01 10:30".
        setFixedNow(QDateTime(QDate(2026, 6, 15), QTime(10, 30)));
        // Every row already in the journal gets this early date, so rows the tests post later come
        // after them in date order.
        execSql("update jxc_xjyh set xj_rq='2020-01-01'");
        execSql("insert into jxc_user (u_sn,u_name,u_jy) values ('100002','张三',0)");
        execSql("insert into jxc_dept (de_sn,de_name) values ('100002','财务部')");
    }
    // Audited rows written by other postings on an account.
    void posted(const QString &account, const QString &date, double je, const QString &djh = QStringLiteral("CJ26010110001"))
    {
        // Rows are inserted audited (xj_chk '1') with running balance 0. Tests call recalcAccounts
        // afterwards to give them real balances.
        execSql("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_ljje,xj_chk,xj_kmmc,a_name) "
                "values (?,?,'采购进货',?,0,'1',?,'admin')",
                {djh, date, je, account});
    }
    // id -> xj_ljje of every row.
    QMap<qlonglong, double> balances()
    {
        // Keyed by row id, so two snapshots can be compared row for row, and rows added or removed
        // show up as a difference.
        QMap<qlonglong, double> m;
        const ResultSet rs = openSelect("select id,xj_ljje from jxc_xjyh order by id");
        for (int i = 0; i < rs.rowCount(); ++i) m.insert(rs.value(i, 0).toLongLong(), rs.num(i, 1));
        return m;
    }
    double ljje(const QString &where, const Params &p = {})
    {
        // The caller's where text is appended as it stands; values go in through p.
        return queryScalar("select xj_ljje from jxc_xjyh where " + where, p).toDouble();
    }
    void copyTemplates(const QStringList &names)
    {
        // Templates are copied from dist/report, two levels above HV_TEST_DATA. The assertion
        // names any file that fails to copy, for example one already present at the target.
        QDir().mkpath(dir() + "report");
        for (const QString &n : names)
            ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + n, dir() + "report/" + n)) << n.toStdString();
    }
};
