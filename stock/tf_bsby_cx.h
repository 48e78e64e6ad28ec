#pragma once
// The damage and overflow advanced query ("库存报损查询" / "库存报溢查询"):
// a warehouse and a handler as further conditions of the query tab.
#include "stock/tf_kcdb_cx.h"

class TF_Bsby_Cx : public HvForm {
    Q_OBJECT
public:
    TF_Bsby_Cx(bool overflow, QWidget *parent = nullptr);
    static std::optional<StockDocQuery> ask(QWidget *parent, bool overflow);
    void FormActivate() override;

    KeyedCombo *comCk, *comUser;
    QPushButton *btnOK, *btnExit;
};
