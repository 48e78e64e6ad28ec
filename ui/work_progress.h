#pragma once
// The progress row of a tool dialog while long work runs in the engine (a
// recalculation, a synchronisation, a cost repair): a bar, what is being done
// and "取消". The work calls step() before each unit; step() lets the window
// paint and take the click on "取消" at least every 50 ms (as often as the
// engine tells it) and answers false once it was clicked, so the work stops
// at the next unit boundary.
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class WorkProgress : public QWidget {
    Q_OBJECT
public:
    explicit WorkProgress(QWidget *parent = nullptr);

    // Shows the row with a cleared bar; "取消" not clicked yet.
    void start();
    // Before a unit: `done` of `total` finished, `what` about to be done.
    bool step(int done, int total, const QString &what);
    // Hides the row again.
    void finish();
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    bool running() const { return m_running; }

    QProgressBar *bar;
    QLabel *lmsg;
    QPushButton *btnCancel;

private:
    QElapsedTimer m_sinceEvents;
    bool m_cancelled = false;
    bool m_running = false;
};

// While long work runs, the window's own controls wait: every enabled
// button, list, box and field of `window` except those kept (the progress
// row's stop) is disabled, and enabled again when this goes.
class ControlsWait {
public:
    ControlsWait(QWidget *window, const QList<QWidget *> &kept);
    ~ControlsWait();
    ControlsWait(const ControlsWait &) = delete;
    ControlsWait &operator=(const ControlsWait &) = delete;

private:
    QList<QPointer<QWidget>> m_disabled;
};
