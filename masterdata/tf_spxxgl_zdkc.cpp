/*
 * Batch minimum-stock dialog for the product ids handed to the constructor. After a yes/no
 * confirmation, setMinStock writes the entered value for those ids and returns a count. That count
 * is reported after an open Q_Goods is reloaded, and the dialog then closes as accepted.
 */
#include "masterdata/tf_spxxgl_zdkc.h"
#include "masterdata/product_editor.h"
#include "base/numbers.h"
#include "masterdata/products.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_Zdkc::TF_Spxxgl_Zdkc(const QList<qlonglong> &ids, QWidget *parent) : HvForm(parent), m_ids(ids)
{
    setObjectName(QStringLiteral("F_Spxxgl_Zdkc"));
    setWindowTitle(QStringLiteral("批量设置库存下限"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The number shown is the size of the id list as passed in.
    form->addRow(QStringLiteral("选择商品个数："), new QLabel(QString::number(ids.size()), this));
    tzdkc = new QLineEdit(QStringLiteral("0.00"), this);
    tzdkc->setObjectName(QStringLiteral("tzdkc"));
    tzdkc->setMaxLength(9);
    numberOnly(tzdkc, 2);
    form->addRow(QStringLiteral("库存下限："), tzdkc);
    lay->addLayout(form);
    lay->addWidget(new QLabel(QStringLiteral("请确认无误后点击“确认”按钮。"), this));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确认(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Zdkc::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Zdkc::btnOKClick()
{
    // Answering no returns with nothing written and keeps the dialog open.
    if (!Msg::yesNo(QStringLiteral("您确定要修改选中商品的最低库存吗！"))) return;
    // Text that fails to convert is passed with 0 as the fallback value. The message below reports
    // the count n returned by setMinStock.
    const int n = setMinStock(m_ids, strToFloatDef(tzdkc->text(), 0));
    Dataset &goods = dmSet(QStringLiteral("Q_Goods"));
    if (goods.isActive()) goods.refresh();
    Msg::info(QStringLiteral("成功修改：") + QString::number(n) + QStringLiteral("  个商品信息。"));
    accept();
}
