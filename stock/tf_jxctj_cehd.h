#pragma once
// The cost difference repair ("进销存差额核对"): for the summary's rows whose
// cost difference shows, the ledger walked again at cost from a date, pair
// by pair, with its progress and 取消. Created for one use with the
// summary's rows; answers true when it ran (the summary searches again).
#include "ui/form.h"
#include "ui/query_form/query_args.h"

class KeyedCombo;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class WorkProgress;

class TF_Jxctj_Cehd : public HvForm {
    Q_OBJECT
public:
    explicit TF_Jxctj_Cehd(const CostDifferenceRows &rows = {}, QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();
    void reject() override;
    bool ran() const { return m_ran; }

    QLineEdit *tmsg;
    QDateEdit *tdate;
    KeyedCombo *comCk;
    QComboBox *comFw;
    QCheckBox *chkXg, *chkZero;
    QPushButton *btnOK, *btnExit;
    WorkProgress *progress;

private:
    CostDifferenceRows m_rows;
    bool m_ran = false;
};
