// Speed of the routines every form calls many times: pinyin initials of a
// product name, the rights check once the role is read, text cleaning,
// rounding and the amount in capitals.
#include "books/data_module.h"
#include "books/login_state.h"
#include "base/numbers.h"
#include "base/pinyin.h"
#include "books/rights.h"
#include "base/text_safe.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_PinyinInitials20(benchmark::State &state)
{
    const QString name = QStringLiteral("一次性使用无菌注射器带针医用外科口罩血压计");
    for (auto _ : state) benchmark::DoNotOptimize(pinyinInitials(name));
    // Items are counted in UTF-16 units of the name, so the reported rate is characters per
    // second.
    state.SetItemsProcessed(state.iterations() * name.size());
}
BENCHMARK(BM_PinyinInitials20);

static void BM_SqlSafe(benchmark::State &state)
{
    // Mixes brackets, percent, dollar, dash, slash and colons with Chinese text to give sqlSafe
    // punctuation to handle.
    const QString text = QStringLiteral("客户(张三)的备注: 100% 合格, 单价$5-6/盒");
    for (auto _ : state) benchmark::DoNotOptimize(sqlSafe(text));
}
BENCHMARK(BM_SqlSafe);

static void BM_RoundN(benchmark::State &state)
{
    double x = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(roundN(x, 2));
        // Shifting x each iteration keeps the input from being a constant.
        x += 0.0001;
    }
}
BENCHMARK(BM_RoundN);

static void BM_MoneyToChinese(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(moneyToChinese(QStringLiteral("1234567.89")));
}
BENCHMARK(BM_MoneyToChinese);

static void BM_HasRightKept(benchmark::State &state)
{
    // A throwaway book holding a role table and a warehouse table, created for this measurement
    // only.
    QTemporaryDir dir;
    setExeDir(dir.path());
    db().open(dir.path() + QStringLiteral("/bench.mdb"), true);
    db().execScript(QStringLiteral(
        "create table jxc_role (id integer primary key, r_sn text, cggl text, xsgl text, whgl text, kcgl text,"
        " wlzk text, tjgl text, rcgl text, qtcz text);"
        "create table jxc_ckxx (id integer primary key, ck_sn text, ck_asn text);"
        "insert into jxc_ckxx (ck_sn,ck_asn) values ('100001','100002,100003,');"));
    // A string of sixty '1' characters, so every position from 1 to 60 in xsgl is set.
    const QString r = QString(60, QLatin1Char('1'));
    db().exec(QStringLiteral("insert into jxc_role (r_sn,cggl,xsgl,qtcz) values ('100002',?,?,?)"), {r, r, r});
    // The login globals name role 100002, the row just inserted.
    adminSn = QStringLiteral("100002");
    roleSn = QStringLiteral("100002");
    csCgyh = QStringLiteral("1");
    int pos = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hasRight(QStringLiteral("xsgl"), pos));
        // Cycles pos through 1..60: 59 gives 60, 60 gives 1.
        pos = pos % 60 + 1;
    }
    db().close();
}
BENCHMARK(BM_HasRightKept);

// The library's main runs these without a QApplication.
BENCHMARK_MAIN();
