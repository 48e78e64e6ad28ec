// The data grid over a dataset: formats, footers, sort, filter, in-place
// edits, styles, layout files and the export view.
#include "ui/data_grid.h"
#include "base/text_safe.h"
#include "base/workbook/workbook.h"
#include "base/workbook/zip_reader.h"
#include "ui/widget_kit.h"
#include "tests/support/test_support.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include "ui/keyed_combo.h"
#include <QHeaderView>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QTableView>

namespace {
class GridTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().execScript("create table t_goods (id integer primary key autoincrement, g_name varchar(20) collate nocase,"
                        " g_sl numeric(28,8), g_je numeric(28,8), g_jy bit not null default 0, g_ck varchar(8), g_rq varchar(10))");
        execSql("insert into t_goods (g_name,g_sl,g_je,g_jy) values ('苹果',3,10.5,0),('香蕉',1,2.25,1),"
                "('梨',2,NULL,0),('Apple pie',10,100,0)");
        ds.open("select * from t_goods order by id");
        grid.setDataset(&ds);
        grid.addColumn("g_name", "商品名称", 120).footerPrefix = "记录数：";
        grid.column("g_name")->footer = GridColumn::Summary::Count;
        auto &sl = grid.addColumn("g_sl", "数量");
        sl.displayFormat = "0.00";
        sl.footer = GridColumn::Summary::Sum;
        sl.editor = GridColumn::Editor::Number;
        auto &je = grid.addColumn("g_je", "金额");
        je.displayFormat = "#,##0.00";
        je.footer = GridColumn::Summary::Sum;
        auto &jy = grid.addColumn("g_jy", "禁用", 40);
        jy.check = true;
        jy.editor = GridColumn::Editor::Check;
        grid.addColumn("id", "id").visible = false;
        grid.columnsChanged();
    }
    Dataset ds{"Q_Goods"};
    DataGrid grid;
};
} // namespace

TEST_F(GridTest, ShowsFormatsFootersSortAndFilter)
{
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.visibleFields(), (QStringList{"g_name", "g_sl", "g_je", "g_jy"}));
    EXPECT_EQ(grid.cellText(0, "g_sl"), "3.00");
    EXPECT_EQ(grid.cellText(3, "g_je"), "100.00");
    EXPECT_EQ(grid.cellText(2, "g_je"), ""); // NULL stays empty
    EXPECT_EQ(grid.footerText("g_name"), "记录数：4");
    EXPECT_EQ(grid.footerText("g_sl"), "16.00");
    EXPECT_EQ(grid.footerText("g_je"), "112.75");
    grid.resize(400, 200);
    EXPECT_FALSE(ui::render(&grid).isNull()); // the footer paints under the table's columns

    // The amount pictures of the login state's decimals.
    NumberFormat col, foot;
    col.displayFormat = jeFormat(3, "￥");
    foot.displayFormat = footerFormat(1);
    applyColumnFormat(*grid.column("g_je"), col);
    applyFooterFormat(*grid.column("g_je"), foot);
    grid.columnsChanged();
    EXPECT_EQ(grid.cellText(3, "g_je"), formatFloat(jeFormat(3, "￥"), 100));
    EXPECT_EQ(grid.footerText("g_je"), "112.8");

    grid.sortBy("g_sl", Qt::DescendingOrder);
    EXPECT_EQ(grid.cellText(0, "g_name"), "Apple pie");
    EXPECT_EQ(grid.cellText(3, "g_name"), "香蕉");
    grid.sortBy("g_je", Qt::AscendingOrder); // NULL first
    EXPECT_EQ(grid.cellText(0, "g_name"), "梨");

    // The grid's filter narrows the view and the footers, not the dataset.
    grid.setFilter(RowFilter::containsAny({"g_name"}, "APPLE"));
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.footerText("g_name"), "记录数：1");
    EXPECT_EQ(grid.footerText("g_je"), "100.0");
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.text("g_name"), "Apple pie"); // the grid's row is the dataset's current row
    grid.clearFilter();
    EXPECT_EQ(grid.rowCount(), 4);

    // Clicking a row moves the dataset; moving the dataset moves the grid.
    grid.view()->setCurrentIndex(grid.view()->model()->index(grid.viewRowOf(1), 0));
    EXPECT_EQ(ds.text("g_name"), "香蕉");
    ds.locate("g_name", "梨");
    EXPECT_EQ(grid.rowAt(grid.view()->currentIndex().row()), ds.currentRow());

    grid.setMultiSelect(true);
    grid.selectRows({0, 3});
    EXPECT_EQ(grid.selectedRows(), (QList<int>{0, 3}));

    grid.setRowStyler([](const Dataset &d, int row) {
        return d.numAt(row, "g_jy") != 0 ? RowStyle::red() : RowStyle();
    });
    const QModelIndex banana = grid.view()->model()->index(grid.viewRowOf(1), 0);
    EXPECT_EQ(grid.view()->model()->data(banana, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

// A footer never shows a cut number ("110.00" read ".10.00"): a column too
// narrow for its total widens; one the user narrows again shows the number
// elided, and the tooltip holds it whole.
TEST_F(GridTest, FooterTotalsAreShownWholeOrElidedWithTheirTooltip)
{
    execSql("update t_goods set g_je=123456789.5");
    QHeaderView *h = grid.view()->horizontalHeader();
    h->resizeSection(2, 20);
    ds.refresh();
    grid.resize(400, 200);
    QWidget *footer = grid.findChild<QWidget *>("gridFooter");
    ASSERT_TRUE(footer);
    const QString total = grid.footerText("g_je");
    EXPECT_EQ(total, "493,827,158.00");
    EXPECT_GE(h->sectionSize(2), footer->fontMetrics().horizontalAdvance(total));
    h->resizeSection(2, 20);
    EXPECT_FALSE(ui::render(&grid).isNull());
    const int x = grid.view()->viewport()->mapTo(&grid, QPoint(h->sectionViewportPosition(2) + 5, 0)).x() - footer->x();
    QHelpEvent tip(QEvent::ToolTip, QPoint(x, 3), footer->mapToGlobal(QPoint(x, 3)));
    QCoreApplication::sendEvent(footer, &tip);
    EXPECT_EQ(QToolTip::text(), total);
    QToolTip::hideText();
}

// Columns are never squeezed below what their caption and values need
// ("30000…", "一次性…"): a narrow design width grows to its caption and its
// values; a grid fitted to its view shares the room left over in proportion
// and, in a view too narrow, keeps the needed widths behind a scroll bar.
TEST_F(GridTest, ColumnsKeepWhatTheirCaptionAndValuesNeed)
{
    execSql("update t_goods set g_name='一次性使用无菌注射器（带针）' where g_name='梨'");
    grid.addColumn("g_code", "注册人/备案", 30);
    ds.refresh();
    QHeaderView *h = grid.view()->horizontalHeader();
    const QFontMetrics cf = grid.view()->fontMetrics(), hf = h->fontMetrics();
    const int nameNeed = cf.horizontalAdvance("一次性使用无菌注射器（带针）");
    EXPECT_GE(grid.columnWidth("g_name"), nameNeed);
    EXPECT_GE(grid.columnWidth("g_code"), hf.horizontalAdvance("注册人/备案"));
    EXPECT_GE(grid.columnWidth("g_je"), cf.horizontalAdvance("100.00"));

    grid.setAutoColumnWidth(true);
    const struct {
        int width;
        bool scrolls;
    } views[] = {{1600, false}, {200, true}};
    for (const auto &v : views) {
        SCOPED_TRACE(v.width);
        grid.resize(v.width, 200);
        grid.show();
        QCoreApplication::processEvents();
        int total = 0;
        for (const QString &f : grid.visibleFields()) {
            EXPECT_GE(grid.columnWidth(f), grid.columnNeed(f)) << f.toStdString();
            total += grid.columnWidth(f);
        }
        if (v.scrolls) EXPECT_GT(total, grid.view()->viewport()->width());
        else EXPECT_EQ(total, grid.view()->viewport()->width());
        // in proportion to the needs, not in equal parts
        if (!v.scrolls) EXPECT_GT(grid.columnWidth("g_name"), grid.columnWidth("g_jy"));
    }
    grid.hide();
    // the operator's width stays as dragged once automatic width is off
    grid.setAutoColumnWidth(false);
    const int dragged = h->minimumSectionSize() + 10;
    h->resizeSection(5, dragged);
    ds.refresh();
    EXPECT_EQ(grid.columnWidth("g_code"), dragged);
}

TEST_F(GridTest, CellEditsWriteThroughTheDataset)
{
    grid.setEditable(true);
    QStringList edited;
    QObject::connect(&grid, &DataGrid::cellEdited, [&](int, const QString &f) { edited << f; });
    const int pear = grid.viewRowOf(2);
    ASSERT_TRUE(grid.setCellValue(pear, "g_sl", 4.5));
    EXPECT_EQ(queryScalar("select g_sl from t_goods where g_name='梨'"), "4.5");
    EXPECT_EQ(grid.footerText("g_sl"), "18.50");

    // A check cell through the model, as a click would.
    QAbstractItemModel *m = grid.view()->model();
    ASSERT_TRUE(m->flags(m->index(pear, 3)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(m->setData(m->index(pear, 3), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(queryScalar("select g_jy from t_goods where g_name='梨'"), "True");
    EXPECT_EQ(edited, (QStringList{"g_sl", "g_jy"}));

    // Combo and date editors write the key and the "yyyy-MM-dd" text.
    auto &ck = grid.addColumn("g_ck", "仓库");
    ck.editor = GridColumn::Editor::Combo;
    ck.comboItems = QStringList{"主仓库", "二号库"};
    ck.comboKeys = QStringList{"100001", "100002"};
    grid.addColumn("g_rq", "日期").editor = GridColumn::Editor::Date;
    grid.columnsChanged();
    QAbstractItemDelegate *delegate = grid.view()->itemDelegate();
    QStyleOptionViewItem opt;
    const QModelIndex ckCell = m->index(pear, 5), rqCell = m->index(pear, 6);
    QWidget *combo = delegate->createEditor(grid.view()->viewport(), opt, ckCell);
    ASSERT_TRUE(qobject_cast<KeyedCombo *>(combo));
    static_cast<KeyedCombo *>(combo)->selectText("二号库");
    delegate->setModelData(combo, m, ckCell);
    QWidget *date = delegate->createEditor(grid.view()->viewport(), opt, rqCell);
    ASSERT_TRUE(qobject_cast<QDateEdit *>(date));
    static_cast<QDateEdit *>(date)->setDate(QDate(2024, 2, 29));
    delegate->setModelData(date, m, rqCell);
    delete combo;
    delete date;
    EXPECT_EQ(queryScalar("select g_ck||' '||g_rq from t_goods where g_name='梨'"), "100002 2024-02-29");

    // The form's validator may refuse; nothing is written then.
    grid.setCellValidator([](int, const GridColumn &, QVariant &v) { return v.toDouble() >= 0; });
    EXPECT_FALSE(grid.setCellValue(pear, "g_sl", -1));
    EXPECT_EQ(queryScalar("select g_sl from t_goods where g_name='梨'"), "4.5");
}

TEST_F(GridTest, LayoutRoundTripAndDesignBack)
{
    const QString path = dir() + "Layout/test.ini";
    grid.setAutoColumnWidth(true);
    EXPECT_FALSE(grid.loadLayout(path)); // no file: the design stays
    EXPECT_TRUE(grid.autoColumnWidth());

    QHeaderView *h = grid.view()->horizontalHeader();
    grid.setAutoColumnWidth(false);
    grid.setColumnWidth("g_name", 200);
    h->moveSection(h->visualIndex(2), 0); // 金额 first
    grid.setColumnVisible("g_sl", false);
    // A width dragged by the operator stays through a filter, a sort and a refresh.
    h->resizeSection(2, 150);
    grid.setFilter(RowFilter::containsAny({"g_name"}, "a"));
    grid.sortBy("g_je");
    ds.refresh();
    grid.clearFilter();
    EXPECT_EQ(grid.columnWidth("g_je"), 150);
    grid.saveLayout(path);
    ASSERT_TRUE(QFile::exists(path));

    DataGrid other; // a fresh form's grid, in design state
    other.setDataset(&ds);
    other.addColumn("g_name", "商品名称", 120);
    other.addColumn("g_sl", "数量");
    other.addColumn("g_je", "金额");
    other.setAutoColumnWidth(true);
    ASSERT_TRUE(other.loadLayout(path));
    EXPECT_FALSE(other.autoColumnWidth());
    EXPECT_EQ(other.visibleFields(), (QStringList{"g_je", "g_name", "g_jy"})); // g_jy came from the file
    EXPECT_EQ(other.columnWidth("g_name"), 200);
    EXPECT_EQ(other.columnWidth("g_je"), 150);
    EXPECT_EQ(other.column("g_jy")->caption, "禁用");

    QFile::remove(path);
    EXPECT_FALSE(other.loadLayout(path));
    EXPECT_EQ(other.visibleFields(), (QStringList{"g_name", "g_sl", "g_je"}));
    EXPECT_TRUE(other.autoColumnWidth());
}

TEST_F(GridTest, ExportsShownColumnsRowsAndFooters)
{
    grid.sortBy("g_sl");
    grid.setColumnVisible("g_jy", false);
    const QString path = dir() + "grid.xlsx";
    grid.exportTo(path);
    auto book = Workbook::openWorkbook(path);
    const Workbook::SheetData sheet = book->readSheet(0);
    ASSERT_EQ(sheet.rows.size(), 6); // captions, 4 rows, footer
    auto row = [&](int r) {
        QStringList out;
        for (const QVariant &v : sheet.rows[r]) out << v.toString();
        return out;
    };
    EXPECT_EQ(row(0), (QStringList{"商品名称", "数量", "金额"}));
    EXPECT_EQ(row(1), (QStringList{"香蕉", "1", "2.25"}));
    EXPECT_EQ(row(2), (QStringList{"梨", "2", ""}));
    // Footers are figures; "记录数：" stays in the cell's format.
    EXPECT_EQ(row(5), (QStringList{"4", "16", "112.75"}));
}

// Every row goes out as numbers, footers too (a total past 1,000 read back
// as 1275.25, not the text "1,275.25"), a computed column of figures as well,
// and bands as a merged row above the captions; in both formats.
TEST_F(GridTest, ExportsFiguresAndBandsInBothFormats)
{
    execSql("update t_goods set g_je=1262.5 where g_name='Apple pie'");
    ds.open("select *,g_sl*2 as g_sl2 from t_goods order by id");
    grid.addColumn("g_sl2", "双倍");
    grid.column("g_sl")->band = "入库";
    grid.column("g_je")->band = "入库";
    grid.column("g_sl2")->band = "出库";
    grid.columnsChanged();
    ASSERT_EQ(grid.footerText("g_je"), "1,275.25");
    for (const char *file : {"bands.xlsx", "bands.xls"}) {
        SCOPED_TRACE(file);
        const QString path = dir() + file;
        grid.exportTo(path);
        const Workbook::SheetData sheet = Workbook::openWorkbook(path)->readSheet(0);
        auto row = [&](int r) {
            QStringList out;
            for (const QVariant &v : sheet.rows.value(r)) out << v.toString();
            return out;
        };
        ASSERT_EQ(sheet.rows.size(), 7); // bands, captions, 4 rows, footer
        EXPECT_EQ(sheet.firstRow, 0);
        // freexl gives the check column's booleans as numbers
        const QString no = QString::fromLatin1(QByteArray(file).endsWith(".xls") ? "0" : "FALSE");
        EXPECT_EQ(row(0), (QStringList{"", "入库", "", "", "出库"}));
        EXPECT_EQ(row(1), (QStringList{"商品名称", "数量", "金额", "禁用", "双倍"}));
        EXPECT_EQ(row(2), (QStringList{"苹果", "3", "10.5", no, "6"}));
        EXPECT_EQ(row(6), (QStringList{"4", "16", "1275.25", "", ""}));
    }
    // The cells themselves: numbers (no shared-string type), the footer's
    // prefix in its number format, the band merged over its two columns.
    QFile f(dir() + "bands.xlsx");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Workbook::ZipReader zip(f.readAll(), 1 << 24);
    const QString xml = QString::fromUtf8(zip.readAll(*zip.find("xl/worksheets/sheet1.xml")));
    const QString styles = QString::fromUtf8(zip.readAll(*zip.find("xl/styles.xml")));
    EXPECT_TRUE(xml.contains("<mergeCell ref=\"B1:C1\"/>")) << xml.toStdString();
    for (const char *cell : {"C7", "E3", "A7"}) {
        const qsizetype at = xml.indexOf(QStringLiteral("<c r=\"%1\"").arg(QLatin1String(cell)));
        ASSERT_GE(at, 0) << cell;
        EXPECT_FALSE(xml.mid(at, xml.indexOf('>', at) - at).contains("t=\"s\"")) << cell;
    }
    EXPECT_TRUE(styles.contains("&quot;记录数：&quot;0")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("#,##0.00")) << styles.toStdString();
}

// A footer whose picture shows no digit is a caption ("记录数",
// "商品合计:"): it goes out as that text, never as the count behind it, in
// both formats; a figure beside it stays a figure.
TEST_F(GridTest, CaptionFootersGoOutAsTheirText)
{
    grid.column("g_name")->footerPrefix.clear();
    grid.column("g_name")->footerFormat = "'记录数'";
    grid.column("g_sl")->footer = GridColumn::Summary::Count;
    grid.column("g_sl")->footerFormat = "商品合计:";
    grid.columnsChanged();
    ASSERT_EQ(grid.footerText("g_name"), "记录数");
    for (const char *file : {"captions.xlsx", "captions.xls"}) {
        SCOPED_TRACE(file);
        grid.exportTo(dir() + file);
        const Workbook::SheetData sheet = Workbook::openWorkbook(dir() + file)->readSheet(0);
        ASSERT_EQ(sheet.rows.size(), 6);
        QStringList footer;
        for (const QVariant &v : sheet.rows[5]) footer << v.toString();
        EXPECT_EQ(footer, (QStringList{"记录数", "商品合计:", "112.75", ""}));
    }
}

// The file is named for the format written: a name without an offered
// extension gets one, and the .xls-only export given "x.xlsx" writes x.xls.
TEST_F(GridTest, ExportNamesTheFileForItsFormat)
{
    const struct { const char *given; bool xlsOnly; const char *written; Workbook::Format format; } cases[] = {
        {"a", false, "a.xlsx", Workbook::Format::Xlsx},   {"b.xls", false, "b.xls", Workbook::Format::Xls},
        {"c.xlsx", false, "c.xlsx", Workbook::Format::Xlsx}, {"d", true, "d.xls", Workbook::Format::Xls},
        {"e.xlsx", true, "e.xls", Workbook::Format::Xls}, {"f.XLSX", true, "f.XLS", Workbook::Format::Xls},
        {"g.2026", true, "g.2026.xls", Workbook::Format::Xls},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        exportGridTo(&grid, dir() + c.given, c.xlsOnly);
        QFile f(dir() + c.written);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(Workbook::sniff(f.read(8)), c.format);
    }
    EXPECT_EQ(QDir(dir()).entryList({"*.xls*"}, QDir::Files).size(), int(std::size(cases)));
}

// One dataset feeds two grids and a printout: each grid filters and sorts on
// its own, the dataset's filter narrows both, and what a grid shows is what
// its rows give a printout, without the filter passing to the dataset.
TEST_F(GridTest, OneDatasetFeedsTwoGridsAndAPrintout)
{
    DataGrid other;
    other.setDataset(&ds);
    other.addColumn("g_name", "商品名称");
    other.addColumn("g_sl", "数量").footer = GridColumn::Summary::Sum;
    other.columnsChanged();
    grid.setFilter(RowFilter::containsAny({"g_name"}, "果"));
    other.sortBy("g_sl", Qt::DescendingOrder);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(other.rowCount(), 4);
    EXPECT_EQ(other.cellText(0, "g_name"), "Apple pie");
    EXPECT_FALSE(ds.filtered());
    EXPECT_EQ(rowsText(grid.rows()->result()), rowsText(ds.result()).split('\n').first());

    // The dataset's own filter is under both grids.
    RowFilter cheap;
    cheap.custom = [](const Dataset &d, int row) { return d.numAt(row, "g_sl") < 5; };
    ds.setFilter(cheap);
    EXPECT_EQ(other.rowCount(), 3);
    EXPECT_EQ(other.footerText("g_sl"), "6");
    EXPECT_EQ(grid.rowCount(), 1);
    ds.clearFilter();
    EXPECT_EQ(other.rowCount(), 4);

    // Rows the dataset gains show in both, at the end; the sums follow.
    ds.append();
    ds.setValue("g_name", "青果");
    ds.setValue("g_sl", 1);
    ds.post();
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(other.rowCount(), 5);
    EXPECT_EQ(other.cellText(4, "g_name"), "青果");
    EXPECT_EQ(other.footerText("g_sl"), "17");
    EXPECT_EQ(grid.footerText("g_name"), "记录数：2");
    // A new select keeps each grid's sort and filter.
    ds.refresh();
    EXPECT_EQ(other.cellText(0, "g_name"), "Apple pie");
    EXPECT_EQ(other.cellText(3, "g_name"), "香蕉"); // equal amounts in the select's order
    EXPECT_EQ(other.cellText(4, "g_name"), "青果");
    EXPECT_EQ(grid.rowCount(), 2);
    ui::render(&other);
}
