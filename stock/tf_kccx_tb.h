#pragma once
// The synchronisation ("库存同步"): one side of every listed pair set to the
// other by the chosen mode, pair by pair, with its progress and 取消.
// Created for one use from the stock check list with the list's conditions.
#include "engine/stock_repair.h"
#include "ui/form.h"

class QComboBox;
class WorkProgress;

class TF_Kccx_Tb : public HvForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Tb(const RepairSelect &list = {}, QWidget *parent = nullptr);

    void btnOKClick();
    void reject() override;

    QComboBox *comFs;
    QPushButton *btnOK, *btnExit;
    WorkProgress *progress;

private:
    RepairSelect m_list;
    bool m_separate;
};
