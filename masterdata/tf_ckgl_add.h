#pragma once
// "增加仓库": a new warehouse with its operators.
#include "masterdata/warehouse_dialog.h"

class TF_Ckgl_Add : public WarehouseDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Add(QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();
};
