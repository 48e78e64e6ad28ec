// The till on the reference book, which bench_posting generates into
// $HALVORA_BENCH_DIR (default /tmp/halvora-bench): run bench_posting once
// before this one. The first run derives a till book from it (untimed): the
// members of the member benchmarks (10,000 cards) and 250,000 POS bills with
// 750,000 lines and their sales documents, 300 of them today
// (book::addTill). Every measurement works on a fresh copy of it, the pole
// display on a pseudo-terminal.
//
// Targets (till): a scan of the hottest product to the line shown (lookup,
// pricing, insert, totals, grid, pole) under 16 ms; choosing a member
// re-prices a 30-line bill under 30 ms; a 10-line member checkout from
// "确定(F5)" to the new empty bill, receipt to PDF and message queued, under
// 200 ms; hold or recall of a 30-line bill under 30 ms; activation under
// 150 ms. Returns and reports: loading a 20-line sale into a return under
// 50 ms, confirming its return under 200 ms; the sale picker over a month
// under 300 ms; handover totals over a day of 300 bills under 100 ms; the
// cashier detail over a month under 200 ms; takings detail and summary over
// a month under 500 ms each.
#include "bench/book.h"
#include "books/schema_upgrade.h"
#include "members/sms_send.h"
#include "pos/held_bills.h"
#include "pos/open_bill.h"
#include "pos/pos_devices.h"
#include "pos/tf_pos_main_form.h"
#include "pos/tf_posxs_fk.h"
#include "pos/tf_posxs_sele_hy.h"
#include "pos/tf_posxs_thimport.h"
#include "pos/cash_records.h"
#include "pos/returns.h"
#include "pos/shift.h"
#include "pos/takings.h"
#include "ui/data_grid.h"
#include <QDateEdit>
#include "base/settings_store.h"
#include "printing/report.h"
#include "shell/forms.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

using namespace book;

const QString kHotCode = QStringLiteral("6900000000001");

QString tillBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-till-v3.mdb").arg(kSeed); }
QString workPath() { return benchDir() + QStringLiteral("/work-till.mdb"); }

void deriveTillBook()
{
    book::openFreshCopy(basePath(), workPath());
    setLogin();
    upgradeDatabase();
    addMembers(10000, 60000, 0);
    addTill(250000, 300, 10000);
    {
        Transaction tx(db());
        execSql(QStringLiteral("update jxc_goods set g_sptm=? where g_sn=?"), {kHotCode, hottest(1).front()});
        execSql(QStringLiteral("update jxc_hyxx set hy_mm='1234' where hy_bh='800001'"));
        tx.commit();
    }
    // The program never gathers statistics: the planner works on a user's
    // book without them, and so it does here.
    if (db().tableExists(QStringLiteral("sqlite_stat1"))) db().execScript(QStringLiteral("delete from sqlite_stat1"));
    db().close();
    QFile::remove(tillBookPath());
    QFile::copy(workPath(), tillBookPath());
}

// The pole display and the receipt printer's port: pseudo-terminals read
// by nobody but drained between measurements.
struct Pty {
    int master = -1, slave = -1;
    QString name;
    Pty()
    {
        char buf[128] = {};
        if (openpty(&master, &slave, buf, nullptr, nullptr) == 0) {
            name = QString::fromLocal8Bit(buf);
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~Pty()
    {
        ::close(master);
        ::close(slave);
    }
    void drain()
    {
        char b[4096];
        while (::read(master, b, sizeof b) > 0) {}
    }
};

// Receipts go to a PDF file.
class PdfOutput : public ReportOutput {
public:
    PdfOutput() : m_prev(setReportOutput(this)) {}
    ~PdfOutput() override { setReportOutput(m_prev); }
    void preview(Report &, const PreparedReport &pages, QWidget *) override { print(pages, {}); }
    void print(const PreparedReport &pages, const QString &) override
    {
        writeReportPdf(pages, m_dir.path() + QStringLiteral("/receipt.pdf"));
    }

private:
    QTemporaryDir m_dir;
    ReportOutput *m_prev;
};

// A gateway on 127.0.0.1 that takes every connection and never answers:
// the message is queued, never waited for.
class HangingGateway : public QObject {
public:
    HangingGateway()
    {
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) s->setParent(this);
        });
    }
    QTcpServer server;
};

// Boxes: every question answered Yes; a box the run did not expect stops it.
struct YesBoxes : Msg::Handler {
    Msg::Answer show(const Msg::Box &b) override
    {
        // Clearing a bill, and the book's products carry costs above the till's prices.
        if (b.text == QStringLiteral("您确定要删除所有信息吗！") || b.text.contains(QStringLiteral("销售价格低于其成本价格")))
            return Msg::Answer::Yes;
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(b.text));
        std::exit(1);
    }
};

// Dialogs: the member by card 800001, the payment in cash to the due.
struct TillDialogs : Modal::Handler {
    void shown(QDialog *d) override
    {
        if (auto *m = qobject_cast<TF_Posxs_SeleHy *>(d)) {
            m->tbh->setText(QStringLiteral("800001"));
            m->tpwd->setText(QStringLiteral("1234"));
            m->btnSaveClick();
        } else if (auto *f = qobject_cast<TF_Posxs_Fk *>(d)) {
            f->tfkje->setText(f->yfje->text());
            f->btnSaveClick();
        } else {
            std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(d->objectName()));
            std::exit(1);
        }
    }
    QString fileName(const Modal::FileAsk &) override { return {}; }
};

struct Session {
    Pty pole, printer;
    YesBoxes yes;
    TillDialogs dialogs;
    Msg::Handler *prevBoxes;
    Modal::Handler *prevDialogs;
    Session()
    {
        book::openFreshCopy(tillBookPath(), workPath());
        setLogin();
        loadSysParams();
        setLogin();
        SettingsStore::setFilePath(benchDir() + QStringLiteral("/till-machine.ini"));
        pos::setComDevice(1, pole.name);
        pos::setReceiptPrinterDevice(printer.name);
        execSql(QStringLiteral("update jxc_poscs set pos_kxjk=1,pos_qxjk=1,pos_dkqx=1"));
        execSql(QStringLiteral("update jxc_posprint set pp_zjdy=1,pp_bzxx=0,pp_fs='1',pp_kd=1"));
        execSql(QStringLiteral("update jxc_xtcs set cs_posfkws='2',cs_kc=0,cs_possk=0"));
        prevBoxes = Msg::setHandler(&yes);
        prevDialogs = Modal::setHandler(&dialogs);
    }
    ~Session()
    {
        Modal::setHandler(prevDialogs);
        Msg::setHandler(prevBoxes);
    }
};

void scan(TF_PosMainForm &till, const QString &code)
{
    till.tbh->setText(code);
    emit till.tbh->returnPressed();
}

void BM_ScanHottestToLine(benchmark::State &state)
{
    Session s;
    TF_PosMainForm till;
    till.FormActivate();
    for (auto _ : state) {
        scan(till, kHotCode);
        state.PauseTiming();
        till.delAllRec();
        s.pole.drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScanHottestToLine)->Unit(benchmark::kMillisecond)->Iterations(50);

// A 30-line bill of the hottest products under a fresh number.
pos::Till bill30()
{
    pos::Till t;
    t.djh = pos::newBillNo();
    t.ckSn = QStringLiteral("100001");
    for (const QString &g : hottest(30)) {
        const pos::Lookup l = pos::lookupGoods(g, t.ckSn);
        pos::addLine(t, l.rows, 0);
    }
    return t;
}

void BM_MemberRepricing30Lines(benchmark::State &state)
{
    Session s;
    pos::Till t = bill30();
    const pos::MemberFound m = pos::findMember(QStringLiteral("800001"), QStringLiteral("1234"));
    bool member = false;
    for (auto _ : state) {
        member = !member;
        t.cardNo = member ? m.cardNo : QString();
        t.hlZk = member ? m.hlZk : QString();
        pos::repriceBill(t, member ? m.level : QString());
    }
}
BENCHMARK(BM_MemberRepricing30Lines)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_MemberCheckout10Lines(benchmark::State &state)
{
    Session s;
    PdfOutput pdf;
    HangingGateway gw;
    registerAllForms();
    execSql(QStringLiteral("delete from jxc_smscs"));
    execSql(QStringLiteral("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_host,sms_charset,sms_xfnote) values "
                           "('康达','acct','pw',?,'UTF-8','{hyname}消费{xfje}元')"),
            {QStringLiteral("127.0.0.1:%1").arg(gw.server.serverPort())});
    execSql(QStringLiteral("update jxc_hyxx set hy_mobile='13900000000' where hy_bh='800001'"));
    csSms = QStringLiteral("True");
    loadSmsParams();
    sms::setTimeoutMs(300);
    TF_PosMainForm till;
    till.FormActivate();
    const std::vector<QString> goods = hottest(10);
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString &g : goods) scan(till, g);
        till.posHy();
        s.pole.drain();
        s.printer.drain();
        state.ResumeTiming();
        if (!till.posFk()) {
            state.SkipWithError("checkout did not complete");
            break;
        }
        QCoreApplication::processEvents(); // the message handed to the client
    }
    while (sms::queuedSms() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    sms::setTimeoutMs(10000);
}
BENCHMARK(BM_MemberCheckout10Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Hold30Lines(benchmark::State &state)
{
    Session s;
    const pos::Till t = bill30();
    for (auto _ : state) {
        pos::holdBill(t.djh, QStringLiteral("800001"), QStringLiteral("3000"), QStringLiteral("100001"), t.ckSn);
        state.PauseTiming();
        pos::recallBill(t.djh);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Hold30Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Recall30Lines(benchmark::State &state)
{
    Session s;
    const pos::Till t = bill30();
    for (auto _ : state) {
        state.PauseTiming();
        pos::holdBill(t.djh, QStringLiteral("800001"), QStringLiteral("3000"), QStringLiteral("100001"), t.ckSn);
        state.ResumeTiming();
        pos::recallBill(t.djh);
    }
}
BENCHMARK(BM_Recall30Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Activation(benchmark::State &state)
{
    Session s;
    TF_PosMainForm till;
    for (auto _ : state) till.FormActivate();
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---------------------------------------------------------------- returns, handover, reports

// A paid 20-line sale of today (untimed).
QString sale20()
{
    pos::Till t;
    t.djh = pos::newBillNo();
    t.ckSn = QStringLiteral("100001");
    for (const QString &g : hottest(20)) pos::addLine(t, pos::lookupGoods(g, t.ckSn).rows, 0);
    pos::Sale s;
    s.djh = t.djh;
    s.ckSn = t.ckSn;
    s.uSn = QStringLiteral("100001");
    s.pay.due = pos::billTotal(t.djh).toDouble();
    s.pay.cash = s.pay.due;
    return pos::postSale(s).djh;
}

void BM_ReturnLoad20Lines(benchmark::State &state)
{
    Session s;
    const QString sale = sale20();
    const QString th = pos::newReturnNo();
    for (auto _ : state) benchmark::DoNotOptimize(pos::loadSale(sale, th));
}
BENCHMARK(BM_ReturnLoad20Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReturnConfirm20Lines(benchmark::State &state)
{
    Session s;
    for (auto _ : state) {
        state.PauseTiming();
        const QString sale = sale20();
        const pos::LoadedSale l = pos::loadSale(sale, pos::newReturnNo());
        pos::Refund r;
        r.due = pos::refundOf(pos::returnTotal(l.thDjh), QStringLiteral("2")).toDouble();
        r.cash = r.due;
        state.ResumeTiming();
        pos::postReturn(l.thDjh, l.sale, r);
    }
}
BENCHMARK(BM_ReturnConfirm20Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SalePickerMonth(benchmark::State &state)
{
    Session s;
    int rows = 0;
    for (auto _ : state) {
        TF_Posxs_ThImport picker;
        picker.tdate1->setDate(kToday.addDays(-30));
        picker.tdate2->setDate(kToday);
        picker.btnSearch2Click();
        rows = picker.cxGrid->rowCount();
    }
    countRows(state, rows);
}
BENCHMARK(BM_SalePickerMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HandoverTotalsDay(benchmark::State &state)
{
    Session s;
    const QString day = kToday.toString(QStringLiteral("yyyy-MM-dd"));
    for (auto _ : state)
        benchmark::DoNotOptimize(pos::shiftTotals(QStringLiteral("admin"), day + QStringLiteral(" 00:00:00"),
                                                  day + QStringLiteral(" 23:59:59")));
}
BENCHMARK(BM_HandoverTotalsDay)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CashierDetailMonth(benchmark::State &state)
{
    Session s;
    const QString from = kToday.addDays(-30).toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = kToday.toString(QStringLiteral("yyyy-MM-dd"));
    int rows = 0;
    for (auto _ : state) rows = pos::cashierDetail(QStringLiteral("admin"), from, to).run().rowCount();
    countRows(state, rows);
}
BENCHMARK(BM_CashierDetailMonth)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TakingsMonth(benchmark::State &state)
{
    Session s;
    const QString from = kToday.addDays(-30).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    const QString to = kToday.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    int rows = 0;
    for (auto _ : state)
        rows = (state.range(0) == 0 ? pos::takingsDetail(from, to, QString()) : pos::takingsSummary(from, to, QString()))
                   .run()
                   .rowCount();
    countRows(state, rows);
}
BENCHMARK(BM_TakingsMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    workAsAdministrator();
    if (!haveReferenceBook()) return 1;
    if (!QFile::exists(tillBookPath())) deriveTillBook();
    // The receipt template as shipped.
    installTemplates({"posxp.fr3"});
    return runBenchmarks(argc, argv, workPath());
}
