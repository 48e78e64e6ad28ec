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
//
// Card settings and services: the settings window with the book's 4,000
// products opens under 300 ms; a five-line gift redemption is confirmed under
// 100 ms; an import of 10,000 sheet rows (row list and import, automatic
// numbers, no password column) under 10 s, and 10,000 rows each with a card
// password (one hash each, spread over the cores before the write lock) under
// 60 s on two cores, 1,000 such rows measured beside it; a batch top-up of 1,000 members with their messages queued under 5 s;
// a transfer under 50 ms.
#include "bench/book.h"
#include "base/workbook/workbook.h"
#include "books/schema_upgrade.h"
#include "engine/member_postings.h"
#include "members/card_services.h"
#include "members/gift_redemption.h"
#include "members/member_import.h"
#include "members/member_records.h"
#include "members/sms_send.h"
#include "members/tf_hygl.h"
#include "members/tf_hyksz.h"
#include "members/tf_sms.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"
#include "base/prompter.h"
#include "base/workbook/workbook_writer.h"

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

QString memberBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-members-v2.mdb").arg(kSeed); }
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

void BM_CardSettingsOpen(benchmark::State &state)
{
    openFreshCopy();
    for (auto _ : state) {
        TF_Hyksz form;
        form.FormShow();
        benchmark::DoNotOptimize(form.gridGoods->rowCount());
    }
}
BENCHMARK(BM_CardSettingsOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Redemption5Lines(benchmark::State &state)
{
    openFreshCopy();
    csSms = QStringLiteral("False");
    jfIcktype = QStringLiteral("0");
    const std::vector<QString> gifts = hottest(5);
    for (const QString &g : gifts)
        execSql(QStringLiteral("update jxc_goods set g_iszp=1,g_sy=1,g_zpjf=1 where g_sn=?"), {g});
    execSql(QStringLiteral("update jxc_hyxx set hy_jf=1000000,hy_zjf=1000000 where hy_sn='100002'"));
    const QString bh = queryScalar(QStringLiteral("select hy_bh from jxc_hyxx where hy_sn='100002'"));
    FixedAnswer yes(true);
    for (auto _ : state) {
        state.PauseTiming();
        QString djh = members::newRedemptionNumber();
        for (const QString &g : gifts) {
            const double stock =
                queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn='100001'"), {g}).toDouble();
            members::addGiftLine(djh, {g, 1, stock}, false);
        }
        members::Redemption r{djh, bh, false, false, QStringLiteral("100001")};
        state.ResumeTiming();
        members::confirmRedemption(r, yes);
    }
}
BENCHMARK(BM_Redemption5Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

QString importSheetPath(int rows, bool passwords)
{
    return benchDir() + QStringLiteral("/members-%1%2.xlsx").arg(rows).arg(passwords ? QStringLiteral("-pw") : QString());
}

void writeImportSheet(int rows, bool passwords)
{
    const QString path = importSheetPath(rows, passwords);
    if (QFile::exists(path)) return;
    QStringList headers = {QStringLiteral("会员姓名"), QStringLiteral("性别"), QStringLiteral("出生日期"),
                           QStringLiteral("会员积分"), QStringLiteral("卡内金额"), QStringLiteral("加入日期"),
                           QStringLiteral("移动电话"), QStringLiteral("联系地址")};
    if (passwords) headers << QStringLiteral("会员密码");
    Workbook::ExportGrid g;
    for (const QString &h : headers) {
        Workbook::ExportColumn c;
        c.caption = h;
        g.columns << c;
    }
    g.rowCount = rows;
    g.value = [](int r, int c) -> QVariant {
        switch (c) {
        case 0: return QStringLiteral("导入会员%1").arg(r);
        case 1: return r % 2 ? QStringLiteral("女") : QStringLiteral("男");
        case 2: return QStringLiteral("1980-01-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0'));
        case 3: return QString::number(r % 300);
        case 4: return QString::number(r % 50 * 10);
        case 5: return QStringLiteral("2020-06-01");
        case 6: return QStringLiteral("137%1").arg(10000000 + r);
        case 7: return QStringLiteral("城东路%1号").arg(r);
        default: return QString::number(100000 + r);
        }
    };
    Workbook::exportGrid(path, g);
}

void importSheet(benchmark::State &state, int rows, bool passwords)
{
    writeImportSheet(rows, passwords);
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        members::MemberImport imp;
        imp.hlSn = QStringLiteral("100001");
        imp.hhSn = QStringLiteral("100001");
        imp.autoNumber = true;
        state.ResumeTiming();
        imp.openWorkbook(importSheetPath(rows, passwords));
        imp.fillList(true);
        const ImportCounts c = imp.run();
        if (c.imported != rows) state.SkipWithError("not every row imported");
    }
}

void BM_Import10000Rows(benchmark::State &state) { importSheet(state, 10000, false); }
BENCHMARK(BM_Import10000Rows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Import1000RowsWithPasswords(benchmark::State &state) { importSheet(state, 1000, true); }
BENCHMARK(BM_Import1000RowsWithPasswords)->Unit(benchmark::kMillisecond)->Iterations(1);

// Target: under 60 s on two cores (run it as `taskset -c 0,1 bench_members`).
void BM_Import10000RowsWithPasswords(benchmark::State &state) { importSheet(state, 10000, true); }
BENCHMARK(BM_Import10000RowsWithPasswords)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BatchTopUp1000(benchmark::State &state)
{
    openFreshCopy();
    QuickGateway gw;
    useGateway(gw.server.serverPort());
    QStringList sns;
    for (int i = 0; i < 1000; ++i) sns << QString::number(100002 + i);
    for (auto _ : state) {
        members::BatchTopUp done;
        members::batchTopUp(sns, 100, QString(), &done);
        state.PauseTiming();
        drainSms();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BatchTopUp1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Transfer(benchmark::State &state)
{
    openFreshCopy();
    csSms = QStringLiteral("False");
    execSql(QStringLiteral("update jxc_hyxx set hy_zhje=100000,hy_mm='' where hy_sn='100002'"));
    int n = 0;
    for (auto _ : state) {
        const QString target = QString::number(800002 + (n++ % 9000));
        members::TransferRequest req{QStringLiteral("100002"), target, target, 1};
        const QString refusal = members::transferStoredValue(req);
        if (!refusal.isEmpty()) state.SkipWithError(qPrintable(refusal));
    }
}
BENCHMARK(BM_Transfer)->Unit(benchmark::kMillisecond)->Iterations(20);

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
