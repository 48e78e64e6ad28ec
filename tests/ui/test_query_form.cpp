// The query-window skeleton on a small window of its own: activation runs
// the search once, presets and F2 run it, rights hide columns and the export
// leaves them out, the warehouse binding, key and class conditions, a
// missing template named; the banded header paints with the form.
#include "base/text_safe.h"
#include "base/workbook/workbook_writer.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/query_form.h"
#include "ui/query_form/stored_preview.h"
#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {
const QueryColumn kCols[] = {
    {"g_sn", "商品编号", 90, ColFormat::Text, ColFooter::Count, "记录数："},
    {"g_name", "商品名称", 120, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, "商品"},
    {"g_jj", "进价", 80, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::PurchasePrice, false, false, "商品"},
    {"g_sj", "售价", 80, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::SalesPrice},
    {"id", "id", 40, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, true},
};

class TF_TestQuery : public QueryForm {
public:
    TF_TestQuery()
    {
        setObjectName("F_TestQuery");
        Page &p = addPage("cxTab1", "商品", "cxGrid1", ds, kCols, "testquery");
        period = addPeriod(p, "tdate1", "tdate2", "btnDate");
        tkey = addKeyBox(p, "tkey", "关键字：");
        comCk = addWarehouseList(p, "comCk", AllWarehouses::UnlessBound);
        p.search = [this] {
            ++searches;
            QString sql = QStringLiteral("select id,g_sn,g_name,g_jj,g_sj from jxc_goods where g_sn<>'00000000'");
            Params params;
            keyCondition(tkey->text(), {QStringLiteral("g_sn"), QStringLiteral("g_name")}, sql, params);
            ds.open(sql + QStringLiteral(" order by g_sn"), params);
        };
    }
    void activate() override { tkey->clear(); }
    Dataset ds;
    Period period;
    QLineEdit *tkey;
    KeyedCombo *comCk;
    int searches = 0;
};

class QueryFormTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj,g_sj) values "
                "('1001','体温计',0,0,0,0,1,10,15),('1002','血压计',0,0,0,0,1,20,30)");
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_asn) values ('100002','二号仓库',0,'100001,200001'),"
                "('100003','三号仓库',0,'300001')");
    }
};
} // namespace

TEST_F(QueryFormTest, ActivationPresetsF2RightsAndExport)
{
    showJj = false;
    showSj = true;
    inForm<TF_TestQuery>("F_TestQuery", [&](TF_TestQuery *f) {
        DataGrid *g = f->page(0).grid;
        EXPECT_EQ(f->searches, 1); // the activation's search, once
        EXPECT_EQ(g->rowCount(), 2);
        EXPECT_FALSE(g->column("g_jj")->visible); // no purchase prices
        EXPECT_TRUE(g->column("g_sj")->visible);
        EXPECT_FALSE(g->column("id")->visible);
        EXPECT_EQ(g->footerText("g_sn"), "记录数：2");
        QStringList exported;
        for (const auto &c : g->exportGrid().columns) exported << c.caption;
        EXPECT_EQ(exported, QStringList({"商品编号", "商品名称", "售价"}));

        // a preset sets the dates and runs the query
        f->period.presets->menu()->actions().last()->trigger();
        EXPECT_EQ(f->period.from->date(), QDate(2000, 1, 1));
        EXPECT_EQ(f->period.range().endExclusive(), "9999-12-32");
        EXPECT_EQ(f->searches, 2);
        // a key narrows; F2 and Enter search
        f->tkey->setText(" 血压 ");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(f->searches, 3);
        ASSERT_EQ(g->rowCount(), 1);
        EXPECT_EQ(f->ds.text("g_name"), "血压计");
        QueryForm::copyField(g, "g_sn");
        EXPECT_EQ(QApplication::clipboard()->text(), "1002");

        dialogs.expectFile(dir() + "list");
        f->exportGrid(g, false);
        EXPECT_TRUE(QFile::exists(dir() + "list.xlsx"));
        // the warehouse list of an unbound operator leads with every warehouse
        EXPECT_EQ(f->comCk->count(), 4); // the book's own warehouse and the two
        EXPECT_EQ(f->comCk->currentKey(), "-1");
        f->tkey->setText("nothing");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(g->rowCount(), 0);
        f->exportGrid(g, false); // nothing asked on an empty grid
    });
    // rights come back at the next activation
    showJj = true;
    inForm<TF_TestQuery>("F_TestQuery", [](TF_TestQuery *f) { EXPECT_TRUE(f->page(0).grid->column("g_jj")->visible); });
}

TEST_F(QueryFormTest, ConditionsAreBoundAndFollowTheBinding)
{
    QString sql;
    Params params;
    QueryForm::keyCondition(" a'b ", {"g_sn", "g_name"}, sql, params);
    EXPECT_EQ(sql, " and (g_sn like ? or g_name like ?)");
    const QString like = "%" + sqlSafe("a'b") + "%";
    EXPECT_EQ(params, Params({like, like}));
    sql.clear();
    params.clear();
    QueryForm::keyCondition("   ", {"g_sn"}, sql, params);
    QueryForm::classCondition({"", "所有类别"}, "a.gc_sn", sql, params);
    QueryForm::warehouseCondition("-1", "ck_sn", sql, params); // unbound: every warehouse
    EXPECT_EQ(sql, "");
    QueryForm::classCondition({"1001", "器械"}, "a.gc_sn", sql, params);
    QueryForm::warehouseCondition("100002", "b.ck_sn", sql, params);
    EXPECT_EQ(sql, " and a.gc_sn like ? and b.ck_sn=?");
    EXPECT_EQ(params, Params({"1001%", "100002"}));

    // bound to his warehouses: only those listed, and "所有仓库" means them
    signIn("200001", "li", "100002");
    csCgyh = "1";
    KeyedCombo list;
    QueryForm::fillWarehouses(list, QueryForm::AllWarehouses::UnlessBound);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.currentKey(), "100002");
    QueryForm::fillWarehouses(list, QueryForm::AllWarehouses::Always);
    EXPECT_EQ(list.count(), 2);
    sql.clear();
    params.clear();
    QueryForm::warehouseCondition("-1", "ck_sn", sql, params);
    const ResultSet rs = openSelect("select ck_name from jxc_ckxx where 1=1" + sql, params);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, 0), "二号仓库");
}

TEST_F(QueryFormTest, MissingTemplateIsNamedAndNothingPreviews)
{
    RecordingReportOutput out;
    inForm<TF_TestQuery>("F_TestQuery", [&](TF_TestQuery *f) {
        boxes.expect("nosuch.fr3");
        QueryForm::ListPrint print;
        print.templateFile = "nosuch.fr3";
        print.datasets = {{"frxDBDataset1", f->page(0).grid}};
        EXPECT_FALSE(f->printList(print));
        EXPECT_TRUE(out.previewed.isEmpty());
        // a number of no kind, or none, previews nothing
        EXPECT_FALSE(previewStoredDocument("ZZ0001", f));
        EXPECT_FALSE(previewStoredDocument("  ", f));
        EXPECT_TRUE(out.previewed.isEmpty());
    });
}

TEST_F(QueryFormTest, ClassBoxShowsWhatTheSearchUses)
{
    inForm<TF_TestQuery>("F_TestQuery", [](TF_TestQuery *f) {
        QueryClass inTree{"1001", "器械"};
        QStringList putBack;
        QueryForm::ClassBox &box = f->addClassBox(f->page(0), "tclass", "类别：");
        QueryClassSource src;
        src.tree = new QWidget;
        src.selected = [&] { return inTree; };
        src.select = [&](const QString &sn) { putBack << sn; };
        f->setClassSource(src);
        EXPECT_EQ(box.box->text(), "所有类别");
        const int before = f->searches;
        f->openClassPanel(box);
        EXPECT_TRUE(f->classPanel()->isVisible());
        ui::click(f->classPanel(), "btnClassOK"); // 确定: the class, and a search
        EXPECT_FALSE(f->classPanel()->isVisible());
        EXPECT_EQ(box.box->text(), "器械");
        EXPECT_EQ(box.chosen.sn, "1001");
        EXPECT_EQ(f->searches, before + 1);
        // 退出 after moving in the tree: the tree goes back to the box's class
        f->openClassPanel(box);
        inTree = {"1002", "耗材"};
        ui::click(f->classPanel(), "btnClassExit");
        EXPECT_EQ(box.box->text(), "器械");
        EXPECT_EQ(putBack.last(), "1001");
        // the root reads as the box's root text and filters nothing
        f->openClassPanel(box);
        inTree = {"", "全部类别"};
        ui::click(f->classPanel(), "btnClassOK");
        EXPECT_EQ(box.box->text(), "所有类别");
        EXPECT_TRUE(box.chosen.sn.isEmpty());
    });
}
