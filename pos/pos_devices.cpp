#include "pos/pos_devices.h"
#include "base/settings_store.h"
#include "books/data_module.h"

#include <QFile>
#include <QSerialPort>

namespace pos {
namespace {
const QString kGroup = QStringLiteral("pos");

QString devicePath(const QString &key, const QString &def)
{
    const QString v = SettingsStore::value(kGroup, key).toString().trimmed();
    return v.isEmpty() ? def : v;
}

bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok;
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

PoleDisplay::PoleDisplay() = default;
PoleDisplay::~PoleDisplay() { close(); }

void PoleDisplay::setup(int kxjk, const QString &baud)
{
    if (kxjk != m_port) close();
    m_port = (kxjk >= 1 && kxjk <= 8) ? kxjk : 0;
    m_baud = baud.toInt() > 0 ? baud.toInt() : 9600;
    if (m_serial && m_serial->isOpen()) m_serial->setBaudRate(m_baud);
}

bool PoleDisplay::ensureOpen()
{
    if (m_port == 0) return false;
    if (m_serial && m_serial->isOpen()) return true;
    m_serial = std::make_unique<QSerialPort>();
    m_serial->setPortName(comDevice(m_port));
    if (!m_serial->open(QIODevice::ReadWrite)) {
        m_serial.reset();
        return false;
    }
    m_serial->setBaudRate(m_baud);
    m_serial->setDataBits(QSerialPort::Data8);
    m_serial->setParity(QSerialPort::NoParity);
    m_serial->setStopBits(QSerialPort::OneStop);
    return true;
}

bool PoleDisplay::show(const QString &amount)
{
    if (!ensureOpen()) return false;
    const QByteArray frame = poleFrame(amount);
    if (m_serial->write(frame) != frame.size() || !m_serial->waitForBytesWritten(200)) {
        close(); // opened again at the next amount
        return false;
    }
    return true;
}

void PoleDisplay::close()
{
    if (m_serial) m_serial->close();
    m_serial.reset();
}

bool kickDrawer(int qxjk)
{
    if (qxjk == 1) return writeRaw(receiptPrinterDevice(), drawerCommand());
    if (qxjk == 2) return writeRaw(lptDevice(), drawerCommand());
    return false;
}

} // namespace pos
