/*
 * Selects, by one of four radio buttons, which members' mobile numbers to export. It gets the
 * numbers from mobileLines and writes them through exportMobiles to a chosen .txt file. The points
 * field serves only the second choice.
 */
#include "members/tf_hygl_mobile.h"
#include "members/card_services.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TF_Hygl_Mobile::TF_Hygl_Mobile(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Hygl_Mobile"));
    setWindowTitle(QStringLiteral("导出手机号"));
    auto *lay = new QVBoxLayout(this);
    auto radio = [this, lay](const char *name, const QString &text) {
        auto *r = new QRadioButton(text, this);
        r->setObjectName(QLatin1String(name));
        lay->addWidget(r);
        return r;
    };
    rb1 = radio("rb1", QStringLiteral("导出所有会员的手机号"));
    rb2 = radio("rb2", QStringLiteral("导出指定积分会员的手机号"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("积分大于"), this));
    tjf = lineEdit(this, "tjf");
    tjf->setMaxLength(6);
    tjf->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), tjf));
    row->addWidget(tjf);
    lay->addLayout(row);
    rb3 = radio("rb3", QStringLiteral("导出无积分会员的手机号"));
    rb4 = radio("rb4", QStringLiteral("导出今天生日会员的手机号"));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    rb1->setChecked(true);
    tjf->setText(QStringLiteral("0"));
    tjf->setEnabled(false);
    // The threshold is editable only with rb2, and it is put back to "0" when another choice is
    // taken.
    connect(rb2, &QRadioButton::toggled, this, [this](bool on) {
        tjf->setEnabled(on);
        if (!on) tjf->setText(QStringLiteral("0"));
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Hygl_Mobile::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hygl_Mobile::btnOKClick()
{
    using members::MobileChoice;
    // rb1 is not tested: when none of rb2 to rb4 is checked, the choice falls to All.
    const MobileChoice choice = rb2->isChecked()   ? MobileChoice::PointsAtLeast
                                : rb3->isChecked() ? MobileChoice::NoPoints
                                : rb4->isChecked() ? MobileChoice::BirthdayToday
                                                   : MobileChoice::All;
    // The points text goes in for every choice, and "" parses to 0 through toLongLong.
    const QStringList lines = members::mobileLines(choice, tjf->text().toLongLong());
    // Nothing to write: no file, and no report of a success.
    if (lines.isEmpty()) {
        Msg::info(QStringLiteral("没有符合条件的会员手机号！"));
        return;
    }
    QString path = Modal::askSaveFile(QStringLiteral("导出"), {}, QStringLiteral("(*.txt)|*.txt"));
    // Cancelling the save dialog leaves this dialog open without a message.
    if (path.isEmpty()) return;
    // Only a missing .txt ending is added: "list" becomes "list.txt", while "list.TXT" is kept.
    if (!path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) path += QStringLiteral(".txt");
    // A negative result means the write failed; the dialog stays open for another try.
    if (members::exportMobiles(path, lines) < 0) {
        Msg::info(QStringLiteral("文件写入失败！"));
        return;
    }
    Msg::info(QStringLiteral("导出成功！"));
    accept();
}
