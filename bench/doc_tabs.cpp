// The pending and query tabs of every document kind on the reference book
// (bench_posting generates it into $HALVORA_BENCH_DIR, default
// /tmp/halvora-bench, the first time it runs): the pending list, and each
// query view over a year, with the statements the kit builds from the
// kind's registry row. A statement the book refuses stops that kind's
// measurement with the kind's prefix and the error.
#include "base/clock.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "bench/book.h"

#include <benchmark/benchmark.h>
#include <functional>

namespace {

using namespace book;

const char *const kKinds[] = {"CJ", "CT", "CD", "XS", "XT", "XD", "XH", "DB", "PD",
                              "BS", "BY", "CF", "KB", "SC", "ST", "LY", "LT"};

void run(benchmark::State &state, const DocKind &k, const std::function<QString(Params &)> &sql)
{
    int rows = 0;
    for (auto _ : state) {
        try {
            Params ps;
            const QString s = sql(ps);
            rows = openSelect(s, ps).rowCount();
        } catch (const SqlError &e) {
            state.SkipWithError((QString::fromLatin1(k.prefix) + QStringLiteral(": ") + e.message()).toUtf8().constData());
            return;
        }
    }
    countRows(state, rows);
}

docs::DocFilter yearFilter()
{
    docs::DocFilter f;
    f.from = kToday.addYears(-1).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    f.toExclusive = kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    return f;
}

void registerKind(const DocKind &k)
{
    const std::string p = k.prefix;
    auto add = [&](const std::string &name, std::function<QString(Params &)> sql) {
        benchmark::RegisterBenchmark((name + "/" + p).c_str(), [&k, sql](benchmark::State &s) { run(s, k, sql); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
    };
    add("BM_PendingList", [&k](Params &ps) { return docs::pendingSql(k, docs::DocFilter(), ps); });
    add("BM_QueryDocumentsYear", [&k](Params &ps) { return docs::querySql(k, docs::QueryView::Documents, yearFilter(), ps); });
    add("BM_QuerySummaryYear", [&k](Params &ps) { return docs::querySql(k, docs::QueryView::Summary, yearFilter(), ps); });
    add("BM_QueryLinesYear", [&k](Params &ps) { return docs::querySql(k, docs::QueryView::Lines, yearFilter(), ps); });
}

} // namespace

int main(int argc, char **argv)
{
    if (!haveReferenceBook()) return 1;
    const QString work = benchDir() + QStringLiteral("/doc-tabs.mdb");
    openFreshCopy(basePath(), work);
    loadSysParams();
    setLogin();
    for (const char *p : kKinds) registerKind(*docKind(QString::fromLatin1(p)));
    return runBenchmarks(argc, argv, work);
}
