#pragma once
// While a statement waits for another workstation's lock, the active window
// shows "正在等待其他工作站…" with the seconds waited, so a user sees that the
// program waits rather than hangs. The notice is painted at once, and the
// program's windows with it (the event loop does not run during the wait:
// a box answered before it would else stay on the screen), and goes when
// the program takes events again, that is when the waiting operation has
// ended.
#include <QString>

class QWidget;

// Installs the notice for every connection (the application does it at start).
void installLockWaitNotice();
// The text the notice shows after `waitedMs`.
QString lockWaitText(qint64 waitedMs);
// The notice as it shows now (nullptr when none shows); for tests.
QWidget *lockWaitNoticeWidget();
