/*
 * Shows the search dialog for customers or suppliers: four text boxes with length limits and two
 * combos for the type or level and the region. FormActivate clears the boxes and refills both
 * combos on every showing, so nothing carries over from the previous search. criteria() returns
 * the six trimmed texts in the order PartnerListForm::filterData pairs with its fields. OK accepts
 * the dialog and Esc rejects it.
 */
#include "masterdata/partner_search.h"
#include "books/combos.h"
#include "ui/keyed_combo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PartnerSearchDialog::PartnerSearchDialog(PartnerKind kind, QWidget *parent) : HvForm(parent), m_kind(kind)
{
    const bool customer = kind == PartnerKind::Customer;
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lay->addLayout(form);
    // Creates each box, names it and limits its length; the limits passed are 64 for the name, 16
    // for the contact, 32 for the telephone and 64 for the address.
    auto edit = [this](QLineEdit *&e, const char *name, int len) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(len);
    };
    edit(tname, "tname", 64);
    edit(tlxr, "tlxr", 16);
    edit(ttele, "ttele", 32);
    edit(taddress, "taddress", 64);
    comType = new KeyedCombo(this);
    comType->setObjectName(QStringLiteral("comType"));
    comZone = new KeyedCombo(this);
    comZone->setObjectName(QStringLiteral("comZone"));
    form->addRow(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), tname);
    form->addRow(QStringLiteral("联系人："), tlxr);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    form->addRow(customer ? QStringLiteral("客户类型：") : QStringLiteral("供货商类型："), comType);
    form->addRow(QStringLiteral("所属地区："), comZone);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PartnerSearchDialog::FormActivate()
{
    // Clears the four text boxes on every showing.
    for (QLineEdit *e : {tname, tlxr, ttele, taddress}) e->clear();
    const bool customer = m_kind == PartnerKind::Customer;
    // Customers take their entries from the level table jxc_khtype (kt_name), suppliers from
    // jxc_ghstype (gt_name); regions come from jxc_zone.
    fillComboText(*comType, customer ? QStringLiteral("jxc_khtype") : QStringLiteral("jxc_ghstype"),
                  customer ? QStringLiteral("kt_name") : QStringLiteral("gt_name"), QStringLiteral("id"),
                  QStringLiteral("1"), QString());
    fillComboText(*comZone, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("id"),
                  QStringLiteral("1"), QString());
    // Both combos start on their first entry, whatever fillComboText put there.
    comType->setCurrentIndex(0);
    comZone->setCurrentIndex(0);
    tname->setFocus();
}

QStringList PartnerSearchDialog::criteria() const
{
    // The combos give their displayed text, not their keys, because filterData matches these by
    // name against the ktname or gt_name and z_name columns.
    return {tname->text().trimmed(),    tlxr->text().trimmed(),        ttele->text().trimmed(),
            taddress->text().trimmed(), comType->currentText().trimmed(), comZone->currentText().trimmed()};
}
