// The product class tree: creating to the depth limit with the skipped keys,
// deleting, renaming, and moving classes with their codes, refusals and the
// all-or-nothing write.
#include "masterdata/class_tree.h"
#include "masterdata/product_classes.h"
#include "masterdata/tf_spxxgl_move.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

namespace {
class ClassTest : public AdminDbTest {
protected:
    // Adds a class row under the parent key with the given key and code.
    qint64 add(const QString &name, int key, int pid, const QString &sn)
    {
        execSql("insert into jxc_goodsclass (gc_name,gc_key,gc_pid,gc_cid,gc_sn,gc_jm) values (?,?,?,?,?,'')", {name, key, pid, key, sn});
        return queryScalar("select id from jxc_goodsclass where gc_key=?", {key}).toLongLong();
    }
    qint64 idOf(const QString &name) { return queryScalar("select id from jxc_goodsclass where gc_name=?", {name}).toLongLong(); }
    QString table()
    {
        return queryScalar("select group_concat(x,' ') from (select gc_name||':'||gc_key||':'||gc_pid||':'||gc_sn as x "
                           "from jxc_goodsclass order by gc_key)");
    }
};
} // namespace

TEST_F(ClassTest, CreateToTheDepthLimitSkippingKeysOfTen)
{
    ClassTree tree(ClassTree::Place::List);
    tree.reload();
    ASSERT_TRUE(tree.selectSn("1000"));
    QStringList codes;
    for (int i = 0; i < 4; ++i) {
        tree.createClass();
        codes << tree.selected().sn;
    }
    EXPECT_EQ(codes, (QStringList{"1000100", "1000100100", "1000100100100", "1000100100100100"}));
    boxes.expect(kClassTooDeep);
    tree.createClass();
    EXPECT_EQ(tree.selected().sn.size(), 16);

    for (int k = 7; k <= 19; ++k) add(QStringLiteral("类%1").arg(k), k, 1, QString::number(1000 + k));
    tree.reload();
    tree.createClass(); // under the selected root
    EXPECT_EQ(tree.selected().key, 21);
    EXPECT_EQ(tree.selected().cid, 21);
    EXPECT_EQ(tree.selected().name, kNewClassName);
    tree.renameSelected("  器械 ");
    EXPECT_EQ(queryScalar("select gc_name||gc_jm from jxc_goodsclass where gc_key=21"), "器械QX");
    EXPECT_EQ(tree.currentItem()->text(0), "器械");
    // The root offers only "create".
    tree.selectKey(1);
    emit tree.menu()->aboutToShow();
    EXPECT_TRUE(tree.actCreate->isEnabled());
    EXPECT_FALSE(tree.actDelete->isEnabled());
    EXPECT_FALSE(tree.actMove->isEnabled());
}

TEST_F(ClassTest, DeleteRefusalsAndTheSubtree)
{
    add("敷料", 3, 1, "1001");
    add("纱布", 4, 3, "1001100");
    add("棉纱", 5, 4, "1001100100");
    add("器械", 6, 1, "1002");
    execSql("insert into jxc_goods (g_sn,g_name,gc_sn) values ('1','纱布卷','1001100100')");
    ClassTree tree(ClassTree::Place::Dialog);
    tree.reload();
    for (const char *sn : {"", "1000"}) {
        tree.selectSn(sn);
        boxes.expect(kClassBuiltIn);
        tree.deleteSelected();
    }
    tree.selectSn("1001"); // its products lie two levels down
    boxes.expect(kClassHasGoods);
    tree.deleteSelected();
    execSql("delete from jxc_goods where g_sn='1'");
    boxes.expect(kClassDeleteQuestion, Msg::Answer::No);
    tree.deleteSelected();
    boxes.expect(kClassDeleteQuestion, Msg::Answer::Yes);
    tree.deleteSelected();
    EXPECT_EQ(table(), "所有类别:1:0: 默认类别:2:1:1000 器械:6:1:1002");
    EXPECT_EQ(tree.selected().key, 1);

    // Another workstation meanwhile: a product stored in the class after the
    // question keeps its class; a class already deleted there (read as key 0)
    // takes nothing with it; no class goes under a parent deleted there.
    const qint64 qx = idOf("器械");
    execSql("insert into jxc_goods (g_sn,g_name,gc_sn) values ('2','镊子','1002')");
    EXPECT_EQ(deleteClass(qx), kClassHasGoods);
    execSql("delete from jxc_goods");
    execSql("delete from jxc_goodsclass where id=?", {qx});
    EXPECT_EQ(deleteClass(qx), "");
    EXPECT_EQ(createClass(qx), kClassChoose);
    EXPECT_EQ(table(), "所有类别:1:0: 默认类别:2:1:1000");
}

TEST_F(ClassTest, SearchSelectsTheFirstMatchOrTheRoot)
{
    add("敷料", 3, 1, "1001");
    execSql("update jxc_goodsclass set gc_jm='FL' where gc_key=3");
    ClassTree tree(ClassTree::Place::List);
    tree.reload(2);
    tree.searchClass("fl");
    EXPECT_EQ(tree.selected().name, "敷料");
    tree.searchClass("所有");
    EXPECT_EQ(tree.selected().key, 1);
}

TEST_F(ClassTest, MovesRenumberCodesAndRefuseWhatCannotBe)
{
    add("敷料", 3, 1, "1001");
    add("纱布", 4, 3, "1001100");
    add("器械", 5, 1, "1002");
    add("钳", 6, 5, "1002100");
    add("a", 7, 6, "1002100100");
    add("b", 8, 7, "1002100100100"); // 13 characters
    add("孤类", 9, 1, "1003");
    execSql("insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid) values ('30000001','纱布卷','1001100',4)");

    // As a sub-class: codes of the subtree and of the products follow, product codes stay.
    EXPECT_EQ(moveClass(idOf("敷料"), idOf("钳"), MovePlace::Child), "");
    EXPECT_EQ(queryScalar("select gc_sn||'|'||gc_pid from jxc_goodsclass where gc_name='敷料'"), "1002100101|6");
    EXPECT_EQ(queryScalar("select gc_sn from jxc_goodsclass where gc_name='纱布'"), "1002100101100");
    EXPECT_EQ(queryScalar("select g_sn||'|'||gc_sn||'|'||gc_cid from jxc_goods where g_sn='30000001'"), "30000001|1002100101100|4");

    // 4 + 13 > 15: refused although the result would have 16 characters.
    EXPECT_EQ(moveClass(idOf("孤类"), idOf("b"), MovePlace::Child), "类别‘孤类’ 层数移动之后超过底层，不能移动到下级类别！");
    EXPECT_EQ(moveClass(idOf("孤类"), idOf("孤类"), MovePlace::After), kMoveSame);
    EXPECT_EQ(moveClass(idOf("孤类"), idOf("所有类别"), MovePlace::Before), kMoveRootSibling);
    // Below or beside its own sub-class: refused.
    EXPECT_EQ(moveClass(idOf("器械"), idOf("a"), MovePlace::Child), kMoveIntoOwn);
    EXPECT_EQ(moveClass(idOf("器械"), idOf("钳"), MovePlace::After), kMoveIntoOwn);

    // "同级下一行" of a class under another parent: to that parent, right after the target.
    const QString before = table();
    EXPECT_EQ(moveClass(idOf("孤类"), idOf("钳"), MovePlace::After), "");
    // Keys 7 and 8 move up by one (their children follow), the class takes 7.
    EXPECT_EQ(table(), "所有类别:1:0: 默认类别:2:1:1000 敷料:3:6:1002100101 纱布:4:3:1002100101100 器械:5:1:1002 "
                       "钳:6:5:1002100 孤类:7:5:1002101 a:8:6:1002100100 b:9:8:1002100100100")
        << before.toStdString();
}

TEST_F(ClassTest, AMoveThatFailsHalfWayChangesNothing)
{
    add("敷料", 3, 1, "1001");
    add("纱布", 4, 3, "1001100");
    add("器械", 5, 1, "1002");
    execSql("insert into jxc_goods (g_sn,g_name,gc_sn) values ('1','纱布卷','1001100')");
    db().execScript("create trigger refuse before update of gc_sn on jxc_goods begin select raise(abort,'磁盘已满'); end;");
    const QString before = table();
    EXPECT_THROW(moveClass(idOf("敷料"), idOf("器械"), MovePlace::After), SqlError);
    EXPECT_EQ(table(), before);
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodsclass where gc_key=-9999 or gc_pid=-9999"), "0");
}

TEST_F(ClassTest, MoveDialog)
{
    add("敷料", 3, 1, "1001");
    add("器械", 4, 1, "1002");
    dialogs.expect("F_Spxxgl_Move", [this](QDialog *d) {
        auto *m = static_cast<TF_Spxxgl_Move *>(d);
        EXPECT_EQ(ui::text(d, "lblSource"), "敷料");
        EXPECT_EQ(ui::text(d, "lblTarget"), "所有类别"); // the root until a class is clicked
        ui::select(d, "comLb", "同级下一行");
        boxes.expect(kMoveRootSibling);
        ui::click(d, "btnOK");
        ASSERT_TRUE(m->tree->selectSn("1002"));
        EXPECT_EQ(ui::text(d, "lblTarget"), "器械");
        ui::select(d, "comLb", "下级类别");
        boxes.expect(kMoveDone);
        d->grab();
        ui::click(d, "btnOK");
    });
    TF_Spxxgl_Move dlg(idOf("敷料"));
    EXPECT_EQ(dlg.showModal(), QDialog::Accepted);
    EXPECT_EQ(queryScalar("select gc_sn from jxc_goodsclass where gc_name='敷料'"), "1002100");
}
