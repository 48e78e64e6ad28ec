#include "books/book_work.h"
#include "base/clock.h"
#include "base/file_use.h"
#include "base/lock_wait.h"
#include "base/sql_conn.h"
#include "books/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <exception>

namespace {

const char *const kRestore = "restore";
const char *const kSettlement = "settlement";

struct Note {
    bool found = false;
    QString kind, what, since, mark;
};

Note readNote(const QString &bookPath)
{
    Note n;
    // Only a regular file of its own is read: a named pipe there would block
    // the reader, a link (to the book, say) is no note.
    const QString path = bookWorkNotePath(bookPath);
    if (!nonFileKind(path).isEmpty() || !QFileInfo::exists(path)) return n;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return n;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    n.found = true;
    n.kind = lines.value(0).trimmed();
    n.what = lines.value(1).trimmed();
    n.since = lines.value(2).trimmed();
    n.mark = lines.value(3).trimmed();
    return n;
}

// The note's word for a work.
QLatin1String kindOf(BookWork work) { return QLatin1String(work == BookWork::Restore ? kRestore : kSettlement); }

// The work's name as the menus call it.
QString workName(const QString &kind)
{
    if (kind == QLatin1String(kRestore)) return QStringLiteral("备份恢复");
    if (kind == QLatin1String(kSettlement)) return QStringLiteral("年终结算");
    return {};
}
QString workName(const Note &n) { return workName(n.kind); }

} // namespace

QString bookWorkNotePath(const QString &bookPath) { return bookPath + QStringLiteral("-work"); }

namespace {
// Notes of works done while this process still holds the book
// (SoleBookWork): they go as the hold lets the book go, so that a workstation
// refused meanwhile is still told what runs.
QSet<QString> &notesDoneUnderHold()
{
    static QSet<QString> s;
    return s;
}

// The text of the running work, from its note.
QString runningWorkText(const QString &bookPath)
{
    // The work writes its note the moment it holds the book and takes it
    // away just before it lets the book go: "" once it let go meanwhile.
    Note n = readNote(bookPath);
    for (int i = 0; i < 100 && !n.found; ++i) {
        if (!soleFileWriteByOtherProcess(bookPath)) return {};
        QThread::msleep(2);
        n = readNote(bookPath);
    }
    if (n.kind == QLatin1String(kRestore))
        return QStringLiteral("其他工作站正在从“%1”恢复帐套数据（开始于 %2），完成之前不能登录或保存数据，请稍后再试！")
            .arg(n.what, n.since);
    if (n.kind == QLatin1String(kSettlement))
        return QStringLiteral("其他工作站正在进行“%3”（结算日期 %1，开始于 %2），完成之前不能登录或保存数据，请稍后再试！")
            .arg(n.what, n.since, workName(n));
    return {};
}

// How long a work that is asked waits for the writes under way elsewhere:
// postings are short, a wait this long means a workstation keeps writing.
int soleWaitMs = 15000;

// Holds the book alone as claimSoleFileWrite does, waiting up to
// soleWaitMs for the writes under way elsewhere; the wait is told as a wait
// for another workstation's lock (base/lock_wait.h), so that the screen
// shows it.
FileClaim claimTellingTheWait(const QString &bookPath)
{
    constexpr qint64 kTellEveryMs = 100;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 left = soleWaitMs - waited.elapsed();
        const FileClaim c = claimSoleFileWrite(bookPath, int(std::clamp<qint64>(left, 0, kTellEveryMs)));
        if (c != FileClaim::Taken || left <= kTellEveryMs || soleFileWriteByOtherProcess(bookPath)) return c;
        tellLockWait(waited.elapsed());
    }
}
} // namespace

SoleBookWork::SoleBookWork(const QString &bookPath, BookWork work, const QString &what) : m_path(bookPath)
{
    installBookWorkRefusal();
    // Where the work's note goes stands something other than a file of its
    // own (a link, to the book maybe): refused before anything is held or
    // written, naming it; the note is never written through it.
    if (const QString note = bookWorkNotePath(bookPath), kind = nonFileKind(note); !kind.isEmpty()) {
        m_path.clear();
        throw SqlError::error(QStringLiteral("帐套旁的工作记录文件“%1”%2，不能开始“%3”，帐套没有改变。请删除该%4后再试！")
                                  .arg(QDir::toNativeSeparators(note), notAFileText(kind), workName(kindOf(work)), kind));
    }
    const FileClaim c = claimTellingTheWait(bookPath);
    if (c == FileClaim::Taken) {
        m_path.clear();
        if (soleFileWriteByOtherProcess(bookPath)) throw SqlError::busy(soleFileWriteRefusal(bookPath));
        // the wait ran out on writes under way elsewhere
        throw SqlError::busy(QStringLiteral("其他工作站正在保存数据，等待%1秒仍未完成，不能开始“%2”，请稍后再试！")
                                 .arg((soleWaitMs + 999) / 1000)
                                 .arg(workName(kindOf(work))));
    }
    // Without its use mark this program can neither see the other
    // workstations nor keep them from writing meanwhile.
    if (c == FileClaim::Unguarded && fileUseUnmarked(bookPath)) {
        releaseSoleFileWrite(bookPath);
        m_path.clear();
        const QString use = fileUseMarkPath(bookPath);
        throw SqlError::busy(QStringLiteral("帐套旁的使用标记文件“%1”%2，不能确认其他工作站没有在使用该帐套，"
                                            "不能进行此操作。%3")
                                 .arg(QDir::toNativeSeparators(use), unusableFileText(use), unusableFileAdvice(use)));
    }
    // Asked once the book is held: a workstation that opens it later is
    // refused at its sign-in and at every write. A nested hold finds the
    // book held already; one that opened it since is no reason to stop.
    if (soleFileWriteHoldsHere(bookPath) == 1 && fileUsedByOtherProcess(bookPath)) {
        releaseSoleFileWrite(bookPath);
        m_path.clear();
        throw SqlError::busy(kAccountSetInUseMessage);
    }
    m_note.emplace(bookPath, work, what);
}

SoleBookWork::~SoleBookWork()
{
    if (m_note) {
        // The work's own note took the place of the hold's once the work
        // began, and stays where a kill left it. The last hold takes away
        // a note the work is done with, or one still its own.
        const QString notePath = bookWorkNotePath(m_path);
        if (soleFileWriteHoldsHere(m_path) <= 1 &&
            (notesDoneUnderHold().remove(notePath) || readNote(m_path).mark == m_note->mark()))
            QFile::remove(notePath);
    }
    if (!m_path.isEmpty()) releaseSoleFileWrite(m_path);
}

QString lostBookHoldRefusal(const QString &bookPath, BookWork work)
{
    if (soleFileWriteStillHeld(bookPath)) return {};
    const QString verb = work == BookWork::Restore ? QStringLiteral("恢复") : QStringLiteral("结算");
    return QStringLiteral("帐套旁的使用标记文件“%1”在%2期间被删除或替换，其他工作站可能已经保存了数据，帐套没有%2，请重新%2！")
        .arg(QDir::toNativeSeparators(fileUseMarkPath(bookPath)), verb);
}

void installBookWorkRefusal() { setSoleFileWriteRefusal(&runningWorkText); }

void setBookWorkWait(int ms) { soleWaitMs = ms; }

namespace {
// every program that holds books tells the running work
const bool kRefusalInstalled = (installBookWorkRefusal(), true);
} // namespace

QString unmarkedBookUseRefusal(const QString &bookPath)
{
    return fileUseUnmarked(bookPath) ? unmarkedFileUseRefusal(bookPath) : QString();
}

QString runningBookWorkRefusal(const QString &bookPath)
{
    if (!soleFileWriteByOtherProcess(bookPath)) return {};
    return soleFileWriteRefusal(bookPath);
}

BookWorkNote::BookWorkNote(const QString &bookPath, BookWork work, const QString &what)
    : m_path(bookWorkNotePath(bookPath)), m_mark(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // A note that cannot be written leaves the work as it was before notes:
    // it runs, and a kill is not told. It is never written through what
    // stands there (a link to the book would take the note for the book);
    // it has the book's permissions, read by every account's programs on
    // the book: what runs, since when.
    writeOwnFile(m_path,
                 (kindOf(work) + QLatin1Char('\n') + what + QLatin1Char('\n') + nowText() + QLatin1Char('\n') + m_mark +
                  QLatin1Char('\n'))
                     .toUtf8(),
                 bookPath);
}

void BookWorkNote::done()
{
    if (m_path.isEmpty()) return;
    if (soleFileWriteHoldsHere(m_path.chopped(5)) > 0) notesDoneUnderHold().insert(m_path);
    else QFile::remove(m_path);
    m_path.clear();
}

QString takeUnfinishedBookWorkNotice(const QString &bookPath, const std::function<QString()> &bookMark)
{
    const Note n = readNote(bookPath);
    if (!n.found) return {};
    // the note of a work still running on another workstation is no kill's
    if (soleFileWriteByOtherProcess(bookPath)) return {};
    // A note without a mark, or a book whose mark cannot be read (a book
    // from before the marks), is taken as the work undone.
    QString now;
    try {
        if (bookMark && !n.mark.isEmpty()) now = bookMark();
    } catch (const std::exception &) {
    }
    const bool committed = !n.mark.isEmpty() && now == n.mark;
    QString text;
    if (n.kind == QLatin1String(kRestore))
        text = committed ? QStringLiteral("上次从“%1”恢复数据（开始于 %2）已经完成：帐套数据已是恢复之后的数据，不需要再次运行“%3”。")
                               .arg(n.what, n.since, workName(n))
                         : QStringLiteral("上次从“%1”恢复数据（开始于 %2）没有完成：帐套数据仍是恢复之前的数据，没有改变。"
                                          "如需恢复，请再次运行“%3”。")
                               .arg(n.what, n.since, workName(n));
    else if (n.kind == QLatin1String(kSettlement))
        text = committed ? QStringLiteral("上次的“%3”（结算日期 %1，开始于 %2）已经完成：帐套数据已是结算之后的数据，不需要再次结算。")
                               .arg(n.what, n.since, workName(n))
                         : QStringLiteral("上次的“%3”（结算日期 %1，开始于 %2）没有完成：帐套数据仍是结算之前的数据，没有改变。"
                                          "如需结算，请再次运行“%3”。")
                               .arg(n.what, n.since, workName(n));
    QFile::remove(bookWorkNotePath(bookPath));
    return text;
}

QString unfinishedWriteText(const QString &bookPath)
{
    const Note n = readNote(bookPath);
    const QString work = workName(n);
    return QStringLiteral("数据库文件上次的写入没有完成（%1被中断），写入之前的数据完好，但要先撤销这次写入才能读取。"
                          "请先登录该帐套一次（系统会自动撤销），然后再进行此操作！")
        .arg(work.isEmpty() ? QStringLiteral("程序") : QStringLiteral("“") + work + QStringLiteral("”"));
}
