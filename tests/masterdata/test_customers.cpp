// Customers: the list opened by its entry, the add and modify dialogs with
// levels, regions, staff and the opening receivable, renames, deleting,
// searching, printing; the duplicate-name probes of both partner kinds.
#include "base/workbook/workbook.h"
#include "books/login_state.h"
#include "masterdata/customers.h"
#include "masterdata/suppliers.h"
#include "masterdata/tf_khgl.h"
#include "masterdata/tf_khgl_type.h"
#include "masterdata/zone_panel.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "tests/support/report_support.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

namespace {
// Adds three staff users, 张三, 李四 and 王五, on top of the admin fixture. They get the codes 100002 to
// 100004, and the staff tree ticks them by name.
class CustomerTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        execSql("insert into jxc_user (u_sn,u_name,u_jy,ck_sn) values ('100002','张三',0,'-1'),('100003','李四',0,'-1'),"
                "('100004','王五',0,'-1')");
    }
    // Returns one SQL expression evaluated on the customer with the given name. Because cols is
    // spliced into the query text, a caller can join several fields with || and compare them as
    // one string, as in "100002|JGS|1002|二级|华东".
    QString kh(const QString &cols, const QString &name)
    {
        return queryScalar(QStringLiteral("select %1 from jxc_khxx where kh_name=?").arg(cols), {name});
    }
    // Lists the receivable rows of customer code in one of the two ledger tables, ordered by id.
    // Each row gives kind, text, amount and running balance, joined by '|', with one row per line.
    QString ledger(const QString &table, const QString &code)
    {
        return rowsText(openSelect(QStringLiteral("select k_djlx,k_djtxt,k_yfje,k_ljje from %1 where k_type='kh' and "
                                                  "k_ghskh=? order by id").arg(table),
                                   {code}));
    }
    // Opens the customer list through its entry and runs the steps inside it.
    void inList(std::function<void(TF_Khgl *)> steps)
    {
        // The handler has to be registered before openForm because the list runs modally. The
        // closing Escape is what lets openForm return.
        dialogs.expect("F_Khgl", [steps](QDialog *d) {
            d->grab();
            steps(static_cast<TF_Khgl *>(d));
            ui::key(d, Qt::Key_Escape);
        });
        openForm("TF_Khgl");
    }
    // Ticks every staff item directly under the tree's first top-level item whose text equals
    // name. A name that is not in the tree is passed over silently.
    static void tick(QDialog *d, const QString &name)
    {
        QTreeWidgetItem *root = ui::find<QTreeWidget>(d, "chkTree")->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name) root->child(i)->setCheckState(0, Qt::Checked);
    }
    // Collects the ticked staff names in tree order. The modify tests use it to see exactly which
    // staff a customer is bound to.
    static QStringList ticked(QDialog *d)
    {
        QStringList names;
        QTreeWidgetItem *root = ui::find<QTreeWidget>(d, "chkTree")->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->checkState(0) == Qt::Checked) names << root->child(i)->text(0);
        return names;
    }
};
} // namespace

TEST_F(CustomerTest, AddWithLevelRegionStaffAndOpeningReceivable)
{
    inList([this](TF_Khgl *list) {
        // The only row is the seeded built-in customer.
        EXPECT_EQ(list->grid->rowCount(), 1);
        // The warehouse column stays hidden while warehouse binding is off; the binding test turns
        // it on.
        EXPECT_FALSE(list->grid->visibleFields().contains("ck_name"));
        dialogs.expect("F_Khgl_Add", [this](QDialog *a) {
            // A new customer starts at level 零售客户 with an opening receivable shown as 0.00.
            EXPECT_EQ(ui::text(a, "comType"), "零售客户");
            EXPECT_EQ(ui::text(a, "kh_lwje"), "0.00");
            // The padding is trimmed on save, so the row is stored and found as 甲公司.
            ui::setText(a, "kh_name", " 甲公司 ");
            // The level through the level list.
            dialogs.expect("F_Khgl_Type", [](QDialog *t) {
                // The level the level list hands back is the row its dataset is standing on when
                // OK is pressed.
                ASSERT_TRUE(dmSet("Q_Khtype").locate("kt_name", "二级"));
                ui::click(t, "btnOK");
            });
            ui::click(a, "btnType");
            EXPECT_EQ(ui::text(a, "comType"), "二级");
            // A new region through the panel's region list.
            ui::click(a, "btnZone");
            EXPECT_TRUE(ui::isShown(a, "cxPanelZone"));
            dialogs.expect("F_Zone", [](QDialog *z) {
                z->grab();
                ui::click(z, "btnAdd");
                ui::setText(z, "tname", "华东");
                ui::click(z, "btnSave");
                ui::key(z, Qt::Key_Escape);
            });
            ui::key(a, Qt::Key_F8); // F8 is the panel's 添加 while it shows
            ASSERT_TRUE(dmSet("Q_Zone").locate("z_name", "华东"));
            ui::key(a, Qt::Key_F5); // ... and F5 its 确定
            EXPECT_FALSE(ui::isShown(a, "cxPanelZone"));
            EXPECT_EQ(ui::text(a, "tZone"), "华东");
            // Two ticked staff are stored as name and code lists with a trailing comma, "张三,李四,"
            // and "100002,100003,".
            tick(a, "张三");
            tick(a, "李四");
            // A nonzero opening receivable writes a YS voucher whose amount and running balance
            // are both -50.
            ui::setText(a, "kh_lwje", "-50");
            a->grab();
            ui::key(a, Qt::Key_F5);
        });
        ui::click(list, "btn_Add");
        // The add dialog is modal, so when the click returns the new customer is already saved and
        // listed.
        EXPECT_EQ(list->grid->rowCount(), 2);
        EXPECT_EQ(dmSet("Q_Khxx").text("kh_name"), "甲公司"); // the list stands on the new customer

        dialogs.expect("F_Khgl_Add", [this](QDialog *a) {
            ui::setText(a, "kh_name", "乙公司");
            ui::setText(a, "kh_lwje", "-"); // no number: said so, not read as 0
            boxes.expect("期初应收必须是数字！");
            ui::key(a, Qt::Key_F5);
            EXPECT_TRUE(a->isVisible());
            // An empty field counts as an opening amount of 0, which writes no voucher.
            ui::setText(a, "kh_lwje", "");
            // A new region typed while the panel shows no region: its 确定 keeps it.
            ui::click(a, "btnZone");
            ui::setText(a, "tZone", "华南新区");
            ui::key(a, Qt::Key_F5);
            EXPECT_FALSE(ui::isShown(a, "cxPanelZone"));
            EXPECT_EQ(ui::text(a, "tZone"), "华南新区");
            ui::key(a, Qt::Key_F5);
        });
        ui::click(list, "btn_Add");
    });
    // The code is one above the built-in 100001. The short code JGS is taken from the name, and
    // the level is stored both as code 1002 and as its name.
    EXPECT_EQ(kh("kh_sn||'|'||kh_jm||'|'||kt_sn||'|'||kt_name||'|'||z_name", "甲公司"), "100002|JGS|1002|二级|华东");
    // Warehouse code -1 is stored together with the name 所有仓库.
    EXPECT_EQ(kh("kh_uname||'|'||kh_usn||'|'||ck_sn||'|'||ck_name", "甲公司"), "张三,李四,|100002,100003,|-1|所有仓库");
    EXPECT_EQ(kh("kh_lwje", "甲公司"), "-50");
    // Saving the customer does not add the region made in the panel a second time.
    EXPECT_EQ(queryScalar("select count(*) from jxc_zone where z_name='华东'"), "1");
    EXPECT_EQ(ledger("jxc_ysyfk_dj", "100002"), "YS|期初应收款|-50|-50");
    EXPECT_EQ(ledger("jxc_ysyfk", "100002"), "YS|期初应收款|-50|-50");
    // The opening voucher is written already checked, with flag 1 and the logged-in admin as
    // checker.
    EXPECT_EQ(queryScalar("select k_note||k_check||k_checker from jxc_ysyfk_dj where k_ghskh='100002'"), "客户的期初应收款1admin");
    EXPECT_TRUE(queryScalar("select gl_djh from jxc_ysyfk where k_ghskh='100002'").startsWith("YS"));
    // An opening amount of 0 writes no voucher.
    EXPECT_EQ(kh("kh_sn||z_name", "乙公司"), "100003华南新区");
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk_dj where k_ghskh='100003'"), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk where k_ghskh='100003'"), "0");
}

TEST_F(CustomerTest, ModifyRenamesOwnRowsAndOpeningAmountWhileLatest)
{
    // addCustomer saves without any dialog. As the first customer after the built-in one, it gets
    // code 100002.
    CustomerEntry e;
    e.name = "甲公司";
    e.staff = {"张三", "王五"};
    e.lwje = -50;
    e.ktSn = "1001";
    const QString code = addCustomer(e);
    ASSERT_EQ(code, "100002");
    // Ledger rows of this customer, of another partner of the same name, and of another name.
    execSql("insert into jxc_goodslist (gl_flag,ghs_sn,ghs_name) values ('xs','100002','甲公司'),('cj','100077','甲公司'),"
            "('xs','100002','别家')");
    execSql("insert into jxc_xjyh (ghs_sn,ghs_name) values ('100002','甲公司'),('100077','甲公司')");

    inList([this](TF_Khgl *list) {
        ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_sn", "100002"));
        dialogs.expect("F_Khgl_Modi", [](QDialog *m) {
            EXPECT_EQ(ui::text(m, "kh_name"), "甲公司");
            EXPECT_EQ(ui::text(m, "comType"), "一级");
            EXPECT_EQ(ticked(m), QStringList({"张三", "王五"})); // exactly the bound staff
            EXPECT_TRUE(ui::find<QLineEdit>(m, "kh_lwje")->isEnabled());
            ui::setText(m, "kh_name", "甲集团");
            ui::setText(m, "kh_lwje", "-80");
            ui::key(m, Qt::Key_F5);
        });
        // A double click on the current row opens the same modify dialog as btn_Modi.
        emit list->grid->rowDoubleClicked(dmSet("Q_Khxx").currentRow());
        EXPECT_EQ(dmSet("Q_Khxx").text("kh_name"), "甲集团");
    });
    // The short code is rebuilt from the new name, giving JJT for 甲集团.
    EXPECT_EQ(kh("kh_sn||'|'||kh_jm", "甲集团"), "100002|JJT");
    EXPECT_EQ(rowsText(openSelect("select ghs_sn,ghs_name from jxc_goodslist order by id")),
              "100002|甲集团\n100077|甲公司\n100002|别家");
    EXPECT_EQ(rowsText(openSelect("select ghs_sn,ghs_name from jxc_xjyh where ghs_sn<>'' order by id")),
              "100002|甲集团\n100077|甲公司");
    // While the opening row is the customer's only ledger row, the new amount rewrites it in both
    // tables.
    EXPECT_EQ(ledger("jxc_ysyfk_dj", code), "YS|期初应收款|-80|-80");
    EXPECT_EQ(ledger("jxc_ysyfk", code), "YS|期初应收款|-80|-80");

    // Once a later ledger row exists the opening amount is locked.
    execSql("insert into jxc_ysyfk (gl_djh,k_type,k_ghskh,k_djlx,k_djtxt,k_yfje,k_ljje) values "
            "('XS2612120001','kh','100002','XS','销售单',10,-70)");
    inList([this](TF_Khgl *list) {
        ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_sn", "100002"));
        dialogs.expect("F_Khgl_Modi", [](QDialog *m) {
            EXPECT_FALSE(ui::find<QLineEdit>(m, "kh_lwje")->isEnabled());
            ui::key(m, Qt::Key_F5);
        });
        ui::click(list, "btn_Modi");
    });
    EXPECT_EQ(ledger("jxc_ysyfk", code), "YS|期初应收款|-80|-80\nXS|销售单|10|-70");

    // The built-in customer keeps its level and warehouse.
    inList([this](TF_Khgl *list) {
        // The built-in customer's level and warehouse combos are disabled. Its staff tree shows
        // only 默认员工 ticked.
        ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_sn", "100001"));
        dialogs.expect("F_Khgl_Modi", [](QDialog *m) {
            EXPECT_FALSE(ui::find<KeyedCombo>(m, "comType")->isEnabled());
            EXPECT_FALSE(ui::find<KeyedCombo>(m, "comCk")->isEnabled());
            EXPECT_EQ(ticked(m), QStringList({"默认员工"}));
            ui::key(m, Qt::Key_Escape);
        });
        ui::click(list, "btn_Modi");
    });
}

// What another workstation does while a dialog or question is open, and a
// balance the dialog shows rounded.
TEST_F(CustomerTest, ChangesMeanwhileAtAnotherWorkstation)
{
    CustomerEntry e;
    e.name = "甲公司";
    e.lwje = -50;
    const QString code = addCustomer(e);
    // The stored amount gets three decimals while the dialog shows two. A save that wrote back the
    // shown text would store -50.13.
    execSql("update jxc_khxx set kh_lwje=-50.125 where kh_sn=?", {code});
    for (const char *t : {"jxc_ysyfk", "jxc_ysyfk_dj"})
        execSql(QStringLiteral("update %1 set k_yfje=-50.125,k_ljje=-50.125 where k_ghskh=?").arg(QLatin1String(t)), {code});
    // Opens the list, stands on the customer and runs steps inside its modify dialog. code is
    // captured by value because the inner lambdas run later, inside openForm.
    auto modify = [this, code](std::function<void(QDialog *)> steps) {
        inList([&](TF_Khgl *list) {
            ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_sn", code));
            dialogs.expect("F_Khgl_Modi", steps);
            ui::click(list, "btn_Modi");
        });
    };
    // Saving other fields keeps the balance the box shows rounded.
    modify([](QDialog *m) {
        ui::setText(m, "kh_tele", "0571");
        ui::key(m, Qt::Key_F5);
    });
    EXPECT_EQ(kh("kh_lwje", "甲公司"), "-50.125");
    EXPECT_EQ(ledger("jxc_ysyfk", code), "YS|期初应收款|-50.125|-50.125");
    // A sale posted meanwhile: the new opening amount is refused, the rest saved.
    modify([this, code](QDialog *m) {
        EXPECT_TRUE(ui::find<QLineEdit>(m, "kh_lwje")->isEnabled());
        // The sale and the moved balance are written while the dialog is open, so the dialog still
        // shows the opening field enabled.
        execSql("insert into jxc_ysyfk (gl_djh,k_type,k_ghskh,k_djlx,k_djtxt,k_yfje,k_ljje) values "
                "('XS2612120001','kh',?,'XS','销售单',10,-40.125)", {code});
        execSql("update jxc_khxx set kh_lwje=-40.125 where kh_sn=?", {code});
        ui::setText(m, "kh_lwje", "-80");
        ui::setText(m, "kh_name", "甲集团");
        boxes.expect("该客户已发生过业务，期初应收不能修改！");
        // The first save refuses only the new opening amount and disables the field. The second
        // save then stores the rest, including the new name.
        ui::key(m, Qt::Key_F5);
        EXPECT_FALSE(ui::find<QLineEdit>(m, "kh_lwje")->isEnabled());
        ui::key(m, Qt::Key_F5);
    });
    // The balance keeps the value written meanwhile, and the opening rows keep -50.125 in both
    // tables.
    EXPECT_EQ(kh("kh_lwje", "甲集团"), "-40.125");
    EXPECT_EQ(ledger("jxc_ysyfk", code), "YS|期初应收款|-50.125|-50.125\nXS|销售单|10|-40.125");
    EXPECT_EQ(ledger("jxc_ysyfk_dj", code), "YS|期初应收款|-50.125|-50.125");
    // Business saved after the delete question is asked: the delete refuses.
    execSql("insert into jxc_xsd (gl_djh,kh_sn) values ('XD2612120001',?)", {code});
    // deletePartner checks for business itself, so a sales order written after the list was shown
    // still blocks the delete. refusalOf returns the text of the refusal.
    EXPECT_EQ(refusalOf([&] { deletePartner(PartnerKind::Customer, code); }), "该客户已发生过业务，不能删除！");
    EXPECT_EQ(kh("kh_sn", "甲集团"), code);
    // Deleted meanwhile: modify, disable and short code say so and write nothing.
    modify([this, code](QDialog *m) {
        // The row vanishes while the dialog is open. The save then reports kRowGone, closes the
        // dialog and does not create the typed region.
        execSql("delete from jxc_khxx where kh_sn=?", {code});
        ui::setText(m, "tZone", "新地区");
        boxes.expect(kRowGone);
        ui::key(m, Qt::Key_F5);
        EXPECT_FALSE(m->isVisible());
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_zone where z_name='新地区'"), "0");
    // A staff member deleted while ticked: said, and the tree drops him.
    dialogs.expect("F_Khgl_Add", [this](QDialog *a) {
        ui::setText(a, "kh_name", "丙公司");
        tick(a, "张三");
        tick(a, "王五");
        // The staff member is deleted after being ticked. The save refuses, the tree drops him,
        // and the next save stores 张三 alone.
        execSql("delete from jxc_user where u_name='王五'");
        boxes.expect("该员工已被删除，不能保存！");
        ui::key(a, Qt::Key_F5);
        EXPECT_EQ(ticked(a), QStringList({"张三"}));
        ui::key(a, Qt::Key_F5);
    });
    // The add dialog is opened on its own, without the list.
    openForm("TF_Khgl_Add");
    EXPECT_EQ(kh("kh_uname||kh_usn", "丙公司"), "张三,100002,");
    execSql("insert into jxc_khxx (kh_sn,kh_name,kt_sn) values ('100009','乙公司','1000')");
    inList([this](TF_Khgl *list) {
        ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_sn", "100009"));
        // The row is deleted after the list stands on it, so the disable action finds nothing to
        // update.
        execSql("delete from jxc_khxx where kh_sn='100009'");
        boxes.expect(kRowGone);
        list->actForbid->trigger();
        ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_sn", "100001"));
        // The built-in row is deleted by id from inside the short-code dialog, after the dialog
        // has opened on it.
        const qlonglong id = dmSet("Q_Khxx").idAt(dmSet("Q_Khxx").currentRow());
        dialogs.expect("F_Ghsgl_Jm", [id](QDialog *j) {
            execSql("delete from jxc_khxx where id=?", {id});
            ui::key(j, Qt::Key_F5);
        });
        boxes.expect(kRowGone);
        list->actJm->trigger();
        // After the refusal the list is reloaded, so the deleted customer can no longer be
        // located.
        EXPECT_FALSE(dmSet("Q_Khxx").locate("kh_sn", "100001")); // the list shows what is stored
    });
}

TEST_F(CustomerTest, LevelListHandsBackAndRenamesThroughItsDialog)
{
    CustomerEntry e;
    e.name = "零售甲";
    // With no ktSn given, the customer gets level 1000.
    addCustomer(e); // level 1000
    inList([this](TF_Khgl *list) {
        ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_name", "零售甲"));
        dialogs.expect("F_Khgl_Modi", [this](QDialog *m) {
            dialogs.expect("F_Khgl_Type", [this](QDialog *t) {
                t->grab();
                ASSERT_TRUE(dmSet("Q_Khtype").locate("kt_sn", "1003"));
                dialogs.expect("F_Khgl_Type_Sele", [](QDialog *d) {
                    ui::setText(d, "tname", "金牌");
                    ui::key(d, Qt::Key_F5);
                });
                // Renaming level 1003 through its own dialog updates the level list's dataset at
                // once.
                ui::click(t, "btnModi");
                EXPECT_EQ(dmSet("Q_Khtype").text("kt_name"), "金牌");
                ui::click(t, "btnOK");
            });
            ui::click(m, "btnType");
            // A level handed back for a customer of level 1000 leaves the combo as it is.
            EXPECT_EQ(ui::text(m, "comType"), "零售客户"); // a customer of level 1000 keeps it
            ui::key(m, Qt::Key_Escape);
        });
        ui::click(list, "btn_Modi");
    });
    EXPECT_EQ(queryScalar("select kt_name from jxc_khtype where kt_sn='1003'"), "金牌");
}

TEST_F(CustomerTest, DeleteGuardsAndOpeningRows)
{
    auto add = [](const QString &name, double lwje) {
        CustomerEntry e;
        e.name = name;
        e.lwje = lwje;
        return addCustomer(e);
    };
    // The three customers are one with no opening amount, one with 20 and one with -50. Only the
    // last is meant to be deleted.
    const QString sold = add("有销售", 0), paid = add("有收款", 20), fresh = add("新客户", -50);
    execSql("insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS2612120001',?)", {sold});
    // A collection voucher counts as business just as a sale does. paid also has its own opening
    // voucher, so it then has two voucher rows.
    execSql("insert into jxc_ysyfk_dj (gl_djh,k_type,k_ghskh,k_djlx,k_djtxt,k_yfje) values ('SK2612120001','kh',?,'SK','收款单',5)",
            {paid});
    // Business on the built-in customer is reported with the business message, not the built-in
    // one, because the business check runs first.
    execSql("insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS2612120002','100001')");
    const struct {
        QString code, message;
    } refused[] = {{sold, "该客户已发生过业务，不能删除！"},
                   {paid, "该客户已发生过业务，不能删除！"},
                   {"100001", "该客户已发生过业务，不能删除！"}}; // business comes first
    for (const auto &r : refused) {
        inList([&](TF_Khgl *list) {
            ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_sn", r.code));
            boxes.expect(r.message);
            ui::click(list, "btn_Dele");
        });
        // None of the refused deletes may remove the row.
        EXPECT_EQ(queryScalar("select count(*) from jxc_khxx where kh_sn=?", {r.code}), "1");
    }
    // Once the sale is gone, the built-in check is the one that refuses.
    execSql("delete from jxc_lsxsd where kh_sn='100001'");
    inList([this, fresh](TF_Khgl *list) {
        ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_sn", "100001"));
        boxes.expect("该客户为系统内置客户，不能删除！");
        ui::click(list, "btn_Dele");
        ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_sn", fresh));
        // Answering No to the question leaves the row. Answering Yes then deletes it and the grid
        // shrinks by one row.
        boxes.expect("您确定要删除当前客户吗！", Msg::Answer::No);
        ui::click(list, "btn_Dele");
        EXPECT_EQ(queryScalar("select count(*) from jxc_khxx where kh_sn=?", {fresh}), "1");
        boxes.expect("您确定要删除当前客户吗！", Msg::Answer::Yes);
        const int before = list->grid->rowCount();
        ui::click(list, "btn_Dele");
        EXPECT_EQ(list->grid->rowCount(), before - 1);
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_khxx where kh_sn=?", {fresh}), "0");
    // Deleting a customer also removes its opening rows from both ledger tables.
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk where k_ghskh=?", {fresh}), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk_dj where k_ghskh=?", {fresh}), "0");
    // Both of paid's voucher rows, the opening one and the collection, are still there.
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk_dj where k_ghskh=?", {paid}), "2"); // kept
}

TEST_F(CustomerTest, KeyBoxSearchDialogDisableShortCodeAndPrint)
{
    auto add = [](const QString &name, const QString &ktSn, const QString &zone, const QString &tele) {
        CustomerEntry e;
        e.name = name;
        e.ktSn = ktSn;
        e.zone = zone;
        e.tele = tele;
        addCustomer(e);
    };
    add("华山医疗", "1001", "省会地区", "0571-1");
    add("泰山器械", "1002", "省会地区", "0571-2");
    add("衡山药房", "1001", "其他区域", "0731-3");
    companyName = "测试公司";
    // The print command needs the khgl.fr3 template in the report folder under dir(), so it is
    // copied there.
    QDir().mkpath(dir() + "report");
    ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/khgl.fr3"), dir() + "report/khgl.fr3"));
    RecordingReportOutput out;
    inList([this](TF_Khgl *list) {
        // The key box matches the phone as well: 0571 finds 华山医疗 and 泰山器械.
        ui::setText(list, "tkey", "0571");
        ui::key(list, Qt::Key_F2);
        EXPECT_EQ(list->grid->rowCount(), 2);
        ui::setText(list, "tkey", "HSYL"); // short code
        ui::key(list, Qt::Key_F2);
        EXPECT_EQ(list->grid->rowCount(), 1);
        // Level (its current name, also for customers made by the dialogs) AND region.
        dialogs.expect("F_Khgl_Search", [](QDialog *s) {
            s->grab();
            ui::select(s, "comType", "一级");
            ui::select(s, "comZone", "省会地区");
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btn_Search");
        ASSERT_EQ(list->grid->rowCount(), 1);
        EXPECT_EQ(list->grid->cellText(0, "kh_name"), "华山医疗");
        // Printing covers only the filtered rows, so the preview checked at the end has no 泰山器械.
        ui::click(list, "btn_Prin");
        // Export: what the grid shows, in the format of the file's extension.
        dialogs.expectFile(dir() + "kh.xls");
        ui::click(list, "btn_Export");
        const Workbook::SheetData sheet = Workbook::openWorkbook(dir() + "kh.xls")->readSheet(0);
        ASSERT_GE(sheet.rows.size(), 2);
        // Row 0 holds the captions and row 1 the first grid row. The customer name is in column 1.
        EXPECT_EQ(sheet.rows[0][1].toString(), "客户名称");
        EXPECT_EQ(sheet.rows[1][1].toString(), "华山医疗");
        // Showing all lists the three added customers and the built-in one.
        list->actAll->trigger();
        EXPECT_EQ(list->grid->rowCount(), 4);

        // Disable: the menu item shows the current row's state.
        ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_name", "泰山器械"));
        // Opening the popup copies the current row's kh_forbid flag into the action's check mark.
        // Each trigger flips the flag.
        emit list->grid->popupAboutToShow();
        EXPECT_FALSE(list->actForbid->isChecked());
        list->actForbid->trigger(); // ticks it
        EXPECT_TRUE(dmSet("Q_Khxx").flag("kh_forbid"));
        emit list->grid->popupAboutToShow();
        EXPECT_TRUE(list->actForbid->isChecked());

        // Short code: upper case, cleaned.
        dialogs.expect("F_Ghsgl_Jm", [](QDialog *j) {
            // The dialog proposes the code derived from the name. The padded lower-case entry is
            // stored trimmed and upper case, as TSQX(1).
            EXPECT_EQ(ui::text(j, "tjm"), "TSQX");
            ui::setText(j, "tjm", " tsqx(1) ");
            ui::key(j, Qt::Key_F5);
        });
        list->actJm->trigger();
        dialogs.expect("F_Ghsgl_Jm", [](QDialog *j) {
            // Escape discards the typed code, so zzz is never stored.
            ui::setText(j, "tjm", "zzz");
            ui::key(j, Qt::Key_Escape);
        });
        list->actJm->trigger();
    });
    EXPECT_EQ(kh("kh_jm||kh_forbid", "泰山器械"), "TSQX(1)1");
    ASSERT_EQ(out.previewed.size(), 1);
    const QString text = out.previewed[0].text();
    EXPECT_TRUE(text.contains("客户信息") && text.contains("打印日期：") && text.contains("华山医疗")) << text.toStdString();
    EXPECT_FALSE(text.contains("泰山器械"));
    EXPECT_TRUE(text.contains("第1页"));
}

TEST_F(CustomerTest, EmptyListCommandsDoNothing)
{
    // Deleting every customer, the built-in one too, leaves the list with no current row.
    execSql("delete from jxc_khxx");
    inList([](TF_Khgl *list) {
        EXPECT_EQ(list->grid->rowCount(), 0);
        // Every row command is tried on the empty list, and none of them has an expected dialog or
        // box registered.
        for (const char *b : {"btn_Modi", "btn_Dele", "btn_Prin", "btn_Export"}) ui::click(list, b);
        list->actForbid->trigger();
        list->actJm->trigger();
    });
}

TEST_F(CustomerTest, WarehouseBindingNarrowsTheList)
{
    // Warehouse binding is turned on for operator 100009. ck_asn lists the allowed operator codes
    // with a trailing comma, so 分仓 is this operator's warehouse and 远仓 is not.
    csShtc = "1";
    roleSn = "100002";
    adminSn = "100009";
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','分仓','100009,'),('100003','远仓','100001,')");
    // There is one customer per case: one in the operator's warehouse, one in the other warehouse,
    // and one with level 9999 bound to all warehouses.
    execSql("insert into jxc_khxx (kh_sn,kh_name,kt_sn,ck_sn) values ('100002','本仓客户','1000','100002'),"
            "('100003','远仓客户','1000','100003'),('100004','无级别','9999','-1')");
    inList([](TF_Khgl *list) {
        EXPECT_TRUE(list->grid->visibleFields().contains("ck_name"));
        QStringList names;
        for (int r = 0; r < list->grid->rowCount(); ++r) names << list->grid->cellText(r, "kh_name");
        // Only the built-in customer and 本仓客户 remain. 远仓客户 and 无级别 are both left out.
        EXPECT_EQ(names, QStringList({"普通客户", "本仓客户"}));
    });
    // The dialogs' warehouse list: the operator's warehouses, then "所有仓库".
    csCgyh = "1";
    dialogs.expect("F_Khgl_Add", [](QDialog *a) {
        auto *ck = ui::find<KeyedCombo>(a, "comCk");
        EXPECT_TRUE(ck->isVisibleTo(a));
        QStringList items;
        for (int i = 0; i < ck->count(); ++i) items << ck->itemText(i) + ":" + ck->key(i);
        EXPECT_EQ(items, QStringList({"分仓:100002", "所有仓库:-1"}));
        ui::setText(a, "kh_name", "分仓新客户");
        ui::key(a, Qt::Key_F5);
    });
    openForm("TF_Khgl_Add");
    // Left at its first item, the combo stores the operator's warehouse 分仓.
    EXPECT_EQ(kh("ck_sn||ck_name", "分仓新客户"), "100002分仓");
}

// The duplicate probes compare the stored form of the name; No changes nothing.
TEST_F(CustomerTest, DuplicateNameProbes)
{
    // Each name holds quote, ampersand, bracket, percent or full-width characters. These either
    // need quoting in SQL or may be converted when the name is stored.
    const QStringList names{"O'Brien", "甲&乙(公司)", "100%医疗", "Ａ-Ｂ"};
    for (const QString &typed : names) {
        SCOPED_TRACE(typed.toStdString());
        CustomerEntry first;
        first.name = typed;
        // The first customer is the default one. The refused duplicate below also ticks default,
        // and answering No must leave the flag where it was.
        first.isDefault = true;
        const QString code = addCustomer(first);
        const QString count = queryScalar("select count(*) from jxc_khxx");
        inList([&](TF_Khgl *list) {
            boxes.expect("客户已经存在，确认重复添加吗？", Msg::Answer::No);
            dialogs.expect("F_Khgl_Add", [&](QDialog *a) {
                // The padded name still hits the duplicate question. After No the add dialog stays
                // open, and Escape abandons it.
                ui::setText(a, "kh_name", " " + typed + " ");
                ui::check(a, "chkDefault", true);
                ui::key(a, Qt::Key_F5);
                EXPECT_TRUE(a->isVisible());
                ui::key(a, Qt::Key_Escape);
            });
            ui::click(list, "btn_Add");
            // Renaming another customer to it asks as well.
            ASSERT_TRUE(dmSet("Q_Khxx").locate("kh_sn", "100001"));
            boxes.expect("客户已经存在，确认可以重复吗？", Msg::Answer::No);
            dialogs.expect("F_Khgl_Modi", [&](QDialog *m) {
                ui::setText(m, "kh_name", typed);
                ui::check(m, "chkDefault", true);
                ui::key(m, Qt::Key_F5);
                ui::key(m, Qt::Key_Escape);
            });
            ui::click(list, "btn_Modi");
        });
        EXPECT_EQ(queryScalar("select count(*) from jxc_khxx"), count);
        EXPECT_EQ(queryScalar("select kh_default from jxc_khxx where kh_sn=?", {code}), "True");
        // A name stored as typed (by the import) is found as well.
        execSql("update jxc_khxx set kh_name=? where kh_sn=?", {typed, code});
        EXPECT_TRUE(partnerNameTaken(PartnerKind::Customer, " " + typed, -1));
        EXPECT_EQ(queryScalar("select kh_name from jxc_khxx where kh_sn='100001'"), "普通客户");
    }
}

// An editor that writes the whole row back refuses when another workstation
// saved a change of one of its fields since it showed the row (and writes
// nothing); a balance the postings moved meanwhile is no such change.
TEST_F(CustomerTest, PartnerEditsRefuseAChangeSavedElsewhereMeanwhile)
{
    CustomerEntry ce;
    ce.name = "甲医院";
    const QString kh = addCustomer(ce);
    SupplierEntry se;
    se.values.insert("ghs_name", "乙公司");
    const QString ghs = addSupplier(se);
    // Each case gives the change saved meanwhile, a query over the changed field and the name, the
    // value expected afterwards, and whether the edit must be refused.
    struct Case {
        const char *what, *meanwhile, *check, *want;
        bool refused;
    } cases[] = {
        {"customer's phone", "update jxc_khxx set kh_tele='123' where kh_sn=?", "select kh_tele||kh_name from jxc_khxx where kh_sn=?", "123甲医院", true},
        {"customer's balance", "update jxc_khxx set kh_lwje=50 where kh_sn=?", "select kh_lwje||kh_name from jxc_khxx where kh_sn=?", "50甲医院(新)", false},
        {"supplier's phone", "update jxc_ghsxx set ghs_tele='456' where ghs_sn=?", "select ghs_tele||ghs_name from jxc_ghsxx where ghs_sn=?", "456乙公司", true},
        {"supplier's balance", "update jxc_ghsxx set ghs_lwje=7 where ghs_sn=?", "select ghs_lwje||ghs_name from jxc_ghsxx where ghs_sn=?", "7乙公司(新)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool customer = QString(c.what).startsWith("customer");
        const QString code = customer ? kh : ghs;
        // The stamp is taken before the change made meanwhile, just as a dialog would take it when
        // it showed the row.
        const QString seen = customer ? customerStamp(code) : supplierStamp(code, true);
        execSql(c.meanwhile, {code});
        CustomerEntry ce2 = ce;
        ce2.name = "甲医院(新)";
        SupplierEntry se2 = se;
        se2.values.insert("ghs_name", "乙公司(新)");
        // A refused edit throws Refusal with kRowChangedElsewhere and writes nothing, so the old
        // name stays. A balance change does not count, so the edit saves the new name and keeps
        // the new balance, for example "50甲医院(新)".
        try {
            if (customer) modifyCustomer(code, ce2, false, seen);
            else modifySupplier(code, se2, true, false, seen);
            EXPECT_FALSE(c.refused);
        } catch (const Refusal &r) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(r.text(), kRowChangedElsewhere);
        }
        EXPECT_EQ(queryScalar(c.check, {code}), c.want);
        // The name is restored so the next case starts from the same row.
        execSql(customer ? "update jxc_khxx set kh_name='甲医院' where kh_sn=?" : "update jxc_ghsxx set ghs_name='乙公司' where ghs_sn=?", {code});
    }
}
