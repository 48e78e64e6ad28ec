/*
 * Shows a modal dialog that collects a warehouse and a handler as extra conditions for the damage
 * or overflow query tab; the overflow flag changes only the title and the warehouse label. ask
 * builds the dialog, and if it is not accepted returns nullopt. Otherwise it turns both combos
 * into a StockDocQuery and leaves the middle field empty.
 */
#include "stock/tf_bsby_cx.h"
#include "books/combos.h"
#include "ui/keyed_combo.h"
#include "stock/stock_form.h"
#include "ui/widget_kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Bsby_Cx::TF_Bsby_Cx(bool overflow, QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Bsby_Cx"));
    setWindowTitle(overflow ? QStringLiteral("库存报溢查询") : QStringLiteral("库存报损查询"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(overflow ? QStringLiteral("报溢仓库：") : QStringLiteral("报损仓库："), this), 0, 0);
    grid->addWidget(comCk = keyedCombo(this, "comCk"), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("经 办 人："), this), 1, 0);
    grid->addWidget(comUser = keyedCombo(this, "comUser"), 1, 1);
    lay->addLayout(grid);
    stockform::addOkExitRow(*this, lay, btnOK, btnExit);
}

void TF_Bsby_Cx::FormActivate()
{
    fillQueryWarehouses(*comCk);
    // The handler list starts with an "all handlers" entry, which is selected, so by default the
    // handler does not narrow the query.
    fillUserCombo(*comUser, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    comUser->setCurrentIndex(0);
}

std::optional<StockDocQuery> TF_Bsby_Cx::ask(QWidget *parent, bool overflow)
{
    TF_Bsby_Cx dlg(overflow, parent);
    if (dlg.showModal() != QDialog::Accepted) return std::nullopt;
    return StockDocQuery{queryCondition(*dlg.comCk), QString(), queryCondition(*dlg.comUser)};
}
