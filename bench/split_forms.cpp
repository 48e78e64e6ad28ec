// The split and bundle form and the opening stock on the reference book
// (bench_posting generates it into $HALVORA_BENCH_DIR, default
// /tmp/halvora-bench, the first time it runs) with a batch row per stocked
// product of the main warehouse and a year of audited splits and bundles
// added: the split's product chooser over the main warehouse's batches and
// a keystroke in it, the result and component pickers and a keystroke, the
// query tabs' documents over a year, the opening-stock lists of the main
// warehouse and deleting 500 opening rows.
//
// Targets: the chooser and each picker under 300 ms, a keystroke under
// 50 ms; a query tab over a year under 500 ms; the opening-stock lists
// under 500 ms; deleting 500 rows under 5 s.
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "shell/forms.h"
#include "stock/opening_stock.h"
#include "stock/tf_cfkb.h"
#include "stock/tf_cfkb_add.h"
#include "stock/tf_cfkb_add2.h"
#include "stock/tf_qcjzxc.h"
#include "ui/application.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "bench/forms.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString workDir() { return benchDir() + QStringLiteral("/split-forms/"); }
QString today() { return kToday.toString(QStringLiteral("yyyy-MM-dd")); }
const DocKind &kCf() { return *docKind(QStringLiteral("CF")); }
const DocKind &kKb() { return *docKind(QStringLiteral("KB")); }

// The split entry tab with the main warehouse chosen.
TF_Cfkb &splitForm()
{
    static TF_Cfkb *form = [] {
        auto *f = new TF_Cfkb;
        f->showModal();
        f->split.comCk->selectKey(QStringLiteral("100001"));
        return f;
    }();
    return *form;
}

void BM_SplitChooserMainWarehouse(benchmark::State &state)
{
    TF_Cfkb &f = splitForm();
    for (auto _ : state) f.openGoodsChooser(f.split);
    state.counters["batches"] = f.qGoods3.recordCount();
    if (f.qGoods3.recordCount() == 0) state.SkipWithError("the chooser listed nothing");
}
BENCHMARK(BM_SplitChooserMainWarehouse)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_SplitChooserKeystroke(benchmark::State &state)
{
    TF_Cfkb &f = splitForm();
    f.openGoodsChooser(f.split);
    int i = 0;
    for (auto _ : state) f.split.tGoods->setText(i++ % 2 ? QStringLiteral("1") : QStringLiteral("10"));
}
BENCHMARK(BM_SplitChooserKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

PickTarget target(const DocKind &k)
{
    PickTarget t;
    t.date = today();
    t.docNo = docs::provisionalNo(k, t.date);
    t.ckSn = QStringLiteral("100001");
    return t;
}
SplitPick source() { return {hottest(1).front(), 2}; }

template <class Picker> void pickerOpen(benchmark::State &state, const DocKind &k)
{
    Picker picker(source());
    const PickTarget t = target(k);
    pickerListed() = 0;
    for (auto _ : state) picker.pick(t);
    state.counters["products"] = pickerListed();
    if (pickerListed() == 0) state.SkipWithError("the picker listed nothing");
}
template <class Picker> void pickerKeystroke(benchmark::State &state, const DocKind &k)
{
    Picker picker(source());
    picker.setTarget(target(k));
    picker.FormActivate();
    if (picker.qGoods.recordCount() == 0) state.SkipWithError("the picker listed nothing");
    state.counters["products"] = picker.qGoods.recordCount();
    int i = 0;
    for (auto _ : state) picker.tkey->setText(i++ % 2 ? QStringLiteral("1") : QStringLiteral("10"));
}
void BM_ResultPickerOpen(benchmark::State &state) { pickerOpen<TF_Cfkb_Add>(state, kCf()); }
void BM_ResultPickerKeystroke(benchmark::State &state) { pickerKeystroke<TF_Cfkb_Add>(state, kCf()); }
void BM_ComponentPickerOpen(benchmark::State &state) { pickerOpen<TF_Cfkb_Add2>(state, kKb()); }
void BM_ComponentPickerKeystroke(benchmark::State &state) { pickerKeystroke<TF_Cfkb_Add2>(state, kKb()); }
BENCHMARK(BM_ResultPickerOpen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_ResultPickerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_ComponentPickerOpen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_ComponentPickerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The query tab's documents over a year and the lines of the first.
void queryYear(benchmark::State &state, const DocKind &k)
{
    const docs::DocFilter f = yearFilter();
    int rows = 0;
    for (auto _ : state) {
        Params ps;
        const ResultSet docsOfYear = openSelect(docs::querySql(k, docs::QueryView::Documents, f, ps), ps);
        rows = docsOfYear.rowCount();
        if (rows > 0) benchmark::DoNotOptimize(openSelect(docs::documentLinesSql(k, f), {docsOfYear.text(0, 0)}).rowCount());
    }
    countRows(state, rows);
    if (rows == 0) state.SkipWithError("the view listed nothing");
}
void BM_SplitQueryYear(benchmark::State &state) { queryYear(state, kCf()); }
void BM_BundleQueryYear(benchmark::State &state) { queryYear(state, kKb()); }
BENCHMARK(BM_SplitQueryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_BundleQueryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Both lists of the opening stock of the main warehouse (every product, and its batches).
void BM_OpeningStockLists(benchmark::State &state)
{
    TF_QcjzXc form;
    form.showModal();
    for (auto _ : state) {
        form.openGoods();
        form.seleGoods();
    }
    state.counters["products"] = form.qGoods1.recordCount();
    state.counters["batches"] = form.qKcsp.recordCount();
    if (form.qKcsp.recordCount() == 0) state.SkipWithError("the opening list is empty");
}
BENCHMARK(BM_OpeningStockLists)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// 500 opening rows of a filled new warehouse deleted (one transaction).
void BM_OpeningDelete500(benchmark::State &state)
{
    const QString ck = QStringLiteral("100009");
    if (queryScalar(QStringLiteral("select count(*) from jxc_ckxx where ck_sn=?"), {ck}).toInt() == 0) {
        execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values (?,'新仓库',0)"), {ck});
        openingstock::fill(ck, QString(), {QString(), QString(), QString(), QString(), 1, 0});
    }
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QVector<qint64> ids;
        const ResultSet rs = openSelect(QStringLiteral("select id from jxc_tkc where ck_sn=? order by id limit 500"), {ck});
        for (int r = 0; r < rs.rowCount(); ++r) ids << rs.text(r, 0).toLongLong();
        state.ResumeTiming();
        deleted = openingstock::deleteBatches(ck, ids).count;
    }
    state.counters["deleted"] = deleted;
    if (deleted < 500) state.SkipWithError("fewer than 500 rows deleted");
}
BENCHMARK(BM_OpeningDelete500)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return book::runFormBenchmarks(argc, argv, workDir(), [] {
        addStockDocs(); // the products' class
        addMainWarehouseBatches();
        addSplitDocs();
        // The chooser lists products that split (a coefficient above 0): every one of the book's here.
        execSql(QStringLiteral("update jxc_goods set g_clxs=2 where ifnull(g_clxs,0)<=0 and g_sn<>'00000000'"));
    });
}
