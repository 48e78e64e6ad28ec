/*
 * Builds the warehouse and handler query dialog; only the warehouse caption depends on bundle. ask
 * shows it modally, ignores how it was closed, and turns both lists into conditions with
 * queryCondition.
 */
#include "stock/tf_cfkb_cx.h"
#include "books/combos.h"
#include "ui/keyed_combo.h"
#include "stock/stock_form.h"
#include "ui/widget_kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Cfkb_Cx::TF_Cfkb_Cx(bool bundle, QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Cfkb_Cx"));
    setWindowTitle(QStringLiteral("拆分/捆绑查询"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    ckname = labelNamed(this, "ckname");
    ckname->setText(bundle ? QStringLiteral("捆绑仓库：") : QStringLiteral("拆分仓库："));
    grid->addWidget(ckname, 0, 0);
    grid->addWidget(comCk = keyedCombo(this, "comCk"), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("经 办 人："), this), 1, 0);
    grid->addWidget(comUser = keyedCombo(this, "comUser"), 1, 1);
    lay->addLayout(grid);
    stockform::addOkExitRow(*this, lay, btnOK, btnExit);
    resize(252, 145);
}

void TF_Cfkb_Cx::FormActivate()
{
    // The first warehouse entry is chosen by default, if there is one.
    fillQueryWarehouses(*comCk);
    if (comCk->count() > 0) comCk->setCurrentIndex(0);
    fillUserCombo(*comUser, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    // Index 0 is chosen without a count check, after the fill with the all-handlers caption.
    comUser->setCurrentIndex(0);
}

StockDocQuery TF_Cfkb_Cx::ask(QWidget *parent, bool bundle)
{
    TF_Cfkb_Cx dlg(bundle, parent);
    dlg.showModal();
    // The middle condition is always empty; only the warehouse and the handler are returned.
    return StockDocQuery{queryCondition(*dlg.comCk), QString(), queryCondition(*dlg.comUser)};
}
