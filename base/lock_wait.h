#pragma once
// Waiting for another workstation's lock. Every connection (base/sql_conn.h)
// waits for a lock another process holds, looking again every few
// milliseconds, up to its busy timeout (kLockWaitMs unless set); then the
// statement fails with kDbLockedMessage and its transaction undoes everything.
#include <QtGlobal>
#include <functional>

class Connection;

// How long a statement waits for another workstation's lock. Workstations
// keep their transactions short, so a wait this long means one of them is
// stuck, not busy.
inline constexpr int kLockWaitMs = 60000;

// Told while a statement of any connection of this process waits for another
// workstation's lock: `waitedMs` since that wait began, about every 100 ms.
// The screen shows with it that the program waits ("正在等待其他工作站…");
// the observer must not touch the database. Returns the one set before.
using LockWaitObserver = std::function<void(qint64 waitedMs)>;
LockWaitObserver setLockWaitObserver(LockWaitObserver observer);
// Tells the observer of a wait for another workstation that is no
// statement's (a work waiting to hold a book alone while others save):
// `waitedMs` since it began, about every 100 ms.
void tellLockWait(qint64 waitedMs);

// The longest wait for a lock of this connection since it was opened, in ms.
qint64 longestLockWaitMs(const Connection &c);
