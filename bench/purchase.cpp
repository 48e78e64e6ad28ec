// The purchase receipt on the reference book (bench_posting generates it
// into $HALVORA_BENCH_DIR, default /tmp/halvora-bench, the first time it
// runs), with the headers and lines of its receipts: opening the form the
// first time and again, the picker over every product and a search
// keystroke, 200 products picked and copied, a grid edit on a 200-line
// receipt, saving with audit today and 90 days back, each query view over a
// year; the return: its picker's list restricted to the supplier's goods
// over the book's years, saving with audit of a 200-line return, opening its
// form the first time and again, its query views over a year; the orders
// (made from the book's receipts): the import's search over a year, a
// 200-line order imported into a receipt, the order query views over a year.
#include "base/clock.h"
#include "base/paths.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "base/prompter.h"
#include "books/doc_rules.h"
#include "books/schema_upgrade.h"
#include "purchase/orders.h"
#include "purchase/receipts.h"
#include "purchase/returns.h"
#include "purchase/tf_cgd.h"
#include "purchase/tf_cgjh.h"
#include "purchase/tf_cgjh_add.h"
#include "purchase/tf_cgth.h"
#include "shell/forms.h"
#include "ui/application.h"
#include "ui/data_grid.h"
#include "ui/doc_form/order_query_tab.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "bench/forms.h"

#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

// A program folder of its own under the bench directory; main rebuilds it and puts the working
// copy of the book at data/jxc.mdb inside it.
QString workDir() { return benchDir() + QStringLiteral("/purchase/"); }
QString today() { return kToday.toString(QStringLiteral("yyyy-MM-dd")); }

// 200 pending lines of the hottest products under a fresh number of `date`.
QString pendingLines(const QString &date, int n = 200)
{
    // The lines go under a provisional number for `date`; callers use the returned string as the
    // receipt's number, as in setDocNo and benchHead.
    const QString no = receipt::provisionalNo(date);
    QVector<receipt::NewLine> lines;
    // The lines run over the 50 hottest products, so a receipt dated back meets the longest later
    // ledger runs; every line gets the same unit and a price of 12.5.
    for (const QString &g : cycled(hottest(50), n)) {
        receipt::NewLine l;
        l.gSn = g;
        l.unit = QStringLiteral("台");
        l.price = 12.5;
        lines << l;
    }
    return receipt::insertLines(no, date, lines, QStringLiteral("默认员工"));
}

void BM_OpenReceiptFirstTime(benchmark::State &state) { openFirstTime<TF_Cgjh>(state); }
BENCHMARK(BM_OpenReceiptFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenReceiptAgain(benchmark::State &state) { openAgain<TF_Cgjh>(state); }
BENCHMARK(BM_OpenReceiptAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PickerOpen(benchmark::State &state)
{
    // The picker is built once outside the loop, so only pick() against the same target is timed;
    // the products counter is the record count of qGoods after the last pick.
    TF_Cgjh_Add picker;
    const PickTarget t = benchTarget(receipt::provisionalNo(today()), today(), false);
    for (auto _ : state) picker.pick(t);
    state.counters["products"] = picker.qGoods.recordCount();
}
BENCHMARK(BM_PickerOpen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PickerSearchKeystroke(benchmark::State &state)
{
    // FormActivate runs once, untimed, so the loop measures only the reaction to the search text.
    TF_Cgjh_Add picker;
    picker.FormActivate();
    int i = 0;
    // The text alternates between "1" and "10", so every set differs from the one before it and
    // counts as a real keystroke.
    for (auto _ : state) picker.tkey->setText(i++ % 2 ? QStringLiteral("1") : QStringLiteral("10"));
}
BENCHMARK(BM_PickerSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_Pick200F8F5(benchmark::State &state)
{
    TF_Cgjh_Add picker;
    for (auto _ : state) {
        // A target for today's provisional number is built each iteration, and its docNo is also
        // what the untimed delete below clears.
        const PickTarget t = benchTarget(receipt::provisionalNo(today()), today(), false);
        picker.setTarget(t);
        picker.FormActivate();
        QList<int> rows;
        // The first 200 rows of the picker's grid are selected before the two button handlers copy
        // them into the receipt.
        for (int r = 0; r < 200; ++r) rows << r;
        picker.cxGridView->selectRows(rows);
        picker.btnSeleClick();
        picker.btnOKClick();
        // The copied lines are deleted outside the timing, so each iteration adds 200 lines to an
        // empty receipt and not to the previous iteration's lines.
        state.PauseTiming();
        execSql(QStringLiteral("delete from jxc_jhsp where gl_djh=?"), {t.docNo});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Pick200F8F5)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_GridEditOn200Lines(benchmark::State &state)
{
    TF_Cgjh form;
    // The form is shown before the lines exist; modal and message answers come from the handlers
    // main installs.
    form.showModal();
    const QString no = pendingLines(today());
    form.setDocNo(no);
    Dataset &q = form.qJhsp;
    // entryLines(no) builds both the statement and its parameters, so it is called once for each.
    q.open(receipt::entryLines(no).sql, receipt::entryLines(no).params);
    // The id of the current row after opening; every iteration edits this same line.
    const qint64 id = q.integer(QStringLiteral("id"));
    int i = 0;
    for (auto _ : state) {
        // The quantity cycles through 2 to 6: i%5 gives 0 to 4, plus 2, e.g. i=4 gives "6" and i=5
        // gives "2", so consecutive edits always change the value.
        receipt::setChange(id, QStringLiteral("sl"), QString::number(2 + i++ % 5), {no});
        // After each edit the lines are reopened, the edited row is located again by id and the
        // payable is shown, as the form does after a grid edit.
        q.open(receipt::entryLines(no).sql, receipt::entryLines(no).params);
        q.locateId(id);
        form.showPayable();
    }
    // Runs after the loop, so the 200 pending lines do not remain for later benchmarks.
    execSql(QStringLiteral("delete from jxc_jhsp where gl_djh=?"), {no});
}
BENCHMARK(BM_GridEditOn200Lines)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void saveWithAudit(benchmark::State &state, int daysAgo)
{
    // `daysAgo` counts back from kToday: 0 is today, 90 gives a back-dated receipt whose audit
    // reaches the later rows.
    const QString date = kToday.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd"));
    saveAuditRuns(
        state,
        [&] {
            receipt::ReceiptHeader h;
            benchHead(h, pendingLines(date), date);
            // Paid is set equal to the payable computed from the pending lines, with settlement 1
            // and the cash account.
            h.payable = h.paid = receipt::payable(h.docNo);
            h.settle = 1;
            h.account = QStringLiteral("现金");
            // The hottest products are warmed from the document's date before the closure returns
            // the header.
            warm(hottest(50), date);
            return h;
        },
        [](const receipt::ReceiptHeader &h) {
            qint64 id = 0;
            const QString saved = receipt::saveReceipt(h, &id);
            // The audit gets the id written by saveReceipt and the number it returned; its string
            // is returned to saveAuditRuns.
            return receipt::checkDj(id, saved);
        });
}

// Answers every stock question Yes (a return may go below zero).
class YesPrompter : public Prompter {
public:
    // Both texts are ignored; every question gets Yes.
    bool yesNo(const QString &, const QString &) override { return true; }
};

void BM_ReturnSaveWithAudit200(benchmark::State &state)
{
    // Captured by reference by the second closure, so it lives in this frame until saveAuditRuns
    // has returned.
    YesPrompter yes;
    saveAuditRuns(
        state,
        [] {
            preturn::ReturnHeader h;
            benchHead(h, preturn::provisionalNo(today()), today());
            // Each of the return's lines has quantity 1 at 12.5, with no tax, under the header's
            // number.
            insertBenchLines("jxc_thsp", "th_dj,th_sl,th_je,th_zje,th_tax,th_taxdj,th_taxje,th_zsl,dw_name,th_dzl,idck",
                             "12.5,1,12.5,12.5,0,12.5,0,1,'台',1,0", h.docNo);
            h.payable = h.paid = preturn::payable(h.docNo);
            h.account = QStringLiteral("现金");
            warm(hottest(50), today());
            return h;
        },
        [&yes](const preturn::ReturnHeader &h) {
            qint64 id = 0;
            const QString saved = preturn::saveReturn(h, &id);
            return preturn::checkDj(id, saved, yes);
        });
}
BENCHMARK(BM_ReturnSaveWithAudit200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReturnPickerRestrictedList(benchmark::State &state)
{
    // Sets cs_ct and cs_kc on every row of jxc_xtcs and reloads the parameters so the picker's
    // statement sees them; the change stays in the working copy for the benchmarks that run after
    // this one.
    execSql(QStringLiteral("update jxc_xtcs set cs_ct='1',cs_kc='0'"));
    loadSysParams();
    for (auto _ : state) {
        Params ps;
        const ResultSet r = openSelect(preturn::pickerGoodsSql(QStringLiteral("100001"), QStringLiteral("100001"), false, ps), ps);
        // Keeps the result in use so the select is not skipped.
        benchmark::DoNotOptimize(r.rowCount());
    }
}
BENCHMARK(BM_ReturnPickerRestrictedList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SaveWithAudit200Today(benchmark::State &state) { saveWithAudit(state, 0); }
BENCHMARK(BM_SaveWithAudit200Today)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
void BM_SaveWithAudit200NinetyDaysBack(benchmark::State &state) { saveWithAudit(state, 90); }
BENCHMARK(BM_SaveWithAudit200NinetyDaysBack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void queryYear(benchmark::State &state, receipt::QueryView v)
{
    // The period starts one day after the date a year before kToday, so together with today it
    // covers a year of days.
    const docs::DocFilter f = periodToToday(kToday.addYears(-1).addDays(1));
    // The two empty strings leave the query unfiltered beyond the period.
    selectRuns(state, [&](Params &ps) { return receipt::querySql(v, f.from, f.toExclusive, QString(), QString(), ps); });
}
void BM_QueryDocumentsYear(benchmark::State &state) { queryYear(state, receipt::QueryView::Documents); }
BENCHMARK(BM_QueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
void BM_QuerySummaryYear(benchmark::State &state) { queryYear(state, receipt::QueryView::Summary); }
BENCHMARK(BM_QuerySummaryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
void BM_QueryLinesYear(benchmark::State &state) { queryYear(state, receipt::QueryView::Lines); }
BENCHMARK(BM_QueryLinesYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// ---------------------------------------------------------------- returns

void BM_OpenReturnFirstTime(benchmark::State &state) { openFirstTime<TF_Cgth>(state); }
BENCHMARK(BM_OpenReturnFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenReturnAgain(benchmark::State &state) { openAgain<TF_Cgth>(state); }
BENCHMARK(BM_OpenReturnAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void returnQueryYear(benchmark::State &state, docs::QueryView v)
{
    const docs::DocFilter f = periodToToday(kToday.addYears(-1).addDays(1));
    selectRuns(state, [&](Params &ps) { return docs::querySql(preturn::kind(), v, f, ps); });
}
void BM_ReturnQueryDocumentsYear(benchmark::State &state) { returnQueryYear(state, docs::QueryView::Documents); }
BENCHMARK(BM_ReturnQueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
void BM_ReturnQuerySummaryYear(benchmark::State &state) { returnQueryYear(state, docs::QueryView::Summary); }
BENCHMARK(BM_ReturnQuerySummaryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
void BM_ReturnQueryLinesYear(benchmark::State &state) { returnQueryYear(state, docs::QueryView::Lines); }
BENCHMARK(BM_ReturnQueryLinesYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// ---------------------------------------------------------------- orders

// An audited order for each receipt of the book (same supplier, warehouse,
// date and lines, nothing received yet) and one of 200 lines today.
QString addOrders()
{
    // One transaction around every insert, so the copies and the new order commit together.
    Transaction tx(db());
    // Each order number is its receipt's number with the first two characters replaced by 'CD';
    // the order is audited (status 1) and keeps the receipt's supplier, warehouse and date.
    execSql(QStringLiteral("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_status,j_checker,"
                           "j_chkrq,j_yhje,j_hkje,j_th,j_qk,j_jsfs,j_kmmc) select 'CD'||substr(gl_djh,3),ghs_sn,ck_sn,j_jhrq,j_yfje,"
                           "j_sfje,u_sn,'',a_name,1,j_checker,j_chkrq,0,0,0,0,1,j_kmmc from jxc_jhd"));
    // Lines are copied in id order with received (jh_rksl) and the other count at 0, so nothing
    // counts as received yet.
    execSql(QStringLiteral("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_qxsl,jh_je,jh_zje,jh_tax,jh_taxdj,"
                           "jh_taxje,jh_dzl,dw_name,t_ph,t_yxq) select 'CD'||substr(gl_djh,3),g_sn,a_name,jh_dj,jh_sl,jh_zsl,0,0,"
                           "jh_je,jh_zje,0,jh_taxdj,0,1,dw_name,t_ph,t_yxq from jxc_jhsp order by id"));
    // Today's order takes 200 lines of the hottest products, two of each at 12.5, so 25 a line.
    const QString no = porder::provisionalNo(today());
    for (const QString &g : cycled(hottest(50), 200))
        execSql(QStringLiteral("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_qxsl,jh_je,jh_zje,jh_tax,"
                               "jh_taxdj,jh_taxje,jh_dzl,dw_name) values (?,?,'admin',12.5,2,2,0,0,25,25,0,12.5,0,1,'台')"),
                {no, g});
    execSql(QStringLiteral("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_qk,j_jsfs) "
                           "values (?,'100001','100001',?,5000,5000,'100001','admin',1,0,1)"),
            {no, today() + QStringLiteral(" 09:00")});
    // Sets id2 to id for every order line, both the copies and today's.
    execSql(QStringLiteral("update jxc_cgsp set id2=id"));
    tx.commit();
    return no;
}

// The number of today's 200-line order, set by main before any benchmark runs.
QString bigOrder;

void BM_OrderImportSearchYear(benchmark::State &state)
{
    Dataset q;
    const QString from = kToday.addYears(-1).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    for (auto _ : state) {
        Params ps;
        // The Dataset is reused across iterations; the count reported is that of the last search.
        q.open(porder::importOrdersSql(from, today(), QStringLiteral("-1"), QString(), false, ps), ps);
    }
    countRows(state, q.recordCount());
}
BENCHMARK(BM_OrderImportSearchYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OrderImportDetailYear(benchmark::State &state)
{
    Dataset q;
    const QString from = kToday.addYears(-1).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    for (auto _ : state) {
        Params ps;
        q.open(porder::importDetailSql(from, today(), QStringLiteral("-1"), QString(), false, ps), ps);
    }
    countRows(state, q.recordCount());
}
BENCHMARK(BM_OrderImportDetailYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OrderImport200Lines(benchmark::State &state)
{
    // Every iteration imports the whole big order into a receipt under today's provisional number.
    const porder::ImportTarget t{receipt::provisionalNo(today()), today(), QStringLiteral("默认员工")};
    for (auto _ : state) {
        const QString no = porder::importWholeOrder(t, bigOrder, false);
        benchmark::DoNotOptimize(no);
    }
}
BENCHMARK(BM_OrderImport200Lines)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The order form's query tab (the kit's order query) over a year, in either view.
void orderQueryYear(benchmark::State &state, bool lines)
{
    TF_Cgd form;
    form.showModal();
    // The query tab's period is set to the year ending today, and the radio button picks the lines
    // or the documents view.
    DocOrderQueryTab &q = *form.queryTab;
    q.tdate31->setDate(kToday.addYears(-1).addDays(1));
    q.tdate32->setDate(kToday);
    (lines ? q.rbMxb : q.rbDjb)->setChecked(true);
    for (auto _ : state) q.search();
    // The count comes from the dataset that matches the chosen view.
    countRows(state, (lines ? q.qCgsp2 : q.qCgd).recordCount());
}
void BM_OrderQueryDocumentsYear(benchmark::State &state) { orderQueryYear(state, false); }
BENCHMARK(BM_OrderQueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
void BM_OrderQueryLinesYear(benchmark::State &state) { orderQueryYear(state, true); }
BENCHMARK(BM_OrderQueryLinesYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Without a display the widgets draw offscreen, unless a platform is already chosen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    HvApplication app(argc, argv);
    registerAllForms();
    if (!haveReferenceBook()) return 1;
    // The working book is copied into the fresh folder's data/jxc.mdb.
    freshProgramFolder(workDir(), false);
    openFreshCopy(basePath(), workDir() + QStringLiteral("data/jxc.mdb"));
    upgradeDatabase(); // as at a sign-in: a book generated by an older build gets the current indexes
    // Parameters are loaded again after the sign-in state and the admin and role numbers are set.
    loadSysParams();
    setLogin();
    adminSn = QStringLiteral("100001");
    roleSn = QStringLiteral("100001");
    loadSysParams();
    // Must come before addOrders, which builds the orders from jxc_jhd and jxc_jhsp as they then
    // stand.
    addReceiptDocs();
    bigOrder = addOrders();
    // One handler answers every modal dialog and message box; it lives in main, so it stays
    // installed until the benchmarks are done.
    AnswerAll answers;
    Modal::setHandler(&answers);
    Msg::setHandler(&answers);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
