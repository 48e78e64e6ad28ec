/*
 * Dialog that sets the label count of one queued product. The code is shown read-only, and the
 * count is prefilled and selected so typing replaces it. 保存 converts the text with labelCount and
 * stores it with setLabelCount. A Refusal from either call is shown and keeps the dialog open;
 * only a successful save accepts, which makes TF_Tmdy reload its queue.
 */
#include "masterdata/tf_tmdy_modi.h"
#include "masterdata/labels.h"
#include "ui/msg_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Tmdy_Modi::TF_Tmdy_Modi(const QString &gSn, int count, QWidget *parent) : HvForm(parent), m_gSn(gSn)
{
    setObjectName(QStringLiteral("F_Tmdy_Modi"));
    setWindowTitle(QStringLiteral("条码数量"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("请输入所选商品要打印条码的数量"), this));
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("商品编号："), this), 0, 0);
    tgsn = new QLineEdit(gSn, this);
    tgsn->setObjectName(QStringLiteral("tgsn"));
    tgsn->setReadOnly(true);
    form->addWidget(tgsn, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("条码数量："), this), 1, 0);
    tsl = new QLineEdit(QString::number(count), this);
    tsl->setObjectName(QStringLiteral("tsl"));
    // This box takes up to four characters and has no validator; checking is left to labelCount
    // and setLabelCount.
    tsl->setMaxLength(4);
    form->addWidget(tsl, 1, 1);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnSave, &QPushButton::clicked, this, &TF_Tmdy_Modi::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Focus is set in the constructor, so the dialog opens ready to type the new count.
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Tmdy_Modi::btnSaveClick()
{
    try {
        setLabelCount(m_gSn, labelCount(tsl->text()));
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    accept();
}
