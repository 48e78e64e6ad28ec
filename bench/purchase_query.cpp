// The purchase query, the header edit and the line import on the reference
// book (bench_posting generates it into $HALVORA_BENCH_DIR the first time it
// runs), with the headers and lines of its receipts: the documents of
// receipts and returns over a month, a year and all time, the summary over
// a year; re-dating an audited 200-line receipt 90 days back; "全部取消"
// over 300 listed receipts; a 10,000-row line sheet staged and previewed,
// and its rows copied into a receipt.
#include "base/prompter.h"
#include "base/workbook/workbook.h"
#include "base/workbook/workbook_writer.h"
#include "books/doc_import.h"
#include "books/doc_kinds.h"
#include "masterdata/workbook_sheet.h"
#include "engine/header_edit.h"
#include "purchase/purchase_import.h"
#include "purchase/purchase_query.h"
#include "purchase/receipts.h"
#include "purchase/tf_jthcx.h"
#include "ui/doc_form/query_tab.h"
#include "shell/forms.h"
#include "ui/application.h"
#include "bench/forms.h"

#include <benchmark/benchmark.h>
#include <QDateEdit>
#include <QLineEdit>

namespace {

using namespace book;

QString workDir() { return benchDir() + QStringLiteral("/purchase_query/"); }

// Builds a date window and runs the purchase documents select on every pass. A negative days means
// all time and uses the fixed lower bound; otherwise from is kToday less days, so days = 30 starts
// thirty days before today. toExclusive is the day after kToday, so today's documents fall inside
// the half-open range.
void queryDocuments(benchmark::State &state, int days)
{
    pquery::Filter f;
    f.from = days < 0 ? QStringLiteral("2000-01-01") : kToday.addDays(-days).toString(QStringLiteral("yyyy-MM-dd"));
    f.toExclusive = kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    int rows = 0;
    for (auto _ : state) {
        // documentsSql takes ps by reference and the same ps goes to openSelect, so a fresh Params
        // each pass pairs the built SQL with only its own values.
        Params ps;
        rows = openSelect(pquery::documentsSql(f, ps), ps).rowCount();
    }
    // Only the row count of the last pass is reported; every pass runs the same filter.
    countRows(state, rows);
}
void BM_QueryDocumentsMonth(benchmark::State &state) { queryDocuments(state, 30); }
// Fixed iteration counts keep these long selects from being repeated many times, and UseRealTime
// reports wall-clock time rather than this thread's CPU time.
BENCHMARK(BM_QueryDocumentsMonth)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
void BM_QueryDocumentsYear(benchmark::State &state) { queryDocuments(state, 365); }
BENCHMARK(BM_QueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
void BM_QueryDocumentsAllTime(benchmark::State &state) { queryDocuments(state, -1); }
BENCHMARK(BM_QueryDocumentsAllTime)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Same one-year window as the year documents query, run through summarySql instead of
// documentsSql.
void BM_QuerySummaryYear(benchmark::State &state)
{
    pquery::Filter f;
    f.from = kToday.addDays(-365).toString(QStringLiteral("yyyy-MM-dd"));
    f.toExclusive = kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    int rows = 0;
    for (auto _ : state) {
        Params ps;
        rows = openSelect(pquery::summarySql(f, ps), ps).rowCount();
    }
    countRows(state, rows);
}
BENCHMARK(BM_QuerySummaryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// An audited receipt of the products (200 lines of the hottest by default)
// dated `daysBack` days before today.
QString auditedReceipt(const std::vector<QString> &products = {}, int daysBack = 0, const QString &note = QString())
{
    const QString date = kToday.addDays(-daysBack).toString(QStringLiteral("yyyy-MM-dd"));
    QVector<receipt::NewLine> lines;
    // With no products given, the lines come from cycled(hottest(50), 200); otherwise there is one
    // line per given product in the given order, and a product given twice makes two lines.
    for (const QString &g : products.empty() ? cycled(hottest(50), 200) : products) {
        receipt::NewLine l;
        l.gSn = g;
        l.unit = QStringLiteral("台");
        l.price = 12.5;
        lines << l;
    }
    // The header below uses the number insertLines returns, not the provisional one it was given.
    const QString no = receipt::insertLines(receipt::provisionalNo(date), date, lines, QStringLiteral("默认员工"));
    receipt::ReceiptHeader h;
    h.docNo = no;
    h.date = date;
    h.ghsSn = h.ckSn = h.uSn = QStringLiteral("100001");
    // Payable and paid both take the amount receipt::payable computes for the stored lines, so the
    // receipt is recorded as fully paid.
    h.payable = h.paid = receipt::payable(no);
    h.settle = 1;
    h.note = note;
    qint64 id = 0;
    const QString saved = receipt::saveReceipt(h, &id);
    // checkDj audits with the id saveReceipt wrote out and the number it returned, and that saved
    // number is what callers load.
    receipt::checkDj(id, saved);
    return saved;
}

void BM_RedateAudited200Lines90DaysBack(benchmark::State &state)
{
    for (auto _ : state) {
        // Setup runs paused: each pass makes a new audited receipt, since the previous pass's
        // receipt has already been re-dated, then builds the edited header with a date 90 days
        // back and the number numberForDate gives for that date.
        state.PauseTiming();
        const hedit::Header open = hedit::load(auditedReceipt());
        hedit::Header e = open;
        e.storedDate = kToday.addDays(-90).toString(QStringLiteral("yyyy-MM-dd"));
        e.no = hedit::numberForDate(open, e.storedDate);
        // FixedAnswer(true) answers yes to any question save asks.
        FixedAnswer yes(true);
        state.ResumeTiming();
        // An empty result from save counts as declined and marks the run as failed.
        if (hedit::save(open, e, yes).isEmpty()) state.SkipWithError("declined");
    }
}
BENCHMARK(BM_RedateAudited200Lines90DaysBack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// "全部取消" of the purchase query over 300 audited receipts of three lines
// of busy products, spread over the last 30 days and listed by their note
// (target: under 30 s).
void BM_QueryCancelAll300(benchmark::State &state)
{
    const QString note = QStringLiteral("全部取消测量");
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<QString> hot = hottest(300);
        // Receipt i takes products i, i + 100 and i + 200 modulo 300, so i = 250 gives 250, 50 and
        // 150, three different products. Its date is i / 10 days back, 0 to 29, ten receipts a
        // day, all inside the 30-day range set on the form below.
        for (int i = 0; i < 300; ++i)
            auditedReceipt({hot[size_t(i)], hot[size_t((i + 100) % 300)], hot[size_t((i + 200) % 300)]}, i / 10, note);
        // The form is filled as a user would fill it: the date range, the note in tKey3, then
        // search lists the receipts.
        TF_Jthcx form;
        form.query->tdate1->setDate(kToday.addDays(-30));
        form.query->tdate2->setDate(kToday);
        form.query->tKey3->setText(note);
        form.query->search();
        // Read while timing is paused, so only unCheckAll is measured.
        listed = form.query->qGhsDJ.recordCount();
        state.ResumeTiming();
        form.query->unCheckAll();
        state.PauseTiming();
        // Success needs all 300 listed and none of them still at j_status 1 afterwards.
        const int left = queryScalar(QStringLiteral("select count(*) from jxc_jhd where j_note=? and j_status=1"), {note}).toInt();
        if (listed != 300 || left != 0) {
            state.SkipWithError("not every listed receipt was cancelled");
            break;
        }
        // Clearing the note keeps these receipts out of a later run's listing, whose check expects
        // exactly 300.
        execSql(QStringLiteral("update jxc_jhd set j_note='' where j_note=?"), {note});
        state.ResumeTiming();
    }
    state.counters["listed"] = listed;
}
BENCHMARK(BM_QueryCancelAll300)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A sheet of 10,000 lines of the book's products.
QString bigSheet()
{
    const QString path = workDir() + QStringLiteral("lines10000.xlsx");
    const std::vector<QString> goods = cycled(hottest(200), 10000);
    Workbook::ExportGrid g;
    // Nine columns titled "0" to "8"; rows fill columns 0, 3, 4, 5 and 7 and leave the rest empty.
    // Column 5 cycles through 50 values, so row 123 gets "B23".
    for (int c = 0; c < 9; ++c) g.columns << Workbook::ExportColumn{QString::number(c)};
    g.rowCount = 10000;
    g.value = [&goods](int r, int c) -> QVariant {
        switch (c) {
        case 0: return goods[size_t(r)];
        case 3: return 12.5;
        case 4: return 2;
        case 5: return QStringLiteral("B%1").arg(r % 50);
        case 7: return QStringLiteral("2026/06");
        default: return QVariant();
        }
    };
    Workbook::exportGrid(path, g);
    return path;
}

void BM_StageAndPreview10000(benchmark::State &state)
{
    const QString path = bigSheet();
    const LineImportSpec spec = pimport::receiptSpec();
    for (auto _ : state) {
        // Reading the workbook is inside the timed part; a failed read marks the run as failed and
        // leaves the loop.
        const auto sheet = readFirstSheet(path);
        if (!sheet) {
            state.SkipWithError("sheet");
            break;
        }
        docimport::stage(*sheet, spec.columns, spec.extra({QString(), QString(), QStringLiteral("默认员工")}));
        const ResultSet preview = openSelect(docimport::previewSql(), {adminName});
        benchmark::DoNotOptimize(preview.rowCount());
    }
}
BENCHMARK(BM_StageAndPreview10000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Copy10000(benchmark::State &state)
{
    const QString path = bigSheet();
    const LineImportSpec spec = pimport::receiptSpec();
    const QString date = kToday.toString(QStringLiteral("yyyy-MM-dd"));
    for (auto _ : state) {
        // Each pass stages the sheet again while paused, so only the copy into a CJ document under
        // a provisional number of today is timed.
        state.PauseTiming();
        docimport::stage(*readFirstSheet(path), spec.columns, spec.extra({QString(), QString(), QStringLiteral("默认员工")}));
        state.ResumeTiming();
        docimport::copyImportable(*docKind(QStringLiteral("CJ")), receipt::provisionalNo(date), date, spec.copy);
    }
}
BENCHMARK(BM_Copy10000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

// The work directory and a callback calling addReceiptDocs go to runFormBenchmarks.
int main(int argc, char **argv) { return book::runFormBenchmarks(argc, argv, workDir(), [] { book::addReceiptDocs(); }); }
