#pragma once
// The recalculation ("重新计算结存数据"): walks the ledger of every pair of a
// warehouse (or every one) from a date, pair by pair, with its progress and
// 取消. Created for one use from the stock check list.
#include "ui/form.h"

class KeyedCombo;
class QDateEdit;
class WorkProgress;

class TF_Kccx_Js : public HvForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Js(QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();
    void reject() override;

    QDateEdit *tdate;
    KeyedCombo *comCk;
    QPushButton *btnOK, *btnExit;
    WorkProgress *progress;
};
