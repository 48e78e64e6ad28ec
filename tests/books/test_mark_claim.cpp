// No two running programs hold one mark on a book, whatever was copied: a
// second program started with the same settings, a settings file copied to
// another program folder or computer, a settings file that cannot be
// written or was deleted, programs started at the same moment, a book
// opened through a link, a computer renamed. The other programs are other
// processes on the same book, driven step by step.
#include "base/file_use.h"
#include "base/refusal.h"
#include "base/settings_store.h"
#include "books/line_owner.h"
#include "books/mark_claim.h"
#include "tests/support/bounded_child.h"
#include "tests/support/odd_files.h"
#include "tests/support/programs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

bool fileHas(const QString &path, const QString &mark)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(mark.toUtf8());
}

// The marks `n` programs of a seat started together hold (stopped after).
QSet<QString> marksHeldBy(const QString &book, const QString &settings, int n)
{
    QSet<QString> held;
    std::vector<Program> programs = startPrograms(book, settings, n);
    for (Program &p : programs) {
        held.insert(p.held);
        stop(p);
    }
    return held;
}

// The programs of the seat started again take the marks back, and so with
// the settings lost: the record beside the book alone gives them back.
void expectTakenBack(const QString &book, const QString &settings, const QSet<QString> &marks)
{
    EXPECT_EQ(marksHeldBy(book, settings, int(marks.size())), marks);
    QFile::remove(settings);
    EXPECT_EQ(marksHeldBy(book, settings, int(marks.size())), marks);
}

// Runs the rest of a child program as another account (when the tests run
// as root; otherwise as this one).
std::function<void()> asAccount(uid_t uid)
{
    return [uid] {
        if (geteuid() == 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(3);
    };
}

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
        setMarkGuardWait(15000);
        setMarkClaimStep({});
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

    // The record unwritable (a folder where it would be): told naming it,
    // the mark is still kept beside the book, and found again.
    QFile::remove(markRecordPath(book));
    ASSERT_TRUE(QDir().mkpath(markRecordPath(book)));
    const QString besideRecord = claim(unwritable);
    EXPECT_EQ(besideRecord, QStringLiteral("!帐套旁的工作站标记记录“%1”无法写入：它是一个文件夹，不是文件（请删除该文件夹）。"
                                           "本工作站的标记已另行记在帐套旁，录入的单据商品不受影响。\n\n")
                                    .arg(QDir::toNativeSeparators(markRecordPath(book))) +
                                markNotKeptNotice(unwritable, true));
    const QString keptBeside = workstationMark();
    EXPECT_EQ(claim(unwritable), besideRecord);
    EXPECT_EQ(workstationMark(), keptBeside);

    // Nowhere to keep it (a book folder this account cannot write): told so.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    Program readOnlyFolder = startProgram(book, unwritable, QString(), asAccount(65534));
    EXPECT_TRUE(readOnlyFolder.mark.contains(markNotKeptNotice(unwritable, false))) << readOnlyFolder.mark.toStdString();
    stop(readOnlyFolder);
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
}

// Programs of one seat started at the same moment, on a new seat and on
// a seat that has a mark: each holds its own mark, and every mark a running
// program holds is recorded beside the book and in the settings, so that
// started again it finds its lines.
TEST_F(MarkClaimTest, ProgramsOfOneSeatStartedTogetherEachKeepTheirMarkRecorded)
{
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

// The same copied mark, both claims waiting beside the record (the guard
// held by a program stopped in its claim): till-2 took the mark, till-1
// found it taken and drew another. Whichever order the waiting claims are
// merged in, the mark stays till-2's: started again, till-1 never takes it
// and till-2 is told nothing.
TEST_F(MarkClaimTest, AMergeGivesAMarkToTheClaimThatTookIt)
{
    setMarkGuardWait(300);
    const QString other = dir.filePath("till2/machine.ini");
    const QString claimPrefix = QFileInfo(book).fileName() + "-marks.";
    for (const bool tookFirst : {true, false}) {
        SCOPED_TRACE(tookFirst ? "the taker's claim merged first" : "the taker's claim merged last");
        QFile::remove(markRecordPath(book));
        for (const QString &f : {settings, other}) {
            QFile::remove(f);
            QSettings old(f, QSettings::IniFormat);
            old.setValue("workstation/mark", "old-mark-0001");
        }
        Program guard = startStopping(book, dir.filePath("office/machine.ini"), "claimed");
        // till-2 takes the mark and is held before it writes its claim, so
        // that till-1 reads no claim taking it.
        setSeatHost("till-2");
        Program took = startStopping(book, other, "claimed");
        setSeatHost("till-1");
        Program drew = start(settings);
        resume(took);
        ASSERT_EQ(took.held, "old-mark-0001");
        ASSERT_NE(drew.held, "old-mark-0001");
        // The waiting claims named so that the taker's is read first or last.
        for (const QFileInfo &f : QDir(dir.path()).entryInfoList({claimPrefix + "*.claim"}, QDir::Files)) {
            const bool taker = fileHas(f.filePath(), "till-2");
            const bool first = taker == tookFirst;
            ASSERT_TRUE(QFile::rename(f.filePath(), dir.filePath(claimPrefix + (first ? "0000000000000000" : "ffffffffffffffff") + ".claim")));
        }
        resume(guard);
        for (Program *p : {&guard, &took, &drew}) stop(*p);
        ASSERT_EQ(QDir(dir.path()).entryList({claimPrefix + "*.claim"}, QDir::Files).size(), 2);

        // till-1 signs in first and merges the waiting claims.
        setSeatHost("till-1");
        EXPECT_EQ(claim(settings), QStringLiteral("!") + markKeptElsewhereNotice("till-2"));
        EXPECT_EQ(workstationMark(), drew.held);
        setSeatHost("till-2");
        EXPECT_EQ(claim(other), "old-mark-0001");
        setSeatHost("till-1");
        EXPECT_EQ(claim(settings), drew.held);
    }
}

// Computers that one settings file (same place, same machine) was copied
// to: each has its own contents, put in place as it signs in.
struct Computers {
    QString settings;
    QHash<QString, QByteArray> files; // the settings each computer has
    QString now;
    // `host` signs in next, with the settings it has (a copy of `from`'s
    // where it has none yet).
    void use(const QString &host, const QString &from = QString())
    {
        if (!files.contains(host) && files.contains(from)) files[host] = files[from];
        QFile::remove(settings);
        QFile f(settings);
        if (files.contains(host) && f.open(QIODevice::WriteOnly)) f.write(files[host]);
        f.close();
        setSeatHost(host);
        now = host;
    }
    // What the computer's programs wrote to its settings.
    void keep()
    {
        QFile f(settings);
        if (f.open(QIODevice::ReadOnly)) files[now] = f.readAll();
    }
};

// The claims waiting beside the book put in an order: the claim of
// `hosts[i]` made `made[i]`th (all at one moment where `made` is empty: a
// share's coarse clock) and listed by the folder `read[i]`th.
void orderClaims(const QString &book, const QStringList &hosts, const QList<int> &made, const QList<int> &read)
{
    const QFileInfo fi(book);
    const QString prefix = fi.fileName() + "-marks.";
    const QFileInfoList claims = QDir(fi.path()).entryInfoList({prefix + "*.claim"}, QDir::Files);
    ASSERT_EQ(claims.size(), hosts.size());
    const QDateTime start = QDateTime::currentDateTime().addSecs(-60);
    for (const QFileInfo &f : claims) {
        const qsizetype i = std::find_if(hosts.begin(), hosts.end(), [&](const QString &h) {
                                 return fileHas(f.filePath(), "\"host\":\"" + h + "\"");
                             }) -
                            hosts.begin();
        ASSERT_LT(i, hosts.size()) << f.filePath().toStdString();
        const QString to = fi.path() + "/" + prefix + QString(16, QChar('0' + read[i])) + ".claim";
        ASSERT_TRUE(QFile::rename(f.filePath(), to));
        QFile g(to);
        ASSERT_TRUE(g.open(QIODevice::ReadWrite));
        ASSERT_TRUE(g.setFileTime(start.addSecs(made.isEmpty() ? 0 : made[i]), QFileDevice::FileModificationTime));
    }
}

// Claims waiting beside the record (the guard held by a program stopped in
// its claim) of computers that took another's name: the settings of pc-x
// copied to pc-y, which signs in while pc-x is off (taken for pc-x renamed)
// and takes its mark, then pc-x starts and draws a fresh one; two clones of
// pc-x starting together, the one that read first finding the mark taken
// by the other; a computer renamed while the claim of its old name waits.
// Whatever order the claims were made and are read in, the next program to
// merge them gives each mark to the computer whose claim took it: each
// takes its mark back, and no program of another takes it.
TEST_F(MarkClaimTest, AMergeGivesAMarkToTheClaimThatTookItWhateverNameTheComputerTook)
{
    setMarkGuardWait(300);
    const struct {
        const char *what;
        QStringList hosts; // whose claims wait, in the order they were made
        const char *keeper, *other; // whose claim took the mark; who holds another
    } cases[] = {
        {"settings copied to pc-y", {"pc-y", "pc-x"}, "pc-y", "pc-x"},
        {"two clones starting together", {"pc-y", "pc-w"}, "pc-y", "pc-w"},
        {"a computer renamed", {"pc-old", "pc-new"}, "pc-new", ""},
    };
    const QList<QList<int>> orders{{0, 1}, {1, 0}};
    int run = 0;
    for (const auto &c : cases)
        for (const QList<int> &made : orders + QList<QList<int>>{{}})
            for (const QList<int> &read : orders) {
                const auto firstOf = [&](const QList<int> &order) { return c.hosts[order.indexOf(0)]; };
                SCOPED_TRACE(QStringLiteral("%1; made: %2; read: %3 first")
                                 .arg(c.what, made.isEmpty() ? QStringLiteral("at once") : firstOf(made) + " first", firstOf(read))
                                 .toStdString());
                const QString folder = dir.filePath(QStringLiteral("run%1").arg(++run));
                const QString runBook = folder + "/jxc.mdb";
                QDir().mkpath(folder);
                QFile(runBook).open(QIODevice::WriteOnly);
                Computers pcs{folder + "/machine.ini", {}, {}};
                QString took, drew; // the keeper's mark, the other's
                if (QByteArray(c.what) != "a computer renamed") {
                    pcs.use("pc-x");
                    Program original = startProgram(runBook, pcs.settings);
                    stop(original);
                    pcs.keep();
                }
                Program guard = startStopping(runBook, folder + "/office/machine.ini", "claimed");
                if (QByteArray(c.what) == "settings copied to pc-y") {
                    pcs.use("pc-y", "pc-x");
                    Program y = startProgram(runBook, pcs.settings);
                    pcs.keep();
                    pcs.use("pc-x");
                    Program x = startProgram(runBook, pcs.settings);
                    pcs.keep();
                    took = y.held;
                    drew = x.held;
                    for (Program *p : {&x, &y}) stop(*p);
                } else if (QByteArray(c.what) == "two clones starting together") {
                    pcs.use("pc-w", "pc-x");
                    Program w = startStopping(runBook, pcs.settings, "read");
                    pcs.use("pc-y", "pc-x");
                    Program y = startProgram(runBook, pcs.settings);
                    pcs.keep();
                    pcs.use("pc-w");
                    resume(w);
                    pcs.keep();
                    took = y.held;
                    drew = w.held;
                    for (Program *p : {&w, &y}) stop(*p);
                } else {
                    pcs.use("pc-old");
                    Program old = startProgram(runBook, pcs.settings);
                    stop(old);
                    pcs.keep();
                    pcs.use("pc-new", "pc-old");
                    Program renamed = startProgram(runBook, pcs.settings);
                    pcs.keep();
                    stop(renamed);
                    ASSERT_EQ(renamed.held, old.held);
                    took = old.held;
                }
                ASSERT_NE(took, QString());
                resume(guard);
                stop(guard);
                orderClaims(runBook, c.hosts, made, read);
                setSeatHost("office");
                claimOn(runBook, folder + "/office/machine.ini");
                EXPECT_EQ(QDir(folder).entryList({"jxc.mdb-marks.*.claim"}, QDir::Files), QStringList());

                // The computer whose claim took the mark takes it back, told
                // nothing, and another program of it never takes the mark
                // the other computer holds; the other takes its own back.
                pcs.use(c.keeper);
                Program first = startProgram(runBook, pcs.settings);
                Program second = startProgram(runBook, pcs.settings);
                pcs.keep();
                EXPECT_EQ(first.mark, took);
                EXPECT_NE(second.held, drew);
                for (Program *p : {&first, &second}) stop(*p);
                if (c.other[0]) {
                    pcs.use(c.other);
                    claimOn(runBook, pcs.settings);
                    EXPECT_EQ(workstationMark(), drew);
                }
            }
}

// pc-x's second program signs in while another computer's program hangs in
// its claim, so its claim waits beside the record; the computer is renamed
// pc-z and signs in with the guard free: its programs take back both marks
// pc-x's programs took, told nothing.
TEST_F(MarkClaimTest, ARenamedComputerTakesTheMarksItsFormerNamesWaitingClaimsTook)
{
    setMarkGuardWait(300);
    Computers pcs{settings, {}, {}};
    pcs.use("pc-x");
    Program first = start(settings);
    Program hung = startStopping(book, dir.filePath("office/machine.ini"), "claimed");
    Program second = start(settings);
    pcs.keep();
    ASSERT_NE(second.held, first.held);
    for (Program *p : {&first, &second}) stop(*p);
    resume(hung);
    stop(hung);
    ASSERT_EQ(QDir(dir.path()).entryList({"jxc.mdb-marks.*.claim"}, QDir::Files).size(), 1);

    pcs.use("pc-z", "pc-x");
    Program renamed = start(settings);
    EXPECT_EQ(renamed.mark, first.held);
    EXPECT_EQ(claim(settings), second.held);
    stop(renamed);
}

// Nine claims of every kind wait beside the record (the guard held by a
// program hung in its claim): two programs of pc-a, one of pc-b; pc-x's
// settings copied to pc-y, which signs in while pc-x is off, then pc-x; two
// clones of pc-c starting together; pc-r's second program, then pc-r
// renamed pc-s. Whatever order they were made (a share's coarse clock makes
// some at once) and are read in, the merge gives each mark to the computer
// whose claim took it, the renamed computer's to its new name, and pc-s's
// programs take both back told nothing.
TEST_F(MarkClaimTest, AMergeOfNineWaitingClaimsGivesEachMarkToItsTakerInAnyOrder)
{
    setMarkGuardWait(300);
    Computers pcs{settings, {}, {}};
    const QString office = dir.filePath("office/machine.ini");
    const auto run = [&](const char *host, const char *from = "") {
        pcs.use(host, from);
        Program p = start(settings);
        pcs.keep();
        return p;
    };
    Program x0 = run("pc-x");
    stop(x0);
    Program c0 = run("pc-c");
    stop(c0);
    Program r1 = run("pc-r");
    Program hung = startStopping(book, office, "claimed");
    Program a1 = run("pc-a"), a2 = run("pc-a"), b1 = run("pc-b"), r2 = run("pc-r");
    for (Program *p : {&a1, &a2, &b1, &r1, &r2}) stop(*p);
    Program s1 = run("pc-s", "pc-r");
    stop(s1);
    Program y = run("pc-y", "pc-x"), x = run("pc-x");
    for (Program *p : {&x, &y}) stop(*p);
    pcs.use("pc-w", "pc-c");
    Program w = startStopping(book, settings, "read");
    Program v = run("pc-v", "pc-c");
    pcs.use("pc-w");
    resume(w);
    pcs.keep();
    for (Program *p : {&v, &w}) stop(*p);
    resume(hung);
    stop(hung);
    ASSERT_EQ(s1.held, r1.held);
    ASSERT_EQ(y.held, x0.held);
    ASSERT_EQ(v.held, c0.held);
    const QList<QPair<QString, QString>> takers{{a1.held, "pc-a"}, {a2.held, "pc-a"}, {b1.held, "pc-b"},
                                                {r1.held, "pc-s"}, {r2.held, "pc-s"}, {y.held, "pc-y"},
                                                {x.held, "pc-x"},  {v.held, "pc-v"},  {w.held, "pc-w"}};
    QSet<QString> marks;
    for (const auto &t : takers) marks.insert(t.first);
    ASSERT_EQ(marks.size(), 9);

    const QString prefix = QFileInfo(book).fileName() + "-marks.";
    QList<QByteArray> claims;
    for (const QFileInfo &f : QDir(dir.path()).entryInfoList({prefix + "*.claim"}, QDir::Files)) {
        QFile in(f.filePath());
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        claims << in.readAll();
        in.close();
        ASSERT_TRUE(in.remove());
    }
    ASSERT_EQ(claims.size(), 9);
    QFile recordFile(markRecordPath(book));
    ASSERT_TRUE(recordFile.open(QIODevice::ReadOnly));
    const QByteArray record = recordFile.readAll();
    recordFile.close();

    std::mt19937 random(20261215);
    const QDateTime epoch = QDateTime::currentDateTime().addSecs(-60);
    for (int order = 0; order < 140; ++order) {
        // the claims and the record as they waited, made and listed in an order of their own
        QList<int> read(claims.size());
        std::iota(read.begin(), read.end(), 0);
        std::shuffle(read.begin(), read.end(), random);
        QStringList made;
        for (qsizetype i = 0; i < claims.size(); ++i) {
            const QString file = dir.filePath(prefix + QStringLiteral("%1").arg(read[i], 16, 10, QChar('0')) + ".claim");
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(claims[i]);
            const int at = int(random() % 4);
            ASSERT_TRUE(out.setFileTime(epoch.addSecs(at), QFileDevice::FileModificationTime));
            made << QString::number(at);
        }
        SCOPED_TRACE(QStringLiteral("order %1: made at %2").arg(order).arg(made.join(',')).toStdString());
        QFile::remove(markRecordPath(book));
        QFile out(markRecordPath(book));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(record);
        out.close();

        setSeatHost("office");
        claimOn(book, office);
        setWorkstationMark(QString());
        EXPECT_EQ(QDir(dir.path()).entryList({prefix + "*.claim"}, QDir::Files), QStringList());
        {
            const QSettings merged(markRecordPath(book), QSettings::IniFormat);
            for (const auto &[mark, host] : takers)
                EXPECT_EQ(merged.value("names/" + merged.value("owners/" + mark).toString()).toString(), host) << mark.toStdString();
        }
        pcs.use("pc-s");
        Program s = start(settings);
        EXPECT_EQ(s.mark, r1.held);
        EXPECT_EQ(claim(settings), r2.held);
        setWorkstationMark(QString());
        stop(s);
        if (HasFailure()) break;
    }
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

// A program stopped in the middle of its claim (Ctrl-Z, a debugger, a
// share that hangs) for longer than the guard's turn, at each step: the
// programs of its seat signing in meanwhile are told truly that the guard
// was busy; once it goes on, every program holds a mark of its own, every
// mark is recorded beside the book and in the settings, and the programs
// started again take the same marks back (their lines are found).
TEST_F(MarkClaimTest, AClaimStoppedPastTheGuardsTurnLosesNoMark)
{
    setMarkGuardWait(300);
    for (const char *at : {"read", "claimed", "recording", "recorded"}) {
        SCOPED_TRACE(at);
        const QString seatSettings = dir.filePath(QStringLiteral("seat-%1/machine.ini").arg(QLatin1String(at)));
        Program stopped = startStopping(book, seatSettings, at);
        std::vector<Program> programs = startPrograms(book, seatSettings, 8);
        const bool guardHeld = QByteArray(at) != "recorded";
        for (const Program &p : programs) {
            if (guardHeld) EXPECT_EQ(p.mark, QStringLiteral("!") + markGuardBusyNotice(markLockPath(book), 1));
            else EXPECT_EQ(p.mark, p.held);
        }
        resume(stopped);
        EXPECT_EQ(stopped.mark, stopped.held);
        programs.push_back(stopped);
        QSet<QString> marks;
        for (const Program &p : programs) {
            marks.insert(p.held);
            EXPECT_TRUE(fileHas(seatSettings, p.held)) << p.held.toStdString();
        }
        EXPECT_EQ(marks.size(), 9);
        for (Program &p : programs) stop(p);

        expectTakenBack(book, seatSettings, marks);
    }
}

// A program that does not get the guard in its time keeps its claim beside
// the record instead: it is told so only where the claim could be written
// there, else where the mark was kept (the settings file) or that it was
// kept nowhere.
TEST_F(MarkClaimTest, AClaimPastABusyGuardIsToldWhereItsMarkWasKept)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs another account";
    setMarkGuardWait(300);
    ASSERT_EQ(chmod(QFile::encodeName(book).constData(), 0666), 0);
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString lock = markLockPath(book), unwritable = dir.filePath("blocked/machine.ini");
    const struct {
        const char *what;
        int bookFolderMode;
        bool settingsWritable, beside;
    } cases[] = {
        {"kept beside the book", 0777, true, true},
        {"book folder not writable", 0755, true, false},
        {"kept nowhere", 0755, false, false},
    };
    int n = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const QString seat = dir.filePath(QStringLiteral("seat%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(seat));
        ASSERT_EQ(chmod(QFile::encodeName(seat).constData(), 0777), 0);
        const QString seatSettings = k.settingsWritable ? seat + "/machine.ini" : unwritable;
        Program stopped = startStopping(book, dir.filePath("holder/machine.ini"), "read");
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), mode_t(k.bookFolderMode)), 0);
        Program p = startProgram(book, seatSettings, QString(), asAccount(65534));
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
        QString told = QStringLiteral("!") + markGuardBusyNotice(lock, 1, k.beside, k.settingsWritable);
        if (!k.settingsWritable) told += QStringLiteral("\n\n") + markNotKeptNotice(unwritable, false);
        EXPECT_EQ(p.mark, told);
        EXPECT_EQ(p.mark.contains("标记并另行记在帐套旁"), k.beside);
        resume(stopped);
        stop(stopped);
        stop(p);
    }
}

// A book shared by computers signed in under different accounts: the lock
// file and the record beside it follow the book's permissions, so that the
// programs of every account hold their marks apart and keep them recorded.
// A lock file the last release made for one account alone: the other
// account's programs are still kept apart (and told), and the file takes
// the book's permissions when its account next signs in.
TEST_F(MarkClaimTest, ProgramsOfTwoAccountsOnOneBookEachHoldTheirMarksApart)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(book).constData(), 0666), 0);
    const QByteArray lock = QFile::encodeName(markLockPath(book));
    QFile made(markLockPath(book));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    ASSERT_EQ(chown(lock.constData(), 65534, 65534), 0);
    ASSERT_EQ(chmod(lock.constData(), 0600), 0);
    const QString a = dir.filePath("a/machine.ini"), b = dir.filePath("b/machine.ini");

    // The other account's computer has its mark from an earlier run; its
    // till and office window start together.
    Program earlier = startProgram(book, b, QString(), asAccount(65533));
    stop(earlier);
    std::vector<Program> till = startPrograms(book, b, 2, QString(), asAccount(65533));
    for (const Program &p : till) EXPECT_TRUE(p.mark.contains(markLockNotice(markLockPath(book)))) << p.mark.toStdString();
    EXPECT_NE(till[0].held, till[1].held);
    for (Program &p : till) stop(p);

    Program office = startProgram(book, a, QString(), asAccount(65534));
    ASSERT_EQ(office.mark, office.held);
    till = startPrograms(book, b, 2, QString(), asAccount(65533));
    for (const Program &p : till) EXPECT_EQ(p.mark, p.held) << "told: " << p.mark.toStdString();
    EXPECT_NE(till[0].held, till[1].held);
    for (const QString &f : {markLockPath(book), markRecordPath(book)})
        EXPECT_EQ(QFileInfo(f).permissions() & 0x0666, QFileInfo(book).permissions() & 0x0666) << f.toStdString();
    EXPECT_TRUE(fileHas(markRecordPath(book), till[0].held));
    EXPECT_TRUE(fileHas(markRecordPath(book), till[1].held));
    stop(office);
    for (Program &p : till) stop(p);
}

// The state letter of a process ('T' stopped), from /proc.
char processState(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return '?';
    const QByteArray stat = f.readAll();
    const int end = stat.lastIndexOf(')');
    return end >= 0 && end + 2 < stat.size() ? stat.at(end + 2) : '?';
}

// A program stopped inside its write of the settings, or of the record after
// the lock beside the book was deleted (the next program takes the guard of
// a new one): a program of the seat signing in meanwhile waits a while, says
// so and keeps its mark beside the book; once the stopped one goes on, each
// holds its own mark, and both are taken back, the settings lost or not.
TEST_F(MarkClaimTest, AWriteStoppedHalfWayDelaysASignInByABoundedToldWait)
{
    setMarkGuardWait(300);
    const struct {
        const char *at;
        bool lockDeleted;
        QString told;
    } cases[] = {
        {"keeping", false, settingsBusyNotice(dir.filePath("seat-keeping/machine.ini"), 1, true)},
        {"recording", true, markGuardBusyNotice(markRecordPath(book) + ".lock", 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        const QString seatSettings = dir.filePath(QStringLiteral("seat-%1/machine.ini").arg(QLatin1String(c.at)));
        Program stopped = startStopping(book, seatSettings, c.at);
        if (c.lockDeleted) ASSERT_TRUE(QFile::remove(markLockPath(book)));
        EXPECT_EQ(claim(seatSettings), QStringLiteral("!") + c.told);
        // back while the writer is still stopped: the wait ended on its own
        EXPECT_EQ(processState(stopped.pid), 'T');
        const QString mark = workstationMark();
        setWorkstationMark(QString());
        resume(stopped);
        EXPECT_EQ(stopped.mark, stopped.held);
        EXPECT_NE(stopped.held, mark);
        stop(stopped);
        expectTakenBack(book, seatSettings, {mark, stopped.held});
    }
}

// An account that may not write the book (reading it only), and the
// administrator, signing in before the book's owner: the files beside the
// book are made by none but an account the owner can share them with, so
// the owner signs in told nothing and keeps its mark recorded.
TEST_F(MarkClaimTest, FilesBesideTheBookStayUsableByItsOwner)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(chown(QFile::encodeName(book).constData(), 65533, 65533), 0);
    ASSERT_EQ(chmod(QFile::encodeName(book).constData(), 0644), 0);
    const QStringList beside{markLockPath(book), markRecordPath(book), book + "-use"};
    for (const char *first : {"reader", "administrator"}) {
        SCOPED_TRACE(first);
        for (const QString &f : beside) QFile::remove(f);
        const QString firstSettings = dir.filePath(QStringLiteral("%1/machine.ini").arg(QLatin1String(first)));
        Program before = QByteArray(first) == "reader" ? startProgram(book, firstSettings, QString(), [&] {
            asAccount(65534)();
            markFileInUse(book);
        })
                                                       : startProgram(book, firstSettings, QString(), [&] { markFileInUse(book); });
        for (const QString &f : beside) {
            struct stat st = {};
            if (stat(QFile::encodeName(f).constData(), &st) == 0) EXPECT_EQ(st.st_uid, 65533u) << f.toStdString();
        }
        Program owner = startProgram(book, dir.filePath("owner/machine.ini"), QString(), asAccount(65533));
        EXPECT_EQ(owner.mark, owner.held);
        EXPECT_TRUE(fileHas(markRecordPath(book), owner.held));
        stop(owner);
        stop(before);
    }
}

// The programs of one seat never share a mark, whatever becomes of the lock
// beside the book while they run: deleted, replaced by another file, or one
// no account can use.
TEST_F(MarkClaimTest, ALockFileDeletedOrReplacedLetsNoProgramTakeARunningOnesMark)
{
    const QString other = dir.filePath("other");
    for (const char *what : {"deleted", "replaced", "unusable"}) {
        SCOPED_TRACE(what);
        Program running = start(settings);
        ASSERT_EQ(running.mark, running.held);
        QFile::remove(markLockPath(book));
        if (QByteArray(what) == "replaced") {
            QFile f(other);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_TRUE(QFile::rename(other, markLockPath(book)));
        } else if (QByteArray(what) == "unusable") {
            ASSERT_TRUE(QDir().mkpath(markLockPath(book)));
        }
        EXPECT_NE(claim(settings).section('\n', 0, 0), running.held);
        EXPECT_NE(workstationMark(), running.held);
        setWorkstationMark(QString());
        stop(running);
        QDir(markLockPath(book)).removeRecursively();
        QFile::remove(markLockPath(book));
    }

    // Deleted while a program holding the guard is stopped in its claim: the
    // programs after it take the guard of a new file, and what they record
    // stays when the stopped one goes on.
    const QString seatSettings = dir.filePath("seat/machine.ini");
    Program stopped = startStopping(book, seatSettings, "claimed");
    QFile::remove(markLockPath(book));
    std::vector<Program> programs = startPrograms(book, seatSettings, 3);
    resume(stopped);
    programs.push_back(stopped);
    QSet<QString> marks;
    for (Program &p : programs) {
        EXPECT_EQ(p.mark, p.held);
        marks.insert(p.held);
        stop(p);
    }
    ASSERT_EQ(marks.size(), 4);
    QFile::remove(seatSettings);
    EXPECT_EQ(marksHeldBy(book, seatSettings, 4), marks);
}

// In a program started: a timer that, once `trigger` is there, removes it
// and keeps the program busy for `ms` without taking events (as a backup
// of a large book keeps its caller).
std::function<void()> busyOnTrigger(const QString &trigger, int ms)
{
    return [trigger, ms] {
        auto *t = new QTimer;
        t->setInterval(10);
        QObject::connect(t, &QTimer::timeout, [trigger, ms] {
            if (QFile::remove(trigger)) QThread::msleep(ms);
        });
        t->start();
    };
}

// A clone of a computer (settings, name and machine copied) signing in
// while a program of the original runs, the lock file beside the book
// replaced by another file or deleted meanwhile, the original taking events
// or busy the while: the running program holds its mark on the file the
// path names now, so the clone sees it running, however soon after, and
// draws a mark of its own. (The clone's own lock beside its settings is
// another computer's: here one it cannot use.)
TEST_F(MarkClaimTest, AMarkIsSeenOnALockFileReplacedWhileItsProgramRuns)
{
    for (const char *what : {"replaced", "deleted"})
        for (const bool busy : {false, true}) {
            SCOPED_TRACE(std::string(what) + (busy ? ", the original busy" : ", the original taking events"));
            const QString seatSettings = dir.filePath(QStringLiteral("%1-%2/machine.ini").arg(QLatin1String(what)).arg(busy));
            const QString trigger = dir.filePath("busy");
            setSeatHost("pc-x");
            Program original = startProgram(book, seatSettings, QString(), busyOnTrigger(trigger, 3000));
            ASSERT_EQ(original.mark, original.held);
            const QString seatLock = seatSettings + "-marks";
            ASSERT_TRUE(QFile::remove(seatLock));
            ASSERT_TRUE(QDir().mkpath(seatLock));
            if (busy) {
                QFile(trigger).open(QIODevice::WriteOnly);
                for (int i = 0; i < 500 && QFile::exists(trigger); ++i) QThread::msleep(10);
                ASSERT_FALSE(QFile::exists(trigger));
            }
            ASSERT_TRUE(QFile::remove(markLockPath(book)));
            if (QByteArray(what) == "replaced") {
                QFile f(dir.filePath("other"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.close();
                ASSERT_TRUE(QFile::rename(dir.filePath("other"), markLockPath(book)));
            }
            setSeatHost("pc-y");
            claim(seatSettings);
            EXPECT_NE(workstationMark(), original.held);
            setWorkstationMark(QString());
            stop(original);
        }
}

// The number (inode) of a deleted file is often given to the next file made
// in its folder. The lock file a running program took its mark again on
// deleted in turn, the file made in its place gets the number of the one
// the record names: a clone signing in still gives the running original its
// time, sees it running and draws a mark of its own; the original is told
// nothing and keeps its mark and its lines.
TEST_F(MarkClaimTest, ALockFileMadeWithTheRecordedOnesNumberIsANewOne)
{
    const QString lock = markLockPath(book), report = dir.filePath("report");
    const auto number = [&lock] {
        struct stat st = {};
        return ::stat(QFile::encodeName(lock).constData(), &st) == 0 ? quint64(st.st_ino) : quint64(0);
    };
    setSeatHost("pc-x");
    Program original = startProgram(book, settings, QString(), [report] {
        setMarkTakenNotice([report](const QString &told) {
            QSaveFile f(report);
            if (f.open(QIODevice::WriteOnly)) f.write(told.toUtf8());
            f.commit();
        });
    });
    ASSERT_EQ(original.mark, original.held);
    const QString seatLock = settings + "-marks";
    ASSERT_TRUE(QFile::remove(seatLock));
    ASSERT_TRUE(QDir().mkpath(seatLock));
    const quint64 recorded = number();
    // Deleted: the original takes its mark again on a file it makes, and
    // lets the recorded one go.
    ASSERT_TRUE(QFile::remove(lock));
    for (int i = 0; i < 200 && !QFile::exists(lock); ++i) QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(lock)) << "the original made no lock file";
    QThread::msleep(100);
    ASSERT_NE(number(), recorded);
    // That one deleted too, and a file made in its place at once: the file
    // system gives it the lowest free number there, the recorded one unless
    // files other programs deleted meanwhile left lower ones free. A file
    // given one of those is put aside, and another made.
    ASSERT_TRUE(QFile::remove(lock));
    for (int i = 0; i < 5000; ++i) {
        QFile made(lock);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.close();
        if (number() == recorded) break;
        ASSERT_TRUE(QFile::rename(lock, dir.filePath(QStringLiteral("aside%1").arg(i))));
    }
    if (number() != recorded) {
        setWorkstationMark(QString());
        stop(original);
        GTEST_SKIP() << "the file system gives a new file no deleted one's number";
    }
    setSeatHost("pc-y");
    claim(settings);
    EXPECT_NE(workstationMark(), original.held);
    // The original asks twice a second whether its mark was taken.
    QThread::msleep(1200);
    EXPECT_FALSE(QFile::exists(report)) << "the original was told its mark was taken";
    setWorkstationMark(QString());
    stop(original);
}

// Which sign-ins give the running programs their time to take their marks
// again first: those that find the lock file beside the book other than the
// one the record names, told by its number, the time it was made and the
// stamp written in it. A record of an older release names the number alone:
// the next sign-in waits once. A time made that one computer's file system
// does not tell is not compared. Each sign-in that waited records the file,
// and the next one does not wait.
TEST_F(MarkClaimTest, ASignInWaitsWhereTheLockFileIsNotTheRecordedOne)
{
    QStringList steps;
    setMarkClaimStep([&steps](const char *step) { steps << QString::fromLatin1(step); });
    const QString lock = markLockPath(book), record = markRecordPath(book);
    const auto recorded = [&record](int part) {
        return QSettings(record, QSettings::IniFormat).value("lock/file").toString().section(':', part, part);
    };
    const auto recordLock = [&record](const QString &id) { QSettings(record, QSettings::IniFormat).setValue("lock/file", id); };
    const auto waits = [&] {
        steps.clear();
        claim(settings);
        setWorkstationMark(QString());
        return steps.contains("waiting");
    };
    ASSERT_FALSE(waits()) << "nothing recorded yet";
    ASSERT_FALSE(recorded(2).isEmpty()) << "the lock file was not stamped";
    const struct {
        const char *what;
        std::function<void()> change;
        bool waits;
    } cases[] = {
        {"the same file", [] {}, false},
        {"deleted, and made again by the sign-in", [&] { QFile::remove(lock); }, true},
        {"its stamp gone (its number and time made kept)",
         [&] {
             QFile f(lock);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.resize(0);
         },
         true},
        {"another stamp recorded", [&] { recordLock(recorded(0) + ':' + recorded(1) + ':' + QByteArray(16, 'a').toHex()); }, true},
        {"its number alone recorded (an older release)", [&] { recordLock(recorded(0)); }, true},
        {"its time made not recorded (unknown to the computer)", [&] { recordLock(recorded(0) + "::" + recorded(2)); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(waits(), c.waits);
        EXPECT_FALSE(waits()) << "not recorded";
    }
}

// The original stopped (nothing of it runs) while the lock file beside the
// book is replaced and a clone signs in and takes its mark: once it goes on
// it finds the mark taken, is told at once, uses the mark for nothing more
// (its lines and its till's bill are refused), and takes a mark of its own
// when it signs in again.
TEST_F(MarkClaimTest, AProgramWhoseMarkWasTakenIsToldAndUsesItNoMore)
{
    const QString report = dir.filePath("report");
    setSeatHost("pc-x");
    Program original = startProgram(book, settings, QString(), [report, b = book, s = settings] {
        setMarkTakenNotice([=](const QString &told) {
            QStringList seen{told};
            for (QString (*use)() : {&lineOwner, &tillOwner}) {
                try {
                    seen << "used " + use();
                } catch (const Refusal &r) {
                    seen << r.text();
                }
            }
            claimOn(b, s); // signs in again
            seen << lineOwner();
            QSaveFile f(report);
            if (f.open(QIODevice::WriteOnly)) f.write(seen.join('\n').toUtf8());
            f.commit();
        });
    });
    ASSERT_EQ(original.mark, original.held);
    const QString seatLock = settings + "-marks";
    ASSERT_TRUE(QFile::remove(seatLock));
    ASSERT_TRUE(QDir().mkpath(seatLock));
    kill(original.pid, SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(original.pid, &status, WUNTRACED), original.pid);
    QFile f(dir.filePath("other"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QFile::remove(markLockPath(book)));
    ASSERT_TRUE(QFile::rename(dir.filePath("other"), markLockPath(book)));
    setSeatHost("pc-y");
    claim(settings);
    ASSERT_EQ(workstationMark(), original.held);
    kill(original.pid, SIGCONT);
    for (int i = 0; i < 500 && !QFile::exists(report); ++i) QThread::msleep(10);
    QFile got(report);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << "the original was not told";
    const QStringList seen = QString::fromUtf8(got.readAll()).split('\n');
    ASSERT_EQ(seen.size(), 4);
    const QString told = markTakenNotice(markLockPath(book));
    EXPECT_EQ(seen[0], told);
    EXPECT_EQ(seen[1], told);
    EXPECT_EQ(seen[2], told);
    EXPECT_NE(seen[3], original.held);
    EXPECT_FALSE(seen[3].isEmpty());
    setWorkstationMark(QString());
    stop(original);
}

// A write of the record killed half-way leaves its temporary file: the next
// claim clears it. A claim's own file beside the record is cleared once it
// is old (its program may still be writing a new one).
TEST_F(MarkClaimTest, WhatAKilledWriteOfTheRecordLeftIsCleared)
{
    claim(settings);
    const struct {
        QString file;
        int ageSecs;
        bool cleared;
    } cases[] = {
        {markRecordPath(book) + ".aB3xYz", 0, true},
        {markRecordPath(book) + ".cD4eFg.lock", 0, true},
        {markRecordPath(book) + ".cD4eFg.hI5jKl", 0, true},
        {markLockPath(book) + ".0123456789abcdef.claim.Qw8rTy", 3600, true},
        {markLockPath(book) + ".fedcba9876543210.claim.Zx7cVb", 0, false},
    };
    for (const auto &c : cases) {
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[seats]\n");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSecs), QFileDevice::FileModificationTime));
        f.close();
    }
    const QString mark = claim(settings);
    for (const auto &c : cases) EXPECT_EQ(QFile::exists(c.file), !c.cleared) << c.file.toStdString();
    EXPECT_TRUE(fileHas(markRecordPath(book), mark));
}

} // namespace

// A write lock that is a folder (of the settings, or of the record beside
// the book) is taken by no program ever: a sign-in says so at once, naming
// it and what is wrong, instead of waiting for a holder there is not and
// blaming one; it keeps its mark as it can.
TEST_F(MarkClaimTest, AWriteLockThatIsAFolderIsToldAtOnceNamingIt)
{
    setMarkGuardWait(3000);
    const QString seat = dir.filePath("seat-lock/machine.ini");
    const struct {
        const char *what;
        QString lock, told;
    } cases[] = {
        {"the settings'", seat + ".lock",
         QStringLiteral("本机设置文件“%1”无法写入：它的写入锁文件“%1.lock”是一个文件夹，不是文件（请删除该文件夹）。"
                        "本工作站的标记暂时保存在帐套旁。")
             .arg(QDir::toNativeSeparators(seat))},
        {"the record's", markRecordPath(book) + ".lock",
         QStringLiteral("帐套旁的工作站标记记录“%1”无法写入：它的写入锁文件“%1.lock”是一个文件夹，不是文件（请删除该文件夹）。"
                        "本工作站的标记已另行记在帐套旁，录入的单据商品不受影响。")
             .arg(QDir::toNativeSeparators(markRecordPath(book)))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(c.lock));
        // told what is wrong, not that another program holds the lock
        EXPECT_EQ(claim(seat), QStringLiteral("!") + c.told);
        const QString mark = workstationMark();
        setWorkstationMark(QString());
        ASSERT_TRUE(QDir().rmdir(c.lock));
        // mended: the mark is taken back, told nothing
        EXPECT_EQ(claim(seat), mark);
        setWorkstationMark(QString());
    }
}

// Something other than a lock file where one of the locks of the marks goes
// (beside the book, beside the settings, the write lock of the settings or
// of the record): a link to a file elsewhere or to the book, a named pipe,
// a socket. No program opens it or waits for it: a sign-in says at once
// which file cannot be used and what it is, keeps its mark as it can, and
// takes it back told nothing once the thing is gone.
TEST_F(MarkClaimTest, ALockThatIsNoFileOfItsOwnIsToldAtOnceNamingIt)
{
    setMarkGuardWait(1500);
    const QString elsewhere = dir.filePath("elsewhere");
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.close();
    const struct {
        const char *what, *kind;
        std::function<bool(const QByteArray &)> make;
    } things[] = {
        {"a link to a file elsewhere", "链接", [&](const QByteArray &at) { return symlink(QFile::encodeName(elsewhere).constData(), at) == 0; }},
        {"a link to the book", "链接", [&](const QByteArray &at) { return symlink(QFile::encodeName(book).constData(), at) == 0; }},
        {"a named pipe", "命名管道", [](const QByteArray &at) { return mkfifo(at, 0666) == 0; }},
        {"a socket", "套接字", [](const QByteArray &at) { return makeSocketFile(QFile::decodeName(at)); }},
    };
    const QString record = QDir::toNativeSeparators(markRecordPath(book));
    const struct {
        const char *where;
        std::function<QString(const QString &seat)> lock;
        std::function<QString(const QString &seat, const QString &kind)> told;
    } places[] = {
        {"beside the book", [&](const QString &) { return markLockPath(book); },
         [&](const QString &, const QString &) { return markLockNotice(markLockPath(book)); }},
        {"beside the settings", [](const QString &seat) { return seat + "-marks"; },
         [](const QString &seat, const QString &) { return seatLockNotice(seat + "-marks"); }},
        {"the settings' write lock", [](const QString &seat) { return seat + ".lock"; },
         [](const QString &seat, const QString &kind) {
             return QStringLiteral("本机设置文件“%1”无法写入：它的写入锁文件“%1.lock”是一个%2，不是文件（请删除该%2）。"
                                   "本工作站的标记暂时保存在帐套旁。")
                 .arg(QDir::toNativeSeparators(seat), kind);
         }},
        {"the record's write lock", [&](const QString &) { return markRecordPath(book) + ".lock"; },
         [&](const QString &, const QString &kind) {
             return QStringLiteral("帐套旁的工作站标记记录“%1”无法写入：它的写入锁文件“%1.lock”是一个%2，不是文件（请删除该%2）。"
                                   "本工作站的标记已另行记在帐套旁，录入的单据商品不受影响。")
                 .arg(record, kind);
         }},
    };
    int n = 0;
    for (const auto &place : places)
        for (const auto &thing : things) {
            SCOPED_TRACE(std::string(place.where) + ": " + thing.what);
            const QString seat = dir.filePath(QStringLiteral("seat%1/machine.ini").arg(++n));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(seat).path()));
            const QString lock = place.lock(seat);
            QFile::remove(lock);
            ASSERT_TRUE(thing.make(QFile::encodeName(lock)));
            const QStringList said = runBounded(
                [&](int out) {
                    tellTest(out, claim(seat));
                    tellTest(out, workstationMark());
                },
                5000);
            if (said.size() != 2) { // hung (killed), or ended without a word
                ADD_FAILURE() << said.join('\n').toStdString();
                QFile::remove(lock);
                continue;
            }
            EXPECT_EQ(said[0], QStringLiteral("!") + place.told(seat, QString::fromUtf8(thing.kind)));
            EXPECT_TRUE(said[0].contains(QDir::toNativeSeparators(lock))) << said[0].toStdString();
            // mended: the mark kept is taken back, told nothing
            ASSERT_TRUE(QFile::remove(lock));
            EXPECT_EQ(claim(seat), said[1]);
            setWorkstationMark(QString());
        }
}

// A named pipe or a socket where the record beside the book goes is read
// by no sign-in (a pipe would block it): the claim is kept beside the
// record, told at once naming the record and what it is, and taken back
// told nothing once the thing is gone.
TEST_F(MarkClaimTest, ARecordThatIsAPipeOrSocketIsToldAtOnceNamingIt)
{
    const QString record = markRecordPath(book);
    const struct {
        const char *kind;
        std::function<bool()> make;
    } things[] = {
        {"命名管道", [&] { return mkfifo(QFile::encodeName(record).constData(), 0666) == 0; }},
        {"套接字", [&] { return makeSocketFile(record); }},
    };
    for (const auto &thing : things) {
        SCOPED_TRACE(thing.kind);
        QFile::remove(record);
        ASSERT_TRUE(thing.make());
        const QStringList said = runBounded(
            [&](int out) {
                tellTest(out, claim(settings));
                tellTest(out, workstationMark());
            },
            5000);
        ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
        EXPECT_EQ(said[0], QStringLiteral("!帐套旁的工作站标记记录“%1”无法写入：它是一个%2，不是文件（请删除该%2）。"
                                          "本工作站的标记已另行记在帐套旁，录入的单据商品不受影响。")
                               .arg(QDir::toNativeSeparators(record), QString::fromUtf8(thing.kind)));
        ASSERT_TRUE(QFile::remove(record));
        EXPECT_EQ(claim(settings), said[1]);
        setWorkstationMark(QString());
    }
}
