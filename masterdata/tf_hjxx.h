#pragma once
// The storage-location list ("库位信息"), opened from the product dialogs.
// Its result is the location to select in the opener's drop-down ("确定";
// empty otherwise); the opener refills its list in any case.
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class QLineEdit;
class QPushButton;

class TF_HJxx : public HvForm {
    Q_OBJECT
public:
    explicit TF_HJxx(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void btnAddClick();
    void btnDeleClick();
    void btnOKClick();
    QString chosen() const { return m_chosen; }

    DataGrid *grid;
    QPushButton *btnAdd, *btnDele, *btnOK, *btnExit;

private:
    QString m_chosen;
};

// Opens the location list for the opener's drop-down and refills it
// afterwards, selecting the location chosen (or keeping the one before).
void pickLocationInto(KeyedCombo &combo, QWidget *parent = nullptr);
