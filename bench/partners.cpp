// Customers and suppliers on the reference book (bench_posting generates it
// into $HALVORA_BENCH_DIR, default /tmp/halvora-bench, the first time it
// runs; 800 customers, 150 suppliers): opening each list, one key-box
// keystroke, and the customer import of a 10,000-row sheet with opening
// amounts (filling the list, importing).
#include "base/paths.h"
#include "base/workbook/workbook.h"
#include "base/workbook/workbook_writer.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "masterdata/partner_import.h"
#include "masterdata/tf_ghsgl.h"
#include "masterdata/tf_khgl.h"
#include "shell/forms.h"
#include "ui/application.h"
#include "ui/data_grid.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "bench/forms.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString workDir() { return benchDir() + QStringLiteral("/partners/"); }
QString sheetPath() { return workDir() + QStringLiteral("customers.xlsx"); }

// Opening a list: its activation reloads it and filters by the empty key.
template <class F>
void openList(benchmark::State &state)
{
    F list;
    for (auto _ : state) {
        list.FormActivate();
        if (list.grid->rowCount() < 100) state.SkipWithError("the list is nearly empty");
    }
}
void BM_OpenCustomerList(benchmark::State &state) { openList<TF_Khgl>(state); }
void BM_OpenSupplierList(benchmark::State &state) { openList<TF_Ghsgl>(state); }
BENCHMARK(BM_OpenCustomerList)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_OpenSupplierList)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// One keystroke in the key box: the loaded rows filtered again.
void BM_CustomerKeyStroke(benchmark::State &state)
{
    TF_Khgl list;
    list.FormActivate();
    int i = 0;
    for (auto _ : state) {
        list.tkey->setText(QString::number(1000 + (i++ % 9)));
        list.searchKeys();
    }
}
BENCHMARK(BM_CustomerKeyStroke)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

// The import of 10,000 customers with opening amounts: the list filled from
// the sheet, then the import (the customers removed again between runs).
void BM_ImportFillList(benchmark::State &state)
{
    PartnerImport imp(PartnerKind::Customer);
    imp.openWorkbook(sheetPath());
    for (auto _ : state)
        if (imp.fillList(true) != 10000) state.SkipWithError("rows missing from the list");
}
BENCHMARK(BM_ImportFillList)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ImportCustomers(benchmark::State &state)
{
    PartnerImport imp(PartnerKind::Customer);
    imp.openWorkbook(sheetPath());
    for (auto _ : state) {
        state.PauseTiming();
        execSql(QStringLiteral("delete from jxc_khxx where kh_name like '导入客户%'"));
        execSql(QStringLiteral("delete from jxc_ysyfk where k_note='导入时应收款'"));
        execSql(QStringLiteral("delete from jxc_ysyfk_dj where k_note='导入时应收款'"));
        imp.fillList(true);
        state.ResumeTiming();
        if (imp.run().imported != 10000) state.SkipWithError("rows not imported");
    }
}
BENCHMARK(BM_ImportCustomers)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void writeSheet()
{
    Workbook::ExportGrid g;
    for (const char *c : {"客户名称", "联系人", "联系电话", "期初应收", "客户类型", "所属地区"}) {
        Workbook::ExportColumn col;
        col.caption = QString::fromUtf8(c);
        g.columns << col;
    }
    g.rowCount = 10000;
    g.value = [](int r, int c) -> QVariant {
        switch (c) {
        case 0: return QStringLiteral("导入客户%1").arg(r);
        case 1: return QStringLiteral("联系人%1").arg(r % 97);
        case 2: return QStringLiteral("0571-%1").arg(100000 + r);
        case 3: return QString::number((r % 50) * 10 - 100);
        case 4: return QStringLiteral("%1级").arg(QStringList{"一", "二", "三"}[r % 3]);
        default: return QStringLiteral("地区%1").arg(r % 20);
        }
    };
    Workbook::exportGrid(sheetPath(), g);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    HvApplication app(argc, argv);
    registerAllForms();
    if (!haveReferenceBook()) return 1;
    if (!freshProgramFolder(workDir())) return 1;
    dataModule()->DataModuleCreate();
    setFixedNow(QDateTime(kToday, QTime(12, 0)));
    adminName = QStringLiteral("admin");
    adminSn = QStringLiteral("100001");
    roleSn = QStringLiteral("100001");
    // The generated partners as the dialogs leave them: a level, a short code, contact data.
    db().execScript(QStringLiteral(
        "update jxc_khxx set kt_sn=case when kt_sn is null or kt_sn='' then '100'||(rowid%6) else kt_sn end,"
        " kh_jm='KH'||kh_sn, kh_tele='0571-'||kh_sn, kh_lxr='联系人'||(rowid%50), kh_address='地址'||rowid;"
        "update jxc_ghsxx set ghs_jm='GHS'||ghs_sn, ghs_tele='010-'||ghs_sn;"));
    writeSheet();
    AnswerAll answers;
    Modal::setHandler(&answers);
    Msg::setHandler(&answers);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Modal::setHandler(nullptr);
    Msg::setHandler(nullptr);
    db().close();
    QDir(workDir()).removeRecursively();
    return 0;
}
