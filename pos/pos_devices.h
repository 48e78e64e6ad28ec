#pragma once
// The till's devices: the customer pole display on a serial port, the cash
// drawer through the receipt printer or the parallel port. Which device
// stands behind COM1-COM8, the receipt printer's port and LPT1 is a setting
// of the workstation (group "pos" of the settings store). Device failures are
// silent: they never reach the cashier and never touch the sale.
#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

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

// The pole display: the port stays open while the till is open and is
// opened again after a failure.
class PoleDisplay {
public:
    PoleDisplay();
    ~PoleDisplay();
    // Port 0 writes nothing; baud from csCs004.
    void setup(int kxjk, const QString &baud);
    // Shows an amount ("" shows "0.00"); false when nothing was written.
    bool show(const QString &amount);
    void close();

private:
    bool ensureOpen();
    int m_port = 0;
    int m_baud = 9600;
    std::unique_ptr<QSerialPort> m_serial;
};

// Kicks the drawer by the setting; false when nothing was written.
bool kickDrawer(int qxjk);

} // namespace pos
