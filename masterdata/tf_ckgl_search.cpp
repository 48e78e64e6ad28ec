/*
 * Searches the warehouses by name, manager, phone and address. OK reopens the shared Q_Ckxx
 * dataset through searchWarehousesBy with the texts as typed, then closes, so the warehouse list's
 * grid shows the result.
 */
#include "masterdata/tf_ckgl_search.h"
#include "masterdata/warehouses.h"
#include "ui/dataset.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Ckgl_Search::TF_Ckgl_Search(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Ckgl_Search"));
    setWindowTitle(QStringLiteral("仓库查找"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lay->addLayout(form);
    // Builds a line edit with its object name and a length limit: 32 characters for name, phone
    // and address, 16 for the manager.
    auto mk = [this](const char *name, int len) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(len);
        return e;
    };
    tname = mk("tname", 32);
    tfzr = mk("tfzr", 16);
    ttele = mk("ttele", 32);
    taddress = mk("taddress", 32);
    form->addRow(QStringLiteral("仓库名称："), tname);
    form->addRow(QStringLiteral("负  责  人："), tfzr);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("仓库地址："), taddress);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("查询(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Ckgl_Search::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Ckgl_Search::FormShow() { tname->setFocus(); }

void TF_Ckgl_Search::btnOKClick()
{
    searchWarehousesBy(dmSet(QStringLiteral("Q_Ckxx")), tname->text(), tfzr->text(), ttele->text(), taddress->text());
    // The dialog is accepted whatever the search finds, even when all four fields are empty.
    accept();
}
