#pragma once
// The till's devices: the customer pole display on a serial port, the cash
// drawer through the receipt printer or the parallel port. Which device
// stands behind COM1-COM8, the receipt printer's port and LPT1 is a setting
// of the workstation (group "pos" of the settings store).
//
// Each device has its own writer beside the window, which writes in order:
// the device is opened without blocking and each write has a short time-out,
// so a printer that is offline, out of paper or unplugged never holds the
// till, nor another device (the pole never waits behind a drawer kick). A pole
// amount still waiting is replaced by a newer one: the customer never reads a
// stale total. A write that fails, and the next one that goes through on that
// device, are told to the status handler on the window's thread (the till's
// status line); they never touch the sale.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace pos {

// The device settings of jxc_poscs the till uses.
struct DeviceSettings {
    int qxjk = 0; // drawer: 0 none, 1 through the receipt printer, 2 on LPT1
    int kxjk = 0; // pole display: 0 none, 1-8 COM1-COM8
    bool dkqx = false; // open the drawer at checkout
};
DeviceSettings loadDeviceSettings();

// Device paths of this workstation.
QString comDevice(int n);          // COM<n>, default /dev/ttyS<n-1>
QString receiptPrinterDevice();    // default /dev/usb/lp0
QString lptDevice();               // default /dev/lp0
void setComDevice(int n, const QString &path);
void setReceiptPrinterDevice(const QString &path);
void setLptDevice(const QString &path);

// Clear, ESC "s2", ESC "QA", the amount text and a carriage return.
QByteArray poleFrame(const QString &amount);
// ESC "p", pin 0, pulses 128 and 128.
QByteArray drawerCommand();

// Time a device has to take one write (tests shorten it).
void setDeviceTimeoutMs(int ms);
// Where a device's state is told, on the window's thread: `failure` is what
// the cashier reads after a failed write, "" for the first write that went
// through after a failure. `device` names the device as the till knows it
// ("客显", "钱箱"), whichever port its setting names.
void setDeviceStatusHandler(std::function<void(const QString &device, const QString &failure)> handler);
// Waits (window events running) until every write handed over is done, at
// most `ms`; true when none is left.
bool waitForDevices(int ms = 3000);

// What the till's status line shows of its devices: the latest failure of a
// device that has not worked since.
class DeviceFailures {
public:
    void told(const QString &device, const QString &failure);
    void clear() { m_failures.clear(); }
    QString line() const { return m_failures.isEmpty() ? QString() : m_failures.last().second; }

private:
    QList<QPair<QString, QString>> m_failures; // device, failure; oldest first
};

// The pole display: the port stays open while the till is open and is
// opened again after a failure.
class PoleDisplay {
public:
    PoleDisplay();
    ~PoleDisplay();
    // Port 0 writes nothing; baud from sysParams.displayBaud.
    void setup(int kxjk, int baud);
    // Hands an amount ("" shows "0.00") to the writer; false when no port is set.
    bool show(const QString &amount);
    void close();

private:
    int m_port = 0;
    int m_baud = 9600;
};

// Hands the drawer kick of the setting to the writer; false when none is set.
bool kickDrawer(int qxjk);

} // namespace pos
