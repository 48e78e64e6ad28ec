// Datasets: navigation, filters, and edits written through to the table by id.
#include "ui/dataset.h"
#include "base/refusal.h"
#include "tests/support/test_support.h"

#include <QAbstractItemModelTester>

namespace {
class DatasetTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().execScript(QStringLiteral(
            "create table t_staff (id integer primary key autoincrement, u_sn varchar(20) collate nocase,"
            " u_name varchar(20) collate nocase, u_tc numeric(28,8), u_jy bit not null default 0)"));
        const char *rows[][3] = {{"100001", "默认员工", "0"}, {"100002", "张三", "5"}, {"100003", "李四", "2.5"},
                                 {"100004", "O'Brien", "1"}};
        for (auto &r : rows)
            execSql(QStringLiteral("insert into t_staff (u_sn,u_name,u_tc) values (?,?,?)"),
                    {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]).toDouble()});
        ds.open(QStringLiteral("select * from t_staff order by id"));
    }
    Dataset ds{QStringLiteral("Q_Test")};
};
} // namespace

TEST_F(DatasetTest, NavigatesLocatesAndFilters)
{
    EXPECT_EQ(ds.table(), QStringLiteral("t_staff"));
    ASSERT_EQ(ds.recordCount(), 4);
    QStringList names;
    for (ds.first(); !ds.eof(); ds.next()) names << ds.text("u_name");
    EXPECT_EQ(names, (QStringList{"默认员工", "张三", "李四", "O'Brien"}));
    EXPECT_EQ(ds.recNo(), 3); // eof leaves the last row current

    EXPECT_TRUE(ds.locate("u_name", "李四"));
    EXPECT_EQ(ds.text("u_sn"), "100003");
    EXPECT_EQ(ds.num("u_tc"), 2.5);
    EXPECT_FALSE(ds.locate("u_name", "nobody"));
    EXPECT_EQ(ds.text("u_sn"), "100003"); // stays put
    EXPECT_TRUE(ds.locate("u_name", "o'b", true, true));
    EXPECT_EQ(ds.text("u_jy"), "False");

    // The filter keeps the current row when it passes, else the first that does.
    ds.locate("u_name", "张三");
    ds.setFilter(RowFilter::containsAny({"u_name", "u_sn"}, "10000"));
    EXPECT_EQ(ds.recordCount(), 4);
    ds.setFilter(RowFilter::containsAny({"u_name"}, "o'brien"));
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.text("u_sn"), "100004");
    EXPECT_EQ(ds.filter().text(), "(u_name like '%o''brien%')");
    ds.clearFilter();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.text("u_sn"), "100004");
}

TEST_F(DatasetTest, EditAppendAndDeleteWriteThroughById)
{
    ds.locate("u_name", "张三");
    ds.edit();
    ds.setValue("u_name", "张三丰'; drop table t_staff; --");
    ds.setValue("u_tc", "7.5");
    ds.setValue("u_jy", true);
    EXPECT_EQ(ds.text("u_name"), "张三丰'; drop table t_staff; --"); // the buffer shows while editing
    ds.post();
    EXPECT_EQ(queryScalar("select u_name from t_staff where u_sn='100002'"), "张三丰'; drop table t_staff; --");
    EXPECT_EQ(ds.text("u_tc"), "7.5");   // read back as stored: a number
    EXPECT_EQ(ds.text("u_jy"), "True");
    EXPECT_EQ(queryScalar("select count(*) from t_staff"), "4");

    ds.append();
    ds.setValue("u_sn", "100005");
    ds.setValue("u_name", "王五");
    ds.post();
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(ds.text("u_name"), "王五");
    EXPECT_EQ(ds.text("u_jy"), "False"); // the table's default came back
    EXPECT_EQ(ds.text("id"), queryScalar("select id from t_staff where u_sn='100005'"));

    ds.cancel();
    ds.edit();
    ds.setValue("u_name", "不写");
    ds.cancel();
    EXPECT_EQ(queryScalar("select count(*) from t_staff where u_name='不写'"), "0");

    ds.locate("u_sn", "100003");
    ds.deleteCurrent();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(queryScalar("select count(*) from t_staff where u_sn='100003'"), "0");
    EXPECT_EQ(ds.text("u_sn"), "100004"); // the next row becomes current

    // A row deleted at another workstation meanwhile is refused, not
    // reported written; with writeCurrentRow the list shows what is stored.
    ds.locate("u_sn", "100004");
    execSql("delete from t_staff where u_sn='100004'");
    try {
        writeCurrentRow(ds, [&] {
            ds.edit();
            ds.setValue("u_name", "改名");
            ds.post();
        });
        ADD_FAILURE() << "no refusal";
    } catch (const Refusal &r) {
        EXPECT_EQ(r.text(), kRowGone);
    }
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_FALSE(ds.locate("u_sn", "100004"));

    // Names that are not the table's columns never reach the SQL.
    EXPECT_THROW(ds.setValue("u_name] = 1; --", "x"), SqlError);
    EXPECT_THROW(ds.setValue("id", 99), SqlError);
    ds.cancel();
}

TEST_F(DatasetTest, RefreshKeepsTheCurrentRowAndSeesOtherWriters)
{
    ds.locate("u_sn", "100003");
    execSql("insert into t_staff (u_sn,u_name) values ('100000','先来')");
    execSql("update t_staff set u_name='李四四' where u_sn='100003'");
    ds.setSql("select * from t_staff order by u_sn");
    ds.refresh();
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(ds.text("u_name"), "李四四");
    EXPECT_EQ(ds.recNo(), 3);
    ds.close();
    EXPECT_FALSE(ds.isActive());
    EXPECT_EQ(ds.recordCount(), 0);
}

TEST_F(DatasetTest, SharedDatasetsAreOneObjectPerName)
{
    Dataset &a = dmSet("Q_User");
    a.open("select * from t_staff order by id");
    a.locate("u_sn", "100002");
    // a child form reads and moves the opener's current row through the same name
    EXPECT_EQ(dmSet("Q_User").text("u_name"), "张三");
    dmSet("Q_User").next();
    EXPECT_EQ(a.text("u_sn"), "100003");
    closeAllDmSets();
    EXPECT_FALSE(a.isActive());
}

// The dataset is an item model, its filter a proxy over it: views built on
// them keep to the model rules through opening, filtering, sorting, edits,
// appends and deletes, and two views share the dataset's filter without a copy.
TEST_F(DatasetTest, AnItemModelWithItsFilterAsAProxy)
{
    using Tester = QAbstractItemModelTester;
    Tester datasetRules(&ds, Tester::FailureReportingMode::Fatal);
    Tester filterRules(&ds.rows(), Tester::FailureReportingMode::Fatal);
    ASSERT_EQ(ds.rowCount(), 4);
    ASSERT_EQ(ds.columnCount(), 5);
    EXPECT_EQ(ds.headerData(2, Qt::Horizontal).toString(), "u_name");
    EXPECT_EQ(ds.data(ds.index(1, 2)).toString(), "张三");
    EXPECT_EQ(ds.data(ds.index(2, 3), Qt::EditRole).toDouble(), 2.5); // the stored value
    EXPECT_EQ(ds.data(ds.index(0, 4)).toString(), "False");             // the canonical text

    // A view over the dataset's rows: its own filter on top of the dataset's.
    RowFilterModel view;
    Tester viewRules(&view, Tester::FailureReportingMode::Fatal);
    view.setDataset(&ds, &ds.rows());
    view.setRowFilter(RowFilter::containsAny({"u_sn"}, "1000"));
    EXPECT_EQ(view.rowCount(), 4);
    ds.setFilter(RowFilter::containsAny({"u_name"}, "三"));
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(view.datasetRows(), (QVector<int>{1})); // the dataset's filter reaches the view
    ds.clearFilter();
    EXPECT_EQ(view.rowCount(), 4);

    // Sorted by a number, descending; equal keys keep the select's order.
    execSql("update t_staff set u_tc=5 where u_sn='100004'");
    ds.refresh();
    view.sortByField("u_tc", Qt::DescendingOrder);
    EXPECT_EQ(view.datasetRows(), (QVector<int>{1, 3, 2, 0}));
    EXPECT_EQ(view.rowOfDatasetRow(0), 3);
    EXPECT_EQ(rowsText(view.result()).split('\n').first(), rowsText(ds.result()).split('\n').at(1));

    // An appended row joins the end of every view it passes; edits keep their place.
    ds.append();
    ds.setValue("u_sn", "100005");
    ds.setValue("u_name", "王五");
    ds.setValue("u_tc", 9);
    ds.post();
    EXPECT_EQ(view.rowCount(), 5);
    EXPECT_EQ(view.datasetRow(4), 4);
    EXPECT_EQ(ds.recNo(), 4);
    ds.locate("u_name", "默认员工");
    ds.edit();
    ds.setValue("u_tc", 99);
    ds.post();
    EXPECT_EQ(view.datasetRow(3), 0);
    view.sortByField("u_tc", Qt::DescendingOrder); // sorting again puts it first
    EXPECT_EQ(view.datasetRow(0), 0);
    view.sortByField(QString());
    EXPECT_EQ(view.datasetRows(), (QVector<int>{0, 1, 2, 3, 4}));

    ds.locate("u_name", "李四");
    ds.deleteCurrent();
    EXPECT_EQ(view.rowCount(), 4);
    EXPECT_EQ(ds.text("u_name"), "O'Brien");
    ds.close();
    EXPECT_EQ(view.rowCount(), 0);
    EXPECT_EQ(ds.recordCount(), 0);
}
