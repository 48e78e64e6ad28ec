#pragma once
// Work that may hang (a file that blocks whoever opens it) run in a child
// process of its own, so that a hang costs the test its bound and not the
// whole run.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// One line said by the child to the test.
inline void tellTest(int out, const QString &line)
{
    const QByteArray b = (line + QLatin1Char('\n')).toUtf8();
    (void)!write(out, b.constData(), size_t(b.size()));
}

// `work` running in a child process from construction on; finish() gives
// what it said (tellTest), line by line. A child still running `ms` after
// finish() was called is killed, and "hung" ends what it said.
class BoundedChild {
public:
    explicit BoundedChild(const std::function<void(int out)> &work)
    {
        if (pipe(m_said) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(m_said[0]);
            work(m_said[1]);
            _exit(0);
        }
        ::close(m_said[1]);
    }
    ~BoundedChild()
    {
        if (m_pid > 0) finish(0);
    }
    BoundedChild(const BoundedChild &) = delete;
    BoundedChild &operator=(const BoundedChild &) = delete;

    QStringList finish(int ms)
    {
        if (m_pid <= 0) return {QStringLiteral("not started")};
        QByteArray all;
        QElapsedTimer waited;
        waited.start();
        bool hung = false;
        for (;;) {
            const qint64 left = ms - waited.elapsed();
            if (left <= 0) {
                hung = true;
                break;
            }
            pollfd p = {m_said[0], POLLIN, 0};
            if (::poll(&p, 1, int(left)) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(m_said[0], buf, sizeof buf);
            if (n <= 0) break;
            all.append(buf, int(n));
        }
        if (hung) kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        ::close(m_said[0]);
        m_pid = -1;
        QStringList lines = QString::fromUtf8(all).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (hung) lines << QStringLiteral("hung");
        return lines;
    }

private:
    int m_said[2] = {-1, -1};
    pid_t m_pid = -1;
};

// Runs `work` in a child process and gives what it said, bounded by `ms`.
inline QStringList runBounded(const std::function<void(int out)> &work, int ms) { return BoundedChild(work).finish(ms); }
