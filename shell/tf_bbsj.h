#pragma once
// The report template list ("报表设计"): the catalogue of templates by group,
// opening a template in the report designer, and resetting the catalogue to
// its default rows.
#include "ui/form.h"

class DataGrid;
class QComboBox;
class QPushButton;

// The group number the catalogue stores for each item of the group filter
// ("所有类型" is -1: every group).
int bbsjGroupOfFilter(int index);

class TF_Bbsj : public HvForm {
    Q_OBJECT
public:
    explicit TF_Bbsj(QWidget *parent = nullptr);
    void FormShow() override;
    void FormClose() override;

    void loadList();
    void btnDesignClick();
    void btnReadClick();

    QComboBox *cbLx;
    DataGrid *grid;
    QPushButton *btnDesign, *btnRead, *btnExit;
};
