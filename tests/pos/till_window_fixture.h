/*
 * Runs the point-of-sale main form offscreen as a gtest fixture built on PosTest. Two
 * pseudo-terminals stand in for the pole display and the receipt printer, a recording report
 * output catches prints, and a gateway server receives the member messages. The Pty members are
 * built with the fixture, so their device names exist before SetUp writes them into the settings.
 * SetUp then points the settings file, the template folder, the database parameters and the SMS
 * gateway at the test. TearDown deletes the form and puts back the SMS timeout, the notice handler
 * and the exit handler. The free helpers waitFor and type drive the event loop and a dialog's
 * "tbh" field.
 */
#pragma once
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
#include "tests/support/dialogs.h"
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

// One pseudo-terminal: the till writes to its slave, the test reads the master.
struct Pty {
    // Both descriptors stay -1 and name stays empty when openpty fails; SetUp asserts on the
    // pole's name, so a failed pole stops each test before the till starts.
    int master = -1, slave = -1;
    QString name;
    Pty()
    {
        char buf[128] = {};
        if (openpty(&master, &slave, buf, nullptr, nullptr) == 0) {
            name = QString::fromLocal8Bit(buf);
            // The master is set non-blocking so the read loop in take() ends as soon as the buffer
            // is drained instead of waiting for more bytes.
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
            termios t;
            tcgetattr(slave, &t);
            // Raw mode on the slave passes every byte through unchanged, with no echo, line
            // buffering or newline translation, so the test compares exactly what the till wrote.
            cfmakeraw(&t);
            tcsetattr(slave, TCSANOW, &t);
        }
    }
    ~Pty()
    {
        ::close(master);
        ::close(slave);
    }
    // What arrived since the last read (the till's device writes done first).
    QByteArray take()
    {
        // Pending device writes are waited for and queued events handled before reading, so bytes
        // the till has just sent are included in this read.
        pos::waitForDevices();
        QCoreApplication::processEvents();
        QByteArray all;
        char b[512];
        for (;;) {
            const ssize_t n = ::read(master, b, sizeof b);
            // A return of 0, or -1 with EAGAIN on the non-blocking master, means nothing more is
            // waiting; the bytes gathered so far are returned.
            if (n <= 0) break;
            all.append(b, int(n));
        }
        return all;
    }
};

// Polls done() while processing events in slices of up to 20 ms and stops when it is true or ms
// milliseconds have passed. It reports no timeout, so the caller must check the condition again
// afterwards.
inline void waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The dialog must have a QLineEdit named "tbh"; setting its text and emitting returnPressed stands
// in for typing the text and pressing Enter.
inline void type(QDialog *d, const QString &text)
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
        // Settings are read from a file in the test's own directory, so the device choices below
        // do not reach other tests.
        SettingsStore::setFilePath(dir() + "machine.ini");
        pos::setComDevice(1, pole.name);
        pos::setReceiptPrinterDevice(printer.name);
        registerAllForms();
        QDir().mkpath(dir() + "report");
        // The receipt template is copied into the test directory's report folder, where the till
        // looks up templates.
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
        // A 2-second SMS timeout keeps a test short when the gateway does not answer; TearDown
        // restores 10000.
        sms::setTimeoutMs(2000);
        sms::setNoticeHandler([](const QString &) {});
        // Closing the till only sets exited, so a test can check the exit without the process
        // ending.
        TF_PosMainForm::setExitHandler([this] { exited = true; });
    }
    void TearDown() override
    {
        delete F_PosMainForm;
        F_PosMainForm = nullptr;
        sms::setNoticeHandler(nullptr);
        sms::setTimeoutMs(10000);
        // The default exit handler ends the process with std::exit(0); it is restored so later
        // tests see the normal behaviour.
        TF_PosMainForm::setExitHandler([] { std::exit(0); });
        PosTest::TearDown();
    }
    // Member 2024-001 (王五, password 1234) chosen on till `d` with F2.
    void chooseMember(QDialog *d)
    {
        // The handler is registered before F2 is pressed so that it is ready when the member
        // dialog opens. It fills in the member number and password and confirms with F5.
        dialogs.expect("F_Posxs_SeleHy", [](QDialog *m) {
            ui::setText(m, "tbh", "2024-001");
            ui::setText(m, "tpwd", "1234");
            ui::key(m, Qt::Key_F5);
        });
        ui::key(d, Qt::Key_F2);
    }
    Pty pole, printer;
    GatewayServer server;
    RecordingReportOutput out;
    // Set to true by the exit handler that SetUp installs.
    bool exited = false;
};
