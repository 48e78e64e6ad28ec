// No two running programs hold one mark on a book, whatever was copied: a
// second program started with the same settings, a settings file copied to
// another program folder or computer, a settings file that cannot be
// written or was deleted, programs started at the same moment, a book
// opened through a link, a computer renamed. The other programs are other
// processes on the same book, driven step by step.
#include "base/settings_store.h"
#include "books/line_owner.h"
#include "books/mark_claim.h"
#include "tests/support/programs.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        setProgramCopy(QString());
        setSeatHost(QString());
        SettingsStore::setFilePath(m_saved);
    }
    QString claim(const QString &settingsFile) { return claimOn(book, settingsFile); }
    Program start(const QString &settingsFile, const QString &copy = QString()) { return startProgram(book, settingsFile, copy); }

    QTemporaryDir dir;
    QString book, settings;

private:
    QString m_saved;
};

TEST_F(MarkClaimTest, TwoRunningProgramsNeverHoldOneMark)
{
    // The first program on this computer draws the mark and keeps it.
    Program first = start(settings);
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
    Program copyRunning = start(copied);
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

// Programs of one seat started at the same moment, on a new seat and on
// a seat that has a mark: each holds its own mark, and every mark a running
// program holds is recorded beside the book and in the settings, so that
// started again it finds its lines.
TEST_F(MarkClaimTest, ProgramsOfOneSeatStartedTogetherEachKeepTheirMarkRecorded)
{
    const auto fileHas = [](const QString &path, const QString &mark) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(mark.toUtf8());
    };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const QString seatSettings = dir.filePath(QStringLiteral("seat%1/machine.ini").arg(round));
        if (round % 2) { // a seat that has its mark already
            Program earlier = start(seatSettings);
            stop(earlier);
        }
        std::vector<Program> programs = startPrograms(book, seatSettings, 4);
        QSet<QString> marks;
        for (const Program &p : programs) {
            ASSERT_FALSE(p.mark.isEmpty());
            ASSERT_FALSE(p.mark.startsWith('!')) << p.mark.toStdString();
            marks.insert(p.mark);
            EXPECT_TRUE(fileHas(markRecordPath(book), p.mark)) << p.mark.toStdString();
            EXPECT_TRUE(fileHas(seatSettings, p.mark)) << p.mark.toStdString();
        }
        EXPECT_EQ(marks.size(), 4);
        for (Program &p : programs) stop(p);
    }
}

// A settings file of the last release (one mark, no seat) copied to two
// tills: the till that signs in first keeps the mark, the other draws a
// fresh one and is told where the lines entered under the old one are,
// even while the first is off. The same when an earlier run recorded the
// mark under both seats.
TEST_F(MarkClaimTest, AMarkCopiedToTwoSeatsIsKeptByTheFirst)
{
    const QString other = dir.filePath("till2/machine.ini");
    const auto lastRelease = [&] {
        QFile::remove(markRecordPath(book));
        for (const QString &f : {settings, other}) {
            QFile::remove(f);
            QSettings old(f, QSettings::IniFormat);
            old.setValue("workstation/mark", "old-mark-0001");
        }
    };
    lastRelease();
    setSeatHost("till-1");
    EXPECT_EQ(claim(settings), "old-mark-0001");
    setSeatHost("till-2");
    EXPECT_EQ(claim(other), QStringLiteral("!") + markKeptElsewhereNotice("till-1"));
    const QString fresh = workstationMark();
    EXPECT_NE(fresh, "old-mark-0001");
    EXPECT_EQ(claim(other), fresh); // told once
    setSeatHost("till-1");
    EXPECT_EQ(claim(settings), "old-mark-0001");

    // The record the last release left: the mark under both seats and no
    // seat keeping it. The first to sign in keeps it.
    const auto lastReleaseRecord = [&] {
        QSettings rec(markRecordPath(book), QSettings::IniFormat);
        rec.remove("owners");
    };
    lastRelease();
    setSeatHost("till-2");
    EXPECT_EQ(claim(other), "old-mark-0001");
    lastReleaseRecord();
    setSeatHost("till-1");
    EXPECT_EQ(claim(settings), "old-mark-0001");
    lastReleaseRecord();
    setSeatHost("till-2");
    EXPECT_EQ(claim(other), "old-mark-0001");
    setSeatHost("till-1");
    EXPECT_EQ(claim(settings), QStringLiteral("!") + markKeptElsewhereNotice("till-2"));
    EXPECT_NE(workstationMark(), "old-mark-0001");
}

// Two copies of the program on one computer share the settings: each takes
// the mark it held last, whatever order they start in.
TEST_F(MarkClaimTest, TwoCopiesOfTheProgramStartedInTheOtherOrderKeepTheirMarks)
{
    Program office = start(settings, "office");
    Program till = start(settings, "till");
    ASSERT_NE(office.mark, till.mark);
    stop(office);
    stop(till);
    Program tillAgain = start(settings, "till");
    Program officeAgain = start(settings, "office");
    EXPECT_EQ(tillAgain.mark, till.mark);
    EXPECT_EQ(officeAgain.mark, office.mark);
    stop(officeAgain);
    // A second run of one copy keeps the first run's mark as the copy's.
    Program second = start(settings, "till");
    EXPECT_NE(second.mark, till.mark);
    stop(tillAgain);
    stop(second);
    EXPECT_EQ(claimOn(book, settings, "till"), till.mark);
}

// The ways round the lock: a link to the book gives the same lock; a lock
// file that cannot be used is told at sign-in; a renamed computer keeps its
// marks.
TEST_F(MarkClaimTest, NoWayRoundTheLockGoesUnsaid)
{
    const QString link = dir.filePath("link.mdb");
    ASSERT_TRUE(QFile::link(book, link));
    Program viaLink = startProgram(link, settings);
    ASSERT_FALSE(viaLink.mark.startsWith('!'));
    EXPECT_NE(claim(settings), viaLink.mark);
    stop(viaLink);

    setSeatHost("old-name");
    const QString mark = claim(settings);
    const QString cloned = dir.filePath("cloned.ini");
    ASSERT_TRUE(QFile::copy(settings, cloned));
    setSeatHost("renamed-computer");
    EXPECT_EQ(claim(settings), mark);
    // A computer cloned before the rename, under the old name: its marks
    // went with the renamed one, and it is told so.
    QFile::remove(settings);
    ASSERT_TRUE(QFile::copy(cloned, settings));
    setSeatHost("old-name");
    EXPECT_EQ(claim(settings), QStringLiteral("!") + markKeptElsewhereNotice("renamed-computer"));

    setWorkstationMark(QString());
    QFile::remove(markLockPath(book));
    ASSERT_TRUE(QDir().mkpath(markLockPath(book))); // a lock file nobody can open
    EXPECT_TRUE(claim(settings).contains(markLockNotice(markLockPath(book))));
}

} // namespace
