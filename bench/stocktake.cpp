// The stocktake on the reference book (bench_posting generates it into
// $HALVORA_BENCH_DIR, default /tmp/halvora-bench, the first time it runs)
// with a year of stocktakes added: save and audit of a 2,000-batch count of
// the main warehouse, the batch picker's list of every batch of that
// warehouse and a search keystroke, the save and audit guards, the query
// views over a year, and the bulk cancel of 200 documents after a
// stocktake.
//
// Targets: save and audit under 3 s; the picker under 300 ms, a keystroke
// under 50 ms; each guard under 50 ms; a query view under 500 ms; the bulk
// cancel under 20 s.
#include "base/prompter.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "engine/post_stock_docs.h"
#include "shell/forms.h"
#include "stock/stocktake.h"
#include "stock/tf_kcpd_add.h"
#include "ui/application.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "bench/forms.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString workDir() { return benchDir() + QStringLiteral("/stocktake/"); }
QString bookFile() { return workDir() + QStringLiteral("data/jxc.mdb"); }
QString day(int back) { return kToday.addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }
const DocKind &kPd() { return *docKind(QStringLiteral("PD")); }

FixedAnswer g_yes(true);

// Twelve audited stocktakes of the year, 20 lines each.
void aYearOfStocktakes()
{
    if (queryScalar(QStringLiteral("select count(*) from jxc_kcpd")).toInt() > 0) return;
    Transaction tx(db());
    for (int m = 0; m < 12; ++m) {
        const int back = 20 + m * 30;
        const QString no = QStringLiteral("PD") + kToday.addDays(-back).toString(QStringLiteral("yyMMdd")) + QStringLiteral("90001");
        execSql(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_sl,kc_sl,pd_rq,pd_note,pd_status,pd_checker,pd_chkrq,ck_sn,u_sn,a_name) "
                               "values (?,0,0,?,'',1,'admin',?,'100002','100001','admin')"),
                {no, daysBack(back), day(0)});
        execSql(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,pd_dj,pd_zje,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
                               "select ?,g_sn,1,1,10,0,'admin','','','','' from jxc_goods where g_sn<>'00000000' limit 20 offset ?"),
                {no, m * 20});
    }
    tx.commit();
}

// A fresh copy of the reference book with the batches and stocktakes above.
void freshBook()
{
    openFreshCopy(basePath(), bookFile());
    setLogin();
    addMainWarehouseBatches();
    aYearOfStocktakes();
}

// The operator's lines of a 2,000-batch count under a fresh number: every
// second batch counted one more than its book.
QString countLines(const QString &date)
{
    const QString no = docs::provisionalNo(kPd(), date);
    execSql(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,kc_zsl,pd_dj,pd_zje,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
                           "select ?,t.g_sn,t.t_sl+(t.id%2),t.t_sl,t.t_sl,ifnull(k.kc_cbj,0),(t.id%2)*ifnull(k.kc_cbj,0),?,t.t_ph,"
                           "t.t_yxq,t.t_scrq,t.t_mjph from jxc_tkc t left join jxc_kcsp k on k.g_sn=t.g_sn and k.ck_sn=t.ck_sn "
                           "where t.ck_sn='100001' order by t.id limit 2000"),
            {no, adminName});
    return no;
}

void BM_SaveWithAudit2000Batches(benchmark::State &state)
{
    csShdj = QStringLiteral("1");
    for (auto _ : state) {
        state.PauseTiming();
        freshBook();
        stocktake::Head h{countLines(day(0)), day(0), QStringLiteral("100001"), QStringLiteral("100001"), QString()};
        state.ResumeTiming();
        const QString refusal = stocktake::saveRefusal(h, 2000);
        if (!refusal.isEmpty()) {
            state.SkipWithError(qPrintable(refusal));
            break;
        }
        FixedAnswer yes(true);
        const stocktake::Saved s = stocktake::save(h, QStringLiteral("23:00"), yes);
        if (!s.audited) state.SkipWithError(s.notice.isEmpty() ? "not audited" : qPrintable(s.notice));
    }
}
BENCHMARK(BM_SaveWithAudit2000Batches)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_PickerEveryBatch(benchmark::State &state)
{
    TF_Kcpd_Add picker;
    PickTarget t;
    t.date = day(0);
    t.docNo = docs::provisionalNo(kPd(), t.date);
    t.ckSn = QStringLiteral("100001");
    pickerListed() = 0;
    for (auto _ : state) picker.pick(t);
    state.counters["batches"] = pickerListed();
    if (pickerListed() == 0) state.SkipWithError("the picker listed nothing");
}
BENCHMARK(BM_PickerEveryBatch)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PickerKeystroke(benchmark::State &state)
{
    TF_Kcpd_Add picker;
    PickTarget t;
    t.date = day(0);
    t.ckSn = QStringLiteral("100001");
    picker.setTarget(t);
    picker.FormActivate();
    if (picker.qGoods.recordCount() == 0) state.SkipWithError("the picker listed nothing");
    int i = 0;
    for (auto _ : state) picker.tkey->setText(i++ % 2 ? QStringLiteral("1") : QStringLiteral("10"));
}
BENCHMARK(BM_PickerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// Each guard over a 2,000-batch sheet dated 90 days back.
void guard(benchmark::State &state, bool save)
{
    const QString no = countLines(day(90));
    const stocktake::Head h{no, day(90), QStringLiteral("100001"), QStringLiteral("100001"), QString()};
    for (auto _ : state) {
        if (save)
            benchmark::DoNotOptimize(stocktake::saveRefusal(h, 2000));
        else
            benchmark::DoNotOptimize(getPdMsg(no, daysBack(90), QStringLiteral("100001")));
    }
    execSql(QStringLiteral("delete from jxc_kcpdsp where gl_djh=?"), {no});
}
void BM_SaveGuard(benchmark::State &state) { guard(state, true); }
void BM_AuditGuard(benchmark::State &state) { guard(state, false); }
BENCHMARK(BM_SaveGuard)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_AuditGuard)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void queryYear(benchmark::State &state, docs::QueryView v)
{
    docs::DocFilter f;
    f.linesOfDocuments = true; // as the form's query tab
    f.from = kToday.addYears(-1).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    f.toExclusive = kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    int rows = 0;
    for (auto _ : state) {
        Params ps;
        rows = openSelect(docs::querySql(kPd(), v, f, ps), ps).rowCount();
    }
    countRows(state, rows);
    if (rows == 0) state.SkipWithError("the view listed nothing");
}
void BM_QueryDocumentsYear(benchmark::State &state) { queryYear(state, docs::QueryView::Documents); }
void BM_QueryLinesYear(benchmark::State &state) { queryYear(state, docs::QueryView::Lines); }
BENCHMARK(BM_QueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_QueryLinesYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// An audited stocktake just before the book's last 200 documents, then all of them cancelled.
void BM_BulkCancel200(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshBook();
        const QString at = queryScalar(QStringLiteral("select rq from (select gl_djh,max(gl_kdrq) as rq from jxc_goodslist where "
                                                      "gl_djh<>'' and gl_flag not in ('pd','qc') group by gl_djh order by rq desc "
                                                      "limit 200) order by rq limit 1"));
        execSql(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_sl,kc_sl,pd_rq,pd_note,pd_status,pd_checker,pd_chkrq,ck_sn,u_sn,a_name) "
                               "values ('PD00000090001',0,0,?,'',1,'admin',?,'100001','100001','admin')"),
                {QDateTime::fromString(at.left(16), QStringLiteral("yyyy-MM-dd HH:mm")).addSecs(-60).toString(QStringLiteral("yyyy-MM-dd HH:mm")), day(0)});
        const stocktake::LastStocktake pd = stocktake::lastStocktake();
        state.ResumeTiming();
        const stocktake::BulkResult r = stocktake::cancelAfter(pd, g_yes);
        state.counters["documents"] = r.total;
        state.counters["cancelled"] = r.cancelled;
    }
}
BENCHMARK(BM_BulkCancel200)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    HvApplication app(argc, argv);
    registerAllForms();
    if (!haveReferenceBook()) return 1;
    freshProgramFolder(workDir(), false);
    freshBook();
    loadSysParams();
    setLogin();
    adminSn = QStringLiteral("100001");
    roleSn = kAdminRole;
    csKc = QStringLiteral("1");
    PickerCountingAnswers answers;
    Modal::setHandler(&answers);
    Msg::setHandler(&answers);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
