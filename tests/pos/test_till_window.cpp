// The till from the main window's "POS销售", offscreen: pseudo-terminals
// stand in for the pole display (COM1) and the receipt printer's port, the
// receipt goes to a recorder and the member's message to a gateway on
// 127.0.0.1.
#include "pos/pos_devices.h"
#include "pos/tf_pos_main_form.h"
#include "base/settings_store.h"
#include "members/sms_send.h"
#include "shell/forms.h"
#include "shell/tf_main_form.h"
#include "tests/pos/pos_fixture.h"
#include "tests/support/gateway_server.h"
#include "tests/support/report_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {
// One pseudo-terminal: the till writes to its slave, the test reads the master.
struct Pty {
    int master = -1, slave = -1;
    QString name;
    Pty()
    {
        char buf[128] = {};
        if (openpty(&master, &slave, buf, nullptr, nullptr) == 0) {
            name = QString::fromLocal8Bit(buf);
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
            termios t;
            tcgetattr(slave, &t);
            cfmakeraw(&t);
            tcsetattr(slave, TCSANOW, &t);
        }
    }
    ~Pty()
    {
        ::close(master);
        ::close(slave);
    }
    // What arrived since the last read.
    QByteArray take()
    {
        QCoreApplication::processEvents();
        QByteArray all;
        char b[512];
        for (;;) {
            const ssize_t n = ::read(master, b, sizeof b);
            if (n <= 0) break;
            all.append(b, int(n));
        }
        return all;
    }
};

void waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void type(QDialog *d, const QString &text)
{
    auto *tbh = ui::find<QLineEdit>(d, "tbh");
    tbh->setText(text);
    emit tbh->returnPressed();
}

class TillWindow : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        ASSERT_FALSE(pole.name.isEmpty());
        SettingsStore::setFilePath(dir() + "machine.ini");
        pos::setComDevice(1, pole.name);
        pos::setReceiptPrinterDevice(printer.name);
        registerAllForms();
        QDir().mkpath(dir() + "report");
        QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/posxp.fr3"), dir() + "report/posxp.fr3");
        execSql("update jxc_poscs set pos_kxjk=1,pos_qxjk=1,pos_dkqx=1");
        execSql("update jxc_posprint set pp_zjdy=1,pp_bzxx=0,pp_fs='1',pp_kd=1");
        execSql("update jxc_xtcs set cs_fzdw=1,cs_posfkws='2',cs_kc=0,cs_sms=1,cs_possk=0,cs_posdj=1,cs_zjews=0");
        execSql("update jxc_admin set a_zreoje=0.3");
        execSql("update jxc_jfsz set jf_mfje=10,jf_jfgz=1");
        execSql("update jxc_hyxx set hy_mobile='13900000000' where hy_sn='100002'");
        execSql("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_xfnote,sms_host,sms_charset) values "
                "('康达','acct','secret','{hyname}消费{xfje}元，积分{bcjf}',?,'UTF-8')",
                {server.address()});
        sms::setTimeoutMs(2000);
        sms::setNoticeHandler([](const QString &) {});
        TF_PosMainForm::setExitHandler([this] { exited = true; });
    }
    void TearDown() override
    {
        delete F_PosMainForm;
        F_PosMainForm = nullptr;
        sms::setNoticeHandler(nullptr);
        sms::setTimeoutMs(10000);
        TF_PosMainForm::setExitHandler([] { std::exit(0); });
        PosTest::TearDown();
    }
    Pty pole, printer;
    GatewayServer server;
    RecordingReportOutput out;
    bool exited = false;
};
} // namespace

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

        dialogs.expect("F_Posxs_SeleHy", [](QDialog *m) {
            ui::setText(m, "tbh", "2024-001");
            ui::setText(m, "tpwd", "1234");
            ui::key(m, Qt::Key_F5);
        });
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(ui::text(d, "hy_name"), "王五");
        EXPECT_EQ(till->hjje->text(), "342");
        EXPECT_EQ(pole.take(), pos::poleFrame("342.00"));

        ui::key(d, Qt::Key_F4); // quantity of the current (last) line
        ASSERT_TRUE(ui::isShown(d, "RzPanel_Spsl"));
        ui::setText(d, "xsl", "2");
        ui::key(d, Qt::Key_F5);
        EXPECT_EQ(till->hjje->text(), "432");
        EXPECT_EQ(pole.take(), pos::poleFrame("432.00"));

        dialogs.expect("F_Posxs_Fk", [&](QDialog *f) {
            EXPECT_EQ(printer.take(), pos::drawerCommand()); // the drawer opened before the payment
            EXPECT_EQ(ui::text(f, "yfje"), "432");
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
        EXPECT_EQ(till->hjje->text(), "0");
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
    EXPECT_EQ(queryScalar("select count(*) from jxc_posxssp where gl_djh=?", {djh}), "2");
    EXPECT_EQ(rowsText(openSelect("select ls_status,ls_dhbz,ls_kmmc,ls_checker from jxc_lsxsd where gl_djh=?", {djh})),
              "1|1|现金|admin");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc<>'99'", {djh}), "0");
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='10010003'"), 90);
    EXPECT_DOUBLE_EQ(num("select t_sl from jxc_tkc where g_sn='10010001' and t_ph='A0'"), 3);
    EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='10010001'"), 13);
    EXPECT_DOUBLE_EQ(num("select sum(xj_je) from jxc_xjyh where gl_djh=?", {djh}), 431.7);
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
