/*
 * Shows a fixed-size contact dialog that stays on top: a bold name, read-only contact text, a
 * button that opens the vendor web site in the desktop browser, a close button, and a QR code of
 * the same site beside them. The constructor only lays out the widgets. FormActivate fills in the
 * text and the code from the vendor fields, after contactText has had setProductInfo set them.
 */
#include "shell/tf_lxwm.h"
#include "books/para.h"
#include "printing/barcode.h"
#include "ui/desktop_open.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Lxwm::TF_Lxwm(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Lxwm"));
    setWindowTitle(QStringLiteral("联系我们"));
    // The title bar keeps its caption but shows no system buttons, so the dialog is left through
    // the Close button, which rejects it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    auto *lay = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    lName = new QLabel(QStringLiteral("<span style='font-size:22px;font-weight:bold;color:#1c5d8c'>Halvora</span>"), this);
    lName->setObjectName(QStringLiteral("lName"));
    left->addWidget(lName);
    tmsg = new QPlainTextEdit(this);
    tmsg->setObjectName(QStringLiteral("tmsg"));
    tmsg->setReadOnly(true);
    tmsg->setMinimumSize(380, 170);
    left->addWidget(tmsg);
    auto *bar = new QHBoxLayout;
    btnWeb = addButton(this, bar, "btnWeb", QStringLiteral("官方网站"));
    bar->addStretch();
    btnClose = addButton(this, bar, "btnClose", QStringLiteral("关闭(Esc)"));
    left->addLayout(bar);
    lay->addLayout(left);
    auto *right = new QVBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(150, 150);
    right->addWidget(Image1);
    lScan = new QLabel(QStringLiteral("微信扫描咨询"), this);
    lScan->setObjectName(QStringLiteral("lScan"));
    lScan->setAlignment(Qt::AlignCenter);
    right->addWidget(lScan);
    right->addStretch();
    lay->addLayout(right);
    connect(btnWeb, &QPushButton::clicked, this, &TF_Lxwm::btnWebClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

QString TF_Lxwm::contactText()
{
    // setProductInfo runs first so the vendor fields are filled even when no dialog exists, since
    // the method is static and callable on its own.
    setProductInfo();
    const QString nl = QStringLiteral("\n");
    return vendorShortName + QStringLiteral("：") + vendorSlogan + nl +
           QStringLiteral("官方网站：") + vendorWebSite + QStringLiteral("（") + vendorShortName + QStringLiteral("）") + nl +
           QStringLiteral("客服QQ：") + vendorChatIds + nl +
           QStringLiteral("客服热线：") + vendorHotlines + QStringLiteral("（微信同号）") + nl +
           QStringLiteral("关于软件任何疑问，可随时咨询联系我们") + nl +
           vendorShortName + QStringLiteral("竭诚为您服务！") + nl;
}

void TF_Lxwm::FormActivate()
{
    tmsg->setPlainText(contactText());
    // The pixmap takes Image1's fixed 150×150 size, and the 8-pixel white margin on each side
    // leaves the code a 134×134 square.
    QPixmap pm(Image1->size());
    pm.fill(Qt::white);
    QPainter p(&pm);
    drawBarcode(p, QRectF(8, 8, pm.width() - 16, pm.height() - 16), QStringLiteral("qr"), vendorWebSite, false);
    p.end();
    Image1->setPixmap(pm);
}

void TF_Lxwm::btnWebClick() { openWithDesktop(QUrl(vendorWebSite)); }
