// Suppliers: the list opened by its entry with the licence columns, the full
// and short dialogs, supplier types and regions, copying a customer, short
// codes, deleting with the photo files.
#include "base/clock.h"
#include "books/login_state.h"
#include "masterdata/customers.h"
#include "masterdata/photos.h"
#include "masterdata/suppliers.h"
#include "masterdata/tf_ghsgl.h"
#include "masterdata/tf_ghsgl_modi.h"
#include "masterdata/tf_ghsgl_type.h"
#include "masterdata/tf_zone.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {
class SupplierTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // Pins now to 2026-03-15 09:00, so every date default checked below follows from it: the
        // add dialog offers 2046-03-15 for ghs_yyrq, 2031-03-15 for ghs_gsprq and the day itself
        // for ghs_wtrrq1.
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    }
    // Reads one expression from the supplier row found by name. cols is pasted into the SQL, so a
    // concatenation such as a||'|'||b checks several columns in one string.
    QString ghs(const QString &cols, const QString &name)
    {
        return queryScalar(QStringLiteral("select %1 from jxc_ghsxx where ghs_name=?").arg(cols), {name});
    }
    // Queues the steps to run inside the supplier list and closes it with Escape afterwards. The
    // expectation is queued before openForm because the list runs modally and would otherwise
    // block.
    void inList(std::function<void(TF_Ghsgl *)> steps)
    {
        dialogs.expect("F_Ghsgl", [steps](QDialog *d) {
            // grab() renders the dialog into a pixmap, so it is laid out as on screen before the
            // steps touch its widgets.
            d->grab();
            steps(static_cast<TF_Ghsgl *>(d));
            ui::key(d, Qt::Key_Escape);
        });
        openForm("TF_Ghsgl");
    }
};
} // namespace

TEST_F(SupplierTest, AddWithLicenceDefaultsLongTermTypeAndPhotos)
{
    QString photoKey;
    // Stands in for the photo form: it records the key it is opened with and answers 1.
    registerForm("TF_Cgjh_Pic", [&photoKey](QWidget *, const QVariant &key) {
        photoKey = key.toString();
        return QVariant(1);
    });
    // With the licence parameter on, the list shows the licence columns and the add dialog shows
    // their fields.
    sysParams.supplierLicences = true;
    inList([this](TF_Ghsgl *list) {
        EXPECT_TRUE(list->grid->visibleFields().contains("ghs_gsp"));
        dialogs.expect("F_Ghsgl_Add", [this](QDialog *a) {
            EXPECT_TRUE(ui::isShown(a, "ghs_gsp"));
            EXPECT_TRUE(ui::isShown(a, "chkPic"));
            // A supplier not yet saved gets only the checkbox that asks for photos after the save,
            // not the photo button.
            EXPECT_FALSE(ui::isShown(a, "btnPic"));
            EXPECT_EQ(ui::find<QDateEdit>(a, "ghs_yyrq")->date(), QDate(2046, 3, 15));
            EXPECT_EQ(ui::find<QDateEdit>(a, "ghs_gsprq")->date(), QDate(2031, 3, 15));
            EXPECT_EQ(ui::find<QDateEdit>(a, "ghs_wtrrq1")->date(), QDate(2026, 3, 15));
            // A 40-character name; its short code is stored cut to 32 characters, as checked
            // below.
            ui::setText(a, "ghs_name", QString(40, QChar(0x6C5F))); // 40 × 江
            // The apostrophe is stored as ‘, while the ASCII parentheses stay as typed in this
            // dialog.
            ui::setText(a, "ghs_address", "杭州(西湖)'路");
            ui::setText(a, "ghs_gsp", "GSP-1");
            // A new type through the type list; 退出 hands it back.
            dialogs.expect("F_Ghsgl_Type", [](QDialog *t) {
                t->grab();
                ui::click(t, "btnAdd");
                ui::setText(t, "tname", "D级供货商");
                ui::check(t, "chkDefault", true);
                ui::click(t, "btnSave");
                ui::click(t, "btnExit");
            });
            ui::click(a, "btnType");
            EXPECT_EQ(ui::text(a, "comType"), "D级供货商");
            // chkCq marks the business licence as long-term, so ghs_yyrq is saved as 9999-12-31
            // instead of the 2046 default.
            ui::check(a, "chkCq", true);
            // With this checked, the photo form opens after the save with the key ghs followed by
            // the new code, here ghs100002.
            ui::check(a, "chkPic", true);
            // An opening payable of 120 writes one YF document in jxc_ysyfk_dj and one jxc_ysyfk
            // balance row for the supplier.
            ui::setText(a, "ghs_lwje", "120");
            ui::key(a, Qt::Key_F5);
        });
        ui::click(list, "btn_Add");
        // The built-in supplier holds 100001, so the first one added gets 100002.
        EXPECT_EQ(dmSet("Q_Ghsxx").text("ghs_sn"), "100002");
    });
    const QString name(40, QChar(0x6C5F));
    EXPECT_EQ(photoKey, "ghs100002");
    EXPECT_EQ(ghs("ghs_sn", name), "100002");
    EXPECT_EQ(ghs("ghs_jm", name), QString(32, 'J'));
    EXPECT_EQ(ghs("ghs_address", name), "杭州(西湖)‘路");
    // ghs_wtrrq2 was never touched on the dialog and still comes out as 2031-03-15, five years
    // after the pinned date.
    EXPECT_EQ(ghs("ghs_yyrq||'|'||ghs_gsprq||'|'||ghs_wtrrq1||'|'||ghs_wtrrq2", name),
              "9999-12-31|2031-03-15|2026-03-15|2031-03-15");
    EXPECT_EQ(ghs("gt_name||'|'||ghs_gsp||'|'||ghs_lwje||'|'||ghs_jy", name), "D级供货商|GSP-1|120|0");
    // Checking chkDefault on the new type clears the flag on the others, leaving exactly one
    // default type.
    EXPECT_EQ(queryScalar("select gt_default from jxc_ghstype where gt_name='D级供货商'"), "True");
    EXPECT_EQ(queryScalar("select count(*) from jxc_ghstype where gt_default=1"), "1");
    EXPECT_EQ(rowsText(openSelect("select k_djlx,k_djtxt,k_yfje,k_note from jxc_ysyfk_dj where k_type='ghs'")),
              "YF|期初应付款|120|供货商的期初应付款");
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk where k_type='ghs' and k_ghskh='100002'"), "1");
}

TEST_F(SupplierTest, LicenceColumnsAndFieldsFollowTheParameter)
{
    sysParams.supplierLicences = false;
    inList([this](TF_Ghsgl *list) {
        const QStringList shown = list->grid->visibleFields();
        for (const char *hidden : {"ghs_xkzh", "ghs_zczh", "ghs_gsp", "ghs_gmp", "ghs_zlrzqk", "ghs_frno", "ghs_ypjyxkz",
                                   "ghs_spjyxkz", "ghs_shr"})
            EXPECT_FALSE(shown.contains(hidden)) << hidden;
        // These licence columns stay visible whatever the parameter says.
        for (const char *kept : {"ghs_wtsh", "ghs_zlbzxy", "ghs_ylqxxkz", "ghs_elbapz"}) EXPECT_TRUE(shown.contains(kept)) << kept;
        dialogs.expect("F_Ghsgl_Add", [](QDialog *a) {
            EXPECT_FALSE(ui::isShown(a, "ghs_gsp"));
            EXPECT_FALSE(ui::isShown(a, "ghs_gsprq"));
            EXPECT_TRUE(ui::isShown(a, "ghs_ylqxxkz"));
            ui::setText(a, "ghs_name", "隐藏字段");
            ui::key(a, Qt::Key_F5);
        });
        ui::click(list, "btn_Add");
    });
    // The hidden fields are still saved with their defaults: ghs_gsp empty, ghs_gsprq at five
    // years, and ghs_yyrq at twenty years because chkCq was left unchecked.
    EXPECT_EQ(ghs("ghs_gsp||'|'||ghs_gsprq||'|'||ghs_yyrq", "隐藏字段"), "|2031-03-15|2046-03-15");
}

TEST_F(SupplierTest, ModifyBothDialogsRenamesAndOpeningPayable)
{
    // Supplier 100002 starts with an opening payable of 30. Two goods-list rows carry its name: a
    // 'cj' row with its code, and an 'xs' row with another code.
    SupplierEntry e;
    e.values["ghs_name"] = "乙供应";
    e.values["ghs_note"] = "旧备注";
    e.lwje = 30;
    const QString code = addSupplier(e);
    execSql("insert into jxc_goodslist (gl_flag,ghs_sn,ghs_name) values ('cj',?,'乙供应'),('xs','100099','乙供应')", {code});
    inList([this](TF_Ghsgl *list) {
        ASSERT_TRUE(dmSet("Q_Ghsxx").locate("ghs_sn", "100002"));
        dialogs.expect("F_Ghsgl_Add", [](QDialog *m) {
            // For a saved supplier the photo button replaces the checkbox, and the opening payable
            // stays editable.
            EXPECT_TRUE(ui::isShown(m, "btnPic"));
            EXPECT_FALSE(ui::isShown(m, "chkPic"));
            EXPECT_TRUE(ui::find<QLineEdit>(m, "ghs_lwje")->isEnabled());
            ui::setText(m, "ghs_name", "乙供应链");
            // Raising the payable from 30 to 45 rewrites both k_yfje and k_ljje, in jxc_ysyfk and
            // in jxc_ysyfk_dj alike.
            ui::setText(m, "ghs_lwje", "45");
            ui::key(m, Qt::Key_F5);
        });
        ui::click(list, "btn_Modi");
        EXPECT_EQ(dmSet("Q_Ghsxx").text("ghs_name"), "乙供应链");
        // The built-in supplier: warehouse locked; its type, not among the
        // types, is shown and kept by a save (it was wiped).
        ASSERT_TRUE(dmSet("Q_Ghsxx").locate("ghs_sn", "100001"));
        dialogs.expect("F_Ghsgl_Add", [](QDialog *m) {
            EXPECT_FALSE(ui::find<KeyedCombo>(m, "comCk")->isEnabled());
            EXPECT_EQ(ui::find<KeyedCombo>(m, "comType")->currentText(), "经营企业");
            ui::setText(m, "ghs_tele", "0571-8");
            ui::key(m, Qt::Key_F5);
        });
        ui::click(list, "btn_Modi");
    });
    EXPECT_EQ(ghs("gt_name||'|'||ghs_tele", "普通供货商"), "经营企业|0571-8");
    // The rename reaches only the 'cj' row matched by code; the 'xs' row for 100099 keeps the old
    // name.
    EXPECT_EQ(rowsText(openSelect("select ghs_sn,ghs_name from jxc_goodslist order by id")), "100002|乙供应链\n100099|乙供应");
    EXPECT_EQ(queryScalar("select k_yfje||'|'||k_ljje from jxc_ysyfk where k_ghskh='100002'"), "45|45");
    EXPECT_EQ(queryScalar("select k_yfje||'|'||k_ljje from jxc_ysyfk_dj where k_ghskh='100002'"), "45|45");

    // The short dialog: note cut to 64, short code not cut, licence number as typed.
    dialogs.expect("F_Ghsgl_Modi", [](QDialog *m) {
        m->grab();
        EXPECT_EQ(ui::text(m, "ghs_name"), "乙供应链");
        // 100 characters of note, cut to 64 on save.
        ui::setText(m, "ghs_note", QString(100, QChar(0x5907)));
        // Unlike the address, the licence number keeps its apostrophe.
        ui::setText(m, "ghs_xkzh", "X'1");
        // This dialog stores ASCII parentheses full-width, giving 路（1）.
        ui::setText(m, "ghs_address", "路(1)");
        ui::key(m, Qt::Key_F5);
    });
    openForm("TF_Ghsgl_Modi", nullptr, "100002");
    // ghs_jm is rebuilt from the new name as YGYL, and it is not cut.
    EXPECT_EQ(ghs("length(ghs_note)||'|'||ghs_xkzh||'|'||ghs_address||'|'||ghs_jm", "乙供应链"), "64|X'1|路（1）|YGYL");
}

TEST_F(SupplierTest, DuplicateNameProbesChangeNothing)
{
    // Names with a quote, an ampersand and a percent sign, each probed for duplicates in all three
    // dialogs; answering No must leave every row as it was.
    for (const QString &typed : {QStringLiteral("O'Neil"), QStringLiteral("丙&丁"), QStringLiteral("50%")}) {
        SCOPED_TRACE(typed.toStdString());
        SupplierEntry e;
        e.values["ghs_name"] = typed;
        // The existing supplier is the default. The later check shows that an aborted add with
        // chkDefault checked does not clear that flag.
        e.isDefault = true;
        const QString code = addSupplier(e);
        const QString count = queryScalar("select count(*) from jxc_ghsxx");
        inList([&](TF_Ghsgl *list) {
            boxes.expect("供货商名称已经存在，确认重复添加吗？", Msg::Answer::No);
            dialogs.expect("F_Ghsgl_Add", [&](QDialog *a) {
                // The trailing space still matches the stored name, so names are compared trimmed.
                ui::setText(a, "ghs_name", typed + " ");
                ui::check(a, "chkDefault", true);
                ui::key(a, Qt::Key_F5);
                // The dialog is still open after the refused save, so Escape closes it.
                ui::key(a, Qt::Key_Escape);
            });
            ui::click(list, "btn_Add");
            ASSERT_TRUE(dmSet("Q_Ghsxx").locate("ghs_sn", "100001"));
            // Renaming the built-in 100001 to the taken name asks with the full dialog's own
            // wording.
            boxes.expect("供货商名称已经存在，确认重复吗？", Msg::Answer::No);
            dialogs.expect("F_Ghsgl_Add", [&](QDialog *m) {
                ui::setText(m, "ghs_name", typed);
                ui::key(m, Qt::Key_F5);
                ui::key(m, Qt::Key_Escape);
            });
            ui::click(list, "btn_Modi");
        });
        // The short dialog asks with a third wording.
        boxes.expect("供货商名称已经存在，确认可以重复吗？", Msg::Answer::No);
        dialogs.expect("F_Ghsgl_Modi", [&](QDialog *m) {
            ui::setText(m, "ghs_name", typed);
            ui::key(m, Qt::Key_F5);
            ui::key(m, Qt::Key_Escape);
        });
        openForm("TF_Ghsgl_Modi", nullptr, "100001");
        EXPECT_EQ(queryScalar("select count(*) from jxc_ghsxx"), count);
        EXPECT_EQ(queryScalar("select ghs_default from jxc_ghsxx where ghs_sn=?", {code}), "True");
        EXPECT_EQ(queryScalar("select ghs_name from jxc_ghsxx where ghs_sn='100001'"), "普通供货商");
    }
}

TEST_F(SupplierTest, CopyFromCustomerAndShortCode)
{
    CustomerEntry c;
    c.name = "双向伙伴";
    c.lxr = "赵";
    c.tele = "123";
    c.zone = "省会地区";
    c.ktSn = "1002";
    c.ktName = "二级";
    c.lwje = 99;
    // The customer brings a level, region, contact and opening amount; the checks below show which
    // ones the copy carries over.
    addCustomer(c);
    inList([this](TF_Ghsgl *list) {
        dialogs.expect("F_Ghsgl_Copy", [](QDialog *d) {
            d->grab();
            // The key SXHB narrows the customer list to 双向伙伴, and F5 copies it.
            ui::setText(d, "tkey", "SXHB");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(list, "btn_Copy");
        EXPECT_EQ(dmSet("Q_Ghsxx").text("ghs_name"), "双向伙伴");
        // A second copy is refused.
        boxes.expect("供货商已经存在！");
        dialogs.expect("F_Ghsgl_Copy", [](QDialog *d) {
            ui::setText(d, "tkey", "双向");
            ui::key(d, Qt::Key_F5);
            // Refused, so the copy dialog stays open.
            EXPECT_TRUE(d->isVisible());
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(list, "btn_Copy");
        // Short code typed in lower case.
        dialogs.expect("F_Ghsgl_Jm", [](QDialog *j) {
            // Lower-case input is stored upper-case, as SXHB2.
            ui::setText(j, "tjm", "sxhb2");
            ui::key(j, Qt::Key_F5);
        });
        list->actJm->trigger();
        // A customer deleted since the copy dialog read them.
        dialogs.expect("F_Ghsgl_Copy", [this](QDialog *d) {
            ui::setText(d, "tkey", "普通");
            execSql("delete from jxc_khxx where kh_sn='100001'");
            // The row still shown in the grid is gone from the database. F5 reports kRowGone and
            // empties the grid instead of copying.
            boxes.expect(kRowGone);
            ui::key(d, Qt::Key_F5);
            EXPECT_EQ(ui::find<DataGrid>(d, "grid")->rowCount(), 0);
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(list, "btn_Copy");
    });
    // The copy takes the customer's level name as its type, and takes the region and the contact.
    // It does not take the opening amount: ghs_lwje is 0 and no jxc_ysyfk row is written.
    EXPECT_EQ(ghs("ghs_sn||'|'||gt_name||'|'||z_name||'|'||ghs_lxr||'|'||ghs_lwje||'|'||ghs_jm", "双向伙伴"),
              "100002|二级|省会地区|赵|0|SXHB2");
    // The copy has no licence dates: saving it gives only the one picked.
    inList([this](TF_Ghsgl *list) {
        ASSERT_TRUE(dmSet("Q_Ghsxx").locate("ghs_name", "双向伙伴"));
        dialogs.expect("F_Ghsgl_Add", [](QDialog *a) {
            // Only the entrusted date is set. The save leaves the other licence dates empty and
            // does not fill them with defaults.
            ui::find<QDateEdit>(a, "ghs_wtrq")->setDate(QDate(2027, 6, 30));
            ui::key(a, Qt::Key_F5);
        });
        ui::click(list, "btn_Modi");
    });
    // ... and keeps its type, which the type list does not hold.
    EXPECT_EQ(ghs("ghs_wtrq||'|'||ghs_yyrq||'|'||ghs_xkrq||'|'||ghs_wtrrq1||'|'||gt_name", "双向伙伴"), "2027-06-30||||二级");
    EXPECT_EQ(queryScalar("select count(*) from jxc_ghsxx where ghs_name='双向伙伴'"), "1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk where k_type='ghs'"), "0");
}

TEST_F(SupplierTest, DeleteGuardAndPhotoFiles)
{
    SupplierEntry e;
    e.values["ghs_name"] = "有进货";
    const QString bought = addSupplier(e);
    e.values["ghs_name"] = "有订单";
    const QString ordered = addSupplier(e);
    // A purchase receipt and a purchase order tie these two suppliers to business, which blocks
    // deleting them.
    execSql("insert into jxc_jhd (gl_djh,ghs_sn) values ('CJ2603150001',?)", {bought});
    execSql("insert into jxc_cgd (gl_djh,ghs_sn) values ('CD2603150001',?)", {ordered});
    e.values["ghs_name"] = "可删除";
    // A negative opening payable of -10; its balance row has to go along with the supplier.
    e.lwje = -10;
    const QString fresh = addSupplier(e);
    QDir().mkpath(dir() + "picture");
    // Photo files 1 and 3, named ghs<code>_<n>.jpg under picture/. The delete must remove both
    // even though number 2 is missing.
    for (int i : {1, 3}) {
        QFile f(dir() + QStringLiteral("picture/ghs%1_%2.jpg").arg(fresh).arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    inList([&](TF_Ghsgl *list) {
        for (const QString &code : {bought, ordered}) {
            ASSERT_TRUE(dmSet("Q_Ghsxx").locate("ghs_sn", code));
            boxes.expect("该供货商已发生过业务，不能删除！");
            ui::click(list, "btn_Dele");
        }
        ASSERT_TRUE(dmSet("Q_Ghsxx").locate("ghs_sn", "100001"));
        boxes.expect("该供货商为系统内置供货商，不能删除！");
        ui::click(list, "btn_Dele");
        ASSERT_TRUE(dmSet("Q_Ghsxx").locate("ghs_sn", fresh));
        boxes.expect("您确定要删除当前供货商吗！", Msg::Answer::Yes);
        ui::click(list, "btn_Dele");
    });
    // Only the fresh supplier was removed; the refused ones and the built-in one remain.
    EXPECT_EQ(queryScalar("select group_concat(ghs_sn) from jxc_ghsxx"), "100001," + bought + "," + ordered);
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk where k_ghskh=?", {fresh}), "0");
    for (const QString &f : photoFiles(supplierPhotoKey(fresh))) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
}

TEST_F(SupplierTest, RegionListTypesAndSearch)
{
    // A type-B supplier in 地市区域 and a customer in 其他区域 put both regions in use.
    execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,gt_name,z_name) values ('100002','用地区','B级供货商','地市区域')");
    CustomerEntry c;
    c.name = "客户用地区";
    c.zone = "其他区域";
    addCustomer(c);
    dialogs.expect("F_Zone", [this](QDialog *z) {
        z->grab();
        Dataset &q = dmSet("Q_Zone");
        // Typing a key filters the region grid at once; qt leaves one row.
        ui::setText(z, "tKey", "qt");
        EXPECT_EQ(ui::find<DataGrid>(z, "grid")->rowCount(), 1);
        ui::setText(z, "tKey", "zzz"); // nothing shown: nothing to change or delete
        ui::click(z, "btnDele");
        ui::click(z, "btnModi");
        EXPECT_FALSE(ui::isShown(z, "RzPanel_Operate"));
        ui::setText(z, "tKey", "");
        for (const char *used : {"地市区域", "其他区域"}) {
            ASSERT_TRUE(q.locate("z_name", used));
            // The same refusal comes whether a supplier or a customer uses the region.
            boxes.expect("该地区供货商在使用，不能删除！");
            ui::click(z, "btnDele");
        }
        ASSERT_TRUE(q.locate("z_name", "省会地区"));
        boxes.expect("您确定要删除当前地区吗！", Msg::Answer::Yes);
        ui::click(z, "btnDele");
        // Modify: a default region is the only default.
        ASSERT_TRUE(q.locate("z_name", "其他区域"));
        // The edit applies to the row that was current when Modify was pressed. Moving to 地市区域
        // before Save does not redirect it, as the counts below show.
        ui::click(z, "btnModi");
        ui::check(z, "chkDefault", true);
        ui::setText(z, "tname", "其它区域");
        ASSERT_TRUE(q.locate("z_name", "地市区域")); // another row clicked meanwhile
        ui::click(z, "btnSave");
        ui::click(z, "btnAdd");
        // Saving an empty new region is refused; Cancel then drops the unsaved row.
        boxes.expect("地区名称必须填写！");
        ui::click(z, "btnSave");
        ui::click(z, "btnCancel");
        ui::click(z, "btnExit");
    });
    {
        TF_Zone zones;
        zones.showModal();
    }
    EXPECT_EQ(queryScalar("select count(*) from jxc_zone where z_name='省会地区'"), "0");
    EXPECT_EQ(queryScalar("select group_concat(z_name) from jxc_zone where z_default=1"), "其它区域");
    EXPECT_EQ(queryScalar("select z_name from jxc_khxx where kh_name='客户用地区'"), "其他区域"); // a rename stays in the list
    EXPECT_EQ(queryScalar("select count(*) from jxc_zone where z_name='地市区域'"), "1");
    // A region or type named meanwhile at another workstation is not deleted.
    const QString id = queryScalar("select id from jxc_zone where z_name='其它区域'");
    // The customer now uses the renamed region, so deleteZone checks the database and refuses,
    // although the dialog never saw this use.
    execSql("update jxc_khxx set z_name='其它区域' where kh_name='客户用地区'");
    EXPECT_EQ(refusalOf([&] { deleteZone(id.toLongLong()); }), "该地区供货商在使用，不能删除！");
    // C级供货商 is put in use behind the type list's back; deleteGhsType still refuses.
    execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,gt_name) values ('100003','新类型用','C级供货商')");
    EXPECT_EQ(refusalOf([] { deleteGhsType(queryScalar("select id from jxc_ghstype where gt_name='C级供货商'").toLongLong()); }),
              "该类型供货商在使用，不能删除！");
    EXPECT_EQ(queryScalar("select count(*) from jxc_zone where z_name='其它区域'"), "1");

    dialogs.expect("F_Ghsgl_Type", [this](QDialog *t) {
        t->grab();
        ASSERT_TRUE(dmSet("Q_GhsType").locate("gt_name", "B级供货商"));
        boxes.expect("该类型供货商在使用，不能删除！");
        ui::click(t, "btnDele");
        ui::key(t, Qt::Key_Escape);
    });
    TF_Ghsgl_Type types;
    types.showModal();
    EXPECT_FALSE(types.handedBack); // Esc hands nothing back

    inList([this](TF_Ghsgl *list) {
        dialogs.expect("F_Ghsgl_Search", [](QDialog *s) {
            // Searching by type B finds only the supplier inserted at the start.
            ui::select(s, "comType", "B级供货商");
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btn_Search");
        ASSERT_EQ(list->grid->rowCount(), 1);
        EXPECT_EQ(list->grid->cellText(0, "ghs_name"), "用地区");
    });
}
