// Speed of building an account set and of the lookups the indexes serve: one
// product's ledger rows in one warehouse, a document's lines, a barcode.
#include "books/data_module.h"
#include "books/schema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
struct Fixture {
    QTemporaryDir dir;
    Fixture()
    {
        setExeDir(dir.path());
        db().open(dir.path() + QStringLiteral("/bench.mdb"), true);
        createAllTables();
    }
};

// 2000 products x 5 warehouses x 10 ledger rows, 20000 documents of 5 lines.
Fixture &filled()
{
    // Built once on first call and never deleted, so every benchmark after the first reuses the
    // same filled book; all 150,000 inserts go in one transaction.
    static Fixture *f = [] {
        auto *fx = new Fixture;
        Transaction tx(db());
        for (int p = 0; p < 2000; ++p) {
            // Product code and barcode from p: p=1234 gives g_sn "10001234" and g_sptm
            // "6900000001234".
            const QString g = QStringLiteral("1%1").arg(p, 7, 10, QLatin1Char('0'));
            execSql("insert into jxc_goods (g_sn, g_sptm) values (?, ?)", {g, QStringLiteral("69%1").arg(p, 11, 10, QLatin1Char('0'))});
            for (int w = 0; w < 5; ++w)
                for (int r = 0; r < 10; ++r)
                    execSql("insert into jxc_goodslist (gl_djh, g_sn, ck_sn, gl_kdrq, gl_sl) values (?, ?, ?, ?, 1)",
                            {QStringLiteral("CJ2403%1").arg(p * 10 + r, 7, 10, QLatin1Char('0')), g,
                             QString::number(100001 + w), QStringLiteral("2024-03-%1 10:00").arg(1 + r, 2, 10, QLatin1Char('0'))});
        }
        // Every line is for product 10000001; d=12345 gives the document CJ24030012345 that
        // BM_DocumentLines reads.
        for (int d = 0; d < 20000; ++d)
            for (int l = 0; l < 5; ++l)
                execSql("insert into jxc_jhsp (gl_djh, g_sn, jh_sl) values (?, ?, 1)",
                        {QStringLiteral("CJ2403%1").arg(d, 7, 10, QLatin1Char('0')), QStringLiteral("10000001")});
        tx.commit();
        return fx;
    }();
    return *f;
}
} // namespace

static void BM_CreateAllTables(benchmark::State &state)
{
    Fixture f;
    // The constructor has already created the tables, so each iteration runs createAllTables over
    // existing ones.
    for (auto _ : state) createAllTables();
}
BENCHMARK(BM_CreateAllTables)->Unit(benchmark::kMillisecond);

static void BM_LedgerOfOneProductAndWarehouse(benchmark::State &state)
{
    // Called before the loop, so filling is never timed.
    filled();
    // Product 10001234 in warehouse 100003 has 10 rows.
    for (auto _ : state)
        benchmark::DoNotOptimize(openSelect("select * from jxc_goodslist where g_sn=? and ck_sn=? order by gl_kdrq,id",
                                            {QStringLiteral("10001234"), QStringLiteral("100003")}));
}
BENCHMARK(BM_LedgerOfOneProductAndWarehouse);

static void BM_DocumentLines(benchmark::State &state)
{
    filled();
    for (auto _ : state)
        benchmark::DoNotOptimize(openSelect("select * from jxc_jhsp where gl_djh=? order by id", {QStringLiteral("CJ24030012345")}));
}
BENCHMARK(BM_DocumentLines);

static void BM_ProductByBarcode(benchmark::State &state)
{
    filled();
    for (auto _ : state)
        benchmark::DoNotOptimize(queryScalar("select g_sn from jxc_goods where g_sptm=?", {QStringLiteral("6900000001234")}));
}
BENCHMARK(BM_ProductByBarcode);

BENCHMARK_MAIN();
