// Departments: add, rename into the ledger, delete rules, the key search and
// the department picked as the list's result.
#include "books/login_state.h"
#include "masterdata/tf_dept.h"
#include "masterdata/tf_dept_sele.h"
#include "masterdata/depts.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "tests/support/test_support.h"

namespace {
// The fixture uses a schema-only database with admin as operator name. TearDown resets the login
// state so that the globals tests set do not leak into later tests.
class DeptTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        withSchema();
        adminName = "admin";
    }
    void TearDown() override
    {
        resetLoginState();
        DbTest::TearDown();
    }
    // Opens the department list by its form name and runs the steps inside it.
    void inList(std::function<void(TF_Dept *)> steps) { inForm<TF_Dept>("F_Dept", steps); }
    QString dept(const QString &col, const QString &sn)
    {
        return queryScalar(QStringLiteral("select %1 from jxc_dept where de_sn=?").arg(col), {sn});
    }
};
} // namespace

TEST_F(DeptTest, AddRenameSearchAndDelete)
{
    // All three rows carry department code 100002, under the old name, another name, and the old
    // name again with another flag. The rename must follow the first and last rows.
    execSql("insert into jxc_goodslist (gl_flag,ghs_sn,ghs_name) values ('ly','100002','销售部'),('ly','100002','别名'),"
            "('cj','100002','销售部')");
    inList([this](TF_Dept *list) {
        EXPECT_EQ(list->grid->rowCount(), 1);
        // The box is registered before the dialog opens because the empty save inside it raises
        // the message.
        boxes.expect(kDeptNameRequired);
        dialogs.expect("F_Dept_Sele", [](QDialog *s) {
            EXPECT_EQ(static_cast<TF_Dept_Sele *>(s)->mode(), TF_Dept_Sele::Mode::Add);
            ui::key(s, Qt::Key_F5); // empty: refused, stays open
            EXPECT_TRUE(s->isVisible());
            ui::setText(s, "tname", " 销售部 ");
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btnAdd");
        EXPECT_EQ(list->grid->rowCount(), 2);
        EXPECT_EQ(dmSet("Q_Dept").text("de_sn"), "100002"); // one above the built-in department

        dialogs.expect("F_Dept_Sele", [](QDialog *s) {
            EXPECT_EQ(ui::text(s, "tname"), "销售部");
            // The half-width brackets are stored converted to full-width, as 销售（一）部.
            ui::setText(s, "tname", "销售(一)部");
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btn_Modi");

        // F2 is named on the button but not bound; the key is converted like the name.
        ui::setText(list, "tkey", "(一");
        ui::key(list, Qt::Key_F2);
        EXPECT_EQ(list->grid->rowCount(), 2);
        // The search button converts "(一" the same way, so it matches the renamed department.
        ui::click(list, "btnSearch2");
        EXPECT_EQ(list->grid->rowCount(), 1);

        // Deleting: the built-in one never, one with an expense voucher neither.
        dmSet("Q_Dept").locate("de_sn", "100002");
        // An expense voucher that names the department blocks its delete.
        execSql("insert into jxc_yyfy (de_sn) values ('100002')");
        boxes.expect(kDeptInUse);
        ui::click(list, "btnDele");
        execSql("delete from jxc_yyfy");
        // Answering No keeps the department. The grid still holds one row only because of the
        // search filter, which the empty key clears.
        boxes.expect("您确定要删除该部门信息吗！", Msg::Answer::No);
        ui::click(list, "btnDele");
        EXPECT_EQ(list->grid->rowCount(), 1);
        ui::setText(list, "tkey", "");
        ui::click(list, "btnSearch2");
        dmSet("Q_Dept").locate("de_sn", "100001");
        boxes.expect(kDeptBuiltIn);
        ui::click(list, "btnDele");
    });
    EXPECT_EQ(dept("de_name", "100002"), "销售（一）部");
    // Only ledger rows with both the code and the old name follow the rename.
    EXPECT_EQ(queryScalar("select group_concat(ghs_name,'|') from (select ghs_name from jxc_goodslist order by id)"),
              "销售（一）部|别名|销售（一）部");

    inList([this](TF_Dept *list) {
        dmSet("Q_Dept").locate("de_sn", "100002");
        boxes.expect("您确定要删除该部门信息吗！", Msg::Answer::Yes);
        ui::click(list, "btnDele");
        EXPECT_EQ(list->grid->rowCount(), 1);
    });
    // An empty result means the department row is gone.
    EXPECT_EQ(dept("de_name", "100002"), "");
}

TEST_F(DeptTest, PicksTheDepartmentConfirmed)
{
    execSql("insert into jxc_dept (de_sn,de_name) values ('100002','财务部')");
    dialogs.expect("F_Dept", [this](QDialog *list) {
        dialogs.expect("F_Dept_Sele", [](QDialog *s) {
            ui::setText(s, "tname", "采购部");
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btnAdd"); // the one added is current
        ui::click(list, "btnOK");
    });
    // pick returns the department current at OK. 采购部 gets 100003, one above 财务部.
    const auto chosen = TF_Dept::pick();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->sn, "100003");
    EXPECT_EQ(chosen->name, "采购部");

    dialogs.expect("F_Dept", [](QDialog *list) { ui::click(list, "btnExit"); });
    // Leaving with btnExit picks nothing.
    EXPECT_FALSE(TF_Dept::pick());
}

TEST_F(DeptTest, TheDocumentFormsListIsReopenedWithNewDepartments)
{
    Dataset &dept2 = dmSet("Q_Dept2");
    reopenDept2(); // never opened: nothing to run
    EXPECT_FALSE(dept2.isActive());
    dept2.open("select * from jxc_dept order by id");
    execSql("insert into jxc_dept (de_sn,de_name) values ('100002','仓储部')");
    // Once the dataset is open, reopening shows the department added since, so it counts the
    // built-in department and 仓储部.
    reopenDept2();
    EXPECT_EQ(dept2.recordCount(), 2);
}
