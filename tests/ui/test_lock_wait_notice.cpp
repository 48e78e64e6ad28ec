// The notice of a statement that waits for another workstation's lock: shown
// on the window in front once the wait is noticeable, with the seconds
// waited, and gone as soon as the program takes events again.
#include "base/lock_wait.h"
#include "ui/lock_wait_notice.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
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
