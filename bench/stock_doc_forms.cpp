// The transfer and damage/overflow forms on the reference book
// (bench_posting generates it into $HALVORA_BENCH_DIR, default
// /tmp/halvora-bench, the first time it runs) with a year of audited
// transfers and damage documents added (book::addStockDocs): opening each
// form from its entry the first time and again, each picker over the
// warehouse's stocked products and a search keystroke, a scan to its line,
// saving with audit on save of a 200-line transfer or damage document today
// and 90 days back over the 50 busiest products, and each query view of
// the two forms over a year.
//
// Targets: opening under 300 ms after the first; a picker under 200 ms, a
// keystroke under 50 ms; a scan under 100 ms; save and audit of 200 lines
// today under 300 ms, 90 days back under 2 s; a query view under 1 s.
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "shell/forms.h"
#include "stock/stock_docs.h"
#include "stock/tf_bsby.h"
#include "stock/tf_bsby_add.h"
#include "stock/tf_kcdb.h"
#include "stock/tf_kcdb_add.h"
#include "ui/application.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "bench/forms.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString workDir() { return benchDir() + QStringLiteral("/stock-doc-forms/"); }
QString today() { return kToday.toString(QStringLiteral("yyyy-MM-dd")); }
const DocKind &kDb() { return *docKind(QStringLiteral("DB")); }
const DocKind &kBs() { return *docKind(QStringLiteral("BS")); }

FixedAnswer g_yes(true);

void BM_OpenTransferFirstTime(benchmark::State &state) { openFirstTime<TF_Kcdb>(state); }
void BM_OpenTransferAgain(benchmark::State &state) { openAgain<TF_Kcdb>(state); }
void BM_OpenDamageFirstTime(benchmark::State &state) { openFirstTime<TF_Bsby>(state); }
void BM_OpenDamageAgain(benchmark::State &state) { openAgain<TF_Bsby>(state); }
BENCHMARK(BM_OpenTransferFirstTime)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenTransferAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_OpenDamageFirstTime)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenDamageAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

template <class Picker> void pickerOpen(benchmark::State &state, Picker &picker, const DocKind &k)
{
    pickerOpenRuns(state, picker, newDocTarget(k));
}
template <class Picker> void keystroke(benchmark::State &state, Picker &picker, const DocKind &k)
{
    pickerKeystrokeRuns(state, picker, newDocTarget(k));
}
void BM_TransferPickerOpen(benchmark::State &state)
{
    TF_Kcdb_Add picker;
    pickerOpen(state, picker, kDb());
}
void BM_TransferPickerKeystroke(benchmark::State &state)
{
    TF_Kcdb_Add picker;
    keystroke(state, picker, kDb());
}
void BM_DamagePickerOpen(benchmark::State &state)
{
    TF_Bsby_Add picker(kBs());
    pickerOpen(state, picker, kBs());
}
void BM_DamagePickerKeystroke(benchmark::State &state)
{
    TF_Bsby_Add picker(kBs());
    keystroke(state, picker, kBs());
}
BENCHMARK(BM_TransferPickerOpen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_TransferPickerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_DamagePickerOpen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_DamagePickerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// A scan of a stocked product's barcode onto a transfer, a new line each time.
void BM_TransferScanToLine(benchmark::State &state)
{
    const QString g = hottest(1).front();
    execSql(QStringLiteral("update jxc_goods set g_sptm='69000001' where g_sn=?"), {g});
    const QString no = docs::provisionalNo(kDb(), today());
    for (auto _ : state) {
        const stockdocs::ScanResult r = stockdocs::scanTransfer(no, today(), QStringLiteral("100001"), QStringLiteral("69000001"),
                                                                false, g_yes);
        if (r.lineId == 0) state.SkipWithError(r.message.isEmpty() ? "no line" : qPrintable(r.message));
        state.PauseTiming();
        execSql(QStringLiteral("delete from jxc_dbsp where gl_djh=?"), {r.djh});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TransferScanToLine)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// 200 of the operator's lines of the 50 busiest products under a fresh number.
QString entryLines(const DocKind &k, const QString &date)
{
    const QString no = docs::provisionalNo(k, date);
    Transaction tx(db());
    for (const QString &g : cycled(hottest(50), 200)) {
        if (&k == &kDb())
            execSql(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,dw_name,a_name,t_ph,t_yxq,"
                                   "t_scrq,t_mjph,idck,gl_djh2) values (?,?,1,1,30,0,30,'个',?,'','','','',0,'')"),
                    {no, g, adminName});
        else
            execSql(QStringLiteral("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,bs_note,idck,gl_djh2,a_name,t_ph,t_yxq,"
                                   "t_scrq,t_mjph) values (?,?,1,30,30,'',0,'',?,'','','','')"),
                    {no, g, adminName});
    }
    tx.commit();
    return no;
}

void saveWithAudit(benchmark::State &state, const DocKind &k, int daysAgo)
{
    const QString date = kToday.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd"));
    saveOnAuditRuns(
        state, date,
        [&] {
            stockdocs::Head h;
            h.djh = entryLines(k, date);
            h.date = date;
            h.ckSn = QStringLiteral("100001");
            h.ckName = QStringLiteral("主仓库");
            h.ckIn = QStringLiteral("100002");
            h.ckInName = QStringLiteral("二号仓库");
            h.uSn = QStringLiteral("100001");
            h.uName = QStringLiteral("默认员工");
            return h;
        },
        [&k](const stockdocs::Head &h) { return stockdocs::save(k, h, QStringLiteral("09:00"), g_yes); });
}
void BM_TransferSaveWithAudit200Today(benchmark::State &state) { saveWithAudit(state, kDb(), 0); }
void BM_TransferSaveWithAudit200NinetyDaysBack(benchmark::State &state) { saveWithAudit(state, kDb(), 90); }
void BM_DamageSaveWithAudit200Today(benchmark::State &state) { saveWithAudit(state, kBs(), 0); }
void BM_DamageSaveWithAudit200NinetyDaysBack(benchmark::State &state) { saveWithAudit(state, kBs(), 90); }
BENCHMARK(BM_TransferSaveWithAudit200Today)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TransferSaveWithAudit200NinetyDaysBack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DamageSaveWithAudit200Today)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DamageSaveWithAudit200NinetyDaysBack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A query view over the year with the form's conditions (the summaries over the lines).
void queryYear(benchmark::State &state, const DocKind &k, docs::QueryView v)
{
    queryViewYear(state, k, v, [&k](docs::DocFilter &f) {
        f.summaryOfLines = true;
        if (&k == &kBs()) f.summaryNoteNot = QStringLiteral("盘点库存报损");
    });
}
void BM_TransferQueryDocumentsYear(benchmark::State &state) { queryYear(state, kDb(), docs::QueryView::Documents); }
void BM_TransferQuerySummaryYear(benchmark::State &state) { queryYear(state, kDb(), docs::QueryView::Summary); }
void BM_TransferQueryLinesYear(benchmark::State &state) { queryYear(state, kDb(), docs::QueryView::Lines); }
void BM_DamageQueryDocumentsYear(benchmark::State &state) { queryYear(state, kBs(), docs::QueryView::Documents); }
void BM_DamageQuerySummaryYear(benchmark::State &state) { queryYear(state, kBs(), docs::QueryView::Summary); }
void BM_DamageQueryLinesYear(benchmark::State &state) { queryYear(state, kBs(), docs::QueryView::Lines); }
BENCHMARK(BM_TransferQueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TransferQuerySummaryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TransferQueryLinesYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_DamageQueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_DamageQuerySummaryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_DamageQueryLinesYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return book::runFormBenchmarks(argc, argv, workDir(), [] {
        addStockDocs();
    });
}
