// Grid layouts: the hint dialog, the popup command's two states, the layout
// file round trip and the design layout back when the file is gone.
#include "ui/grid_layouts.h"
#include "ui/tf_grid_msg.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {
class GridLayoutTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().execScript("create table t_list (id integer primary key autoincrement, a varchar(10), b varchar(10), c varchar(10))");
        ds.open("select * from t_list");
        design(grid);
    }
    void TearDown() override
    {
        resetLoginState();
        DbTest::TearDown();
    }
    void design(DataGrid &g)
    {
        g.setDataset(&ds);
        g.addColumn("a", "甲", 80);
        g.addColumn("b", "乙", 80);
        g.addColumn("c", "丙", 80);
        g.setAutoColumnWidth(true);
    }
    // The popup as the operator opens it: returns the command's caption.
    QString popup(DataGrid &g, QAction *cmd)
    {
        emit g.popupAboutToShow();
        return cmd->text();
    }
    Dataset ds{"Q_List"};
    DataGrid grid;
};
} // namespace

TEST_F(GridLayoutTest, HintThenSaveThenLoadAndDesignBack)
{
    QAction *cmd = addGridLayoutCommand(&grid, "test");
    loadGridLayout("test", &grid); // the form's activation; no file yet
    EXPECT_TRUE(grid.autoColumnWidth());

    // Cancelling the hint: automatic width off, but the flag stays empty.
    EXPECT_EQ(popup(grid, cmd), "定义列表布局(&B)");
    setFormFontSizeSource([] { return 24; });
    dialogs.expect("F_GridMsg", [](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), "列表信息界面布局调整操作提示");
        for (QLabel *l : d->findChildren<QLabel *>()) // the texts fit in the global font
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        ui::key(d, Qt::Key_Escape);
    });
    cmd->trigger();
    setFormFontSizeSource({});
    EXPECT_FALSE(grid.autoColumnWidth());
    EXPECT_EQ(gridMsgOk, "");
    EXPECT_EQ(popup(grid, cmd), "定义列表布局(&B)");

    // Confirming (F5): the command turns into the save.
    gridMsgOk = "stale"; // the hint's activation clears it first
    dialogs.expect("F_GridMsg", [](QDialog *d) {
        EXPECT_EQ(gridMsgOk, "");
        ui::key(d, Qt::Key_F5);
    });
    cmd->trigger();
    EXPECT_EQ(gridMsgOk, "1");
    EXPECT_EQ(popup(grid, cmd), "保存当前列表布局(&B)");

    QHeaderView *h = grid.view()->horizontalHeader();
    grid.setColumnWidth("a", 150);
    h->moveSection(h->visualIndex(2), 0);
    boxes.expect("布局调整成功！");
    cmd->trigger();
    EXPECT_EQ(gridMsgOk, "");
    const QString file = dir() + "Layout/test.ini";
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(gridLayoutPath("test"), file);

    // Another form's grid picks the layout up at its activation.
    DataGrid other;
    design(other);
    gridMsgOk = "1";
    loadGridLayout("test", &other);
    EXPECT_EQ(gridMsgOk, "");
    EXPECT_EQ(other.visibleFields(), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(other.columnWidth("a"), 150);
    EXPECT_FALSE(other.autoColumnWidth());

    // The file deleted: the next activation shows the design layout.
    QFile::remove(file);
    loadGridLayout("test", &other);
    EXPECT_EQ(other.visibleFields(), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(other.autoColumnWidth());
}

TEST_F(GridLayoutTest, WriteErrorShowsNoSuccess)
{
    QFile blocker(dir() + "Layout"); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    gridMsgOk = "1";
    EXPECT_THROW(saveGridLayout("test", &grid), std::exception);
    EXPECT_FALSE(boxes.sawText("布局调整成功！"));
}
