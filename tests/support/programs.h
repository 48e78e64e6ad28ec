#pragma once
// Other programs signed in on a book: child processes that claim their
// mark (books/mark_claim.h) as a program does at sign-in and run until
// stopped. They touch nothing but the mark's lock and records.
#include "base/settings_store.h"
#include "books/line_owner.h"
#include "books/mark_claim.h"

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// This program signs in on the book with the settings file (as the copy of
// the program `copy`): its mark, or "!" and the notice.
inline QString claimOn(const QString &book, const QString &settingsFile, const QString &copy = QString())
{
    SettingsStore::setFilePath(settingsFile);
    setProgramCopy(copy);
    setWorkstationMark(QString());
    const QString notice = claimWorkstationMark(book);
    return notice.isEmpty() ? workstationMark() : QStringLiteral("!") + notice;
}

// A program runs (its timers too) until it is stopped through `release`.
inline void runUntilReleased(int release)
{
    pollfd p = {release, POLLIN, 0};
    while (::poll(&p, 1, 20) == 0) QCoreApplication::processEvents();
}

// Other programs signed in on the book, running until stopped; a batch of
// them started at the same moment (each waits for the start signal).
// `mark` is what claimOn gave ("!" and the notice when one was told),
// `held` the mark the program holds either way. `inChild` runs in each
// program before it signs in (another account, a step where it stops).
struct Program {
    pid_t pid = -1;
    int release = -1;
    int ready = -1; // a stopped program's mark comes through it
    QString mark, held;
};
inline std::vector<Program> startPrograms(const QString &book, const QString &settingsFile, int count, const QString &copy = QString(),
                                          const std::function<void()> &inChild = {})
{
    setWorkstationMark(QString()); // this program holds nothing the children could inherit
    int go[2];
    EXPECT_EQ(pipe(go), 0);
    std::vector<Program> out;
    std::vector<int> readyFds;
    for (int i = 0; i < count; ++i) {
        int ready[2], release[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        const pid_t child = fork();
        if (child == 0) {
            ::close(go[1]);
            char c;
            (void)!read(go[0], &c, 1);
            if (inChild) inChild();
            const QString told = claimOn(book, settingsFile, copy);
            const QByteArray m = (told + QChar(0x1f) + workstationMark()).toUtf8();
            (void)!write(ready[1], m.constData(), m.size());
            ::close(ready[1]);
            runUntilReleased(release[0]);
            _exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        readyFds.push_back(ready[0]);
        out.push_back({child, release[1], -1, {}, {}});
    }
    ::close(go[0]);
    const QByteArray signal(count, 'g');
    (void)!write(go[1], signal.constData(), signal.size());
    ::close(go[1]);
    for (int i = 0; i < count; ++i) {
        QByteArray got;
        char buf[512];
        for (ssize_t n; (n = read(readyFds[i], buf, sizeof buf)) > 0;) got.append(buf, n);
        ::close(readyFds[i]);
        const QString told = QString::fromUtf8(got);
        out[i].mark = told.section(QChar(0x1f), 0, 0);
        out[i].held = told.section(QChar(0x1f), 1);
    }
    return out;
}
inline Program startProgram(const QString &book, const QString &settingsFile, const QString &copy = QString(),
                            const std::function<void()> &inChild = {})
{
    return startPrograms(book, settingsFile, 1, copy, inChild).front();
}

// A program that stops itself (as by Ctrl-Z) at the step of its claim:
// returned once it has stopped; go on with resume().
inline Program startStopping(const QString &book, const QString &settingsFile, const char *atStep)
{
    const std::string stepName = atStep;
    Program p = {};
    int ready[2], release[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(release), 0);
    setWorkstationMark(QString());
    const pid_t child = fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        setMarkClaimStep([stepName](const char *step) {
            if (stepName == step) raise(SIGSTOP);
        });
        const QString told = claimOn(book, settingsFile);
        const QByteArray m = (told + QChar(0x1f) + workstationMark()).toUtf8();
        (void)!write(ready[1], m.constData(), m.size());
        ::close(ready[1]);
        runUntilReleased(release[0]);
        _exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WUNTRACED), child);
    EXPECT_TRUE(WIFSTOPPED(status)) << "the program did not reach " << atStep;
    p.pid = child;
    p.release = release[1];
    p.ready = ready[0];
    return p;
}
inline void resume(Program &p)
{
    const int ready = p.ready;
    kill(p.pid, SIGCONT);
    QByteArray got;
    char buf[512];
    for (ssize_t n; (n = read(ready, buf, sizeof buf)) > 0;) got.append(buf, n);
    ::close(ready);
    const QString told = QString::fromUtf8(got);
    p.mark = told.section(QChar(0x1f), 0, 0);
    p.held = told.section(QChar(0x1f), 1);
}
inline void stop(Program &p)
{
    const char c = 'x';
    (void)!write(p.release, &c, 1);
    ::close(p.release);
    waitpid(p.pid, nullptr, 0);
}

