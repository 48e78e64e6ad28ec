/*
 * Renames a single customer level. The code comes from the constructor or, when that is empty,
 * from the current row of the shared Q_Khtype dataset at construction time. FormActivate loads the
 * current name by code, and btnOKClick writes the new name through renameCustomerLevel.
 */
#include "masterdata/tf_khgl_type_sele.h"
#include "masterdata/customer_levels.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Khgl_Type_Sele::TF_Khgl_Type_Sele(const QString &ktSn, QWidget *parent) : HvForm(parent), m_ktSn(ktSn)
{
    setObjectName(QStringLiteral("F_Khgl_Type_Sele"));
    setWindowTitle(QStringLiteral("客户类型修改"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    // Names longer than 16 characters cannot be typed.
    tname->setMaxLength(16);
    form->addRow(QStringLiteral("类型名称："), tname);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Khgl_Type_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_ktSn.isEmpty()) {
        Dataset &types = dmSet(QStringLiteral("Q_Khtype"));
        // Only an open dataset with a current row supplies a code; otherwise m_ktSn stays empty
        // and saving does nothing.
        if (types.isActive() && types.currentRow() >= 0) m_ktSn = types.text(QStringLiteral("kt_sn"));
    }
}

void TF_Khgl_Type_Sele::FormActivate()
{
    tname->setText(queryScalar(QStringLiteral("select kt_name from jxc_khtype where kt_sn=?"), {m_ktSn}));
    tname->setFocus();
}

void TF_Khgl_Type_Sele::btnOKClick()
{
    // The name is checked before the code, so a blank name always gets its message.
    if (tname->text().trimmed().isEmpty()) {
        Msg::info(kLevelNameRequired);
        return;
    }
    // Without a code the dialog simply stays open, with no message and no accept.
    if (m_ktSn.isEmpty()) return; // no level to rename
    renameCustomerLevel(m_ktSn, tname->text());
    accept();
}
