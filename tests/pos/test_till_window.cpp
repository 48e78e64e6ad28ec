// The till from the main window's "POS销售": a member sale from scan to
// receipt, the missing right, a checkout cancelled at closing, the faults
// after (and during) a payment that must never stop the till, the money
// boxes that take whole cents and the quantity box that takes a quantity.
#include "tests/pos/till_window_fixture.h"
#include "base/sql_conn.h"
#include "pos/tf_posxs_crk.h"
#include "pos/tf_posxs_fk.h"
#include "pos/tf_posxs_hb.h"
#include "pos/tf_posxs_jg.h"
#include "pos/tf_posxs_rk.h"
#include "pos/tf_posxs_thje.h"
#include "printing/report_template.h"

#include <QAction>
#include <QStatusBar>
#include <QRegularExpression>
#include <memory>
#include <sys/stat.h>

TEST_F(TillWindow, MemberSaleFromScanToReceipt)
{
    TF_MainForm main;
    QString djh;
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        auto *till = static_cast<TF_PosMainForm *>(d);
        djh = till->gldjh->text();
        EXPECT_EQ(pole.take(), pos::poleFrame("0.00"));

        type(d, "6900003000010"); // the box of 10
        EXPECT_EQ(pole.take(), pos::poleFrame("280.00"));
        type(d, "计"); // two products: the list, Enter picks the first row
        EXPECT_TRUE(ui::isShown(d, "RzPanel_Goods"));
        EXPECT_EQ(pole.take(), "");
        ui::key(d, Qt::Key_Return);
        EXPECT_FALSE(ui::isShown(d, "RzPanel_Goods"));
        EXPECT_EQ(pole.take(), pos::poleFrame("380.00"));

        chooseMember(d);
        EXPECT_EQ(ui::text(d, "hy_name"), "王五");
        EXPECT_EQ(till->hjje->text(), "342.00");
        EXPECT_EQ(pole.take(), pos::poleFrame("342.00"));

        ui::key(d, Qt::Key_F4); // quantity of the current (last) line
        ASSERT_TRUE(ui::isShown(d, "RzPanel_Spsl"));
        ui::setText(d, "xsl", "2");
        ui::key(d, Qt::Key_F5);
        EXPECT_EQ(till->hjje->text(), "432.00");
        EXPECT_EQ(pole.take(), pos::poleFrame("432.00"));

        dialogs.expect("F_Posxs_Fk", [&](QDialog *f) {
            EXPECT_EQ(printer.take(), pos::drawerCommand()); // the drawer opened before the payment
            EXPECT_EQ(ui::text(f, "yfje"), "432.00");
            ui::key(f, Qt::Key_F8); // mixed payment
            ui::setText(f, "tczk", "100");
            ui::setText(f, "tmlje", "0.3");
            ui::setText(f, "tfkje", "331.7");
            ui::render(f);
            boxes.expect("该会员卡余额不足", Msg::Answer::Yes);
            ui::key(f, Qt::Key_F5);
        });
        ui::key(d, Qt::Key_F5);
        EXPECT_NE(till->gldjh->text(), djh); // a new empty bill
        EXPECT_EQ(till->hjje->text(), "0.00");
        EXPECT_EQ(ui::text(d, "hy_bh"), "");
        EXPECT_EQ(pole.take(), pos::poleFrame("0.00"));

        ui::key(d, Qt::Key_F6); // the drawer on its key
        EXPECT_EQ(printer.take(), pos::drawerCommand());
        ui::render(d);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("btn_Menu2_BtnA");
    EXPECT_EQ(dialogs.pending(), 0);

    EXPECT_EQ(rowsText(openSelect("select pos_yfje,pos_mlje,pos_xj,pos_czk,pos_zffs,hy_sn from jxc_posxsd where gl_djh=?", {djh})),
              "431.7|0.3|331.7|100|5|100002");
    // The bill's record holds what the sale holds: the goods and the write-off's discount line.
    EXPECT_EQ(queryScalar("select count(*)||'|'||total(pos_zje) from jxc_posxssp where gl_djh=?", {djh}),
              queryScalar("select count(*)||'|'||total(ls_zje) from jxc_lsxssp where gl_djh=?", {djh}));
    EXPECT_EQ(queryScalar("select count(*) from jxc_posxssp where gl_djh=?", {djh}), "3");
    EXPECT_EQ(rowsText(openSelect("select ls_status,ls_dhbz,ls_kmmc,ls_checker from jxc_lsxsd where gl_djh=?", {djh})),
              "1|1|现金|admin");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc<>'99'", {djh}), "0");
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='10010003'"), 90);
    EXPECT_DOUBLE_EQ(num("select t_sl from jxc_tkc where g_sn='10010001' and t_ph='A0'"), 3);
    EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='10010001'"), 13);
    // The card's 100 was cash at its top-up: the cash journal takes the rest.
    EXPECT_DOUBLE_EQ(num("select sum(xj_je) from jxc_xjyh where gl_djh=?", {djh}), 331.7);
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk where gl_djh=?", {djh}), "1");
    EXPECT_DOUBLE_EQ(num("select hy_zhje from jxc_hyxx where hy_sn='100002'"), 0);
    const double points = num("select hy_jf from jxc_hyxx where hy_sn='100002'");
    EXPECT_GT(points, 0);
    EXPECT_DOUBLE_EQ(num("select pos_zjf from jxc_posxsd where gl_djh=?", {djh}), points);

    ASSERT_EQ(out.printed.size(), 1);
    const QString receipt = out.printed[0].text();
    EXPECT_TRUE(receipt.contains("轮椅")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("联合结账"));
    EXPECT_TRUE(receipt.contains("2024-001"));

    // The receipt's cashier and the member's points after this bill.
    EXPECT_TRUE(receipt.contains("收银员：admin")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QRegularExpression(QString("累计积分：\\s*%1\\b").arg(points)))) << receipt.toStdString();

    waitFor([this] { return !server.requests.isEmpty(); });
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(QByteArray::fromPercentEncoding(server.requests[0].rawValue("msg")))
                    .startsWith("王五消费431.7元，积分"));
    EXPECT_FALSE(exited);
}

TEST_F(TillWindow, WithoutTheRightTheProgramEnds)
{
    execSql("update jxc_admin set r_sn='100002' where a_sn='100001'");
    execSql("insert into jxc_role (r_sn,r_name,xsgl) values ('100002','收银','')");
    signIn("100001", "admin", "100002");
    boxes.expect("您没有使用POS系统的权限，系统将退出！");
    dialogs.expect("F_PosMainForm", [](QDialog *d) { d->reject(); });
    TF_PosMainForm till;
    till.showModal();
    EXPECT_TRUE(exited);
}

TEST_F(TillWindow, CancelledCheckoutAtCloseKeepsTheBillAndNoPoleWithoutPort)
{
    execSql("update jxc_poscs set pos_kxjk=0,pos_qxjk=0");
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        type(d, "6900002");
        boxes.expect("所选商品还未保存，是否保存？", Msg::Answer::Yes);
        dialogs.expect("F_Posxs_Fk", [](QDialog *f) { ui::key(f, Qt::Key_Escape); });
        ui::key(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui::text(d, "pos_Status"), "销售状态");
        boxes.expect("所选商品还未保存，是否保存？", Msg::Answer::No);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    TF_PosMainForm till;
    till.showModal();
    EXPECT_EQ(pole.take(), "");
    EXPECT_EQ(printer.take(), "");
    EXPECT_EQ(queryScalar("select count(*) from jxc_lsxssp"), "0");
}

// A walk-in bill recalled while a member stands on the empty till stays a
// walk-in bill: no member on it, new scans at the walk-in price; a member
// chosen for it then prices it as the member.
TEST_F(TillWindow, ARecalledBillKeepsItsOwnMember)
{
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        auto *till = static_cast<TF_PosMainForm *>(d);
        const auto memberChosen = [&] {
            chooseMember(d);
            EXPECT_EQ(ui::text(d, "hy_name"), "王五");
        };
        type(d, "6900001");
        const QString held = till->gldjh->text();
        boxes.expect("挂单成功！");
        till->posGD();
        memberChosen(); // on the empty till
        dialogs.expect("F_Posxs_Jg", [](QDialog *j) { static_cast<TF_Posxs_Jg *>(j)->btnSaveClick(); });
        till->posJG();
        EXPECT_EQ(till->gldjh->text(), held);
        EXPECT_EQ(ui::text(d, "hy_bh"), "");
        EXPECT_EQ(till->hjje->text(), "100.00");
        type(d, "6900002");
        EXPECT_EQ(till->hjje->text(), "120.00");
        memberChosen(); // for the recalled bill
        EXPECT_EQ(till->hjje->text(), "108.00");
        boxes.expect("所选商品还未保存，是否保存？", Msg::Answer::No);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    TF_PosMainForm till;
    till.showModal();
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(queryScalar("select count(*) from jxc_posxsd"), "0");
}

TEST_F(TillWindow, GiftRedemptionFromTheTillMenuLeavesTheCardBalance)
{
    execSql("update jxc_hyxx set hy_zhje=80 where hy_sn='100002'");
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        chooseMember(d);
        const QString balance = ui::text(d, "hy_zhye");
        ASSERT_FALSE(balance.isEmpty());
        auto *action = d->findChild<QAction *>("N_Dhzp");
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), "兑换赠品(&S)");
        EXPECT_TRUE(action->isEnabled());
        dialogs.expect("F_Dhzp", [](QDialog *g) {
            g->grab();
            ui::click(g, "btnExit");
        });
        action->trigger();
        EXPECT_EQ(ui::text(d, "hy_bh"), "2024-001");
        EXPECT_EQ(ui::text(d, "hy_zhye"), balance);
        EXPECT_EQ(static_cast<TF_PosMainForm *>(d)->pickMode, balance) << "the card stays usable for the payment";
        ui::render(d);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    TF_PosMainForm till;
    till.showModal();
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_DOUBLE_EQ(num("select hy_zhje from jxc_hyxx where hy_sn='100002'"), 80);
}

// The big total in cents; the key legend keeps F5 beside 付款结账 at the
// sizes of the tills' screens.
TEST_F(TillWindow, TheTotalShowsCentsAndF5StandsBesideItsLegend)
{
    execSql("update jxc_poscs set pos_kxjk=0,pos_qxjk=0");
    execSql("update jxc_goods set g_sj=16.5,g_lsj=16.5 where g_sn='10010002'");
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        auto *till = static_cast<TF_PosMainForm *>(d);
        EXPECT_EQ(till->hjje->text(), "0.00");
        type(d, "6900002");
        EXPECT_EQ(till->hjje->text(), "16.50");
        QLabel *caption = nullptr;
        for (QLabel *l : till->RzPanel_Bottom2->findChildren<QLabel *>())
            if (l->text() == "付款结账") caption = l;
        ASSERT_NE(caption, nullptr);
        auto *f5 = ui::find<QLabel>(d, "fk2");
        for (const QSize size : {QSize(1600, 1000), QSize(1366, 768)}) {
            SCOPED_TRACE(size.width());
            d->resize(size);
            ui::render(d);
            const QRect c(caption->mapTo(till->RzPanel_Bottom2, QPoint()), caption->size());
            const QRect k(f5->mapTo(till->RzPanel_Bottom2, QPoint()), f5->size());
            EXPECT_TRUE(f5->isVisible());
            EXPECT_EQ(f5->text(), "F5");
            EXPECT_EQ(k.center().y(), c.center().y()) << "on the row of 付款结账";
            EXPECT_GT(k.left(), c.right());
            EXPECT_TRUE(till->RzPanel_Bottom2->rect().contains(k));
        }
        boxes.expect("所选商品还未保存，是否保存？", Msg::Answer::No);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    TF_PosMainForm till;
    till.showModal();
    EXPECT_EQ(dialogs.pending(), 0);
}

// A drawer failure stays in the status line only until the drawer works
// again; a new opening of the till starts without the last one's failure.
TEST_F(TillWindow, ADeviceFailureLeavesTheStatusLineWhenTheDeviceWorksAgain)
{
    const QString gone = dir() + "gone/lp0";
    const auto kick = [](QDialog *d) {
        ui::key(d, Qt::Key_F6);
        pos::waitForDevices();
        return ui::text(d, "RzStatusPane_Msg");
    };
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        pos::setReceiptPrinterDevice(gone);
        EXPECT_EQ(kick(d), "钱箱打开失败：小票打印机（设备无法打开）");
        pos::setReceiptPrinterDevice(printer.name);
        EXPECT_EQ(kick(d), "");
        pos::setReceiptPrinterDevice(gone);
        EXPECT_EQ(kick(d), "钱箱打开失败：小票打印机（设备无法打开）");
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        pos::waitForDevices();
        EXPECT_EQ(ui::text(d, "RzStatusPane_Msg"), "");
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    TF_PosMainForm till;
    till.showModal();
    till.showModal();
    EXPECT_EQ(dialogs.pending(), 0);
}

// The member's message after a sale: its failure shows in the till's status
// line while the till is open, in the main window's once the till is closed,
// beside the main window's panes and never over them.
TEST_F(TillWindow, AMessageFailureShowsWhereTheCashierLooksAndCoversNoPane)
{
    sms::setNoticeHandler(nullptr);
    execSql("update jxc_poscs set pos_kxjk=0,pos_qxjk=0");
    TF_MainForm main;
    main.show();
    const auto sale = [&](QDialog *d) {
        type(d, "6900002");
        chooseMember(d);
        dialogs.expect("F_Posxs_Fk", [](QDialog *f) {
            ui::setText(f, "tfkje", "20");
            ui::key(f, Qt::Key_F5);
        });
        ui::key(d, Qt::Key_F5);
    };
    const auto panesShown = [&] {
        EXPECT_EQ(main.statusBar()->currentMessage(), "");
        for (QLabel *pane : {main.RzStatusPane_Admin, main.RzStatusPane_Rj, main.RzStatusPane_LoginTime})
            EXPECT_TRUE(pane->isVisibleTo(&main)) << pane->objectName().toStdString();
    };
    // The gateway refuses: the outcome comes while the till is open.
    server.status = [](int, const GatewayRequest &) { return 500; };
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        auto *till = static_cast<TF_PosMainForm *>(d);
        sale(d);
        waitFor([] { return sms::queuedSms() == 0; });
        EXPECT_TRUE(till->RzStatusPane_Notice->text().startsWith("短信发送失败：13900000000，"))
            << till->RzStatusPane_Notice->text().toStdString();
        EXPECT_EQ(main.RzStatusPane_Notice->text(), "");
        panesShown();
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("btn_Menu2_BtnA");
    // The gateway never answers: the outcome comes after the till closed.
    server.status = [](int, const GatewayRequest &) { return -1; };
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        sale(d);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("btn_Menu2_BtnA");
    EXPECT_GT(sms::queuedSms(), 0);
    waitFor([] { return sms::queuedSms() == 0; });
    EXPECT_EQ(main.RzStatusPane_Notice->text(), "短信发送失败：13900000000，发送结果未知");
    panesShown();
    EXPECT_EQ(dialogs.pending(), 0);
}

namespace {
// A receipt printer that takes no bytes: a pipe whose buffer is already full.
struct StuckPort {
    QString path;
    int reader = -1, writer = -1;
    explicit StuckPort(const QString &p) : path(p)
    {
        mkfifo(path.toLocal8Bit().constData(), 0600);
        reader = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        writer = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        const QByteArray block(4096, 'x');
        while (::write(writer, block.constData(), size_t(block.size())) > 0) {
        }
    }
    ~StuckPort()
    {
        ::close(writer);
        ::close(reader);
    }
};

// No default printer.
struct NoPrinter : RecordingReportOutput {
    void print(const PreparedReport &, const QString &) override
    {
        throw ReportError(QStringLiteral("没有安装默认打印机，无法打印。"));
    }
};
} // namespace

// Whatever goes wrong after the payment (or makes the payment fail), the till
// is free at once for the next bill, and the paid sale keeps every line.
TEST_F(TillWindow, FaultsAroundThePaymentNeverStopTheTillNorTouchThePaidSale)
{
    execSql("update jxc_poscs set pos_kxjk=0");
    pos::setDeviceTimeoutMs(300);
    std::unique_ptr<StuckPort> stuck;
    std::unique_ptr<NoPrinter> noPrinter;
    std::unique_ptr<Connection> other;
    struct Case {
        const char *fault;
        std::function<void()> arrange;
        const char *box;                       // shown after each payment ("" none)
        std::function<void(QDialog *)> paying; // inside the payment dialog, before its F5
        std::function<void()> undo;
    };
    const QString report = dir() + "report/posxp.fr3";
    const Case cases[] = {
        {"printer missing", [&] { noPrinter = std::make_unique<NoPrinter>(); }, "没有安装默认打印机", {},
         [&] { noPrinter.reset(); }},
        {"template missing", [&] { QFile::rename(report, report + ".away"); }, "报表文件不存在", {},
         [&] { QFile::rename(report + ".away", report); }},
        {"busy database inside the payment", [] {}, "", [&](QDialog *f) {
             other = std::make_unique<Connection>("other");
             other->open(db().path(), false);
             other->exec("begin immediate");
             db().setBusyTimeout(100);
             boxes.expect(""); // the database's own words
             ui::key(f, Qt::Key_F5);
             EXPECT_TRUE(f->isVisible());
             other->exec("rollback");
             other.reset();
             db().setBusyTimeout(2000);
         }, [] {}},
        {"device that takes no bytes", [&] { stuck = std::make_unique<StuckPort>(dir() + "lp0"); pos::setReceiptPrinterDevice(stuck->path); },
         "", {}, [&] { stuck.reset(); }},
        {"device unplugged", [&] { pos::setReceiptPrinterDevice(dir() + "gone/lp0"); }, "", {}, [] {}},
        {"hanging gateway", [&] { server.status = [](int, const GatewayRequest &) { return -1; }; }, "", {},
         [&] {
             waitFor([] { return sms::queuedSms() == 0; }, 6000); // its time-out passed
             server.status = [](int, const GatewayRequest &) { return 200; };
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        waitFor([] { return sms::queuedSms() == 0; }, 6000);
        pos::setReceiptPrinterDevice(printer.name);
        c.arrange();
        QStringList paid;
        QString deviceLine;
        dialogs.expect("F_PosMainForm", [&](QDialog *d) {
            auto *till = static_cast<TF_PosMainForm *>(d);
            for (int bill = 0; bill < 2; ++bill) {
                type(d, "6900002");
                paid << till->gldjh->text();
                if (bill == 0) { // with the member on the bill: the message goes out
                    chooseMember(d);
                }
                dialogs.expect("F_Posxs_Fk", [&](QDialog *f) {
                    if (c.paying) c.paying(f);
                    ui::setText(f, "tfkje", "20");
                    ui::key(f, Qt::Key_F5);
                });
                if (*c.box) boxes.expect(c.box);
                ui::key(d, Qt::Key_F5);
                // The till is free while the gateway still holds the member's message.
                if (bill == 0 && QString(c.fault) == "hanging gateway") EXPECT_GT(sms::queuedSms(), 0);
                EXPECT_NE(till->gldjh->text(), paid.last());
                EXPECT_EQ(ui::text(d, "pos_Status"), "待销售状态");
                EXPECT_EQ(ui::text(d, "hy_bh"), "");
            }
            pos::waitForDevices();
            deviceLine = till->RzStatusPane_Msg->text();
            boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
            ui::key(d, Qt::Key_Escape);
        });
        {
            TF_PosMainForm till;
            till.showModal();
        }
        EXPECT_EQ(dialogs.pending(), 0);
        for (const QString &djh : paid) {
            EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=?", {djh}), "1") << djh.toStdString();
            EXPECT_EQ(text("select count(*) from jxc_posxssp where gl_djh=?", {djh}), "1");
            EXPECT_EQ(text("select ls_status from jxc_lsxsd where gl_djh=?", {djh}), "1");
        }
        // The member's message is on record at once, whatever the gateway does.
        EXPECT_EQ(text("select count(*) from jxc_smshy where hy_sn='100002' and sms_rq>=?", {"2024-05-15"}),
                  text("select count(*) from jxc_posxsd where hy_sn='100002'"));
        if (QString(c.fault).startsWith("device"))
            EXPECT_TRUE(deviceLine.startsWith("钱箱打开失败：小票打印机")) << deviceLine.toStdString();
        else
            EXPECT_EQ(deviceLine, "");
        c.undo();
        pos::waitForDevices();
        printer.take();
    }
    // Each message's outcome is stored when known; the one the gateway never answered stays unknown.
    waitFor([] { return sms::queuedSms() == 0; }, 10000);
    EXPECT_EQ(rowsText(openSelect("select sms_zt,count(*) from jxc_smshy group by sms_zt order by 1")),
              QString("发送结果未知|1\n已发送|%1").arg(std::size(cases) - 1));
    pos::setDeviceTimeoutMs(1500);
}

// Every money box of the till takes whole cents: a fraction of a cent is never typed.
TEST_F(TillWindow, MoneyBoxesTakeWholeCents)
{
    TF_Posxs_Fk::Context c;
    c.due = "200";
    c.balance = "500";
    TF_Posxs_Fk fk(c);
    fk.tmlje2->setText("1000"); // the write-off limit
    TF_Posxs_Thje thje("200", true);
    TF_Posxs_Rk rk;
    TF_Posxs_Crk_Add crk(true);
    TF_Posxs_Hb hb{QString()};
    TF_PosMainForm till;
    const struct {
        QWidget *form;
        const char *box;
        bool sign;
    } boxes_[] = {{&fk, "tfkje", false}, {&fk, "tczk", false},  {&fk, "tyhk", false},   {&fk, "tdjq", false},
                  {&fk, "twxje", false}, {&fk, "tzfbje", false}, {&fk, "tmlje", false}, {&thje, "tfkje", false},
                  {&thje, "tczk", false}, {&thje, "tyhk", false}, {&rk, "tje", true},     {&crk, "tje", true},
                  {&hb, "tsjje", true},  {&till, "spdj", false}};
    const struct {
        const char *typed, *kept, *keptSigned;
    } typed[] = {{"10.01", "10.01", "10.01"}, {"10.001", "", ""}, {"7.999", "", ""},
                 {"12", "12", "12"},         {"0.5", "0.5", "0.5"}, {"-3.25", "", "-3.25"}};
    for (const auto &b : boxes_)
        for (const auto &t : typed) {
            ui::setText(b.form, b.box, t.typed);
            EXPECT_EQ(ui::text(b.form, b.box), b.sign ? t.keptSigned : t.kept)
                << b.form->objectName().toStdString() << "." << b.box << " typed " << t.typed;
        }
}

// The new quantity box takes a quantity only (no sign, no exponent, no
// figure past 13 digits) and is read by the one rule of a typed quantity:
// one that rounds to 0 at the quantity decimals is refused where it is
// typed, the panel stays open and the line keeps its quantity.
TEST_F(TillWindow, TheNewQuantityBoxTakesAQuantityOnly)
{
    ASSERT_EQ(cbjsNum, 2); // the quantity decimals of a new book
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        type(d, "6900002");
        const QString line = queryScalar("select ls_sl||'/'||ls_zje from jxc_lsxssp");
        ui::key(d, Qt::Key_F4);
        ASSERT_TRUE(ui::isShown(d, "RzPanel_Spsl"));
        const struct {
            const char *typed, *kept;
        } typed[] = {{"-3", ""}, {"1e5", ""}, {"12345678901234", ""}, {"1234567890123.5", "1234567890123.5"},
                     {"2.5", "2.5"}, {"0.001", "0.001"}};
        for (const auto &t : typed) {
            ui::setText(d, "xsl", t.typed);
            EXPECT_EQ(ui::text(d, "xsl"), t.kept) << t.typed;
        }
        boxes.expect(pos::kPanelQtyNotAbove0);
        ui::key(d, Qt::Key_F5);
        EXPECT_TRUE(ui::isShown(d, "RzPanel_Spsl"));
        EXPECT_EQ(queryScalar("select ls_sl||'/'||ls_zje from jxc_lsxssp"), line);
        ui::setText(d, "xsl", "2.004");
        ui::key(d, Qt::Key_F5);
        EXPECT_FALSE(ui::isShown(d, "RzPanel_Spsl"));
        EXPECT_EQ(queryScalar("select ls_sl from jxc_lsxssp"), "2");
        boxes.expect("所选商品还未保存，是否保存？", Msg::Answer::No);
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    TF_PosMainForm till;
    till.showModal();
}
