// A restore or settlement waiting for another workstation's save, on a real
// X display: the wait holds the event loop, yet the box answered just before
// it is gone from the screen at once, the window under it painted again and
// the wait told on it.
#include "base/lock_wait.h"
#include "base/sql_conn.h"
#include "books/book_work.h"
#include "tests/support/save_under_way.h"
#include "ui/lock_wait_notice.h"

#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void fill(QWidget &w, Qt::GlobalColor color)
{
    QPalette p = w.palette();
    p.setColor(QPalette::Window, color);
    w.setPalette(p);
    w.setAutoFillBackground(true);
}
} // namespace

TEST(LockWaitOnScreen, TheWindowUnderAnAnsweredBoxIsPaintedWhileAWorkWaits)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "runs on an X display";
    QTemporaryDir tmp;
    const QString book = tmp.filePath(QStringLiteral("book.mdb"));
    SaveUnderWay::makeBook(book, QStringLiteral("posts"));
    QWidget front;
    fill(front, Qt::green);
    front.setGeometry(100, 100, 600, 400);
    front.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&front));
    QDialog box(&front);
    fill(box, Qt::red);
    box.setGeometry(150, 150, 200, 120);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::qWait(300);
    const QRect covered = box.geometry();
    ASSERT_TRUE(front.geometry().contains(covered));
    box.hide(); // answered

    const LockWaitObserver notice = setLockWaitObserver({});
    QImage seen;
    QString told;
    setLockWaitObserver([&](qint64 waitedMs) {
        notice(waitedMs);
        if (waitedMs < 800 || !seen.isNull()) return;
        seen = front.screen()->grabWindow(0, covered.x(), covered.y(), covered.width(), covered.height()).toImage();
        if (QWidget *w = lockWaitNoticeWidget()) told = static_cast<QLabel *>(w)->text();
    });
    {
        const SaveUnderWay save(book, QStringLiteral("posts"), 1500);
        try {
            const SoleBookWork hold(book, BookWork::Restore, tmp.filePath(QStringLiteral("one.DAT")));
        } catch (const SqlError &) { // the saving workstation had not let the book go yet
        }
    }
    setLockWaitObserver(notice);
    ASSERT_FALSE(seen.isNull()) << "the wait was not told";
    int red = 0, green = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const QColor c = seen.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
            if (c.green() > 200 && c.red() < 60 && c.blue() < 60) ++green;
        }
    EXPECT_EQ(red, 0) << "the answered box still shows";
    EXPECT_GT(green, seen.width() * seen.height() / 2) << "the window under it is not painted";
    EXPECT_TRUE(told.startsWith(QStringLiteral("正在等待其他工作站…"))) << told.toStdString();
}
