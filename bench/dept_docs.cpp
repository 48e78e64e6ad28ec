// The department requisition and return forms on the reference book
// (bench_posting generates it into $HALVORA_BENCH_DIR, default
// /tmp/halvora-bench, the first time it runs) with a year of audited
// requisitions and returns added (book::addDeptDocs): saving with audit on
// save a 200-line requisition and a 200-line return today and 90 days back
// over the 50 busiest products, the requisition picker over the warehouse's
// stocked products with a keystroke and a 300-row multi-add, a scan to its
// line, the return picker's open lines, the outstanding tab and the query
// views over a year.
//
// Targets: save and audit of 200 lines today under 300 ms, 90 days back
// under 1.5 s; a picker under 300 ms, a keystroke under 50 ms, the
// multi-add under 1 s; a scan under 100 ms; the return picker and the
// outstanding tab under 300 ms; a query view under 500 ms.
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "production/dept_docs.h"
#include "production/tf_bmly_add.h"
#include "production/tf_bmth.h"
#include "production/tf_bmth_add.h"
#include "shell/forms.h"
#include "ui/application.h"
#include "ui/data_grid.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "bench/forms.h"

#include <QDateEdit>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString workDir() { return benchDir() + QStringLiteral("/dept-docs/"); }
QString dayText(int daysAgo) { return kToday.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")); }
QString today() { return dayText(0); }
const DocKind &kLy() { return deptdocs::requisitionKind(); }
const DocKind &kLt() { return deptdocs::returnKind(); }
QString dept() { return queryScalar(QStringLiteral("select de_sn from jxc_dept order by id limit 1")); }

FixedAnswer g_yes(true);

deptdocs::Head head(const QString &no, const QString &date)
{
    deptdocs::Head h;
    h.djh = no;
    h.date = date;
    h.ckSn = QStringLiteral("100001");
    h.ckName = QStringLiteral("主仓库");
    h.deSn = dept();
    h.uSn = QStringLiteral("100001");
    h.uName = QStringLiteral("默认员工");
    return h;
}

// 200 of the operator's requisition lines of the 50 busiest products under a fresh number.
QString requisitionLines(const QString &date)
{
    const QString no = docs::provisionalNo(kLy(), date);
    Transaction tx(db());
    for (const QString &g : cycled(hottest(50), 200))
        execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,ly_flag,dw_name,a_name,t_ph,"
                               "t_ph2,idck,gl_djh2) values (?,?,2,2,1,30,60,1,'个',?,'','',0,'')"),
                {no, g, adminName});
    tx.commit();
    return no;
}

// An audited requisition of 200 lines and the operator's lines returning one piece of each.
QString returnLines(const QString &date)
{
    const QString ly = requisitionLines(date);
    deptdocs::save(kLy(), head(ly, date), QStringLiteral("08:00"), g_yes);
    const QString no = docs::provisionalNo(kLt(), date);
    execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,ly_flag,id2,dw_name,a_name,t_ph,"
                           "t_ph2,idck,gl_djh2) select ?,g_sn,1,1,1,ly_dj,ly_dj,-1,id,dw_name,?,'','',0,gl_djh from jxc_bmlysp "
                           "where gl_djh=? order by id"),
            {no, adminName, ly});
    return no;
}

void saveWithAudit(benchmark::State &state, const DocKind &k, int daysAgo)
{
    const QString date = dayText(daysAgo);
    saveOnAuditRuns(
        state, date, [&] { return head(&k == &kLy() ? requisitionLines(date) : returnLines(date), date); },
        [&k](const deptdocs::Head &h) { return deptdocs::save(k, h, QStringLiteral("09:00"), g_yes); });
}
void BM_RequisitionSaveWithAudit200Today(benchmark::State &state) { saveWithAudit(state, kLy(), 0); }
void BM_RequisitionSaveWithAudit200NinetyDaysBack(benchmark::State &state) { saveWithAudit(state, kLy(), 90); }
void BM_ReturnSaveWithAudit200Today(benchmark::State &state) { saveWithAudit(state, kLt(), 0); }
void BM_ReturnSaveWithAudit200NinetyDaysBack(benchmark::State &state) { saveWithAudit(state, kLt(), 90); }
BENCHMARK(BM_RequisitionSaveWithAudit200Today)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RequisitionSaveWithAudit200NinetyDaysBack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReturnSaveWithAudit200Today)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReturnSaveWithAudit200NinetyDaysBack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

PickTarget mainWarehouse(const DocKind &k) { return newDocTarget(k); }

void BM_RequisitionPickerOpen(benchmark::State &state)
{
    TF_Bmly_Add picker;
    pickerOpenRuns(state, picker, mainWarehouse(kLy()));
}
BENCHMARK(BM_RequisitionPickerOpen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_RequisitionPickerKeystroke(benchmark::State &state)
{
    TF_Bmly_Add picker;
    pickerKeystrokeRuns(state, picker, mainWarehouse(kLy()));
}
BENCHMARK(BM_RequisitionPickerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// 300 products of the list into the cart at once (the shortage asked once), then confirmed.
void BM_RequisitionMultiAdd300(benchmark::State &state)
{
    TF_Bmly_Add picker;
    for (auto _ : state) {
        state.PauseTiming();
        const PickTarget t = mainWarehouse(kLy());
        picker.setTarget(t);
        picker.FormActivate();
        if (picker.cxGridView->rowCount() < 300) state.SkipWithError("fewer than 300 products listed");
        QList<int> rows;
        for (int r = 0; r < 300; ++r) rows << r;
        picker.cxGridView->selectRows(rows);
        state.ResumeTiming();
        picker.btnSeleClick();
        picker.btnOKClick();
        state.PauseTiming();
        state.counters["lines"] = queryScalar(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh=?"), {t.docNo}).toInt();
        execSql(QStringLiteral("delete from jxc_bmlysp where gl_djh=?"), {t.docNo});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RequisitionMultiAdd300)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A scan of a stocked product's barcode onto a requisition, a new line each time.
void BM_RequisitionScanToLine(benchmark::State &state)
{
    const QString g = hottest(1).front();
    execSql(QStringLiteral("update jxc_goods set g_sptm='69000002' where g_sn=?"), {g});
    const QString no = docs::provisionalNo(kLy(), today());
    for (auto _ : state) {
        const docs::ScanResult r =
            deptdocs::scanRequisition(no, today(), QStringLiteral("100001"), QStringLiteral("69000002"), false, g_yes);
        if (r.lineId == 0) state.SkipWithError(r.message.isEmpty() ? "no line" : qPrintable(r.message));
        state.PauseTiming();
        execSql(QStringLiteral("delete from jxc_bmlysp where gl_djh=?"), {r.docNo});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RequisitionScanToLine)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The return picker's open requisition lines of the warehouse and department.
void BM_ReturnPickerOpenLines(benchmark::State &state)
{
    TF_Bmth_Add picker;
    picker.deSn = dept();
    const PickTarget t = mainWarehouse(kLt());
    picker.entryNo = t.docNo;
    picker.entryDate = t.date;
    pickerListed() = 0;
    for (auto _ : state) picker.pick(t);
    state.counters["lines"] = pickerListed();
    if (pickerListed() == 0) state.SkipWithError("the picker listed nothing");
}
BENCHMARK(BM_ReturnPickerOpenLines)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The return form's outstanding tab over the year.
void BM_OutstandingYear(benchmark::State &state)
{
    TF_Bmth form;
    form.tdate41->setDate(kToday.addYears(-1).addDays(1));
    form.tdate42->setDate(kToday);
    for (auto _ : state) form.btnSearch4Click();
    state.counters["requisitions"] = form.qBmlycx1.recordCount();
    if (form.qBmlycx1.recordCount() == 0) state.SkipWithError("nothing outstanding");
}
BENCHMARK(BM_OutstandingYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void queryYear(benchmark::State &state, const DocKind &k, docs::QueryView v) { queryViewYear(state, k, v); }
void BM_RequisitionQueryDocumentsYear(benchmark::State &state) { queryYear(state, kLy(), docs::QueryView::Documents); }
void BM_RequisitionQuerySummaryYear(benchmark::State &state) { queryYear(state, kLy(), docs::QueryView::Summary); }
void BM_RequisitionQueryLinesYear(benchmark::State &state) { queryYear(state, kLy(), docs::QueryView::Lines); }
void BM_RequisitionQueryDepartmentsYear(benchmark::State &state) { queryYear(state, kLy(), docs::QueryView::Partners); }
void BM_ReturnQueryDocumentsYear(benchmark::State &state) { queryYear(state, kLt(), docs::QueryView::Documents); }
void BM_ReturnQuerySummaryYear(benchmark::State &state) { queryYear(state, kLt(), docs::QueryView::Summary); }
void BM_ReturnQueryLinesYear(benchmark::State &state) { queryYear(state, kLt(), docs::QueryView::Lines); }
BENCHMARK(BM_RequisitionQueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_RequisitionQuerySummaryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_RequisitionQueryLinesYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_RequisitionQueryDepartmentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ReturnQueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ReturnQuerySummaryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ReturnQueryLinesYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return book::runFormBenchmarks(argc, argv, workDir(), [] {
        addDeptDocs();
    });
}
