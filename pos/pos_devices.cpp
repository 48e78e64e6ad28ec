#include "pos/pos_devices.h"
#include "base/settings_store.h"
#include "books/data_module.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <cerrno>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace pos {
namespace {
const QString kGroup = QStringLiteral("pos");

QString devicePath(const QString &key, const QString &def)
{
    const QString v = SettingsStore::value(kGroup, key).toString().trimmed();
    return v.isEmpty() ? def : v;
}

std::atomic<int> g_timeoutMs{1500};

using StatusHandler = std::function<void(const QString &device, const QString &failure)>;
StatusHandler &statusHandler()
{
    static StatusHandler h;
    return h;
}

speed_t speedOf(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}

// One write to a device: what to write, and what the cashier reads when it
// fails.
struct Job {
    QByteArray bytes;
    int baud = 0;            // a serial port's speed; 0 for a printer port
    bool close = false;      // closes the kept port instead of writing
    bool latestOnly = false; // a pole amount: a newer one replaces it while it waits
    QString role;            // the device as the till knows it: the pole, the drawer
    QString what;
};

// One device: its writes waiting and, while it has any, the thread of its
// own that writes them. The kept serial port belongs to that thread (one at a
// time, handed on under the mutex).
struct Device {
    std::deque<Job> queue;
    bool running = false;
    int fd = -1; // the kept serial port
};

// The writers of every device, by path. A device's thread ends when its queue
// is empty, so the devices of a closed till hold no thread.
class Writers {
public:
    static Writers &instance()
    {
        // Never destroyed: a writer may still wait for its device when the program ends.
        static Writers *w = new Writers;
        return *w;
    }
    void add(const QString &path, Job job)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Device &d = m_devices[path];
        if (job.latestOnly && !d.queue.empty() && d.queue.back().latestOnly) {
            d.queue.back() = std::move(job);
        } else {
            // A device that takes nothing would let the queue grow: a few
            // writes waiting for one device are enough.
            if (!job.close && d.queue.size() >= 8) return;
            d.queue.push_back(std::move(job));
        }
        if (d.running) return;
        d.running = true;
        std::thread([this, path] { serve(path); }).detach();
    }
    bool idle()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &d : m_devices)
            if (d.second.running) return false;
        return true;
    }

private:
    void serve(const QString &path)
    {
        for (;;) {
            Job job;
            Device *d = nullptr;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                d = &m_devices[path];
                if (d->queue.empty()) {
                    d->running = false;
                    return;
                }
                job = std::move(d->queue.front());
                d->queue.pop_front();
            }
            if (job.close) {
                closePort(*d);
                continue;
            }
            const QString failure = write(path, *d, job);
            {
                // A failure is told each time; the device working again once.
                std::lock_guard<std::mutex> lock(m_mutex);
                bool &failing = m_failing[job.role];
                if (failure.isEmpty() && !failing) continue;
                failing = !failure.isEmpty();
            }
            tell(job.role, failure.isEmpty() ? QString() : job.what + QStringLiteral("（") + failure + QStringLiteral("）"));
        }
    }
    static void closePort(Device &d)
    {
        if (d.fd < 0) return;
        ::close(d.fd);
        d.fd = -1;
    }
    static int openPort(const QString &path, Device &d, const Job &job)
    {
        if (job.baud > 0 && d.fd >= 0) return d.fd;
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 || job.baud <= 0) return fd;
        termios t{};
        if (tcgetattr(fd, &t) == 0) {
            cfmakeraw(&t);
            cfsetospeed(&t, speedOf(job.baud));
            cfsetispeed(&t, speedOf(job.baud));
            t.c_cflag |= CLOCAL | CS8;
            t.c_cflag &= ~(PARENB | CSTOPB);
            tcsetattr(fd, TCSANOW, &t);
        }
        d.fd = fd;
        return fd;
    }
    // "" when every byte was taken within the time-out.
    static QString write(const QString &path, Device &d, const Job &job)
    {
        const int fd = openPort(path, d, job);
        if (fd < 0) return QStringLiteral("设备无法打开");
        QElapsedTimer clock;
        clock.start();
        const char *p = job.bytes.constData();
        qsizetype left = job.bytes.size();
        QString failure;
        while (left > 0) {
            const ssize_t n = ::write(fd, p, size_t(left));
            if (n > 0) {
                p += n;
                left -= n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                failure = QStringLiteral("设备写入出错");
                break;
            }
            const int rest = g_timeoutMs - int(clock.elapsed());
            pollfd pf{fd, POLLOUT, 0};
            if (rest <= 0 || ::poll(&pf, 1, rest) <= 0) {
                failure = QStringLiteral("设备没有响应");
                break;
            }
            if (pf.revents & (POLLERR | POLLHUP | POLLNVAL)) {
                failure = QStringLiteral("设备已断开");
                break;
            }
        }
        if (job.baud <= 0)
            ::close(fd);
        else if (!failure.isEmpty())
            closePort(d); // opened again at the next write
        return failure;
    }
    static void tell(const QString &device, const QString &failure)
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [device, failure] {
                if (statusHandler()) statusHandler()(device, failure);
            },
            Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::map<QString, Device> m_devices; // nodes stay where they are: a writer keeps its Device
    std::map<QString, bool> m_failing;   // by role: its last write failed
};

const QString kPole = QStringLiteral("客显");
const QString kDrawer = QStringLiteral("钱箱");

void hand(const QString &role, const QString &path, const QByteArray &bytes, int baud, const QString &what,
          bool latestOnly = false)
{
    Job j;
    j.role = role;
    j.bytes = bytes;
    j.baud = baud;
    j.what = what;
    j.latestOnly = latestOnly;
    Writers::instance().add(path, std::move(j));
}
} // namespace

DeviceSettings loadDeviceSettings()
{
    DeviceSettings s;
    // A column an older book lacks reads as nothing stored, as the parameters window shows it.
    const ResultSet rs = db().select(QStringLiteral("select * from jxc_poscs limit 1"));
    if (rs.isEmpty()) return s;
    const auto num = [&rs](const char *c) { return rs.col(QLatin1String(c)) < 0 ? 0.0 : rs.num(0, QLatin1String(c)); };
    s.qxjk = int(num("pos_qxjk"));
    s.kxjk = int(num("pos_kxjk"));
    s.dkqx = num("pos_dkqx") != 0 || (rs.col(QStringLiteral("pos_dkqx")) >= 0 && rs.text(0, QStringLiteral("pos_dkqx")) == QLatin1String("True"));
    return s;
}

QString comDevice(int n) { return devicePath(QStringLiteral("COM%1").arg(n), QStringLiteral("/dev/ttyS%1").arg(n - 1)); }
QString receiptPrinterDevice() { return devicePath(QStringLiteral("receiptPrinter"), QStringLiteral("/dev/usb/lp0")); }
QString lptDevice() { return devicePath(QStringLiteral("LPT1"), QStringLiteral("/dev/lp0")); }
void setComDevice(int n, const QString &path) { SettingsStore::setValue(kGroup, QStringLiteral("COM%1").arg(n), path); }
void setReceiptPrinterDevice(const QString &path) { SettingsStore::setValue(kGroup, QStringLiteral("receiptPrinter"), path); }
void setLptDevice(const QString &path) { SettingsStore::setValue(kGroup, QStringLiteral("LPT1"), path); }

QByteArray poleFrame(const QString &amount)
{
    QByteArray b("\x0c\x1bs2\x1bQA");
    b += (amount.isEmpty() ? QStringLiteral("0.00") : amount).toLatin1();
    b += '\r';
    return b;
}

QByteArray drawerCommand() { return QByteArray("\x1b\x70\x00\x80\x80", 5); }

void setDeviceTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : 1500; }

void setDeviceStatusHandler(std::function<void(const QString &, const QString &)> handler)
{
    statusHandler() = std::move(handler);
}

void DeviceFailures::told(const QString &device, const QString &failure)
{
    for (qsizetype i = m_failures.size() - 1; i >= 0; --i)
        if (m_failures[i].first == device) m_failures.removeAt(i);
    if (!failure.isEmpty()) m_failures.append({device, failure});
}

bool waitForDevices(int ms)
{
    QElapsedTimer t;
    t.start();
    while (!Writers::instance().idle() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The failures told meanwhile reach their handler.
    QCoreApplication::processEvents();
    return Writers::instance().idle();
}

PoleDisplay::PoleDisplay() = default;
PoleDisplay::~PoleDisplay() { close(); }

void PoleDisplay::setup(int kxjk, int baud)
{
    const int port = (kxjk >= 1 && kxjk <= 8) ? kxjk : 0;
    const int speed = baud > 0 ? baud : 9600;
    if (port != m_port || speed != m_baud) close(); // opened again with the new setting
    m_port = port;
    m_baud = speed;
}

bool PoleDisplay::show(const QString &amount)
{
    if (m_port == 0) return false;
    hand(kPole, comDevice(m_port), poleFrame(amount), m_baud, QStringLiteral("客显写入失败：COM%1").arg(m_port), true);
    return true;
}

void PoleDisplay::close()
{
    if (m_port == 0) return;
    Job j;
    j.close = true;
    j.role = kPole;
    Writers::instance().add(comDevice(m_port), std::move(j));
}

bool kickDrawer(int qxjk)
{
    if (qxjk == 1) hand(kDrawer, receiptPrinterDevice(), drawerCommand(), 0, QStringLiteral("钱箱打开失败：小票打印机"));
    else if (qxjk == 2) hand(kDrawer, lptDevice(), drawerCommand(), 0, QStringLiteral("钱箱打开失败：LPT1"));
    else return false;
    return true;
}

} // namespace pos
