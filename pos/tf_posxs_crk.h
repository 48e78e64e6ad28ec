#pragma once
// POS 出入款管理: the cash cashiers put into the drawer or took out of it
// outside of sales, for a period and a cashier, and a record added from the
// back office (TF_Posxs_Crk_Add, by kind). Kept once created.
#include "ui/dataset.h"
#include "ui/form.h"
#include "ui/query_form/query_form.h"

class QLabel;
class QLineEdit;

class TF_Posxs_Crk : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Crk(QWidget *parent = nullptr);

    void btnSearchClick();
    void addRecord(bool in);
    void btn_PrinClick();

    Dataset Q_Poscrk{QStringLiteral("Q_Poscrk")};
    Period period;
    KeyedCombo *comAdmin;
    DataGrid *cxGrid1View;

protected:
    void activate() override;
};

// 入款 or 出款 from the back office: the number is drawn when the record is
// stored; the record carries the chosen cashier, today's date and the time.
class TF_Posxs_Crk_Add : public HvForm {
    Q_OBJECT
public:
    // in: a cash-in record (RK), else cash out (CK).
    explicit TF_Posxs_Crk_Add(bool in, QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();
    // The number stored, "" while nothing was.
    QString saved() const { return m_saved; }

    QLabel *gldjh;
    QLineEdit *tje;
    KeyedCombo *comAdmin;
    QPushButton *btnOK, *btnCancel;

private:
    bool m_in;
    QString m_saved;
};

inline TF_Posxs_Crk *F_Posxs_Crk = nullptr;
