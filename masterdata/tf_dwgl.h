#pragma once
// The unit list ("单位管理"), opened from the unit drop-downs of the product
// and auxiliary-unit dialogs. Its result is the unit to select in the
// opener's drop-down (empty: keep the selection); the opener refills its
// list in any case, since units may have been added or deleted.
#include "ui/form.h"

class DataGrid;
class QPushButton;

class TF_Dwgl : public HvForm {
    Q_OBJECT
public:
    // caller: "spxxgl_add", "spxxgl_modi" (a new unit is selected at once) or
    // "spxxgl_dw" (only "确定" selects).
    explicit TF_Dwgl(const QString &caller = {}, QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void btnAddClick();
    void btnDeleClick();
    void btnOKClick();
    QString chosen() const { return m_chosen; }

    DataGrid *grid;
    QPushButton *btnAdd, *btnDele, *btnOK, *btnExit;

private:
    QString m_caller;
    QString m_chosen;
};

// Opens the unit list for the opener's drop-down and refills it afterwards,
// selecting the unit chosen there (or keeping the text selected before).
void pickUnitInto(class KeyedCombo &combo, const QString &caller, QWidget *parent = nullptr);
