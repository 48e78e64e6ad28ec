#pragma once
// The transfer's advanced query ("库存调拨高级查询"): a source warehouse, a
// receiving warehouse and a handler as further conditions of the query tab
// ("-1", the all items, sets none).
#include "ui/form.h"

#include <optional>

class KeyedCombo;

struct StockDocQuery {
    QString ckSn, ckIn, uSn; // "" none
};

class TF_Kcdb_Cx : public HvForm {
    Q_OBJECT
public:
    explicit TF_Kcdb_Cx(QWidget *parent = nullptr);
    static std::optional<StockDocQuery> ask(QWidget *parent);
    void FormActivate() override;
    StockDocQuery conditions() const;

    KeyedCombo *comCk, *comCk2, *comUser;
    QPushButton *btnOK, *btnExit;
};

// The warehouses of an advanced query: "所有仓库" and every warehouse, or
// only the operator's own (no all item) under the warehouse binding.
void fillQueryWarehouses(KeyedCombo &combo);
// The key of a query combo's item as a condition ("-1": none).
QString queryCondition(const KeyedCombo &combo);
