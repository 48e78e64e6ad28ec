// The workbook imports of requisition and production receipt lines on the
// reference book (bench_posting generates it into $HALVORA_BENCH_DIR,
// default /tmp/halvora-bench, the first time it runs): a 10,000-row sheet
// read and checked (the requisition prices every row at its cost in the
// warehouse on the day), and its rows copied into a document.
//
// Targets: read and check under 5 s, the copy under 1 s.
#include "base/clock.h"
#include "base/workbook/workbook.h"
#include "base/workbook/workbook_writer.h"
#include "books/doc_import.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "masterdata/workbook_sheet.h"
#include "production/dept_imports.h"
#include "shell/forms.h"
#include "ui/application.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "bench/forms.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

// Each workbook is kept under this directory.
QString workDir() { return benchDir() + QStringLiteral("/dept-imports/"); }
QString today() { return kToday.toString(QStringLiteral("yyyy-MM-dd")); }

// 10,000 rows of the 200 busiest products: code, name, [price,] quantity, note.
QString bigSheet(const QString &name, bool price)
{
    // A workbook that already exists is reused as is, so a change to the layout below needs the
    // file deleted first.
    const QString path = workDir() + name;
    if (QFile::exists(path)) return path;
    // The 200 busiest products are cycled to 10,000 rows, so each product appears 50 times.
    const std::vector<QString> goods = cycled(hottest(200), 10000);
    Workbook::ExportGrid g;
    // The columns are captioned "0" to "4" when the sheet has a price column, and "0" to "3" when
    // it does not.
    for (int c = 0; c < (price ? 5 : 4); ++c) g.columns << Workbook::ExportColumn{QString::number(c)};
    g.rowCount = 10000;
    g.value = [&goods, price](int r, int c) -> QVariant {
        // In the price column every tenth row (r = 0, 10, 20, …) is left empty, and all others
        // hold 12.5.
        if (price && c == 2) return r % 10 == 0 ? QVariant() : QVariant(12.5);
        // With a price column, c = 3 becomes 2 (the quantity) and c = 4 becomes 3 (the note), so
        // one switch serves both layouts. Column 1 stays empty in both.
        if (price && c > 2) --c;
        switch (c) {
        case 0: return goods[size_t(r)];
        case 2: return 2;
        // The notes repeat as N0 to N49.
        case 3: return QStringLiteral("N%1").arg(r % 50);
        default: return QVariant();
        }
    };
    Workbook::exportGrid(path, g);
    return path;
}

LineImportTarget target() { return {QString(), today(), QStringLiteral("默认员工"), QStringLiteral("100001"), QString()}; }

void readAndCheck(benchmark::State &state, const LineImportSpec &spec, const QString &path)
{
    const LineImportTarget t = target();
    for (auto _ : state) {
        // The workbook is read inside the timed loop, so the measurement covers reading the file,
        // staging and the preview query.
        const auto sheet = readFirstSheet(path);
        if (!sheet) {
            state.SkipWithError("sheet");
            break;
        }
        // Staging is run with the spec's rules and extra values for today's target.
        const docimport::Counts c = docimport::stageWith(*sheet, stageRulesOf(spec, t), spec.extra(t));
        const ResultSet preview = openSelect(docimport::previewSql(), {adminName});
        // The preview query is run as the admin, and its row count is consumed so the query is not
        // optimised away.
        benchmark::DoNotOptimize(preview.rowCount());
        // The failed count is taken from the last iteration.
        state.counters["failed"] = c.failed;
    }
}

void copy(benchmark::State &state, const LineImportSpec &spec, const QString &path)
{
    const LineImportTarget t = target();
    // Here the workbook is read once, untimed.
    const auto sheet = readFirstSheet(path);
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration stages the sheet again and takes a new provisional number, both untimed,
        // so only copyImportable is measured.
        docimport::stageWith(*sheet, stageRulesOf(spec, t), spec.extra(t));
        const QString no = docs::provisionalNo(*spec.kind, today());
        state.ResumeTiming();
        docimport::copyImportable(*spec.kind, no, today(), spec.copy);
    }
}

void BM_RequisitionImportReadAndCheck10000(benchmark::State &s)
{
    // The read-and-check and copy benchmarks of one kind share the same workbook file.
    readAndCheck(s, deptimport::requisitionSpec(), bigSheet(QStringLiteral("ly10000.xlsx"), false));
}
BENCHMARK(BM_RequisitionImportReadAndCheck10000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
void BM_RequisitionImportCopy10000(benchmark::State &s)
{
    copy(s, deptimport::requisitionSpec(), bigSheet(QStringLiteral("ly10000.xlsx"), false));
}
BENCHMARK(BM_RequisitionImportCopy10000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
void BM_ProductionImportReadAndCheck10000(benchmark::State &s)
{
    readAndCheck(s, deptimport::productionSpec(), bigSheet(QStringLiteral("sc10000.xlsx"), true));
}
BENCHMARK(BM_ProductionImportReadAndCheck10000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
void BM_ProductionImportCopy10000(benchmark::State &s)
{
    copy(s, deptimport::productionSpec(), bigSheet(QStringLiteral("sc10000.xlsx"), true));
}
BENCHMARK(BM_ProductionImportCopy10000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

// Every benchmark in this file runs with workDir as its directory.
int main(int argc, char **argv) { return book::runFormBenchmarks(argc, argv, workDir()); }
