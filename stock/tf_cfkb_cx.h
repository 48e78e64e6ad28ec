#pragma once
// The split and bundle advanced query ("拆分/捆绑查询"): a warehouse and a
// handler as further conditions of both query tabs. Leaving it with Esc
// applies the chosen conditions as well.
#include "stock/tf_kcdb_cx.h"
#include "ui/form.h"

class KeyedCombo;
class QLabel;

class TF_Cfkb_Cx : public HvForm {
    Q_OBJECT
public:
    TF_Cfkb_Cx(bool bundle, QWidget *parent = nullptr);
    // The conditions chosen, however the dialog was left.
    static StockDocQuery ask(QWidget *parent, bool bundle);
    void FormActivate() override;

    QLabel *ckname;
    KeyedCombo *comCk, *comUser;
    QPushButton *btnOK, *btnExit;
};
