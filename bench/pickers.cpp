// The receipt's product picker on the book of 50,000 products that
// bench_goods derives from the reference book (run bench_posting, then
// bench_goods once first): opening it the first time in a run and again, a
// type-as-you-go keystroke in its search box; a keystroke in the receipt's
// supplier box (the panel searched by what is typed). Targets: an opening
// under 150 ms, the first one too; a keystroke under 30 ms; the supplier
// box under 50 ms.
#include "books/login_state.h"
#include "books/schema_upgrade.h"
#include "purchase/receipts.h"
#include "purchase/tf_cgjh.h"
#include "purchase/tf_cgjh_add.h"
#include "ui/doc_form/partner_panel.h"
#include "shell/forms.h"
#include "ui/application.h"
#include "bench/forms.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace book;

QString goodsBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-goods-v1.mdb").arg(kSeed); }
QString workDir() { return benchDir() + QStringLiteral("/pickers/"); }
const QString kToday = QStringLiteral("2024-12-31");

PickTarget target()
{
    PickTarget t;
    t.docNo = receipt::provisionalNo(kToday);
    t.date = kToday;
    t.ckSn = QStringLiteral("100001");
    return t;
}

// Every iteration a picker made anew, as the first opening of a run is.
void BM_PickerOpenFirstTime(benchmark::State &state)
{
    int products = 0;
    for (auto _ : state) {
        auto picker = std::make_unique<TF_Cgjh_Add>();
        picker->pick(target());
        products = pickerListed();
        state.PauseTiming();
        picker.reset();
        state.ResumeTiming();
    }
    state.counters["products"] = products;
}
BENCHMARK(BM_PickerOpenFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PickerOpenAgain(benchmark::State &state)
{
    TF_Cgjh_Add picker;
    picker.pick(target());
    for (auto _ : state) picker.pick(target());
    state.counters["products"] = pickerListed();
}
BENCHMARK(BM_PickerOpenAgain)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Typing "商品12" one character after the other and back.
void BM_PickerKeystroke(benchmark::State &state)
{
    TF_Cgjh_Add picker;
    picker.FormActivate(); // the lists as an opened picker holds them
    const QString word = QStringLiteral("商品123");
    int i = 0;
    for (auto _ : state) {
        const int n = i % (2 * word.size());
        picker.tkey->setText(word.left(n < word.size() ? n + 1 : 2 * word.size() - n));
        ++i;
    }
}
BENCHMARK(BM_PickerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(24)->UseRealTime();

// Typing a supplier's code and name into the receipt's supplier box, one
// character after the other and back.
void BM_SupplierBoxKeystroke(benchmark::State &state)
{
    TF_Cgjh form;
    const QString word = QStringLiteral("供货商1");
    int i = 0, listed = 0;
    for (auto _ : state) {
        const int n = i % (2 * word.size());
        emit form.partner->box->textEdited(word.left(n < word.size() ? n + 1 : 2 * word.size() - n));
        listed = form.partner->list.recordCount();
        ++i;
    }
    state.counters["suppliers"] = listed;
}
BENCHMARK(BM_SupplierBoxKeystroke)->Unit(benchmark::kMillisecond)->Iterations(24)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    HvApplication app(argc, argv);
    registerAllForms();
    if (!QFile::exists(goodsBookPath())) {
        std::fprintf(stderr, "no book of 50,000 products: run bench_posting, then bench_goods\n");
        return 1;
    }
    freshProgramFolder(workDir(), false);
    openFreshCopy(goodsBookPath(), workDir() + QStringLiteral("data/jxc.mdb"));
    upgradeDatabase(); // as at a sign-in: a book derived by an older build gets the current indexes
    setLogin();
    adminSn = QStringLiteral("100001");
    roleSn = QStringLiteral("100001");
    loadSysParams();
    PickerCountingAnswers answers; // the list counted while the picker is open
    Modal::setHandler(&answers);
    Msg::setHandler(&answers);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
