/*
 * Provides the transfer's advanced query dialog, with source and receiving warehouse combos and a
 * handler combo. ask shows it modally and returns the three conditions only when it is accepted.
 * The warehouse filling and the "-1" to empty mapping are free functions, shared by both warehouse
 * combos and by the handler combo.
 */
#include "stock/tf_kcdb_cx.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "ui/keyed_combo.h"
#include "stock/stock_form.h"
#include "ui/widget_kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void fillQueryWarehouses(KeyedCombo &combo)
{
    combo.clear();
    // The binding applies only when csCgyh is "1" and the operator's role is not kAdminRole; the
    // administrator always sees every warehouse.
    const bool bound = csCgyh == QLatin1String("1") && roleSn != kAdminRole;
    ResultSet rs;
    if (bound) {
        // Only warehouses whose ck_asn lists the operator, passed as adminSn, are offered, and
        // there is no all item.
        rs = openSelect(QStringLiteral("select ck_name,ck_sn from jxc_ckxx where %1 order by id").arg(operatorListedIn(QStringLiteral("ck_asn"))),
                        {adminSn});
    } else {
        combo.addKeyed(QStringLiteral("所有仓库"), QStringLiteral("-1"));
        rs = openSelect(QStringLiteral("select ck_name,ck_sn from jxc_ckxx order by id"));
    }
    for (int r = 0; r < rs.rowCount(); ++r) combo.addKeyed(rs.text(r, 0), rs.text(r, 1));
    // Index 0 is "所有仓库" when unbound, or the operator's first warehouse when bound.
    combo.setCurrentIndex(0);
}

QString queryCondition(const KeyedCombo &combo)
{
    const QString k = combo.currentKey();
    // Example: the all item's key "-1" gives "", which the query treats as no condition; a key
    // "03" stays "03".
    return k == QLatin1String("-1") ? QString() : k;
}

TF_Kcdb_Cx::TF_Kcdb_Cx(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Kcdb_Cx"));
    setWindowTitle(QStringLiteral("库存调拨高级查询"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("调出仓库："), this), 0, 0);
    grid->addWidget(comCk = keyedCombo(this, "comCk"), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("调入仓库："), this), 1, 0);
    grid->addWidget(comCk2 = keyedCombo(this, "comCk2"), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("经 办 人："), this), 2, 0);
    grid->addWidget(comUser = keyedCombo(this, "comUser"), 2, 1);
    lay->addLayout(grid);
    stockform::addOkExitRow(*this, lay, btnOK, btnExit);
}

void TF_Kcdb_Cx::FormActivate()
{
    fillQueryWarehouses(*comCk);
    fillQueryWarehouses(*comCk2);
    // The handler list has its own all item, selected by default.
    fillUserCombo(*comUser, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    comUser->setCurrentIndex(0);
}

// The order matches StockDocQuery: source warehouse, receiving warehouse, handler.
StockDocQuery TF_Kcdb_Cx::conditions() const { return {queryCondition(*comCk), queryCondition(*comCk2), queryCondition(*comUser)}; }

std::optional<StockDocQuery> TF_Kcdb_Cx::ask(QWidget *parent)
{
    TF_Kcdb_Cx dlg(parent);
    // A cancelled dialog gives no value, so the caller keeps its previous conditions.
    if (dlg.showModal() != QDialog::Accepted) return std::nullopt;
    return dlg.conditions();
}
