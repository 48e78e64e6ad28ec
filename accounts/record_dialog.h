#pragma once
// The expense and income dialogs (TF_Fyjsr_Add "费用信息", TF_Fyjsr_Add1
// "收入信息"): one pending record, added or changed; "打印(F4)" saves first and
// hands back the record to print.
#include "accounts/cash_in_out_dialog.h"
#include "accounts/expenses.h"

class RecordDialog : public HvForm {
    Q_OBJECT
public:
    RecordDialog(RecordSide side, DialogMode mode, qlonglong rowId, QWidget *parent);
    void FormActivate() override;
    void btnOKClick();
    void btnPrintClick();
    void btnTypeClick();
    void deptChosen(int index);
    void fillTypes();

    // The number saved ("" without a save) and, after "打印(F4)", the id of
    // the record to print.
    QString savedNumber() const { return m_saved; }
    qlonglong printId() const { return m_printId; }

    KeyedCombo *comLx, *comUser, *comZh, *comDept;
    QLineEdit *tje, *tnote;
    QDateEdit *dateFs;
    QPushButton *btnType, *btnOK, *btnPrint, *btnExit;

private:
    bool save();
    RecordSide m_side;
    DialogMode m_mode;
    qlonglong m_rowId;
    QString m_saved;
    qlonglong m_printId = 0;
    bool m_refilling = false;
};
