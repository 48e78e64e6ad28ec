/*
 * Short-code dialog: it shows the partner's name as a label and its current short code in an
 * editor. 保存 accepts and 退出 rejects, and the caller reads shortCode() afterwards. Nothing is
 * stored by this dialog.
 */
#include "masterdata/tf_ghsgl_jm.h"
#include "ui/typed_chars.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Ghsgl_Jm::TF_Ghsgl_Jm(const QString &name, const QString &jm, QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Ghsgl_Jm"));
    setWindowTitle(QStringLiteral("修改简码"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lName = new QLabel(name, this);
    lName->setObjectName(QStringLiteral("lName"));
    tjm = new QLineEdit(jm, this);
    tjm->setObjectName(QStringLiteral("tjm"));
    // QLineEdit also truncates a starting code longer than 20 characters, so shortCode() never
    // returns more than 20.
    tjm->setMaxLength(20);
    dropTypedChars(tjm);
    form->addRow(QStringLiteral("名称："), lName);
    form->addRow(QStringLiteral("简码："), tjm);
    lay->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = addButton(this, buttons, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, buttons, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

QString TF_Ghsgl_Jm::shortCode() const { return tjm->text(); }
