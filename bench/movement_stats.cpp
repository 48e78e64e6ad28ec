// The eight movement statistics windows on the posting engine's reference
// book, which bench_posting generates into $HALVORA_BENCH_DIR (default
// /tmp/halvora-bench): run bench_posting once before this one.
//
// The first run derives a statistics book from it (untimed): departments,
// handlers on the sales, partner contacts, and beside the book's receipts
// and sales their returns, production receipts and returns, requisitions
// and department returns (from every 4th, 8th ... row of the kind they
// follow), so each window has rows of every kind it lists.
//
// Each window is measured from the search to its painted grid over a month
// and a year, the summary views over a year, the kind filter over 50,000
// loaded rows and the preview of a stored receipt.
#include "bench/book.h"
#include "printing/report.h"
#include "reports/stats_form.h"
#include "ui/data_grid.h"
#include "ui/query_form/stored_preview.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QRadioButton>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString statsBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-stats-v1.mdb").arg(kSeed); }
QString workPath() { return benchDir() + QStringLiteral("/work-stats.mdb"); }

// Copies the rows of one kind as rows of another: every `step`-th row,
// the number's prefix, the sign and the counterparty as given.
void copyRows(const char *from, const char *to, const char *prefix, int step, double sign, const QString &partner)
{
    execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,"
                           "gl_je,gl_zcb,gl_cbj,gl_lr,gl_taxje,ghs_sn,ghs_name,ck_sn,ck_name,u_name,gl_note,gl_bz) "
                           "select ?,?||substr(gl_djh,3),gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,?*gl_sl,?*gl_zje,?*gl_je,"
                           "?*gl_zcb,gl_cbj,?*gl_lr,?*gl_taxje,") +
                partner +
                QStringLiteral(",ck_sn,ck_name,u_name,gl_note,gl_bz from jxc_goodslist where gl_flag=? and id%?=0 order by id"),
            {QLatin1String(to), QLatin1String(prefix), sign, sign, sign, sign, sign, sign, QLatin1String(from), step});
}

void deriveStatsBook()
{
    book::openFreshCopy(basePath(), workPath());
    addReceiptDocs();
    Transaction tx(db());
    for (int i = 0; i < 10; ++i)
        execSql(QStringLiteral("insert into jxc_dept (de_sn,de_name) values (?,?)"),
                {QString::number(100002 + i), QStringLiteral("部门%1").arg(i)});
    for (int i = 0; i < 8; ++i)
        execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jy) values (?,?,0)"),
                {QString::number(100002 + i), QStringLiteral("经办人%1").arg(i)});
    execSql(QStringLiteral("update jxc_goodslist set u_name='经办人'||(id%8) where gl_flag='xs'"));
    execSql(QStringLiteral("update jxc_khxx set kh_lxr='联系人'||kh_sn,kh_tele='0571-'||kh_sn,kh_address='地址'||kh_sn"));
    execSql(QStringLiteral("update jxc_ghsxx set ghs_lxr='联系人'||ghs_sn,ghs_tele='0571-'||ghs_sn,ghs_address='地址'||ghs_sn"));
    const QString dept = QStringLiteral("cast(100002+id%10 as text),'部门'||(id%10)");
    const QString same = QStringLiteral("ghs_sn,ghs_name");
    copyRows("xs", "xt", "XT", 8, -1, same);
    copyRows("xs", "ly", "LY", 4, 1, dept);
    copyRows("xs", "lt", "LT", 16, -1, dept);
    copyRows("cj", "ct", "CT", 8, -1, same);
    copyRows("cj", "sc", "SC", 4, 1, dept);
    copyRows("cj", "st", "ST", 16, -1, dept);
    tx.commit();
    db().close();
    QFile::remove(statsBookPath());
    QFile::copy(workPath(), statsBookPath());
}

// The windows in table order, kept for the run.
StatsForm &form(int i)
{
    StatsForm &f = keptStatsForm(statsWindows()[i]);
    f.resize(1100, 640);
    return f;
}

void setPeriod(StatsForm &f, int days)
{
    f.period.from->setDate(kToday.addDays(-days));
    f.period.to->setDate(kToday);
}

void BM_Window(benchmark::State &state)
{
    StatsForm &f = form(int(state.range(0)));
    setPeriod(f, int(state.range(1)));
    int rows = 0;
    for (auto _ : state) {
        f.btnSearch2Click();
        benchmark::DoNotOptimize(f.cxGrid1->grab());
        rows = f.cxGrid1->rowCount();
    }
    state.SetLabel(f.facts.form);
    countRows(state, rows);
}
BENCHMARK(BM_Window)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->ArgNames({"window", "days"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {30, 365}});

void BM_Summary(benchmark::State &state)
{
    StatsForm &f = form(int(state.range(0)));
    setPeriod(f, 365);
    f.rHzb->setChecked(true);
    int rows = 0;
    for (auto _ : state) {
        f.btnSearch2Click();
        benchmark::DoNotOptimize(f.cxGrid2->grab());
        rows = f.cxGrid2->rowCount();
    }
    f.rDjb->setChecked(true);
    state.SetLabel(f.facts.form);
    countRows(state, rows);
}
BENCHMARK(BM_Summary)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->Arg(6)->Arg(7);

// The kind filter over the shipment statement's rows of the last years (about 50,000).
void BM_KindFilter(benchmark::State &state)
{
    StatsForm &f = form(4);
    int days = 365;
    for (setPeriod(f, days), f.btnSearch2Click(); f.Q_Rktj.recordCount() < 50000 && days < 5 * 366; days += 90) {
        setPeriod(f, days);
        f.btnSearch2Click();
    }
    int shown = 0;
    for (auto _ : state) {
        f.filterPopUpMenu(QStringLiteral("xt"));
        shown = f.cxGrid1->rowCount();
        f.filterPopUpMenu(QString());
    }
    state.counters["loaded"] = f.Q_Rktj.recordCount();
    state.counters["shown"] = shown;
}
BENCHMARK(BM_KindFilter)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Takes the prepared pages instead of showing them.
class CountingOutput : public ReportOutput {
public:
    int pages = 0;
    void preview(Report &, const PreparedReport &p, QWidget *) override { pages = int(p.pages.size()); }
    void print(const PreparedReport &, const QString &) override {}
};

// A stored receipt prepared for the preview: its template loaded, its lines
// read and laid out (the pages counted; none is an error).
void BM_Preview(benchmark::State &state)
{
    const QString djh = queryScalar(QStringLiteral("select gl_djh from jxc_jhd order by id desc limit 1"));
    CountingOutput out;
    ReportOutput *was = setReportOutput(&out);
    for (auto _ : state) {
        out.pages = 0;
        previewStoredDocument(djh);
    }
    setReportOutput(was);
    state.counters["pages"] = out.pages;
    if (out.pages == 0) state.SkipWithError("the preview prepared no page");
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    workAsAdministrator();
    if (!haveReferenceBook()) return 1;
    if (!QFile::exists(statsBookPath())) deriveStatsBook();
    // The receipt templates the preview loads, from the program's own set,
    // and the template names of the account set, as a sign-in reads them.
    installTemplates({"cgjh.fr3", "cgjh2.fr3"});
    book::openFreshCopy(statsBookPath(), workPath());
    loadSysParams();
    setLogin();
    showJj = showSj = true;
    const int rc = runBenchmarks(argc, argv, workPath());
    dropStatsForms();
    return rc;
}
