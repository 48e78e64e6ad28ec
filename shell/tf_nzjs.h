#pragma once
// "数据结算": closes the books up to a date after a verified backup, in one
// transaction, and lists the statistics of every settlement.
#include "ui/form.h"

class DataGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

class TF_Nzjs : public HvForm {
    Q_OBJECT
public:
    explicit TF_Nzjs(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btn_OKClick();
    void btnDeleClick();
    void btnExportClick();

    QDateEdit *dateCg;
    QLabel *lblHint, *lblStage;
    QCheckBox *chkBackup;
    DataGrid *grid;
    QPushButton *btn_OK, *btnDele, *btnExport, *btnExit;
};
