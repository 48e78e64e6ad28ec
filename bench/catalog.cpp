// Catalogue imports and the warehouse rename on the posting engine's
// reference book, which bench_posting generates into $HALVORA_BENCH_DIR
// (default /tmp/halvora-bench): run bench_posting once before this one.
//
// The workbooks are written once (untimed); every measurement works on a
// fresh copy of the book:
//  - a product import of 10,000 sheet rows, the list page and the import
//    together (target: under 3 s);
//  - the auxiliary-unit, price and location imports of 10,000 rows each
//    naming products of the book (target: under 2 s each);
//  - renaming the main warehouse over the ledger (target: under 3 s).
#include "base/workbook/workbook_writer.h"
#include "base/workbook/workbook.h"
#include "masterdata/product_import.h"
#include "masterdata/small_imports.h"
#include "masterdata/warehouses.h"
#include "ui/dataset.h"
#include "bench/book.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

// This is the scratch file that every measurement and the sheet writer copy the catalog book onto.
QString workPath() { return benchDir() + QStringLiteral("/work-catalog.mdb"); }
// The reference book with the warehouse names on its ledger rows, as postings write them.
QString catalogBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-catalog-v1.mdb").arg(kSeed); }
// Each workbook sits in the bench directory under its own name, and writeSheets rewrites them all
// on every run.
QString sheetPath(const char *name) { return benchDir() + QStringLiteral("/catalog-%1.xlsx").arg(QLatin1String(name)); }

// The value callback reads rows[r][c], so each row must have at least as many entries as there are
// headers. Every caller in writeSheets passes exactly that many.
void writeSheet(const QString &path, const QStringList &headers, const std::vector<QStringList> &rows)
{
    Workbook::ExportGrid g;
    for (const QString &h : headers) {
        Workbook::ExportColumn c;
        c.caption = h;
        g.columns << c;
    }
    g.rowCount = int(rows.size());
    // rows is captured by reference, which holds because exportGrid runs before writeSheet
    // returns.
    g.value = [&rows](int r, int c) { return QVariant(rows[size_t(r)][c]); };
    Workbook::exportGrid(path, g);
}

// The workbooks (untimed, once per run): 10,000 rows each.
void deriveCatalogBook()
{
    book::openFreshCopy(basePath(), workPath());
    // Every ledger row takes the ck_name of the warehouse whose ck_sn matches its own. A row with
    // no matching warehouse gets null.
    execSql(QStringLiteral("update jxc_goodslist set ck_name=(select ck_name from jxc_ckxx b where b.ck_sn=jxc_goodslist.ck_sn)"));
    // The database is closed first so the copied file is complete. The copy is made only when main
    // found no catalog book.
    db().close();
    QFile::copy(workPath(), catalogBookPath());
}

void writeSheets()
{
    // A fresh copy is opened only to read product codes, and the sheets are built from whatever
    // the catalog book holds.
    book::openFreshCopy(catalogBookPath(), workPath());
    const ResultSet products =
        openSelect(QStringLiteral("select g_sn,g_name from jxc_goods where g_sn<>'00000000' order by id limit 10000"));
    std::vector<QStringList> goods, aux, prices, places;
    for (int i = 0; i < 10000; ++i) {
        // Names and barcodes are unique per row, for example i = 7 gives "新品7" and "690100007".
        // This matters because the import turns on uniqueBarcode.
        goods.push_back({QStringLiteral("新品%1").arg(i), QStringLiteral("盒"), QStringLiteral("%1cm").arg(i % 50),
                         QStringLiteral("%1").arg(1 + i % 90), QStringLiteral("%1.5").arg(2 + i % 90),
                         QStringLiteral("厂商%1").arg(i % 30), QStringLiteral("690%1").arg(100000 + i)});
        // Products repeat once the list runs out. With 4,000 products, i = 4000 points back to
        // product 0.
        const int p = i % products.rowCount();
        const QString sn = products.text(p, 0), name = products.text(p, 1);
        // On the first pass every product gets "箱". Later passes number the unit by i / rowCount,
        // so with 4,000 products i = 4000 gives "件1" and i = 8000 gives "件2". No product ever gets
        // the same unit name twice.
        aux.push_back({sn, name, i < products.rowCount() ? QStringLiteral("箱") : QStringLiteral("件%1").arg(i / products.rowCount()),
                       QStringLiteral("%1").arg(2 + i % 20), QString()});
        prices.push_back({sn, name, QStringLiteral("%1.25").arg(1 + i % 200)});
        places.push_back({sn, name, QStringLiteral("A区%1架").arg(i % 40)});
    }
    writeSheet(sheetPath("goods"), {"商品名称", "单位", "产品规格", "预设进价", "预设售价", "生产厂商", "商品条码"}, goods);
    writeSheet(sheetPath("aux"), {"商品编号", "商品名称", "单位", "转换系数", "商品条码"}, aux);
    writeSheet(sheetPath("prices"), {"商品编号", "商品名称", "单价"}, prices);
    writeSheet(sheetPath("places"), {"商品编号", "商品名称", "库位名称"}, places);
}

// This both pauses and resumes, so a caller that needs more untimed setup must pause again
// afterwards, as the rename does.
void fresh(benchmark::State &state)
{
    state.PauseTiming();
    book::openFreshCopy(catalogBookPath(), workPath());
    state.ResumeTiming();
}

void BM_ProductImport10k(benchmark::State &state)
{
    for (auto _ : state) {
        fresh(state);
        ProductImport imp;
        imp.cls = {QStringLiteral("1000"), QStringLiteral("2"), QStringLiteral("默认类别")};
        imp.autoNumber = true;
        imp.uniqueBarcode = true;
        imp.openWorkbook(sheetPath("goods"));
        // The list page must show all 10,000 sheet rows.
        if (imp.fillList(true) != 10000) state.SkipWithError("list");
        QString error;
        const ImportCounts r = imp.runWhole(&error);
        // The error text comes from runWhole. Any count below 10,000 marks the run as failed.
        if (r.imported != 10000) state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_ProductImport10k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_AuxUnitImport10k(benchmark::State &state)
{
    for (auto _ : state) {
        fresh(state);
        SmallImportCounts c;
        // The sheet must read with no message and exactly 10,000 rows before the import runs.
        if (!readAuxUnitSheet(sheetPath("aux"), c).isEmpty() || c.rows != 10000) state.SkipWithError("read");
        importAuxUnits(c);
    }
}
BENCHMARK(BM_AuxUnitImport10k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PriceImport10k(benchmark::State &state)
{
    for (auto _ : state) {
        fresh(state);
        SmallImportCounts c;
        // The prices are written to the g_sj column, and all 10,000 rows must succeed.
        if (!importPriceSheet(sheetPath("prices"), QStringLiteral("g_sj"), c).isEmpty() || c.successes != 10000)
            state.SkipWithError("prices");
    }
}
BENCHMARK(BM_PriceImport10k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LocationImport10k(benchmark::State &state)
{
    for (auto _ : state) {
        fresh(state);
        SmallImportCounts c;
        if (!importLocationSheet(sheetPath("places"), c).isEmpty() || c.successes != 10000) state.SkipWithError("places");
    }
}
BENCHMARK(BM_LocationImport10k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RenameMainWarehouse(benchmark::State &state)
{
    for (auto _ : state) {
        fresh(state);
        state.PauseTiming();
        Dataset q;
        searchWarehouses(q, QString());
        // The number of ledger rows carrying the old name is recorded as a counter, counted
        // untimed on each fresh copy.
        const int rows = queryScalar(QStringLiteral("select count(*) from jxc_goodslist where ck_name='主仓库'")).toInt();
        state.counters["ledger rows"] = rows;
        WarehouseEntry e;
        e.name = QStringLiteral("总仓库");
        e.operators = {QStringLiteral("admin")};
        e.isDefault = true;
        state.ResumeTiming();
        // Only the rename of warehouse 100001 is timed. It keeps the default flag and the admin
        // operator.
        modifyWarehouse(q, QStringLiteral("100001"), e);
    }
}
BENCHMARK(BM_RenameMainWarehouse)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    workAsAdministrator();
    if (!haveReferenceBook()) return 1;
    if (!QFile::exists(catalogBookPath())) deriveCatalogBook();
    // The sheets are written on every run, even when the catalog book already existed.
    writeSheets();
    return runBenchmarks(argc, argv, workPath());
}
