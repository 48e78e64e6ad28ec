// Departments: add, rename into the ledger, delete rules, the key search and
// picking back into the expense dialog.
#include "books/login_state.h"
#include "masterdata/tf_dept.h"
#include "masterdata/depts.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "tests/support/test_support.h"

namespace {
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
    void inList(std::function<void(TF_Dept *)> steps) { inForm<TF_Dept>("F_Dept", steps); }
    QString dept(const QString &col, const QString &sn)
    {
        return queryScalar(QStringLiteral("select %1 from jxc_dept where de_sn=?").arg(col), {sn});
    }
};
} // namespace

TEST_F(DeptTest, AddRenameSearchAndDelete)
{
    execSql("insert into jxc_goodslist (gl_flag,ghs_sn,ghs_name) values ('ly','100002','销售部'),('ly','100002','别名'),"
            "('cj','100002','销售部')");
    inList([this](TF_Dept *list) {
        EXPECT_EQ(list->grid->rowCount(), 1);
        boxes.expect(kDeptNameRequired);
        dialogs.expect("F_Dept_Sele", [](QDialog *s) {
            EXPECT_EQ(dlgMode, "add");
            ui::key(s, Qt::Key_F5); // empty: refused, stays open
            EXPECT_TRUE(s->isVisible());
            ui::setText(s, "tname", " 销售部 ");
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btnAdd");
        EXPECT_EQ(dlgMode, "");
        EXPECT_EQ(list->grid->rowCount(), 2);
        EXPECT_EQ(dmSet("Q_Dept").text("de_sn"), "100002"); // one above the built-in department

        dialogs.expect("F_Dept_Sele", [](QDialog *s) {
            EXPECT_EQ(ui::text(s, "tname"), "销售部");
            ui::setText(s, "tname", "销售(一)部");
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btn_Modi");

        // F2 is named on the button but not bound; the key is converted like the name.
        ui::setText(list, "tkey", "(一");
        ui::key(list, Qt::Key_F2);
        EXPECT_EQ(list->grid->rowCount(), 2);
        ui::click(list, "btnSearch2");
        EXPECT_EQ(list->grid->rowCount(), 1);

        // Deleting: the built-in one never, one with an expense voucher neither.
        dmSet("Q_Dept").locate("de_sn", "100002");
        execSql("insert into jxc_yyfy (de_sn) values ('100002')");
        boxes.expect(kDeptInUse);
        ui::click(list, "btnDele");
        execSql("delete from jxc_yyfy");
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
    EXPECT_EQ(dept("de_name", "100002"), "");
}

TEST_F(DeptTest, PicksBackIntoTheExpenseDialogAndReopensTheDocumentList)
{
    execSql("insert into jxc_dept (de_sn,de_name) values ('100002','财务部')");
    HvForm expense;
    expense.setObjectName("F_Fyjsr_Add");
    auto *comDept = new KeyedCombo(&expense);
    comDept->setObjectName("comDept");

    callerForm = "fyjsr_add";
    inList([this](TF_Dept *list) {
        dialogs.expect("F_Dept_Sele", [](QDialog *s) {
            ui::setText(s, "tname", "采购部");
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btnAdd");
        ui::click(list, "btnOK");
    });
    callerForm.clear();
    ASSERT_EQ(comDept->count(), 4);
    EXPECT_EQ(comDept->itemText(3), "添加新部门...");
    EXPECT_EQ(comDept->currentText(), "采购部");
    EXPECT_EQ(comDept->currentKey(), "100003");

    // From a requisition form: its department list is reopened.
    Dataset &dept2 = dmSet("Q_Dept2");
    dept2.open("select * from jxc_dept order by id");
    callerForm = "bmly";
    inList([this](TF_Dept *list) {
        dialogs.expect("F_Dept_Sele", [](QDialog *s) {
            ui::setText(s, "tname", "仓储部");
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btnAdd");
    });
    callerForm.clear();
    EXPECT_EQ(dept2.recordCount(), 4);
}
