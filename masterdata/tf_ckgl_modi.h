#pragma once
// "修改仓库": the warehouse of the list's focused row.
#include "masterdata/warehouse_dialog.h"

class TF_Ckgl_Modi : public WarehouseDialog {
    Q_OBJECT
public:
    TF_Ckgl_Modi(const QString &code, QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();

private:
    QString m_code;
    QString m_seen; // the stamp of the row as shown
};
