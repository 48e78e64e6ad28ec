// Members on the reference book, which bench_posting generates into
// $HALVORA_BENCH_DIR (default /tmp/halvora-bench): run bench_posting once
// before this one. The first run derives a member book from it (untimed):
// 10,000 members, 60,000 history rows and 2,000 bonus plans
// (book::addMembers). Every measurement works on a fresh copy of it.
//
// Targets: the member list opens under 300 ms and searches under 200 ms;
// updateHyXf for a 30-line bill under 10 ms; releaseCzzs with 2,000 plans
// due under 300 ms; a top-up saved under 100 ms; a bulk send to 1,000
// members against a local server that answers at once under 10 s. Against
// a gateway that never answers: a top-up with its message is done (the
// dialog closes) under 100 ms, and a stop during a bulk send of 1,000 takes
// effect within one request's time-out (2 s here).
#include "bench/book.h"
#include "books/schema_upgrade.h"
#include "engine/member_postings.h"
#include "members/member_records.h"
#include "members/sms_send.h"
#include "members/tf_hygl.h"
#include "members/tf_sms.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString memberBookPath() { return benchDir() + QStringLiteral("/book-%1-members-v2.mdb").arg(kSeed); }
QString workPath() { return benchDir() + QStringLiteral("/work-members.mdb"); }

void openFreshCopy()
{
    book::openFreshCopy(memberBookPath(), workPath());
    setLogin();
}

void deriveMemberBook()
{
    book::openFreshCopy(basePath(), workPath());
    setLogin();
    upgradeDatabase();
    addMembers(10000, 60000, 2000);
    db().close();
    QFile::remove(memberBookPath());
    QFile::copy(workPath(), memberBookPath());
}

// A 30-line till bill of member `hySn`.
QString tillBill(const QString &hySn, int n)
{
    const QString djh = QStringLiteral("XS241231%1").arg(20001 + n);
    execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_czk,a_name) values "
                           "(?,?,?,300,300,0,'admin')"),
            {djh, hySn, daysBack(0)});
    const std::vector<QString> goods = hottest(30);
    for (const QString &g : goods)
        execSql(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,pos_sl,pos_zje) values (?,?,1,10)"), {djh, g});
    return djh;
}

void BM_MemberListOpen(benchmark::State &state)
{
    openFreshCopy();
    for (auto _ : state) {
        TF_Hygl list;
        list.FormActivate();
        benchmark::DoNotOptimize(list.grid->rowCount());
    }
}
BENCHMARK(BM_MemberListOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MemberListSearch(benchmark::State &state)
{
    openFreshCopy();
    TF_Hygl list;
    list.FormActivate();
    int i = 0;
    for (auto _ : state) {
        list.tkey->setText(QString::number(1000 + (i++ % 9000)));
        list.searchMembers();
        benchmark::DoNotOptimize(list.grid->rowCount());
    }
}
BENCHMARK(BM_MemberListSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_UpdateHyXf30Lines(benchmark::State &state)
{
    openFreshCopy();
    jfMfje = QStringLiteral("10");
    jfYelj = QStringLiteral("True");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString djh = tillBill(QStringLiteral("%1").arg(110001 + n), n);
        ++n;
        // The posting runs inside the checkout's transaction; its commit is the checkout's.
        Transaction tx(db());
        state.ResumeTiming();
        member::updateHyXf(djh, QStringLiteral("%1").arg(110001 + n - 1), QStringLiteral("XS"));
        state.PauseTiming();
        tx.commit();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateHyXf30Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReleaseCzzs2000Due(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        // The sign-in has read the book before it credits the instalments.
        queryScalar(QStringLiteral("select count(*) from jxc_hyxf where hs_zsfs=1"));
        state.ResumeTiming();
        member::releaseCzzs();
    }
}
BENCHMARK(BM_ReleaseCzzs2000Due)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TopUpSaved(benchmark::State &state)
{
    openFreshCopy();
    int n = 0;
    for (auto _ : state) {
        members::TopUpRequest req;
        req.hySn = QStringLiteral("%1").arg(100002 + (n++ % 9000));
        req.amount = 200;
        req.pay.due = 200;
        req.pay.cash = 200;
        members::TopUpBooked out;
        members::bookTopUp(req, &out);
    }
}
BENCHMARK(BM_TopUpSaved)->Unit(benchmark::kMillisecond)->Iterations(20);

// A gateway on 127.0.0.1 that answers every request at once.
class QuickGateway : public QObject {
public:
    QuickGateway()
    {
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    const QByteArray in = s->readAll();
                    if (!in.contains("sendtime=")) return;
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QTcpServer server;
};

// Answers every box of the bulk send (its summary) with OK.
struct OkBoxes : Msg::Handler {
    Msg::Answer show(const Msg::Box &) override { return Msg::Answer::Ok; }
};

void BM_BulkSend1000(benchmark::State &state)
{
    OkBoxes ok;
    Msg::Handler *previous = Msg::setHandler(&ok);
    openFreshCopy();
    QuickGateway gw;
    execSql(QStringLiteral("delete from jxc_smscs"));
    execSql(QStringLiteral("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_host,sms_charset) values "
                           "('康达','acct','pw',?,'UTF-8')"),
            {QStringLiteral("127.0.0.1:%1").arg(gw.server.serverPort())});
    csSms = QStringLiteral("True");
    loadSmsParams();
    for (auto _ : state) {
        state.PauseTiming();
        TF_Sms form;
        form.FormActivate();
        execSql(QStringLiteral("insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,a_name) select ?,hy_sn,hy_mobile,? from "
                               "jxc_hyxx where hy_sn<>'100001' and coalesce(hy_mobile,'')<>'' order by hy_sn limit 1000"),
                {form.ldjh->text(), adminName});
        form.reopenBatch();
        form.tnote->setPlainText(QStringLiteral("尊敬的{hyname}您好：会员日"));
        state.ResumeTiming();
        form.btnSendClick();
        while (form.sending()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    Msg::setHandler(previous);
}
BENCHMARK(BM_BulkSend1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A gateway on 127.0.0.1 that takes every connection and never answers.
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

void useGateway(quint16 port)
{
    execSql(QStringLiteral("delete from jxc_smscs"));
    execSql(QStringLiteral("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_host,sms_charset,sms_cznote) values "
                           "('康达','acct','pw',?,'UTF-8','充值{czje}')"),
            {QStringLiteral("127.0.0.1:%1").arg(port)});
    csSms = QStringLiteral("True");
    loadSmsParams();
}

void drainSms()
{
    while (sms::queuedSms() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// What the top-up dialog does before it closes: the top-up booked and its
// message handed over.
void BM_TopUpWithSmsHangingGateway(benchmark::State &state)
{
    openFreshCopy();
    HangingGateway gw;
    useGateway(gw.server.serverPort());
    sms::setTimeoutMs(500);
    int n = 0;
    for (auto _ : state) {
        members::TopUpRequest req;
        req.hySn = QStringLiteral("%1").arg(100002 + (n++ % 9000));
        req.amount = 200;
        req.pay.due = 200;
        req.pay.cash = 200;
        members::TopUpBooked out;
        members::bookTopUp(req, &out);
        sms::sendMemberSmsLater(req.hySn, QStringLiteral("13800000000"), members::topUpMessage(req.hySn, 200, out.points));
    }
    drainSms();
    sms::setTimeoutMs(10000);
}
BENCHMARK(BM_TopUpWithSmsHangingGateway)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the click on 停止发送 to the window being free again.
void BM_BulkSendStopHangingGateway(benchmark::State &state)
{
    OkBoxes ok;
    Msg::Handler *previous = Msg::setHandler(&ok);
    openFreshCopy();
    HangingGateway gw;
    useGateway(gw.server.serverPort());
    sms::setTimeoutMs(2000);
    for (auto _ : state) {
        state.PauseTiming();
        TF_Sms form;
        form.FormActivate();
        execSql(QStringLiteral("insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,a_name) select ?,hy_sn,hy_mobile,? from "
                               "jxc_hyxx where hy_sn<>'100001' and coalesce(hy_mobile,'')<>'' order by hy_sn limit 1000"),
                {form.ldjh->text(), adminName});
        form.reopenBatch();
        form.tnote->setPlainText(QStringLiteral("尊敬的{hyname}您好：会员日"));
        form.btnSendClick();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
        form.btnStopClick();
        while (form.sending()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    sms::setTimeoutMs(10000);
    Msg::setHandler(previous);
}
BENCHMARK(BM_BulkSendStopHangingGateway)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDir().mkpath(benchDir());
    if (!haveReferenceBook()) return 1;
    dataModule();
    if (!QFile::exists(memberBookPath())) deriveMemberBook();
    return runBenchmarks(argc, argv);
}
