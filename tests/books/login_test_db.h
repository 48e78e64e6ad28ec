#pragma once
// A small account set with the tables the login state reads, made by the test
// itself so the cases control every value.
#include "books/data_module.h"
#include "books/login_state.h"
#include "tests/support/test_support.h"

#include <QStringList>

class LoginDbTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Sets columns of the one parameter row.
    void setParam(const QString &column, const QVariant &value);
    // Gives role r_sn the given rights string in every module.
    void addRole(const QString &rSn, const QString &rights);
    void addOperator(const QString &aSn, const QString &aName, const QString &rSn);
    void addWarehouse(const QString &ckSn, const QString &ckAsn);
    void loginAs(const QString &aSn, const QString &aName, const QString &rSn);
    // Creates jxc_xtcs with every loaded column except those listed.
    static void createXtcs(const QStringList &without = {});
};
