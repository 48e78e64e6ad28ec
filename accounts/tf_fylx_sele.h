#pragma once
// "类型设置": a new type (typeId 0) or the name and note of one.
#include "accounts/expenses.h"
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Fylx_Sele : public HvForm {
    Q_OBJECT
public:
    TF_Fylx_Sele(RecordSide side, qlonglong typeId, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLineEdit *tname, *tnote;
    QPushButton *btnOK, *btnExit;

private:
    RecordSide m_side;
    qlonglong m_id;
    QString m_seen; // the stamp of the type as shown
};
