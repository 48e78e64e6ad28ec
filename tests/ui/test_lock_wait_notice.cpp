// The notice of a statement or a work that waits for another workstation's
// lock: shown on the window in front once the wait is noticeable, with the
// seconds waited, and gone as soon as the program takes events again.
#include "base/lock_wait.h"
#include "base/sql_conn.h"
#include "books/book_work.h"
#include "tests/support/save_under_way.h"
#include "ui/lock_wait_notice.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LockWaitNotice, ShownOnTheWindowInFrontWhileWaitingGoneAfterwards)
{
    QDialog front;
    front.resize(320, 200);
    front.show();
    QApplication::setActiveWindow(&front);
    QApplication::processEvents();
    // The observer the application installed for every connection.
    const LockWaitObserver notice = setLockWaitObserver({});
    setLockWaitObserver(notice);
    ASSERT_TRUE(notice);

    notice(150); // a short wait passes unseen
    EXPECT_EQ(lockWaitNoticeWidget(), nullptr);
    notice(1200);
    notice(2300);
    QWidget *shown = lockWaitNoticeWidget();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->window(), &front);
    EXPECT_EQ(static_cast<QLabel *>(shown)->text(), QStringLiteral("正在等待其他工作站… 2 秒"));

    QApplication::processEvents(); // the operation has ended: events run again
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lockWaitNoticeWidget(), nullptr);
}

namespace {
class PaintCounting : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};
} // namespace

// A restore or settlement asked while another workstation saves waits for
// that save, holding the event loop: the window in front (not the box
// answered just before) tells the wait with its seconds, and the windows are
// painted meanwhile, so that the box no longer shows on them.
TEST(LockWaitNotice, AWorkWaitingForAnotherWorkstationsSaveShowsTheWaitAndPaints)
{
    QTemporaryDir tmp;
    const QString book = tmp.filePath(QStringLiteral("book.mdb"));
    SaveUnderWay::makeBook(book, QStringLiteral("posts"));
    PaintCounting front;
    front.resize(320, 200);
    front.show();
    QDialog box(&front);
    box.show();
    QApplication::setActiveWindow(&box);
    QApplication::processEvents();
    box.hide(); // answered

    const LockWaitObserver notice = setLockWaitObserver({});
    QStringList told;
    QSet<QWidget *> hosts;
    int paints = 0;
    setLockWaitObserver([&](qint64 waitedMs) {
        const int before = front.paints;
        notice(waitedMs);
        paints += front.paints - before;
        if (QWidget *w = lockWaitNoticeWidget()) {
            told << static_cast<QLabel *>(w)->text();
            hosts << w->window();
        }
    });
    {
        const SaveUnderWay save(book, QStringLiteral("posts"), 1500);
        try {
            const SoleBookWork hold(book, BookWork::Restore, tmp.filePath(QStringLiteral("one.DAT")));
        } catch (const SqlError &) { // the saving workstation had not let the book go yet
        }
    }
    setLockWaitObserver(notice);
    EXPECT_TRUE(told.contains(QStringLiteral("正在等待其他工作站… 1 秒"))) << told.join('|').toStdString();
    EXPECT_EQ(hosts, QSet<QWidget *>{&front});
    EXPECT_GT(paints, 0);
}
