#pragma once
// The till's devices: the customer pole display on a serial port, the cash
// drawer through the receipt printer or the parallel port. Which device
// stands behind COM1-COM8, the receipt printer's port and LPT1 is a setting
// of the workstation (group "pos" of the settings store).
//
// Every device write goes to one writer thread beside the window, in order:
// the device is opened without blocking and each write has a short time-out,
// so a printer that is offline, out of paper or unplugged never holds the
// till. A write that fails is told to the failure handler on the window's
// thread (the till's status line); it never touches the sale.
#include <QByteArray>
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
// Where failed writes are told, on the window's thread ("" texts never come).
void setDeviceFailureHandler(std::function<void(const QString &text)> handler);
// Waits (window events running) until every write handed over is done, at
// most `ms`; true when none is left.
bool waitForDevices(int ms = 3000);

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
