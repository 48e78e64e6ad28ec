#pragma once
// "类型": the expense or the income types, opened from the record dialogs.
#include "accounts/expenses.h"
#include "ui/form.h"

class DataGrid;
class QPushButton;

class TF_Fylx : public HvForm {
    Q_OBJECT
public:
    TF_Fylx(RecordSide side, QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void reopen();

    DataGrid *grid;
    QPushButton *btnAdd, *btnModi, *btnDele, *btnExit;

private:
    RecordSide m_side;
};
