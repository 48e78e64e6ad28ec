// The till on a real X display (Xvfb, xcb) at the sizes of the tills'
// screens: the key legend keeps F5 on the row of 付款结账, beside it, and
// no wider gap after that pair than after the next.
#include "pos/tf_pos_main_form.h"
#include "tests/pos/pos_fixture.h"
#include "tests/support/dialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>

namespace {
class TillOnScreen : public PosTest {};
} // namespace

TEST_F(TillOnScreen, F5StaysBesideItsLegendAtTheTillsScreenSizes)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "runs on an X display";
    execSql("update jxc_poscs set pos_kxjk=0,pos_qxjk=0");
    // The handler runs once the till's modal dialog is shown, so every check happens while
    // showModal below is blocked; it must be registered before that call.
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        auto *till = static_cast<TF_PosMainForm *>(d);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        QLabel *caption = nullptr, *second = nullptr, *third = nullptr;
        // The three legend captions are found by their text among the bottom panel's labels; the
        // assertion below stops the test if any is missing.
        for (QLabel *l : till->RzPanel_Bottom2->findChildren<QLabel *>()) {
            if (l->text() == QStringLiteral("付款结账")) caption = l;
            if (l->text() == QStringLiteral("修改折扣")) second = l;
            if (l->text() == QStringLiteral("修改数量")) third = l;
        }
        ASSERT_TRUE(caption && second && third);
        auto *f5 = ui::find<QLabel>(d, "fk2");
        // Each size is tried in turn, and the wait after each resize is longer under a window
        // manager so the layout settles before measuring.
        for (const QSize size : {QSize(1600, 1000), QSize(1366, 768)}) {
            SCOPED_TRACE(size.width());
            d->resize(size);
            QTest::qWait(qEnvironmentVariableIsSet("HALVORA_TEST_WM") ? 400 : 100);
            // Both rectangles are mapped into the panel's coordinates so the caption and F5 can be
            // compared on one axis.
            const QRect c(caption->mapTo(till->RzPanel_Bottom2, QPoint()), caption->size());
            const QRect k(f5->mapTo(till->RzPanel_Bottom2, QPoint()), f5->size());
            EXPECT_TRUE(f5->isVisible());
            EXPECT_EQ(k.center().y(), c.center().y()) << "on the row of 付款结账";
            EXPECT_GT(k.left(), c.right());
            EXPECT_TRUE(till->RzPanel_Bottom2->rect().contains(k));
            const auto left = [&](QWidget *w) { return w->mapTo(till->RzPanel_Bottom2, QPoint()).x(); };
            const auto right = [&](QWidget *w) { return left(w) + w->width(); };
            // afterFirst runs from F5's right edge to the second caption, and afterSecond from
            // label xgzk to the third caption. The first may exceed the second by at most 12
            // pixels; with afterSecond 20, afterFirst may be up to 32.
            const int afterFirst = left(second) - right(f5), afterSecond = left(third) - right(ui::find<QLabel>(d, "xgzk"));
            EXPECT_LE(afterFirst, afterSecond + 12) << "gap after 付款结账 F5: " << afterFirst << ", after 修改折扣: " << afterSecond;
        }
        // Escape raises the exit question, and Yes closes the till so showModal returns and no
        // expected dialog is left pending.
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    TF_PosMainForm till;
    till.showModal();
    EXPECT_EQ(dialogs.pending(), 0);
}
