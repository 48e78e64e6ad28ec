#pragma once
// The partner picker of the statistics windows: trading partners that are
// not disabled and, where the window deals with departments too, every
// department under the code "d" + de_sn with its name. Typing in the find
// box filters the loaded rows (name and short code, suppliers also their
// code); "确定(F5)" or a double click chooses, "退出(Esc)" leaves.
#include "masterdata/partners.h"
#include "ui/dataset.h"
#include "ui/form.h"
#include "ui/query_form/query_form.h"

class DataGrid;
class QLineEdit;
class QPushButton;

class TF_PartnerPick : public HvForm {
    Q_OBJECT
public:
    TF_PartnerPick(PartnerKind kind, bool departments, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    // The chosen partner, after an accepted showing.
    QueryPartner chosen() const { return m_chosen; }

    QLineEdit *tFind;
    DataGrid *grid;
    QPushButton *btnOK, *btnExit;
    Dataset rows;

private:
    void filter();
    PartnerKind m_kind;
    bool m_departments;
    QueryPartner m_chosen;
};

// A picker for QueryForm::setPartnerPicker.
QueryPartnerPicker statsPartnerPicker(PartnerKind kind, bool departments);
