/*
 * Edits the short code of one product, found by the id given at construction. FormShow reads its
 * name, shown read-only, and its code; btnOKClick writes the code with setShortCode, refreshes the
 * product list if it is open and closes, also when the product is gone.
 */
#include "masterdata/tf_spxxgl_jmmodi.h"
#include "masterdata/product_entry.h"
#include "ui/msg_box.h"
#include "books/data_module.h"
#include "masterdata/products.h"
#include "ui/dataset.h"
#include "ui/typed_chars.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_JmModi::TF_Spxxgl_JmModi(qlonglong id, QWidget *parent) : HvForm(parent), m_id(id)
{
    setObjectName(QStringLiteral("F_Spxxgl_JmModi"));
    setWindowTitle(QStringLiteral("简码修改"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    g_name = new QLineEdit(this);
    g_name->setObjectName(QStringLiteral("g_name"));
    g_name->setReadOnly(true);
    g_jm = new QLineEdit(this);
    g_jm->setObjectName(QStringLiteral("g_jm"));
    // Typing is held to 20 characters; FormShow raises this limit for a longer stored code.
    g_jm->setMaxLength(20);
    dropTypedChars(g_jm);
    form->addRow(QStringLiteral("商品名称："), g_name);
    form->addRow(QStringLiteral("简        码："), g_jm);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_JmModi::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_JmModi::FormShow()
{
    const ResultSet rs = openSelect(QStringLiteral("select g_name,g_jm from jxc_goods where id=?"), {m_id});
    // With no row the boxes stay empty, and saving then reports the product gone.
    if (rs.isEmpty()) return;
    g_name->setText(rs.text(0, 0));
    // A short code made from a long name has up to 32 characters: shown whole.
    if (rs.text(0, 1).size() > g_jm->maxLength()) g_jm->setMaxLength(rs.text(0, 1).size());
    g_jm->setText(rs.text(0, 1));
    g_jm->setFocus();
}

void TF_Spxxgl_JmModi::btnOKClick()
{
    // A failed write only shows kGoodsGone; the list is still refreshed and the form closes.
    if (!setShortCode(m_id, g_jm->text())) Msg::info(kGoodsGone);
    Dataset &goods = dmSet(QStringLiteral("Q_Goods"));
    if (goods.isActive()) goods.refresh();
    accept();
}
