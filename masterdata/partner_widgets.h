#pragma once
// Pieces the customer and supplier dialogs share: the warehouse binding
// combo, the staff tree and the amount box.
#include <QString>
#include <QStringList>

class KeyedCombo;
class QLineEdit;
class QTreeWidget;

// All warehouses after "所有仓库", or (cs_cgyh "1", role not the
// administrator's) the operator's warehouses before "所有仓库".
void fillPartnerWarehouses(KeyedCombo &combo);
// One root "选择业务员" with a checkable child per staff member (by id).
void buildStaffTree(QTreeWidget *tree);
// The ticked members in tree order.
QStringList tickedStaff(const QTreeWidget *tree);
// Ticks, walking the children in order, each child whose name is the next
// not yet matched name of the list.
void tickStaff(QTreeWidget *tree, const QStringList &names);
// A box for an amount: a number of at most 10 characters.
void makeAmountBox(QLineEdit *box);
double amountBoxValue(const QLineEdit *box);
// Empty (0) or a number; a sign or point alone is none.
bool amountBoxValid(const QLineEdit *box);
inline const QString kOpeningReceivableNotNumber = QStringLiteral("期初应收必须是数字！");
inline const QString kOpeningPayableNotNumber = QStringLiteral("期初应付必须是数字！");
QString amountBoxText(double v);
