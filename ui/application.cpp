/*
 * At construction, installs the screen report output, the lock-wait notice and the box wheel rule.
 * Exceptions escaping any event handler go to the handler set by setErrorHandler, or to a plain
 * message when none is set; a handler returning true ends the event loop with code 1.
 */
#include "ui/application.h"
#include "ui/box_wheel.h"
#include "ui/lock_wait_notice.h"
#include "ui/msg_box.h"
#include "ui/report_preview.h"

static std::function<bool(const std::exception &)> g_handler;

HvApplication::HvApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    installScreenReportOutput();
    installLockWaitNotice();
    installBoxWheelRule();
}

void HvApplication::setErrorHandler(std::function<bool(const std::exception &)> h) { g_handler = std::move(h); }

void HvApplication::handleError(const std::exception &e)
{
    bool fatal = false;
    if (g_handler)
        fatal = g_handler(e);
    else
        Msg::plain(QString::fromUtf8(e.what()));
    if (fatal) QCoreApplication::exit(1);
}

bool HvApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        handleError(e);
    } catch (...) {
        // Wraps a throw of any other type so the handler still receives a std::exception.
        std::runtime_error e("unknown error");
        handleError(e);
    }
    // Only reached after a caught exception, so the event counts as unhandled.
    return false;
}
