#include "masterdata/tf_hjxx_add.h"
#include "masterdata/units.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Dataset &qHjxx() { return dmSet(QStringLiteral("Q_Hjxx")); }
} // namespace

TF_Hjxx_Add::TF_Hjxx_Add(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Hjxx_Add"));
    setWindowTitle(QStringLiteral("增加货架信息"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(64);
    form->addRow(QStringLiteral("货架名称："), tname);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hjxx_Add::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hjxx_Add::FormActivate() { tname->setFocus(); }

void TF_Hjxx_Add::btnOKClick()
{
    if (tname->text().trimmed().isEmpty()) {
        Msg::info(kLocationNameRequired);
        return;
    }
    addLocation(qHjxx(), tname->text());
    accept();
}
