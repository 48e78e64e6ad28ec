/*
 * Start-up splash: a frameless, always-on-top 500×300 dialog centred on the primary screen. Its
 * first show queues FormActivate, which sets date formats and product info and paints the splash
 * picture. It then records the compatibility value through setRegDEP, and finally stops the timer
 * and accepts. Timer1Timer steps the message label through m_state and accepts once the steps run
 * out.
 */
#include "shell/tf_loading.h"
#include "base/clock.h"
#include "base/date_formats.h"
#include "books/para.h"
#include "base/settings_store.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

// Global splash pointer, null until it is set.
TF_Loading *F_Loading = nullptr;

static QPixmap splashPicture()
{
    // Drawn at the dialog's own 500×300 size: a diagonal gradient with the product title and a
    // subtitle on it.
    QPixmap pm(500, 300);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 500, 300);
    g.setColorAt(0, QColor(18, 92, 140));
    g.setColorAt(1, QColor(20, 150, 160));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(40, 60, 420, 60), Qt::AlignLeft | Qt::AlignVCenter, productTitle);
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(42, 120, 420, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("医疗器械进销存"));
    return pm;
}

TF_Loading::TF_Loading(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Loading"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(500, 300);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 500, 300);
    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setGeometry(30, 220, 440, 34);
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(19);
    f.setBold(true);
    lMsg->setFont(f);
    lMsg->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TF_Loading::Timer1Timer);
    // Centred on the primary screen's full geometry; with no screen the dialog keeps its position.
    if (QScreen *s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void TF_Loading::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only the first show runs the start-up work; later shows of the same dialog do not.
    if (!m_activated) {
        m_activated = true;
        // after the first paint, so the splash is seen while we work
        QTimer::singleShot(0, this, &TF_Loading::FormActivate);
    }
}

void TF_Loading::FormActivate()
{
    fixDateFormats(sysNow());
    setProductInfo();
    Image1->setScaledContents(true);
    Image1->setPixmap(splashPicture());
    setWindowTitle(brandName + productTitle);
    Timer1->setInterval(1000);
    Timer1->start();
    lMsg->setText(QStringLiteral("正在装载系统......"));
    setRegDEP();
    // State 1 is where Timer1Timer's steps begin.
    m_state = 1;
    // No engine file to copy: SQLite is part of the program.
    Timer1->stop();
    accept();
}

void TF_Loading::Timer1Timer()
{
    // Each one-second tick moves one step. State 1 shows the parameters message and goes to 2, and
    // state 2 shows the starting message and goes to 3. Any other state stops the timer and
    // accepts, so from state 1 the dialog closes on the third tick.
    switch (m_state) {
    case 1:
        lMsg->setText(QStringLiteral("正在设置环境参数......"));
        m_state = 2;
        break;
    case 2:
        lMsg->setText(QStringLiteral("系统即将启动......"));
        m_state = 3;
        break;
    default:
        Timer1->stop();
        accept();
    }
}

void TF_Loading::setRegDEP()
{
    const QString exe = QCoreApplication::applicationFilePath();
    const QString group = QStringLiteral("AppCompatFlags/Layers");
    try {
        // Any exception from the settings store is swallowed, so start-up goes on without the
        // value.
        if (!SettingsStore::contains(group, exe)) SettingsStore::setValue(group, exe, QStringLiteral("DisableNXShowUI"));
    } catch (...) {
    }
}
