// The report designer: opening the largest shipped template, dragging one
// object on a page of 300 objects (the mouse move and the repaint it causes),
// the preview of a stored 200-line purchase receipt, and saving.
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "printing/template_info.h"
#include "ui/designer/design_canvas.h"
#include "ui/designer/design_model.h"
#include "ui/designer/report_designer.h"
#include "bench/book.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// This holds the temporary directory path set in main, and BM_Save writes into it.
QString g_dir;

// The shipped templates: HALVORA_REPORT_DIR, else the source tree's.
QString shippedDir()
{
    const QByteArray env = qgetenv("HALVORA_REPORT_DIR");
    // An environment value is used as given, with a slash appended.
    if (!env.isEmpty()) return QString::fromLocal8Bit(env) + QLatin1Char('/');
    return book::shippedFile(QStringLiteral("report/"));
}

QString largestTemplate()
{
    // An empty QFileInfo has size 0, so the first template larger than that wins. A tie keeps the
    // file listed first.
    QFileInfo best;
    for (const QFileInfo &f : QDir(shippedDir()).entryInfoList({QStringLiteral("*.fr3")}))
        if (f.size() > best.size()) best = f;
    return best.absoluteFilePath();
}

// A sheet with 300 text cells in 30 bands' worth of rows on one page.
ReportTemplate busyPage()
{
    ReportTemplate t;
    t.width = 210;
    t.height = 297;
    // Three bands of 100 objects each give 300 objects on one page.
    for (int b = 0; b < 3; ++b) {
        ReportBand band;
        band.kind = b == 0 ? BandKind::PageHeader : b == 1 ? BandKind::MasterData : BandKind::PageFooter;
        band.dataset = QStringLiteral("frxDBDataset1");
        band.height = 80;
        for (int i = 0; i < 100; ++i) {
            ReportObject o;
            // The cells form a 10 × 10 grid: x = (i % 10) × 19 and y = (i / 10) × 8, each 18 × 7,
            // leaving one unit between cells. For example, i = 23 sits at (57, 16).
            o.rect = QRectF((i % 10) * 19, (i / 10) * 8, 18, 7);
            o.text = QStringLiteral("[frxDBDataset1.g_name] 第%1格").arg(i);
            o.frame = QStringLiteral("ltrb");
            band.objects << o;
        }
        t.bands << band;
    }
    return t;
}

void BM_OpenLargestTemplate(benchmark::State &state)
{
    const QString path = largestTemplate();
    for (auto _ : state) {
        // Every iteration builds a new designer, so construction, loading and the first render are
        // all timed together.
        ReportDesigner d(path);
        d.resize(1200, 800);
        QImage img(d.canvas()->size(), QImage::Format_RGB32);
        d.canvas()->render(&img); // the first picture of the page
        benchmark::DoNotOptimize(img);
    }
    state.SetLabel(QFileInfo(path).fileName().toStdString());
}
BENCHMARK(BM_OpenLargestTemplate)->Unit(benchmark::kMillisecond);

void send(QWidget *w, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons)
{
    // Press and release report LeftButton as the event's button, while a move reports none. The
    // held buttons are always the ones passed in.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// One step of a drag: the mouse move and the repaint of the canvas it asks for.
void BM_DragOnBusyPage(benchmark::State &state)
{
    DesignModel model;
    model.setTemplate(busyPage());
    DesignCanvas canvas(&model);
    canvas.resize(canvas.sizeHint());
    QImage screen(canvas.size(), QImage::Format_RGB32);
    canvas.render(&screen);
    const QPointF start = canvas.toWidget(1, QPointF(45, 35));
    send(&canvas, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The drag is only meaningful if the press selected exactly one object.
    if (model.selection().size() != 1) state.SkipWithError("the press did not grab an object");
    canvas.render(&screen); // the picture without the dragged object
    int step = 0;
    for (auto _ : state) {
        // The offset repeats every 40 steps. Step 39 is at (78, 39) from the start, and step 40
        // returns to (0, 0).
        const QPointF at = start + QPointF((step % 40) * 2.0, (step % 40) * 1.0);
        ++step;
        send(&canvas, QEvent::MouseMove, at, Qt::LeftButton);
        canvas.render(&screen);
    }
    // After the timed moves, one more move and a release finish the drag. The whole drag must
    // leave exactly one undo entry, however many moves it had.
    send(&canvas, QEvent::MouseMove, start + QPointF(20, 10), Qt::LeftButton);
    send(&canvas, QEvent::MouseButtonRelease, start + QPointF(20, 10), Qt::NoButton);
    if (model.undoStack()->count() != 1) state.SkipWithError("the drag moved nothing");
}
BENCHMARK(BM_DragOnBusyPage)->Unit(benchmark::kMillisecond);

// Grabbing an object: the picture of the page without it is drawn anew once.
void BM_GrabOnBusyPage(benchmark::State &state)
{
    DesignModel model;
    model.setTemplate(busyPage());
    DesignCanvas canvas(&model);
    canvas.resize(canvas.sizeHint());
    QImage screen(canvas.size(), QImage::Format_RGB32);
    const QPointF start = canvas.toWidget(1, QPointF(45, 35));
    for (auto _ : state) {
        // Each iteration presses, renders and releases at the same point, so no object moves
        // between iterations.
        send(&canvas, QEvent::MouseButtonPress, start, Qt::LeftButton);
        canvas.render(&screen);
        send(&canvas, QEvent::MouseButtonRelease, start, Qt::NoButton);
    }
}
BENCHMARK(BM_GrabOnBusyPage)->Unit(benchmark::kMillisecond);

// The designer's preview of a receipt template with the latest stored
// receipt: 200 lines, laid out and every page drawn as the preview shows them.
void BM_Preview200Lines(benchmark::State &state)
{
    // The template is read once. A new Report and layout are made in every iteration.
    const ReportTemplate t = readTemplateFile(shippedDir() + QStringLiteral("cgjh.fr3"));
    for (auto _ : state) {
        Report rep;
        const PreparedReport pages = prepareTemplatePreview(rep, t, QStringLiteral("cgjh.fr3"));
        for (const PreparedPage &p : pages.pages) benchmark::DoNotOptimize(renderReportPage(p, 96));
        // fillBook names its goods 第0号 to 第199号, so finding 第199号 shows the last of the 200 lines
        // was laid out.
        if (!pages.text().contains(QStringLiteral("第199号"))) state.SkipWithError("the receipt's lines are not there");
    }
}
BENCHMARK(BM_Preview200Lines)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    const ReportTemplate t = readTemplateFile(largestTemplate());
    const QString path = g_dir + QStringLiteral("/saved.fr3");
    // Each iteration overwrites the same file, and any error text marks the run as failed.
    for (auto _ : state)
        if (!writeTemplateFile(path, t).isEmpty()) state.SkipWithError("cannot save");
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void fillBook()
{
    // The book holds one receipt header and 200 goods numbered 10010000 to 10010199. Each has one
    // line of 10 at 2.5, giving 25.
    createAllTables();
    Transaction tx(db());
    db().exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_status) values "
                             "('CJ2406300001','100001','100001','100001','2024-06-30 09:30',1000,1)"));
    for (int i = 0; i < 200; ++i) {
        const QString g = QString::number(10010000 + i);
        db().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,gc_sn,ghs_sn,g_ybbh) values (?,?,'1000','100001',?)"),
                  {g, QStringLiteral("一次性使用无菌注射器 第%1号").arg(i), QStringLiteral("YB%1").arg(i)});
        db().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_taxdj,jh_zje,t_ph) values "
                                 "('CJ2406300001',?,10,2.5,25,'20240501')"),
                  {g});
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless one is already set, so the widgets render without a
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = dir.path();
    // The executable directory points at the temporary directory, and dataModule is called before
    // the book is opened there.
    setExeDir(dir.path());
    dataModule();
    db().open(dir.path() + QStringLiteral("/bench.mdb"), true);
    // adminName and csDysx are set before any benchmark runs.
    adminName = QStringLiteral("admin");
    csDysx = QStringLiteral("0");
    fillBook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The book is closed before the QTemporaryDir goes out of scope and removes its directory.
    db().close();
    return 0;
}
