#include "pos/pos_devices.h"
#include "base/settings_store.h"
#include "books/data_module.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <cerrno>
#include <condition_variable>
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

std::function<void(const QString &)> &failureHandler()
{
    static std::function<void(const QString &)> h;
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

// One write to a device: what to write where, and what the cashier reads
// when it fails.
struct Job {
    QString path;
    QByteArray bytes;
    int baud = 0;       // a serial port's speed; 0 for a printer port
    bool close = false; // closes the kept port of `path` instead of writing
    QString what;
};

// The writer thread. It keeps the serial ports open between writes and
// opens a printer port for each write.
class Writer {
public:
    static Writer &instance()
    {
        // Never destroyed: the thread waits for work until the program ends.
        static Writer *w = new Writer;
        return *w;
    }
    void add(Job job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A device that takes nothing would let the queue grow: a few
            // writes waiting for one device are enough.
            int waiting = 0;
            for (const Job &j : m_queue)
                if (j.path == job.path) ++waiting;
            if (waiting >= 8 && !job.close) return;
            m_queue.push_back(std::move(job));
        }
        m_cv.notify_one();
    }
    bool idle()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queue.empty() && !m_busy;
    }

private:
    Writer()
    {
        std::thread([this] { run(); }).detach();
    }
    void run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait(lock, [this] { return !m_queue.empty(); });
                job = std::move(m_queue.front());
                m_queue.pop_front();
                m_busy = true;
            }
            const QString failure = job.close ? (closePort(job.path), QString()) : write(job);
            if (!failure.isEmpty()) tell(job.what + QStringLiteral("（") + failure + QStringLiteral("）"));
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
        }
    }
    void closePort(const QString &path)
    {
        auto it = m_ports.find(path);
        if (it == m_ports.end()) return;
        ::close(it->second);
        m_ports.erase(it);
    }
    int openPort(const Job &job)
    {
        if (job.baud > 0) {
            auto it = m_ports.find(job.path);
            if (it != m_ports.end()) return it->second;
        }
        const int fd = ::open(job.path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
        m_ports[job.path] = fd;
        return fd;
    }
    // "" when every byte was taken within the time-out.
    QString write(const Job &job)
    {
        const int fd = openPort(job);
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
            closePort(job.path); // opened again at the next write
        return failure;
    }
    static void tell(const QString &text)
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [text] {
                if (failureHandler()) failureHandler()(text);
            },
            Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Job> m_queue;
    bool m_busy = false;
    std::map<QString, int> m_ports; // the writer thread's own
};

void hand(const QString &path, const QByteArray &bytes, int baud, const QString &what)
{
    Job j;
    j.path = path;
    j.bytes = bytes;
    j.baud = baud;
    j.what = what;
    Writer::instance().add(std::move(j));
}
} // namespace

DeviceSettings loadDeviceSettings()
{
    DeviceSettings s;
    const ResultSet rs = db().select(QStringLiteral("select pos_qxjk,pos_kxjk,pos_dkqx from jxc_poscs limit 1"));
    if (rs.isEmpty()) return s;
    s.qxjk = int(rs.num(0, 0));
    s.kxjk = int(rs.num(0, 1));
    s.dkqx = rs.num(0, 2) != 0 || rs.text(0, 2) == QLatin1String("True");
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

void setDeviceFailureHandler(std::function<void(const QString &)> handler) { failureHandler() = std::move(handler); }

bool waitForDevices(int ms)
{
    QElapsedTimer t;
    t.start();
    while (!Writer::instance().idle() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The failures told meanwhile reach their handler.
    QCoreApplication::processEvents();
    return Writer::instance().idle();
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
    hand(comDevice(m_port), poleFrame(amount), m_baud, QStringLiteral("客显写入失败：COM%1").arg(m_port));
    return true;
}

void PoleDisplay::close()
{
    if (m_port == 0) return;
    Job j;
    j.path = comDevice(m_port);
    j.close = true;
    Writer::instance().add(std::move(j));
}

bool kickDrawer(int qxjk)
{
    if (qxjk == 1) hand(receiptPrinterDevice(), drawerCommand(), 0, QStringLiteral("钱箱打开失败：小票打印机"));
    else if (qxjk == 2) hand(lptDevice(), drawerCommand(), 0, QStringLiteral("钱箱打开失败：LPT1"));
    else return false;
    return true;
}

} // namespace pos
