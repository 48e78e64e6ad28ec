// Editors that write a row back, raced by another workstation on the same
// book: A shows the row, B saves a change to it, A saves. A's save is refused
// and B's change stays; reopened on the stored row, A saves.
#include "books/row_stamp.h"
#include "masterdata/depts.h"
#include "masterdata/staff.h"
#include "masterdata/warehouses.h"
#include "base/refusal.h"
#include "ui/dataset.h"
#include "tests/support/test_support.h"

namespace {
class EditRaceTest : public AdminDbTest {
protected:
    // The refusal a save throws, or "" when it went through.
    static QString refusalOf(const std::function<void()> &save)
    {
        try {
            save();
        } catch (const Refusal &r) {
            return r.text();
        }
        return {};
    }
};
} // namespace

TEST_F(EditRaceTest, AWarehouseBindingRemovedElsewhereIsNotPutBack)
{
    execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','小王','100002')");
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_aname,ck_asn) values ('100002','二号库','小王,','100002,')");
    Dataset &q = dmSet("Q_Ckxx");
    searchWarehouses(q, "");
    WarehouseEntry e;
    e.name = "二号库";
    e.operators = {"小王"};
    e.note = "东门";
    OtherWorkstation b;
    QString seen = warehouseStamp("100002");                                      // A shows the warehouse
    b.exec("update jxc_ckxx set ck_aname='',ck_asn='' where ck_sn='100002'");     // B removes the binding
    EXPECT_EQ(modifyWarehouse(q, "100002", e, seen), kRowChangedElsewhere);        // A saves its note
    EXPECT_EQ(queryScalar("select ck_asn||'/'||ifnull(ck_note,'') from jxc_ckxx where ck_sn='100002'"), "/");
    seen = warehouseStamp("100002");                                               // reopened
    EXPECT_EQ(modifyWarehouse(q, "100002", e, seen), "");  // the binding as the user ticks it again
    EXPECT_EQ(queryScalar("select ck_asn||'/'||ck_note from jxc_ckxx where ck_sn='100002'"), "100002,/东门");
}

TEST_F(EditRaceTest, StaffAndDepartmentsChangedElsewhereAreRefused)
{
    execSql("insert into jxc_user (u_sn,u_name,u_jy,ck_sn,ck_name) values ('100002','张三',0,'-1','所有仓库')");
    execSql("insert into jxc_dept (de_sn,de_name) values ('100002','采购部')");
    OtherWorkstation b;
    {
        SCOPED_TRACE("a phone set elsewhere");
        Dataset &q = dmSet("Q_User");
        openStaff(q, false);
        ASSERT_TRUE(q.locate("u_name", "张三"));
        const qlonglong id = q.idAt(q.currentRow());
        const QString seen = staffStamp(id);
        b.exec("update jxc_user set u_tele='13900000000' where u_sn='100002'");
        StaffEntry e;
        e.name = "张三";
        e.duty = "经理";
        e.tctxt = "按销售额提成";
        EXPECT_EQ(refusalOf([&] { modifyStaff(q, e, seen); }), kRowChangedElsewhere);
        EXPECT_EQ(queryScalar("select u_tele||'/'||ifnull(u_duty,'') from jxc_user where u_sn='100002'"), "13900000000/");
        ASSERT_TRUE(q.locate("u_name", "张三"));
        EXPECT_EQ(refusalOf([&] { modifyStaff(q, e, staffStamp(id)); }), "");
        EXPECT_EQ(queryScalar("select u_duty from jxc_user where u_sn='100002'"), "经理");
    }
    {
        SCOPED_TRACE("a department renamed elsewhere");
        Dataset &q = dmSet("Q_Dept");
        searchDepts(q, "");
        ASSERT_TRUE(q.locate("de_sn", "100002"));
        b.exec("update jxc_dept set de_name='供应部' where de_sn='100002'");
        EXPECT_EQ(refusalOf([&] { renameDept(q, "采购一部"); }), kRowChangedElsewhere);
        EXPECT_EQ(queryScalar("select de_name from jxc_dept where de_sn='100002'"), "供应部");
        ASSERT_TRUE(q.locate("de_sn", "100002")); // the list shows what is stored
        EXPECT_EQ(refusalOf([&] { renameDept(q, "采购一部"); }), "");
        EXPECT_EQ(queryScalar("select de_name from jxc_dept where de_sn='100002'"), "采购一部");
    }
}
