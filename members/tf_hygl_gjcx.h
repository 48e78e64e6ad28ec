#pragma once
// Advanced criteria of the member list ("高级查询"): each ticked box adds one
// condition to the list's search.
#include "members/card_services.h"
#include "ui/form.h"

#include <optional>

class KeyedCombo;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TF_Hygl_Gjcx : public HvForm {
    Q_OBJECT
public:
    explicit TF_Hygl_Gjcx(QWidget *parent = nullptr);
    // The criteria after "确定"; empty when cancelled.
    std::optional<members::AdvancedCriteria> criteria() const { return m_criteria; }
    void btnOKClick();

    QCheckBox *chkYh, *chkJf, *chkZje, *chkZhje, *chkSr, *chkJrrq, *chkDqrq, *chkZjhm, *chkAddress;
    KeyedCombo *comYh;
    QComboBox *comJf, *comZje, *comZhje;
    QLineEdit *tjf, *tzje, *tzhje, *tzjhm, *taddress;
    QDateEdit *tsr1, *tsr2, *tjrrq1, *tjrrq2, *tdqrq1, *tdqrq2;
    QPushButton *btnOK, *btnCancel;

private:
    std::optional<members::AdvancedCriteria> m_criteria;
};
