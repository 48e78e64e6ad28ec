#pragma once
// The cash-in and cash-out dialogs (TF_Xjyh_Jk, TF_Xjyh_Ck): one pending
// voucher on one account, added or changed, printed before saving.
#include "ui/form.h"

class KeyedCombo;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

enum class DialogMode { Add, Modify };

class CashInOutDialog : public HvForm {
    Q_OBJECT
public:
    // rowId: the pending journal row changed in Modify mode.
    CashInOutDialog(bool cashIn, DialogMode mode, qlonglong rowId, QWidget *parent);
    void FormActivate() override;
    void btnOKClick();
    void btnPrintClick();
    // The number saved by an Add ("" after a Modify or without a save).
    QString savedNumber() const { return m_saved; }

    KeyedCombo *comZh, *comUser;
    QLineEdit *tje, *tnote;
    QDateEdit *dateFs;
    QPushButton *btnOK, *btnPrint, *btnExit;

private:
    bool m_in;
    DialogMode m_mode;
    qlonglong m_rowId;
    QString m_saved;
};
