// No two running programs hold one mark on a book, whatever was copied: a
// second program started with the same settings, a settings file copied to
// another program folder or computer, a settings file that cannot be
// written or was deleted. The other program is another process on the
// same book, driven step by step.
#include "base/settings_store.h"
#include "books/line_owner.h"
#include "books/mark_claim.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class MarkClaimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = SettingsStore::filePath();
        book = dir.filePath("jxc.mdb");
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        settings = dir.filePath("till1/machine.ini");
        SettingsStore::setFilePath(settings);
        setWorkstationMark(QString());
    }
    void TearDown() override
    {
        setWorkstationMark(QStringLiteral("station-main"));
        SettingsStore::setFilePath(m_saved);
    }
    // This program signs in on the book: its mark, or "!" and the notice.
    QString claim(const QString &settingsFile)
    {
        SettingsStore::setFilePath(settingsFile);
        setWorkstationMark(QString());
        const QString notice = claimWorkstationMark(book);
        return notice.isEmpty() ? workstationMark() : QStringLiteral("!") + notice;
    }

    // Another program signed in on the book with the settings file, running
    // until stopped.
    struct Other {
        pid_t pid = -1;
        int release = -1;
        QString mark;
    };
    Other start(const QString &settingsFile)
    {
        setWorkstationMark(QString()); // this program holds nothing the child could inherit
        int ready[2], release[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        const pid_t child = fork();
        if (child == 0) {
            const QByteArray m = claim(settingsFile).toUtf8();
            (void)!write(ready[1], m.constData(), m.size());
            ::close(ready[1]);
            char c;
            (void)!read(release[0], &c, 1);
            _exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        QByteArray got;
        char buf[256];
        for (ssize_t n; (n = read(ready[0], buf, sizeof buf)) > 0;) got.append(buf, n);
        ::close(ready[0]);
        return {child, release[1], QString::fromUtf8(got)};
    }
    void stop(Other &o)
    {
        const char c = 'x';
        (void)!write(o.release, &c, 1);
        ::close(o.release);
        waitpid(o.pid, nullptr, 0);
    }

    QTemporaryDir dir;
    QString book, settings;

private:
    QString m_saved;
};

TEST_F(MarkClaimTest, TwoRunningProgramsNeverHoldOneMark)
{
    // The first program on this computer draws the mark and keeps it.
    Other first = start(settings);
    ASSERT_FALSE(first.mark.isEmpty());
    ASSERT_FALSE(first.mark.startsWith('!')) << first.mark.toStdString();
    // A second copy started with the same settings while the first runs.
    const QString second = claim(settings);
    EXPECT_NE(second, first.mark);
    EXPECT_FALSE(second.startsWith('!'));
    // Started again while the first still runs: the second keeps its own.
    EXPECT_EQ(claim(settings), second);
    stop(first);
    // Alone again, the program takes the computer's first mark back.
    EXPECT_EQ(claim(settings), first.mark);

    // The settings file copied to set up another till (another program
    // folder or computer): the copy's marks are not taken over, even with
    // the original program stopped; the copy's own mark is kept from then on.
    const QString copied = dir.filePath("till2/machine.ini");
    QDir().mkpath(dir.filePath("till2"));
    ASSERT_TRUE(QFile::copy(settings, copied));
    setWorkstationMark(QString());
    const QString copy = claim(copied);
    EXPECT_NE(copy, first.mark);
    EXPECT_NE(copy, second);
    EXPECT_FALSE(copy.startsWith('!'));
    EXPECT_EQ(claim(copied), copy);
    // The original started while the copy runs keeps its own.
    Other copyRunning = start(copied);
    EXPECT_EQ(copyRunning.mark, copy);
    EXPECT_EQ(claim(settings), first.mark);
    stop(copyRunning);

    // The copy's settings deleted: its mark is found again beside the book.
    ASSERT_TRUE(QFile::remove(copied));
    EXPECT_EQ(claim(copied), copy);
}

TEST_F(MarkClaimTest, AMarkThatCannotBeKeptIsToldAtStart)
{
    // A settings file that cannot be written: its folder is a file.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = dir.filePath("blocked/machine.ini");
    const QString told = claim(unwritable);
    EXPECT_EQ(told, QStringLiteral("!") + markNotKeptNotice(unwritable, true));
    const QString mark = workstationMark();
    // Told at every start, and the window's lines stay findable: the mark
    // kept beside the book is the one taken again.
    EXPECT_TRUE(claim(unwritable).startsWith('!'));
    EXPECT_EQ(workstationMark(), mark);

    // Nowhere to keep it (nor beside the book): told so.
    QFile::remove(markRecordPath(book));
    ASSERT_TRUE(QDir().mkpath(markRecordPath(book))); // a folder where the record would be
    EXPECT_EQ(claim(unwritable), QStringLiteral("!") + markNotKeptNotice(unwritable, false));
}

} // namespace
