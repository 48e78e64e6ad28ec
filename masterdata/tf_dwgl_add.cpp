#include "masterdata/tf_dwgl_add.h"
#include "masterdata/units.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Dataset &qDw() { return dmSet(QStringLiteral("Q_Dw")); }
} // namespace

TF_Dwgl_Add::TF_Dwgl_Add(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Dwgl_Add"));
    setWindowTitle(QStringLiteral("增加单位"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(32);
    form->addRow(QStringLiteral("单位名称："), tname);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Dwgl_Add::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Dwgl_Add::FormActivate() { tname->clear(); }

void TF_Dwgl_Add::btnOKClick()
{
    if (tname->text().trimmed().isEmpty()) {
        Msg::info(kUnitNameRequired);
        return;
    }
    m_added = addUnit(qDw(), tname->text());
    accept();
}
