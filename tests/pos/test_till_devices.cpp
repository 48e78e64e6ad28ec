// The till's devices on their own: a device that takes no bytes holds no
// other device, a pole total still waiting gives way to a newer one, and a
// failure is told until the device works again.
#include "tests/pos/till_window_fixture.h"

#include <algorithm>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace {
// A device that takes no bytes until it is released: a pipe whose buffer is
// full of filler.
struct BlockedPort {
    QString path;
    int reader = -1, writer = -1;
    QByteArray got; // what the till wrote, the filler left out
    int filler = 0;
    explicit BlockedPort(const QString &p) : path(p)
    {
        mkfifo(path.toLocal8Bit().constData(), 0600);
        reader = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        writer = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        const QByteArray block(4096, 'x');
        for (ssize_t n; (n = ::write(writer, block.constData(), size_t(block.size()))) > 0;) filler += int(n);
        // a page may still have room for a few bytes: fill it byte by byte
        while (::write(writer, block.constData(), 1) > 0) ++filler;
    }
    ~BlockedPort()
    {
        ::close(writer);
        ::close(reader);
    }
    // Bytes in the pipe beyond the filler, read without draining it (a read
    // would make room and let a waiting writer in).
    int arrived() const
    {
        int n = 0;
        ::ioctl(reader, FIONREAD, &n);
        return n - filler;
    }
    // Empties the pipe: the device takes bytes again.
    void release() { read(); }
    QByteArray take()
    {
        read();
        return std::exchange(got, {});
    }

private:
    void read()
    {
        char b[4096];
        for (ssize_t n; (n = ::read(reader, b, sizeof b)) > 0;)
            for (ssize_t i = 0; i < n; ++i)
                if (b[i] != 'x') got += b[i];
    }
};

// What the pseudo-terminal has now, without waiting for the writers.
QByteArray available(const Pty &p)
{
    QByteArray all;
    char b[512];
    for (ssize_t n; (n = ::read(p.master, b, sizeof b)) > 0;) all.append(b, int(n));
    return all;
}

class TillDevices : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        SettingsStore::setFilePath(dir() + "machine.ini");
        pos::setDeviceStatusHandler([this](const QString &device, const QString &failure) {
            told << device + QLatin1Char('|') + failure;
        });
    }
    void TearDown() override
    {
        pos::waitForDevices();
        pos::setDeviceStatusHandler(nullptr);
        pos::setDeviceTimeoutMs(1500);
        PosTest::TearDown();
    }
    QStringList told;
};
} // namespace

// Five kicks wait for a printer that takes nothing; the pole shows the scan's
// total meanwhile, and the kicks go out once the printer takes bytes again.
TEST_F(TillDevices, ThePoleIsWrittenWhileDrawerKicksWaitForAStuckPrinter)
{
    pos::setDeviceTimeoutMs(60000); // no kick gives up during the test
    BlockedPort printer(dir() + "lp0");
    Pty poleTty;
    pos::setReceiptPrinterDevice(printer.path);
    pos::setComDevice(1, poleTty.name);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(pos::kickDrawer(1));
    pos::PoleDisplay pole;
    pole.setup(1, 9600);
    ASSERT_TRUE(pole.show("16.50"));
    QByteArray shown;
    waitFor([&] { return (shown += available(poleTty)) == pos::poleFrame("16.50"); });
    EXPECT_EQ(shown, pos::poleFrame("16.50"));
    EXPECT_EQ(printer.arrived(), 0) << "every kick still waits";
    printer.release();
    ASSERT_TRUE(pos::waitForDevices());
    EXPECT_EQ(printer.take(), pos::drawerCommand().repeated(5));
    EXPECT_EQ(told, QStringList());
}

// The pole's port takes nothing while four totals come: once it takes bytes,
// the last total shows and none that was still waiting.
TEST_F(TillDevices, ANewerPoleTotalReplacesOneStillWaiting)
{
    pos::setDeviceTimeoutMs(60000);
    BlockedPort port(dir() + "com1");
    pos::setComDevice(1, port.path);
    pos::PoleDisplay pole;
    pole.setup(1, 9600);
    for (const char *total : {"1.00", "2.00", "3.00", "4.00"}) pole.show(total);
    port.release();
    ASSERT_TRUE(pos::waitForDevices());
    const QByteArray got = port.take();
    // One total may have been on its way already when the later ones came
    // (which one depends on when the device's worker took it up); at most
    // that one shows before the last.
    bool fits = got == pos::poleFrame("4.00");
    for (const char *early : {"1.00", "2.00", "3.00"}) fits = fits || got == pos::poleFrame(early) + pos::poleFrame("4.00");
    EXPECT_TRUE(fits) << got.toStdString();
}

// A drawer that fails is told at each failed kick, and once more ("") at the
// first kick that goes through, whichever port it is on; the pole's failure
// is its own.
TEST_F(TillDevices, AFailureIsToldUntilTheDeviceWorksAgain)
{
    Pty printer;
    const QString gone = dir() + "gone/lp0";
    const QString drawerGone = "钱箱|钱箱打开失败：小票打印机（设备无法打开）";
    const QString poleGone = "客显|客显写入失败：COM1（设备无法打开）";
    pos::setComDevice(1, dir() + "gone/ttyS0");
    pos::PoleDisplay pole;
    pole.setup(1, 9600);
    const struct {
        const char *step;
        std::function<void()> act;
        QStringList told;
    } steps[] = {
        {"kick on a missing printer", [&] { pos::setReceiptPrinterDevice(gone); pos::kickDrawer(1); }, {drawerGone}},
        {"again", [&] { pos::kickDrawer(1); }, {drawerGone}},
        {"pole missing", [&] { pole.show("5.00"); }, {poleGone}},
        {"kick on a working printer", [&] { pos::setReceiptPrinterDevice(printer.name); pos::kickDrawer(1); }, {"钱箱|"}},
        {"again, nothing new", [&] { pos::kickDrawer(1); }, {}},
        {"kick on LPT1 missing", [&] { pos::setLptDevice(gone); pos::kickDrawer(2); }, {"钱箱|钱箱打开失败：LPT1（设备无法打开）"}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        told.clear();
        s.act();
        ASSERT_TRUE(pos::waitForDevices());
        EXPECT_EQ(told, s.told);
    }
    // What the status line shows: the latest failure of a device not working since.
    pos::DeviceFailures line;
    line.told("钱箱", "a");
    line.told("客显", "b");
    EXPECT_EQ(line.line(), "b");
    line.told("客显", "");
    EXPECT_EQ(line.line(), "a");
    line.told("钱箱", "");
    EXPECT_EQ(line.line(), "");
}
