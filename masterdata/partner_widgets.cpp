/*
 * Holds helpers used by both the customer and supplier dialogs: filling the warehouse combo,
 * building and reading a checkable staff tree, and setting up, validating, reading and formatting
 * an amount box. The amount helpers all parse with the C locale, so the decimal point is always a
 * period. tickStaff expects names in the same order that buildStaffTree adds children, which is
 * user id order.
 */
#include "masterdata/partner_widgets.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "ui/keyed_combo.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QTreeWidget>

void fillPartnerWarehouses(KeyedCombo &combo)
{
    // The restricted list is used only when cs_cgyh is "1" and the role is not the
    // administrator's. Its where clause is operatorListedIn() with each '?' replaced by the
    // trimmed and cleaned adminSn in quotes.
    if (csCgyh == QLatin1String("1") && roleSn != kAdminRole) {
        fillComboWhere(combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"),
                       QStringLiteral("where ") + operatorListedIn().replace(QLatin1Char('?'), QLatin1Char('\'') +
                                                                                      sqlSafe(adminSn.trimmed()) + QLatin1Char('\'')),
                       QStringLiteral("所有仓库"));
    } else {
        fillCombo(combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    }
    // Selects the first entry, or no entry when the combo is empty.
    combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
}

void buildStaffTree(QTreeWidget *tree)
{
    tree->clear();
    tree->setHeaderHidden(true);
    auto *root = new QTreeWidgetItem(tree, {QStringLiteral("选择业务员")});
    // Adds one child per jxc_user row in id order.
    const ResultSet rs = openSelect(QStringLiteral("select u_name from jxc_user order by id"));
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *child = new QTreeWidgetItem(root, {rs.text(r, 0)});
        child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
        child->setCheckState(0, Qt::Unchecked);
    }
    tree->expandAll();
}

QStringList tickedStaff(const QTreeWidget *tree)
{
    QStringList names;
    // A tree with no root yields an empty list.
    if (tree->topLevelItemCount() == 0) return names;
    const QTreeWidgetItem *root = tree->topLevelItem(0);
    // Only the direct children of the first root are looked at.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->checkState(0) == Qt::Checked) names << root->child(i)->text(0);
    return names;
}

void tickStaff(QTreeWidget *tree, const QStringList &names)
{
    if (tree->topLevelItemCount() == 0) return;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    int next = 0;
    // Because the walk never goes back, order matters: with children A, B, C, the list [A, C]
    // ticks A and C, but [C, A] ticks only C, since A was passed before it became the next name.
    for (int i = 0; i < root->childCount() && next < names.size(); ++i) {
        if (root->child(i)->text(0) == names[next]) {
            root->child(i)->setCheckState(0, Qt::Checked);
            ++next;
        }
    }
}

void makeAmountBox(QLineEdit *box)
{
    box->setMaxLength(10);
    // Accepts at most ±999999999 with 2 decimals. The C locale makes the period the only decimal
    // separator.
    auto *v = new QDoubleValidator(-999999999, 999999999, 2, box);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    box->setValidator(v);
}

double amountBoxValue(const QLineEdit *box)
{
    bool ok = false;
    // Text that does not parse, including an empty box, gives 0.
    const double v = QLocale::c().toDouble(box->text().trimmed(), &ok); // "1,000" as the box takes it
    return ok ? v : 0;
}

bool amountBoxValid(const QLineEdit *box)
{
    const QString t = box->text().trimmed();
    bool ok = false;
    QLocale::c().toDouble(t, &ok);
    // An empty box counts as valid; its value is 0 in amountBoxValue.
    return t.isEmpty() || ok;
}

QString amountBoxText(double v) { return formatFloat(QStringLiteral("0.00"), v); }
