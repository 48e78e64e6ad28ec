// Warehouses from the registry entry "TF_Ckgl": the delete refusals in their
// order, default flags, renames into the ledger and the cash journal, the
// operator tree, the searches, printing and the kept rights.
#include "books/login_state.h"
#include "books/rights.h"
#include "masterdata/forms.h"
#include "masterdata/tf_ckgl.h"
#include "masterdata/warehouse_dialog.h"
#include "masterdata/warehouses.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>

namespace {
// Fixture for the warehouse list: each test starts on the administrator's book with the masterdata
// forms registered and two more operators, 100002 and 100003, both under role 100002, so the
// operator tree offers entries beside admin.
class WarehouseTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        registerMasterdataForms();
        // Both operators share role 100002; the add test later creates that role and signs in as
        // 100002, and the rename test ticks 100003.
        execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','小王','100002'),('100003','小张','100002')");
    }
    // Opens the list from the entry and runs the steps in it.
    void inList(const std::function<void(TF_Ckgl *)> &steps)
    {
        // Queued before openForm shows the list: it runs the steps, renders the list once with
        // grab, then closes it with Escape.
        dialogs.expect("F_Ckgl", [steps](QDialog *d) {
            steps(static_cast<TF_Ckgl *>(d));
            d->grab();
            ui::key(d, Qt::Key_Escape);
        });
        openForm("TF_Ckgl");
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // The column text is spliced into the statement, so callers also pass expressions such as
    // count(*) or a ||-joined row; only the sn is bound, and count(*) on a missing row gives "0".
    QString ck(const QString &col, const QString &sn)
    {
        return queryScalar(QStringLiteral("select %1 from jxc_ckxx where ck_sn=?").arg(col), {sn});
    }
    // Adds a warehouse through the add dialog.
    void addThroughDialog(TF_Ckgl *list, const QString &name, const QStringList &ops, bool isDefault)
    {
        // Queued before btnAdd is clicked; each operator is ticked by its shown name and must be
        // found in the tree, then F5 saves.
        dialogs.expect("F_Ckgl_Add", [=](QDialog *d) {
            auto *dlg = static_cast<WarehouseDialog *>(d);
            ui::setText(d, "tname", name);
            for (const QString &op : ops) EXPECT_TRUE(dlg->setOperatorTicked(op, true));
            ui::check(d, "chkDefault", isDefault);
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        ui::click(list, "btnAdd");
    }
};
} // namespace

TEST_F(WarehouseTest, DeleteRefusalsComeInOrder)
{
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_aname,ck_asn) values ('100002','二号库','admin,','100001,')");
    // A zero-quantity ledger row on the built-in warehouse, so both of its refusals apply at once.
    execSql("insert into jxc_goodslist (gl_flag,ck_sn,ck_name,gl_sl) values ('cj','100001','主仓库',0)");
    inList([this](TF_Ckgl *list) {
        ASSERT_EQ(list->grid->rowCount(), 2);
        // The name column's footer counts the rows.
        EXPECT_EQ(list->grid->footerText("ck_name"), "合计:2");
        // The built-in warehouse with ledger rows: the ledger message comes first.
        dmSet("Q_Ckxx").locate("ck_sn", "100001");
        boxes.expect(kCkHasLedger);
        ui::click(list, "btnDele");
        execSql("delete from jxc_goodslist");
        // With the ledger emptied the built-in warehouse is still refused, now by its own message,
        // so the ledger check comes before the built-in check.
        boxes.expect(kCkBuiltIn);
        ui::click(list, "btnDele");
        // A warehouse whose stock went back to zero still has its ledger rows.
        execSql("insert into jxc_goodslist (gl_flag,ck_sn,ck_name,gl_sl) values ('xs','100002','二号库',0)");
        dmSet("Q_Ckxx").locate("ck_sn", "100002");
        boxes.expect(kCkHasLedger);
        ui::click(list, "btnDele");
        execSql("delete from jxc_goodslist");
        // The question only comes once both refusals pass; No leaves the row.
        boxes.expect(kCkDeleteQuestion, Msg::Answer::No);
        ui::click(list, "btnDele");
        boxes.expect(kCkDeleteQuestion, Msg::Answer::Yes);
        ui::click(list, "btnDele");
        // Yes removes the grid row at once; the count taken after the list closes confirms the
        // table row is gone too.
        EXPECT_EQ(list->grid->rowCount(), 1);
    });
    EXPECT_EQ(ck("count(*)", "100002"), "0");
}

TEST_F(WarehouseTest, AddChecksDefaultFlagsAndRights)
{
    // Signed in as operator 100002 under role 100002, with csCgyh set to "1".
    csCgyh = "1";
    roleSn = "100002";
    adminSn = "100002";
    adminName = "小王";
    // The role's qtcz string is sixty '1' characters, so the right checked below turns on the
    // warehouse binding alone.
    execSql("insert into jxc_role (r_sn,r_name,qtcz) values ('100002','仓管',?)", {QString(60, '1')});
    // Every existing warehouse is bound to admin alone.
    execSql("update jxc_ckxx set ck_asn='100001,',ck_aname='admin,'");
    rightsChanged();
    EXPECT_FALSE(hasRight("qtcz", 5)); // bound to no warehouse yet
    inList([this](TF_Ckgl *list) {
        // Refusals leave every flag as it was.
        boxes.expect(kCkNameRequired);
        // Each F5 is refused while the dialog stays open: first for the empty name, then, with a
        // name typed, for no operator ticked; Escape then drops the entry.
        dialogs.expect("F_Ckgl_Add", [this](QDialog *d) {
            ui::check(d, "chkDefault", true);
            ui::key(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible());
            ui::setText(d, "tname", "二号库");
            boxes.expect(kCkOperatorRequired);
            ui::key(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible());
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(list, "btnAdd");
        // The default tick in the refused dialog did not take the default from 100001.
        EXPECT_EQ(ck("ck_default", "100001"), "True");

        // Spaces around the name and operators in reverse tree order: the stored row shows the
        // name trimmed and the operators reordered.
        addThroughDialog(list, " 二号库 ", {"小王", "admin"}, true);
        EXPECT_EQ(list->grid->rowCount(), 2);
        EXPECT_EQ(dmSet("Q_Ckxx").text("ck_sn"), "100002");
    });
    // Operators in tree order (by role), each followed by a comma.
    EXPECT_EQ(ck("ck_name||'|'||ck_aname||'|'||ck_asn||'|'||ck_jm||'|'||ck_pos", "100002"),
              "二号库|admin,小王,|100001,100002,|EHK|0");
    // Saving a new default clears it on 100001, leaving one default.
    EXPECT_EQ(queryScalar("select group_concat(ck_sn) from jxc_ckxx where ck_default<>0"), "100002");
    EXPECT_TRUE(hasRight("qtcz", 5)); // the binding was read again
}

TEST_F(WarehouseTest, RenameCarriesTheStoredNameIntoLedgerAndCashJournal)
{
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_aname,ck_asn,ck_fzr) values ('100002','二号库','admin,小赵,','100001,100009,','老李')");
    // The built-in warehouse's ledger row must keep its name through the rename.
    execSql("insert into jxc_goodslist (gl_flag,ck_sn,ck_name) values ('cj','100002','二号库'),('cj','100001','主仓库')");
    execSql("insert into jxc_xjyh (xj_kmmc,ck_name,xj_chk) values ('现金','二号库','1')");
    // tickZhang says whether 100003 still needs ticking; after the first save it is stored and
    // comes in ticked.
    auto rename = [this](TF_Ckgl *list, const QString &name, bool tickZhang) {
        dmSet("Q_Ckxx").locate("ck_sn", "100002");
        dialogs.expect("F_Ckgl_Modi", [=](QDialog *d) {
            auto *dlg = static_cast<WarehouseDialog *>(d);
            // 小赵 is no operator any more: not ticked, and dropped on saving.
            const QStringList ticked = tickZhang ? QStringList{"admin"} : QStringList{"admin", "小张"};
            EXPECT_EQ(dlg->tickedOperators(), ticked);
            if (tickZhang) dlg->setOperatorTicked("小张", true);
            ui::setText(d, "tname", name);
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        ui::click(list, "btnModi");
    };
    inList([&](TF_Ckgl *list) {
        // The ampersand, which Qt reads as a mnemonic marker in labels, must reach every copy as
        // typed.
        rename(list, "二号库&东", true);
        EXPECT_EQ(dmSet("Q_Ckxx").text("ck_name"), "二号库&东");
    });
    // As typed in the row, the ledger and the journal alike; the dropped operator is gone.
    EXPECT_EQ(ck("ck_name||'|'||ck_aname||'|'||ck_asn", "100002"), "二号库&东|admin,小张,|100001,100003,");
    EXPECT_EQ(queryScalar("select group_concat(ck_name,'|') from (select ck_name from jxc_goodslist order by id)"),
              "二号库&东|主仓库");
    EXPECT_EQ(queryScalar("select ck_name from jxc_xjyh where xj_kmmc='现金' and xj_chk='1' and ck_name<>''"), "二号库&东");
    // A later rename still finds every copy; the same name touches none.
    inList([&](TF_Ckgl *list) { rename(list, "东库", false); });
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where ck_name='东库'"), "1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where ck_name='东库'"), "1");
    // The ledger row now carries a name other than the stored one.
    execSql("update jxc_goodslist set ck_name='旧名' where ck_sn='100002'");
    // Saving the unchanged name writes no copies, so that ledger row keeps its other name.
    inList([&](TF_Ckgl *list) { rename(list, "东库", false); });
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where ck_name='旧名'"), "1");
}

TEST_F(WarehouseTest, AFailedRenameWritesNothing)
{
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_aname,ck_asn) values ('100002','二号库','admin,','100001,')");
    execSql("insert into jxc_goodslist (gl_flag,ck_sn,ck_name) values ('cj','100002','二号库')");
    db().execScript("drop table jxc_xjyh"); // the second copy fails
    Dataset &q = dmSet("Q_Ckxx");
    // An empty key loads every warehouse into the dataset that modifyWarehouse works on.
    searchWarehouses(q, "");
    WarehouseEntry e;
    e.name = "东库";
    e.operators = {"admin"};
    e.isDefault = true;
    // The entry also asks for default, so any partial write would show as a moved default flag.
    EXPECT_THROW(modifyWarehouse(q, "100002", e), SqlError);
    EXPECT_EQ(ck("ck_name", "100002"), "二号库");
    // Nothing of the attempted save remains, not even the steps before the failing journal update.
    EXPECT_EQ(ck("ck_default", "100001"), "True");
    EXPECT_EQ(queryScalar("select ck_name from jxc_goodslist"), "二号库");
}

TEST_F(WarehouseTest, ANamesakeAndAWarehouseDeletedMeanwhile)
{
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_aname,ck_asn) values ('100002','库','admin,','100001,'),"
            "('100003','库','admin,','100001,')");
    execSql("insert into jxc_goodslist (gl_flag,ck_sn,ck_name) values ('cj','100002','库'),('cj','100003','库')");
    Dataset &q = dmSet("Q_Ckxx");
    searchWarehouses(q, "");
    WarehouseEntry e;
    e.name = "东库";
    e.operators = {"admin"};
    // Renaming one warehouse leaves its namesake's ledger rows alone.
    EXPECT_EQ(modifyWarehouse(q, "100002", e), "");
    // The ledger update is tied to the renamed warehouse's sn, not only to its name.
    EXPECT_EQ(queryScalar("select group_concat(ck_sn||':'||ck_name,'|') from (select * from jxc_goodslist order by id)"),
              "100002:东库|100003:库");
    // A warehouse deleted at another workstation is not reported as saved.
    execSql("delete from jxc_ckxx where ck_sn='100003'");
    // Reported as gone instead of saved, and the other warehouse stays as renamed.
    EXPECT_EQ(modifyWarehouse(q, "100003", e), kCkGone);
    EXPECT_EQ(ck("ck_name", "100002"), "东库");
    // A posting that came after the question keeps the warehouse.
    EXPECT_EQ(deleteWarehouse(q, "100002"), kCkHasLedger);
    EXPECT_EQ(ck("ck_name", "100002"), "东库");
}

TEST_F(WarehouseTest, QuickSearchSearchDialogAndPrint)
{
    // The list prints from ckgl.fr3 in the book's report folder.
    QDir().mkpath(dir() + "report");
    ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/ckgl.fr3"), dir() + "report/ckgl.fr3"));
    companyName = "测试公司";
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_fzr,ck_tele,ck_address,ck_aname,ck_asn) values "
            "('100002','东区仓库','DQCK','老李','8801','东大街','admin,','100001,'),"
            "('100003','西区仓库','XQCK','老王','8802','西大街','admin,','100001,')");
    RecordingReportOutput out;
    inList([this](TF_Ckgl *list) {
        EXPECT_EQ(list->grid->rowCount(), 3);
        // xq matches the abbreviation XQCK; F2 runs the quick search.
        ui::setText(list, "tkey", "xq");
        ui::key(list, Qt::Key_F2);
        EXPECT_EQ(list->grid->rowCount(), 1);
        // btnSearch2 finds the phone number 8801.
        ui::setText(list, "tkey", "8801");
        ui::click(list, "btnSearch2");
        EXPECT_EQ(dmSet("Q_Ckxx").text("ck_name"), "东区仓库");
        // The address 大街 matches both added warehouses; running the dialog clears the quick-search
        // key.
        dialogs.expect("F_Ckgl_Search", [](QDialog *d) {
            ui::setText(d, "taddress", "大街");
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        ui::click(list, "btnSearch");
        EXPECT_EQ(ui::text(list, "tkey"), "");
        ASSERT_EQ(list->grid->rowCount(), 2);
        // In display order the higher sn, 100003, comes first.
        EXPECT_EQ(dmSet("Q_Ckxx").textAt(dmSet("Q_Ckxx").order()[0], "ck_sn"), "100003"); // newest first
        // Printing takes the filtered rows, so the preview holds the west warehouse and not the
        // built-in one.
        ui::click(list, "btnPrin");
        list->actAll->trigger();
        EXPECT_EQ(list->grid->rowCount(), 3);
    });
    ASSERT_EQ(out.previewed.size(), 1);
    const QString text = out.previewed[0].text();
    // The title joins companyName with the report's heading.
    EXPECT_TRUE(text.contains("测试公司仓库信息")) << text.toStdString();
    EXPECT_TRUE(text.contains("西区仓库"));
    EXPECT_FALSE(text.contains("主仓库"));
}
