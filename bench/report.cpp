// Laying out and writing a long document printout: a sale of N lines with a
// wrapping name column on 241 x 140 mm sheets, the page-filled line select of
// such a sale, and its PDF; 1,000 barcode labels (250 queued products x 4)
// through the shipped label template, from the queue to the PDF (under 5 s).
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "masterdata/labels.h"
#include "printing/report.h"
#include "printing/print_lines.h"
#include "bench/book.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The five data columns are 10 + 80 + 50 + 40 + 45 = 225 mm wide, the same width as every
// full-width text. The name and batch cells stretch, so a long name makes its row taller and
// pushes later rows down the page.
const char *kTemplate = R"(<report title="销售单">
  <page paper="sheet" width="241" height="140" margins="8,6,8,6" fontSize="9"/>
  <band kind="pageHeader" height="20"><text x="0" y="0" w="225" h="8" align="center" size="14" bold="true">[comName]</text>
    <text x="0" y="8" w="225" h="6" align="center">销售单 [frxDBDataset1.gl_djh]</text></band>
  <band kind="columnHeader" height="7"><text x="0" y="0" w="225" h="7" frame="ltrb">序号 商品名称 批号 数量 金额</text></band>
  <band kind="masterData" dataset="frxDBDataset1" height="6">
    <text x="0" y="0" w="10" h="6" frame="ltrb" align="center">[#line]</text>
    <text x="10" y="0" w="80" h="6" frame="ltrb" size="8" stretch="true">[frxDBDataset1.g_name]</text>
    <text x="90" y="0" w="50" h="6" frame="ltrb" size="8" stretch="true">[frxDBDataset1.t_ph]</text>
    <text x="140" y="0" w="40" h="6" frame="ltrb" align="right" format="#,##0.####">[frxDBDataset1.ls_sl]</text>
    <text x="180" y="0" w="45" h="6" frame="ltrb" align="right" format="#,##0.00">[frxDBDataset1.ls_zje]</text>
  </band>
  <band kind="columnFooter" height="6"><text x="0" y="0" w="225" h="6" frame="ltrb" format="#,##0.00">本页小计 [sum(frxDBDataset1.ls_zje)]</text></band>
  <band kind="reportSummary" height="10"><text x="0" y="0" w="225" h="10" format="#,##0.00">合计 [sum(frxDBDataset1.ls_zje)]</text></band>
  <band kind="pageFooter" height="8"><text x="0" y="0" w="225" h="8" align="right">第[#page]页/共[#pages]页</text></band>
</report>)";

// Builds n rows under one sale number, with every column declared text. Every seventh row (i = 0,
// 7, 14 and so on) gets 40 extra characters in its name to force wrapping. The batch is "2024"
// followed by i padded to four digits, so i = 7 gives "20240007". Quantity runs 1 to 9 and amount
// is quantity × 12.5, so i = 10 gives 2 and 25.
ResultSet saleRows(int n)
{
    ResultSet rs;
    rs.columns = {QStringLiteral("gl_djh"), QStringLiteral("g_name"), QStringLiteral("t_ph"), QStringLiteral("ls_sl"),
                  QStringLiteral("ls_zje")};
    rs.declTypes = QVector<QByteArray>(rs.columns.size(), "text");
    for (int i = 0; i < n; ++i)
        rs.rows.append({QStringLiteral("XS24063010001"),
                        QStringLiteral("一次性使用无菌注射器 带针 %1 号规格").arg(i) + (i % 7 == 0 ? QString(40, QChar(0x5668)) : QString()),
                        QStringLiteral("2024%1").arg(i, 4, 10, QLatin1Char('0')), QString::number(i % 9 + 1),
                        QString::number((i % 9 + 1) * 12.5)});
    return rs;
}

void BM_LayOut(benchmark::State &state)
{
    Report rep;
    rep.setTemplate(ReportTemplate::parse(kTemplate, QStringLiteral("bench")));
    rep.setVariable(QStringLiteral("comName"), QStringLiteral("赣州华康医疗器械有限公司"));
    rep.setDataset(QStringLiteral("frxDBDataset1"), saleRows(int(state.range(0))));
    // Template, variable and dataset are set once, so only prepare is timed.
    for (auto _ : state) benchmark::DoNotOptimize(rep.prepare());
}
BENCHMARK(BM_LayOut)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State &state)
{
    QTemporaryDir dir;
    Report rep;
    rep.setTemplate(ReportTemplate::parse(kTemplate, QStringLiteral("bench")));
    rep.setDataset(QStringLiteral("frxDBDataset1"), saleRows(int(state.range(0))));
    // Laid out once before the loop, so each pass times only writing the PDF, to the same file
    // every time.
    const PreparedReport pages = rep.prepare();
    for (auto _ : state) writeReportPdf(pages, dir.path() + QStringLiteral("/out.pdf"));
}
BENCHMARK(BM_Pdf)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

// The filled line select of a 300-line sale among 20,000 scratch rows of other operators.
void BM_FilledLines(benchmark::State &state)
{
    // Both settings are globals set once, so every pass builds the same select for the sale that
    // fillBook gave 300 lines.
    sysParams.saleFixedRows = 8;
    csDysx = QStringLiteral("0");
    for (auto _ : state) {
        const PrintSelect s = printDocLines(QStringLiteral("XS24063010001"), QStringLiteral("XS"));
        benchmark::DoNotOptimize(openSelect(s.sql, s.params));
    }
}
BENCHMARK(BM_FilledLines)->Unit(benchmark::kMillisecond);

void BM_Labels(benchmark::State &state)
{
    const QString shipped = book::shippedFile(QStringLiteral("report/txm.fr3"));
    QTemporaryDir dir;
    int labels = 0, pages = 0;
    for (auto _ : state) {
        Report rep;
        // Each pass loads the shipped template from its file and reads the label rows again, so
        // the timed part runs the whole way from the queue to the PDF.
        rep.loadFromFile(shipped);
        const ResultSet rows = labelRows();
        rep.setDataset(QStringLiteral("frxDBDataset1"), rows);
        const PreparedReport out = rep.prepare();
        writeReportPdf(out, dir.path() + QStringLiteral("/labels.pdf"));
        labels = rows.rowCount();
        pages = int(out.pages.size());
    }
    // The counters show the row and page counts from the last pass.
    state.counters["labels"] = labels;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Labels)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void fillBook()
{
    // The 300 products get codes 10010000 to 10010299, barcode "69" plus the code, and price 12.5
    // + i. The first 250 get a label queue row with count 4, and each product gets one line of the
    // sale XS24063010001.
    createAllTables();
    Transaction tx(db());
    for (int i = 0; i < 300; ++i) {
        db().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,gc_sn,ghs_sn,g_sptm,g_sj) values (?,?,'1000','100001',?,?)"),
                  {QString::number(10010000 + i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(10010000 + i),
                   12.5 + i});
        if (i < 250) db().exec(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,4)"), {QString::number(10010000 + i)});
        db().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zje,ls_dzl,g_tmbz,t_zp) values (?,?,1,10,1,'','')"),
                  {QStringLiteral("XS24063010001"), QString::number(10010000 + i)});
    }
    // The 20,000 scratch rows cycle a_name through op0 to op49, giving 400 rows per name.
    for (int i = 0; i < 20000; ++i)
        db().exec(QStringLiteral("insert into jxc_tempspxf (rid,a_name) values (?,?)"), {i, QStringLiteral("op%1").arg(i % 50)});
    // All inserts sit in one transaction, committed once.
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the run work without a display unless QT_QPA_PLATFORM is already
    // set, and a QGuiApplication has to exist before any rendering.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The temporary directory serves as the executable directory, holds the database and lives
    // until main returns.
    QTemporaryDir dir;
    setExeDir(dir.path());
    dataModule();
    db().open(dir.path() + QStringLiteral("/bench.mdb"), true);
    adminName = QStringLiteral("admin");
    // The book is filled before benchmark::Initialize, so every benchmark sees the same data.
    fillBook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db().close();
    return 0;
}
