/*
 * Builds the special-points dialog for one product. The constructor reads the product row once and
 * shows its columns as fixed labels, then takes a whole number of points per piece. The class-wide
 * option is offered only when the caller passes classChosen. On OK the points and the option go to
 * members::setSpecialPoints: a non-empty returned text is a refusal, is shown, and keeps the
 * dialog open, while an empty text accepts it. The subclass that changes existing points reuses
 * this layout and prefills the field.
 */
#include "members/tf_hyksz_add.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "members/card_settings.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TF_Hyksz_Add::TF_Hyksz_Add(const QString &gSn, bool classChosen, QWidget *parent) : HvForm(parent), m_gSn(gSn)
{
    setObjectName(QStringLiteral("F_Hyksz_Add"));
    setWindowTitle(QStringLiteral("特殊商品积分"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The product is looked up by g_sn. When no row matches, every label below stays empty,
    // because the lambda tests rs.isEmpty before reading a column.
    const ResultSet rs = db().select(QStringLiteral("select * from jxc_goods where g_sn=?"), {gSn});
    // Captures by reference so each call adds a row to the same form and reads the same result
    // set; l is a reference to the member pointer, so the member itself is assigned.
    auto label = [&](QLabel *&l, const char *name, const QString &caption, const char *col) {
        l = new QLabel(rs.isEmpty() ? QString() : rs.text(0, QLatin1String(col)), this);
        l->setObjectName(QLatin1String(name));
        form->addRow(caption, l);
    };
    label(lsn, "lsn", QStringLiteral("商品编号："), "g_sn");
    label(lname, "lname", QStringLiteral("商品名称："), "g_name");
    label(lgg, "lgg", QStringLiteral("规格型号："), "gg_name");
    label(ldw, "ldw", QStringLiteral("单位："), "dw_name");
    label(lsccs, "lsccs", QStringLiteral("生产厂商："), "g_sccs");
    label(lzczh, "lzczh", QStringLiteral("注册证号："), "color_name");
    label(lkc, "lkc", QStringLiteral("当前库存："), "g_kc");
    label(lbz, "lbz", QStringLiteral("备注："), "g_bz");
    lay->addLayout(form);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("该商品消费一件积"), this));
    tjf = new QLineEdit(QStringLiteral("0"), this);
    tjf->setObjectName(QStringLiteral("tjf"));
    // Allows an optional minus and up to five digits, so the text may be empty or a lone "-" while
    // typing. toLongLong turns both into 0; "-12" gives -12 points.
    tjf->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,5}")), tjf));
    row->addWidget(tjf);
    row->addWidget(new QLabel(QStringLiteral("分"), this));
    lay->addLayout(row);
    chkClass = new QCheckBox(QStringLiteral("将此项特殊商品作用于该类别中所有商品"), this);
    chkClass->setObjectName(QStringLiteral("chkClass"));
    // btnOKClick also tests isEnabled, so a box that is checked but disabled never applies the
    // points class-wide.
    chkClass->setEnabled(classChosen);
    lay->addWidget(chkClass);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    // clicked fires only on a user click, not on setChecked. m_warning is read at click time, so a
    // subclass's replacement text is the one shown.
    connect(chkClass, &QCheckBox::clicked, this, [this](bool on) {
        if (on) Msg::info(m_warning);
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Hyksz_Add::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hyksz_Add::btnOKClick()
{
    const QString refusal =
        members::setSpecialPoints(m_gSn, tjf->text().trimmed().toLongLong(), chkClass->isEnabled() && chkClass->isChecked());
    // A non-empty string is a refusal; the dialog stays open with the typed points.
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    accept();
}
