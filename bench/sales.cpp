// The sales document on the reference book (bench_posting generates it into
// $HALVORA_BENCH_DIR, default /tmp/halvora-bench, the first time it runs):
// opening the form the first time and again, save and audit of a 200-line
// sale, the picker's list of the products with stock in each variant, a
// search keystroke, a 300-row batch add, and the query views over the last
// month. The sales return: opening its form, save and audit of a 200-line
// return, the picker's list of every product. The sales order: opening,
// save and audit of a 200-line order, the picker's list and a keystroke,
// the query's line view over a year. The sales document query: its
// documents view and its daily chart over a year. The header edit: an
// audited 200-line sale re-dated 90 days back (cancelled and posted again).
// The workbook import of sale lines: a 10,000-row sheet read and checked,
// and copied into a sale.
#include "base/clock.h"
#include "base/workbook/workbook.h"
#include "base/paths.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "base/workbook/workbook_writer.h"
#include "books/doc_import.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "engine/header_edit.h"
#include "sales/orders.h"
#include "masterdata/workbook_sheet.h"
#include "sales/sales_docs.h"
#include "sales/sales_import.h"
#include "sales/sales_returns.h"
#include "sales/tf_spdd.h"
#include "sales/tf_spdd_add.h"
#include "sales/tf_xsth.h"
#include "sales/tf_xsdjcx.h"
#include "sales/tf_xsth_add.h"
#include "sales/tf_spxs.h"
#include "sales/tf_spxs_add.h"
#include "shell/forms.h"
#include "ui/application.h"
#include "ui/data_grid.h"
#include "ui/doc_form/order_query_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "bench/forms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <benchmark/benchmark.h>

// Headers and lines of the book's sales, made from their ledger rows
// (untimed; the book has the rows only): one audited header per sale number
// with the customer, warehouse, date, amount and margin of its rows, one
// line per row.
void addSaleDocs()
{
    // Returns early once more than 1000 audited sale headers exist, so a run on an already filled
    // book adds nothing.
    if (queryScalar(QStringLiteral("select count(*) from jxc_lsxsd where ls_status=1")).toInt() > 1000) return;
    Transaction tx(db());
    // Makes one audited header per sale number from the ledger rows flagged 'xs', skipping numbers
    // that already have a header. The lowest ghs_sn becomes the customer and the earliest gl_kdrq
    // the date, with the first ten characters of that date as the audit date. Amounts and margin
    // are sums.
    execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,ls_checker,"
                           "ls_chkrq,ls_yhje,ls_hkje,ls_th,ls_crk,ls_qk,ls_jsfs,ls_kmmc,ls_yf,ls_bzf,ls_lr) "
                           "select gl_djh,min(ghs_sn),min(ck_sn),min(gl_kdrq),sum(gl_zje),sum(gl_zje),'100001','','admin',1,'admin',"
                           "substr(min(gl_kdrq),1,10),0,0,0,1,1,1,'现金',0,0,sum(gl_lr) from jxc_goodslist where gl_flag='xs' "
                           "and gl_djh not in (select gl_djh from jxc_lsxsd) group by gl_djh"));
    // Makes one line per ledger row, in id order, skipping numbers that already have lines. Each
    // insert checks only its own table, so headers and lines are filled independently.
    execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_dj,ls_je,ls_zje,ls_zcb,ls_cbj,ls_lsj,"
                           "ls_taxdj,ls_taxje,ls_tax,ls_dzl,ls_cksl,ls_qxsl,a_name,t_zp,g_tmbz,t_ph,t_yxq,t_scrq,t_mjph,dw_name) "
                           "select gl_djh,g_sn,gl_sl,gl_sl,1,gl_dj,gl_je,gl_zje,gl_zcb,gl_cbj,0,gl_dj,0,0,1,gl_sl,0,'admin','','',"
                           "t_ph,t_yxq,t_scrq,t_mjph,dw_name from jxc_goodslist where gl_flag='xs' and "
                           "gl_djh not in (select gl_djh from jxc_lsxssp) order by id"));
    tx.commit();
}

namespace {

using namespace book;

QString workDir() { return benchDir() + QStringLiteral("/sales/"); }
// Dates passed to the sale functions use this yyyy-MM-dd form of kToday.
QString today() { return kToday.toString(QStringLiteral("yyyy-MM-dd")); }

// 200 lines of the hottest products under a fresh number of today.
QString pendingLines(int n = 200)
{
    // provisionalNo gives a number for today's date. insertLines returns the number the lines were
    // actually stored under, and that is what callers get.
    const QString no = sale::provisionalNo(today());
    QVector<sale::NewLine> lines;
    // Takes n entries from cycled(hottest(50), n); each line gets price 12.5 and cost 8.
    for (const QString &g : cycled(hottest(50), n)) {
        sale::NewLine l;
        l.gSn = g;
        l.unit = QStringLiteral("台");
        l.price = 12.5;
        l.cost = 8;
        lines << l;
    }
    return sale::insertLines(no, today(), lines, QStringLiteral("默认员工"));
}

void BM_OpenSaleFirstTime(benchmark::State &state) { openFirstTime<TF_Spxs>(state); }
BENCHMARK(BM_OpenSaleFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenSaleAgain(benchmark::State &state) { openAgain<TF_Spxs>(state); }
BENCHMARK(BM_OpenSaleAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// ---------------------------------------------------------------- sales orders

void BM_OpenOrderFirstTime(benchmark::State &state) { openFirstTime<TF_Spdd>(state); }
BENCHMARK(BM_OpenOrderFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenOrderAgain(benchmark::State &state) { openAgain<TF_Spdd>(state); }
BENCHMARK(BM_OpenOrderAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_OrderSaveWithAudit200(benchmark::State &state)
{
    // The first callback builds the header and inserts its lines straight into jxc_xssp with fixed
    // values; the second saves and audits. 2500 equals 200 lines at an ls_zje of 12.5.
    saveAuditRuns(
        state,
        [] {
            sorder::OrderHeader h;
            benchHead(h, sorder::provisionalNo(today()), today());
            insertBenchLines("jxc_xssp", "ls_dj,ls_sl,ls_zsl,g_zhxs,dw_name,ls_dzl,ls_tax,ls_taxdj,ls_je,ls_taxje,ls_zje,ls_cksl",
                             "12.5,1,1,1,'台',1,0,12.5,12.5,0,12.5,1", h.docNo);
            h.payable = h.paid = 2500;
            return h;
        },
        [](const sorder::OrderHeader &h) {
            qint64 id = 0;
            // saveOrder writes out the id, and checkDj uses it with the saved number; this
            // callback returns an empty string.
            const QString saved = sorder::saveOrder(h, true, &id);
            sorder::checkDj(id, saved);
            return QString();
        });
}
BENCHMARK(BM_OrderSaveWithAudit200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_OrderPickerList(benchmark::State &state)
{
    // csKc is a global setting. It is set to "1" for the list and put back to "0" at the end, so
    // later benchmarks run with "0".
    csKc = QStringLiteral("1");
    TF_Spdd_Add picker;
    picker.setTarget(benchTarget(sorder::provisionalNo(today()), today()));
    picker.FormActivate();
    // Only loadGoods is timed; the counter shows how many products the last load listed.
    for (auto _ : state) picker.loadGoods();
    state.counters["products"] = picker.qGoods.recordCount();
    csKc = QStringLiteral("0");
}
BENCHMARK(BM_OrderPickerList)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_OrderPickerKeystroke(benchmark::State &state)
{
    csKc = QStringLiteral("1");
    TF_Spdd_Add picker;
    picker.setTarget(benchTarget(sorder::provisionalNo(today()), today()));
    picker.FormActivate();
    int i = 0;
    // Alternating "10" and "1" changes the text on every pass, so each setText is a real edit;
    // setting the same text again would not emit textChanged.
    for (auto _ : state) picker.tkey->setText(i++ % 2 ? QStringLiteral("10") : QStringLiteral("1"));
    csKc = QStringLiteral("0");
}
BENCHMARK(BM_OrderPickerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_OrderQueryLinesYear(benchmark::State &state)
{
    TF_Spdd form;
    form.showModal();
    // Before timing, the query tab is set to the last year and to the lines view through rbMxb.
    // countRows then takes the row count of qCgsp2 after the last search.
    DocOrderQueryTab &q = *form.queryTab;
    q.tdate31->setDate(kToday.addYears(-1));
    q.tdate32->setDate(kToday);
    q.rbMxb->setChecked(true);
    for (auto _ : state) q.search();
    countRows(state, q.qCgsp2.recordCount());
}
BENCHMARK(BM_OrderQueryLinesYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SaveWithAudit200(benchmark::State &state)
{
    saveAuditRuns(
        state,
        [] {
            sale::SaleHeader h;
            // benchHead gets the number under which pendingLines stored 200 lines, and payable is
            // computed from those lines. warm runs over the hottest 50 for today during setup.
            benchHead(h, pendingLines(), today());
            h.payable = h.paid = sale::payable(h.docNo);
            h.settle = 1;
            h.account = QStringLiteral("现金");
            warm(hottest(50), today());
            return h;
        },
        [](const sale::SaleHeader &h) {
            qint64 id = 0;
            const QString saved = sale::saveSale(h, &id);
            FixedAnswer yes(true);
            // FixedAnswer(true) answers yes to whatever checkDj asks, and checkDj's result is what
            // the callback returns.
            return sale::checkDj(id, saved, yes);
        });
}
BENCHMARK(BM_SaveWithAudit200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// An audited 200-line sale of today.
QString auditedSale()
{
    // Runs the same steps as the save benchmark outside timing: the lines, a header with customer,
    // warehouse and user set to one code, the save, then the audit with every question answered
    // yes.
    const QString no = pendingLines();
    sale::SaleHeader h;
    h.docNo = no;
    h.date = today();
    h.khSn = h.ckSn = h.uSn = QStringLiteral("100001");
    h.payable = h.paid = sale::payable(no);
    h.settle = 1;
    h.account = QStringLiteral("现金");
    qint64 id = 0;
    const QString saved = sale::saveSale(h, &id);
    FixedAnswer yes(true);
    sale::checkDj(id, saved, yes);
    return saved;
}

void BM_RedateAuditedSale200Lines90DaysBack(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const hedit::Header open = hedit::load(auditedSale());
        // The re-date is measured on an audited sale; a loaded header that is not marked audited
        // marks the run as failed.
        if (!open.audited) state.SkipWithError("not audited");
        hedit::Header e = open;
        e.storedDate = kToday.addDays(-90).toString(QStringLiteral("yyyy-MM-dd"));
        e.no = hedit::numberForDate(open, e.storedDate);
        FixedAnswer yes(true);
        state.ResumeTiming();
        // save may throw Refusal. Its text becomes the error message and the run is marked failed,
        // so the exception does not leave the benchmark.
        try {
            if (hedit::save(open, e, yes).isEmpty()) state.SkipWithError("declined");
        } catch (const Refusal &r) {
            state.SkipWithError(qPrintable(r.text()));
        }
    }
}
BENCHMARK(BM_RedateAuditedSale200Lines90DaysBack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The picker's list: `kc` selling below zero, `customer` the customer's
// products, `warehouse` only those with a stock row.
void pickerList(benchmark::State &state, bool kc, bool customer, bool warehouse)
{
    // Before timing, the flags go to the global csKc and to the picker's chkKh and chkCk boxes;
    // csKc goes back to "0" afterwards.
    csKc = kc ? QStringLiteral("1") : QStringLiteral("0");
    TF_Spxs_Add picker;
    picker.setTarget(benchTarget(sale::provisionalNo(today()), today()));
    picker.FormActivate();
    picker.chkKh->setChecked(customer);
    picker.chkCk->setChecked(warehouse);
    for (auto _ : state) picker.loadGoods();
    state.counters["products"] = picker.qGoods.recordCount();
    csKc = QStringLiteral("0");
}
void BM_PickerListStock(benchmark::State &s) { pickerList(s, false, false, false); }
BENCHMARK(BM_PickerListStock)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
void BM_PickerListStockCustomer(benchmark::State &s) { pickerList(s, false, true, false); }
BENCHMARK(BM_PickerListStockCustomer)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
void BM_PickerListBelowZero(benchmark::State &s) { pickerList(s, true, false, false); }
BENCHMARK(BM_PickerListBelowZero)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
void BM_PickerListBelowZeroWarehouse(benchmark::State &s) { pickerList(s, true, false, true); }
BENCHMARK(BM_PickerListBelowZeroWarehouse)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
void BM_PickerListBelowZeroCustomer(benchmark::State &s) { pickerList(s, true, true, false); }
BENCHMARK(BM_PickerListBelowZeroCustomer)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PickerSearchKeystroke(benchmark::State &state)
{
    TF_Spxs_Add picker;
    // Unlike the other pickers, this target has only the warehouse code set, with no document
    // number or date.
    PickTarget t;
    t.ckSn = QStringLiteral("100001");
    picker.setTarget(t);
    picker.FormActivate();
    int i = 0;
    for (auto _ : state) picker.tkey->setText(i++ % 2 ? QStringLiteral("1") : QStringLiteral("10"));
}
BENCHMARK(BM_PickerSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_PickerBatchAdd300(benchmark::State &state)
{
    // One picker serves all passes. Each pass gives it a new target, activates it and selects the
    // first min(300, listed) rows, so fewer than 300 are added when the list is shorter.
    TF_Spxs_Add picker;
    for (auto _ : state) {
        state.PauseTiming();
        picker.setTarget(benchTarget(sale::provisionalNo(today()), today()));
        picker.FormActivate();
        QList<int> rows;
        for (int r = 0; r < qMin(300, picker.qGoods.recordCount()); ++r) rows << r;
        picker.cxGridView->selectRows(rows);
        state.ResumeTiming();
        // Only the batch add is timed.
        picker.btnSeleClick();
        state.PauseTiming();
        // jxc_tempspxf2 is emptied untimed after each add, so the next pass starts with that table
        // empty.
        execSql(QStringLiteral("delete from jxc_tempspxf2"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerBatchAdd300)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void queryMonth(benchmark::State &state, docs::QueryView v)
{
    // periodToToday runs from one month before kToday to today. selectRuns times the select built
    // for the sale kind sale::xs() in the given view.
    const docs::DocFilter f = periodToToday(kToday.addMonths(-1));
    selectRuns(state, [&](Params &ps) { return docs::querySql(sale::xs(), v, f, ps); });
}
void BM_QueryDocumentsMonth(benchmark::State &state) { queryMonth(state, docs::QueryView::Documents); }
BENCHMARK(BM_QueryDocumentsMonth)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
void BM_QuerySummaryMonth(benchmark::State &state) { queryMonth(state, docs::QueryView::Summary); }
BENCHMARK(BM_QuerySummaryMonth)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
void BM_QueryLinesMonth(benchmark::State &state) { queryMonth(state, docs::QueryView::Lines); }
BENCHMARK(BM_QueryLinesMonth)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenReturnFirstTime(benchmark::State &state) { openFirstTime<TF_Xsth>(state); }
BENCHMARK(BM_OpenReturnFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenReturnAgain(benchmark::State &state) { openAgain<TF_Xsth>(state); }
BENCHMARK(BM_OpenReturnAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_ReturnSaveWithAudit200(benchmark::State &state)
{
    saveAuditRuns(
        state,
        [] {
            // As with orders, the lines go straight into jxc_xsthsp with fixed values, here with a
            // cost of 8, and payable is computed from them.
            sreturn::ReturnHeader h;
            benchHead(h, sreturn::provisionalNo(today()), today());
            insertBenchLines("jxc_xsthsp", "th_dj,th_sl,th_zje,th_dzl,th_je,th_tax,th_taxdj,th_taxje,th_zsl,dw_name,g_zhxs,th_cbj,th_zcb",
                             "12.5,1,12.5,1,12.5,0,12.5,0,1,'台',1,8,8", h.docNo);
            h.payable = h.paid = sreturn::payable(h.docNo);
            h.account = QStringLiteral("现金");
            warm(hottest(50), today());
            return h;
        },
        [](const sreturn::ReturnHeader &h) {
            qint64 id = 0;
            const QString saved = sreturn::saveReturn(h, &id);
            return sreturn::checkDj(id, saved);
        });
}
BENCHMARK(BM_ReturnSaveWithAudit200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The return picker's list: every product (cs_xt off), or the customer's
// (cs_xt on).
void returnPickerList(benchmark::State &state, bool xt)
{
    // csXt is global: "1" gives the customer's products and "0" every product. It goes back to "0"
    // afterwards.
    csXt = xt ? QStringLiteral("1") : QStringLiteral("0");
    TF_Xsth_Add picker;
    picker.setTarget(benchTarget(sreturn::provisionalNo(today()), today()));
    picker.FormActivate();
    for (auto _ : state) picker.loadGoods();
    state.counters["products"] = picker.qGoods.recordCount();
    csXt = QStringLiteral("0");
}
void BM_ReturnPickerListAll(benchmark::State &s) { returnPickerList(s, false); }
BENCHMARK(BM_ReturnPickerListAll)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
void BM_ReturnPickerListSold(benchmark::State &s) { returnPickerList(s, true); }
BENCHMARK(BM_ReturnPickerListSold)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A sales sheet of 10,000 lines of the book's products (商品编号, 商品名称,
// 单价, 打折率, 数量, 备注), every tenth at price 0 (the customer's price).
QString bigSalesSheet()
{
    const QString path = workDir() + QStringLiteral("sales10000.xlsx");
    // The sheet is written only when the file is missing, so a changed layout takes effect only
    // after the old file is deleted.
    if (QFile::exists(path)) return path;
    const std::vector<QString> goods = cycled(hottest(200), 10000);
    Workbook::ExportGrid g;
    for (int c = 0; c < 6; ++c) g.columns << Workbook::ExportColumn{QString::number(c)};
    g.rowCount = 10000;
    // Columns 0, 2, 3, 4 and 5 are filled and column 1 stays empty. The price in column 2 is 0
    // when r % 10 == 0 (rows 0, 10, 20 and so on) and 12.5 otherwise. The note cycles through 50
    // values, so row 123 gets "N23".
    g.value = [&goods](int r, int c) -> QVariant {
        switch (c) {
        case 0: return goods[size_t(r)];
        case 2: return r % 10 == 0 ? 0 : 12.5;
        case 3: return 0.95;
        case 4: return 2;
        case 5: return QStringLiteral("N%1").arg(r % 50);
        default: return QVariant();
        }
    };
    Workbook::exportGrid(path, g);
    return path;
}

// Built once from kToday, with the same operator name and code that the other sale benchmarks in
// this file use.
const LineImportTarget kSaleTarget{QString(), kToday.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("默认员工"),
                                   QStringLiteral("100001"), QStringLiteral("100001")};

void BM_SaleImportReadAndCheck10000(benchmark::State &state)
{
    const QString path = bigSalesSheet();
    const LineImportSpec spec = simport::saleSpec();
    for (auto _ : state) {
        const auto sheet = readFirstSheet(path);
        if (!sheet) {
            state.SkipWithError("sheet");
            break;
        }
        // Staging applies the rules stageRulesOf derives from the spec and this target; reading,
        // staging and the preview select are all timed.
        docimport::stageWith(*sheet, stageRulesOf(spec, kSaleTarget), spec.extra(kSaleTarget));
        const ResultSet preview = openSelect(docimport::previewSql(), {adminName});
        benchmark::DoNotOptimize(preview.rowCount());
    }
}
BENCHMARK(BM_SaleImportReadAndCheck10000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_SaleImportCopy10000(benchmark::State &state)
{
    const QString path = bigSalesSheet();
    const LineImportSpec spec = simport::saleSpec();
    for (auto _ : state) {
        state.PauseTiming();
        // The sheet is read and staged again each pass while paused, and only the copy into an XS
        // document under a provisional number of today is timed.
        docimport::stageWith(*readFirstSheet(path), stageRulesOf(spec, kSaleTarget), spec.extra(kSaleTarget));
        state.ResumeTiming();
        docimport::copyImportable(*docKind(QStringLiteral("XS")), sale::provisionalNo(today()), today(), spec.copy);
    }
}
BENCHMARK(BM_SaleImportCopy10000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

// ---------------------------------------------------------------- sales document query

void salesQueryYear(benchmark::State &state, bool chart)
{
    // The form is opened modal and the query tab set to the last year before timing. With chart,
    // the tab first switches to the form's own view, and the count comes from qChart instead of
    // qGhsDJ.
    TF_Xsdjcx form;
    form.showModal();
    DocQueryTab &q = *form.query;
    q.tdate1->setDate(kToday.addYears(-1));
    q.tdate2->setDate(kToday);
    if (chart) q.showOwnView();
    for (auto _ : state) q.search();
    countRows(state, chart ? form.qChart.recordCount() : q.qGhsDJ.recordCount());
}
void BM_SalesQueryDocumentsYear(benchmark::State &state) { salesQueryYear(state, false); }
BENCHMARK(BM_SalesQueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
void BM_SalesQueryChartYear(benchmark::State &state) { salesQueryYear(state, true); }
BENCHMARK(BM_SalesQueryChartYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// addSaleDocs goes to runFormBenchmarks as its setup callback, together with this file's work
// directory.
int main(int argc, char **argv) { return book::runFormBenchmarks(argc, argv, workDir(), addSaleDocs); }
