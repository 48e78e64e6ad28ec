// The product list and editor on a book of 50,000 products: the reference
// book of bench_posting (run it once first) with products added until there
// are 50,000 (derived once, untimed). Targets: the list with its footer
// under 800 ms, a type-as-you-go keystroke under 30 ms, an Enter search, a
// class filter and a sort under 400 ms, the footer's stock sum under 30 ms,
// adding a product under 50 ms, modifying one with 20,000 ledger rows under
// 200 ms. On the reference book itself (4,000 products, given barcodes): a
// keystroke in the label window's product box filters its panel under 50 ms.
// Importing 10,000 products from a workbook into the 50,000, with and without
// "商品名称不允许重复": under 2 s either way.
#include "base/workbook/workbook_writer.h"
#include "base/workbook/workbook.h"
#include "masterdata/labels.h"
#include "masterdata/product_import.h"
#include "masterdata/product_entry.h"
#include "masterdata/products.h"
#include "ui/dataset.h"
#include "bench/book.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

// The file name carries kSeed, so each seed derives and keeps its own 50,000-product book.
QString goodsBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-goods-v1.mdb").arg(kSeed); }
QString workPath() { return benchDir() + QStringLiteral("/work-goods.mdb"); }

void deriveGoodsBook()
{
    book::openFreshCopy(basePath(), workPath());
    Transaction tx(db());
    const int have = queryScalar(QStringLiteral("select count(*) from jxc_goods")).toInt();
    // Counting starts at the products already present, so the reference book's rows count toward
    // the 50,000, and a book already that large gets none. Codes are 9 and a seven-digit index (i
    // = 4000 gives 90004000), and every 50th product gets g_jy 1.
    for (int i = have; i < 50000; ++i)
        execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,dw_name,g_kc,g_zhxs,g_jy,g_sptm,gg_name,"
                               "color_name,g_tym,g_jj,g_sj) values (?,?,?,'1000',2,'盒',?,1,?,?,?,?,'',1,2)"),
                {QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("商品%1号").arg(i),
                 QStringLiteral("SP%1H").arg(i), i % 17, i % 50 == 0 ? 1 : 0, QStringLiteral("69%1").arg(i, 9, 10, QLatin1Char('0')),
                 QStringLiteral("%1ml").arg(i % 300), QStringLiteral("械注准%1").arg(i)});
    tx.commit();
    // The products are added in the work file, and the copy to goodsBookPath is taken only after
    // the database is closed.
    db().close();
    QFile::copy(workPath(), goodsBookPath());
}

// Each benchmark starts from its own fresh copy of the 50,000-product book, so products added,
// renamed or imported by an earlier benchmark never carry over.
void openWork() { book::openFreshCopy(goodsBookPath(), workPath()); }

void BM_ListWithFooter(benchmark::State &state)
{
    openWork();
    Dataset q;
    for (auto _ : state) {
        // An empty search and no class list every product, and the footer total is timed in the
        // same run.
        openGoodsList(q, QString(), false, QString());
        benchmark::DoNotOptimize(goodsStockTotal(QString(), QString()));
    }
    countRows(state, q.recordCount());
}
BENCHMARK(BM_ListWithFooter)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_TypeAsYouGoKeystroke(benchmark::State &state)
{
    openWork();
    Dataset q;
    openGoodsList(q, QString(), false, QString());
    const QStringList fields{"g_jm", "g_name", "g_sn", "gg_name", "g_sptm", "color_name", "g_tym"};
    for (auto _ : state) {
        // Each run applies the keystroke's filter over the seven fields and then clears it, so
        // every run starts from the full list.
        q.setFilter(RowFilter::containsAny(fields, QStringLiteral("SP123")));
        benchmark::DoNotOptimize(q.recordCount());
        q.clearFilter();
    }
}
BENCHMARK(BM_TypeAsYouGoKeystroke)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_EnterSearchClassAndSort(benchmark::State &state)
{
    openWork();
    Dataset q;
    for (auto _ : state) {
        // The argument picks the case: 0 is an Enter search for 商品12, 1 is the class 1000, and 2
        // is the whole list sorted by name descending.
        switch (state.range(0)) {
        case 0: openGoodsList(q, QStringLiteral("商品12"), false, QString()); break;
        case 1: openGoodsList(q, QString(), false, QStringLiteral("1000")); break;
        default: openGoodsList(q, QString(), false, QString(), QStringLiteral("g_name desc")); break;
        }
    }
}
BENCHMARK(BM_EnterSearchClassAndSort)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->ArgName("search_class_sort")->Arg(0)->Arg(1)->Arg(2);

void BM_FooterStockSum(benchmark::State &state)
{
    openWork();
    for (auto _ : state) benchmark::DoNotOptimize(goodsStockTotal(QStringLiteral("SP1"), QStringLiteral("1000")));
}
BENCHMARK(BM_FooterStockSum)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_AddProduct(benchmark::State &state)
{
    openWork();
    // The counter makes each run's code and name new (B1 and 新品1, then B2 and 新品2), so no add
    // collides with an earlier one.
    int n = 0;
    for (auto _ : state) {
        ProductEntry e;
        e.gcSn = QStringLiteral("1000");
        e.gcCid = QStringLiteral("2");
        e.className = QStringLiteral("默认类别");
        e.code = QStringLiteral("B%1").arg(++n);
        e.name = QStringLiteral("新品%1").arg(n);
        e.unit = QStringLiteral("盒");
        e.zczhyxq = QStringLiteral("2026-12-31");
        // The entry check is timed with the add; a refusal marks the benchmark as failed, but the
        // add is still attempted.
        if (!productEntryRefusal(e, -1).isEmpty()) state.SkipWithError("refused");
        QString refusal;
        addProduct(e, QString(), &refusal);
    }
}
BENCHMARK(BM_AddProduct)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_ModifyBusyProduct(benchmark::State &state)
{
    openWork();
    // The product whose ledger is nearest to 20,000 rows.
    const QString code = queryScalar(QStringLiteral("select g_sn from jxc_goodslist group by g_sn order by abs(count(*)-20000) limit 1"));
    const ResultSet rs = openSelect(QStringLiteral("select id,g_name,gc_sn,gc_cid,dw_name from jxc_goods where g_sn=?"), {code});
    // The chosen product's actual ledger size is reported as a counter.
    state.counters["ledger rows"] = queryScalar(QStringLiteral("select count(*) from jxc_goodslist where g_sn=?"), {code}).toInt();
    int n = 0;
    for (auto _ : state) {
        ProductEntry e;
        e.gcSn = rs.text(0, 2);
        e.gcCid = rs.text(0, 3);
        e.className = QStringLiteral("默认类别");
        e.code = code;
        // The run number added to the name makes every save write a different name.
        e.name = rs.text(0, 1) + QString::number(++n);
        e.unit = rs.text(0, 4);
        e.zczhyxq = QStringLiteral("2026-12-31");
        modifyProduct(rs.value(0, 0).toLongLong(), e, false);
    }
}
BENCHMARK(BM_ModifyBusyProduct)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LabelPanelKeystroke(benchmark::State &state)
{
    // This benchmark uses the reference book, not the 50,000-product one. The update gives every
    // product but 00000000 a barcode and a QX short code: g_sn 10001234 gets g_sptm 6910001234 and
    // g_jm QX1234.
    book::openFreshCopy(basePath(), workPath());
    execSql(QStringLiteral("update jxc_goods set g_sptm='69'||g_sn,g_jm='QX'||substr(g_sn,5) where g_sn<>'00000000'"));
    Dataset q;
    openLabelGoods(q);
    RowFilterModel panel;
    panel.setDataset(&q);
    for (auto _ : state) {
        panel.setRowFilter(RowFilter::containsAny(kLabelGoodsKeyFields, QStringLiteral("械12")));
        benchmark::DoNotOptimize(panel.rowCount());
        // Clearing the row filter after each keystroke lets every run filter the full panel again.
        panel.setRowFilter(RowFilter());
    }
    countRows(state, q.recordCount());
}
BENCHMARK(BM_LabelPanelKeystroke)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_ImportTenThousand(benchmark::State &state)
{
    const QString path = benchDir() + QStringLiteral("/import-10000.xlsx");
    // The workbook is written only when absent and is then reused across runs and later
    // invocations.
    if (!QFile::exists(path)) {
        Workbook::ExportGrid g;
        for (const char *caption : {"商品名称", "单位", "预设进价"}) {
            Workbook::ExportColumn c;
            c.caption = QString::fromUtf8(caption);
            g.columns << c;
        }
        g.rowCount = 10000;
        g.value = [](int r, int c) {
            // Every tenth name is one the book already has.
            return c == 0 ? QVariant(r % 10 == 0 ? QStringLiteral("商品%1号").arg(r) : QStringLiteral("导入品%1").arg(r))
                 : c == 1 ? QVariant(QStringLiteral("盒"))
                          : QVariant(1.5);
        };
        Workbook::exportGrid(path, g);
    }
    for (auto _ : state) {
        // Setup is untimed: a fresh work book, the import's class and options, the workbook opened
        // and its list filled. Only runWhole is measured.
        state.PauseTiming();
        openWork();
        ProductImport imp;
        imp.cls = {QStringLiteral("1000"), QStringLiteral("2"), QString()};
        imp.autoNumber = true;
        // Argument 1 turns on unique names, and 0 leaves them off.
        imp.uniqueNames = state.range(0) != 0;
        imp.openWorkbook(path);
        imp.fillList(true);
        state.ResumeTiming();
        QString error;
        const ImportCounts r = imp.runWhole(&error);
        state.counters["imported"] = r.imported;
    }
}
BENCHMARK(BM_ImportTenThousand)->ArgName("unique_names")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    workAsAdministrator();
    if (!haveReferenceBook()) return 1;
    // The 50,000-product book is derived only when its file is missing.
    if (!QFile::exists(goodsBookPath())) deriveGoodsBook();
    return runBenchmarks(argc, argv, workPath());
}
