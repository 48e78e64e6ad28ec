/*
 * Adds a warehouse through WarehouseDialog. FormShow starts with an empty operator tree and the
 * point-of-sale box unchecked. OK checks the entry with entryAccepted, adds it to Q_Ckxx and
 * accepts.
 */
#include "masterdata/tf_ckgl_add.h"
#include "ui/dataset.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TF_Ckgl_Add::TF_Ckgl_Add(QWidget *parent) : WarehouseDialog(QStringLiteral("增加仓库"), QStringLiteral("选择操作员"), parent)
{
    setObjectName(QStringLiteral("F_Ckgl_Add"));
    connect(btnOK, &QPushButton::clicked, this, &TF_Ckgl_Add::btnOKClick);
}

void TF_Ckgl_Add::FormShow()
{
    fillTree(QString());
    chkPos->setChecked(false);
    tname->setFocus();
}

void TF_Ckgl_Add::btnOKClick()
{
    WarehouseEntry e = entry();
    e.pos = false; // the add dialog never makes the point-of-sale warehouse
    if (!entryAccepted(e)) return;
    addWarehouse(dmSet(QStringLiteral("Q_Ckxx")), e);
    accept();
}
