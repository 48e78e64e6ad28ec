#pragma once
// 进销存明细: every stock-ledger row of a period with the document that made
// it, stock before and after; preview and cancel of that document.
#include "reports/ledger_query_form.h"

class QPushButton;

class TF_Jxcmx : public LedgerQueryForm {
    Q_OBJECT
public:
    explicit TF_Jxcmx(QWidget *parent = nullptr);
    // Opens for one product (from the current stock): an exact search on its
    // code, its name in the caption.
    void setProduct(const QString &gSn, const QString &gName);

    void btnSearch1Click();
    void btnChakan2Click();
    void btn_UnChkClick();

    Dataset &Q_Jxcmx = rows;
    QCheckBox *chkQcjz = nullptr, *chkZero = nullptr;
    QPushButton *btnSearch1 = nullptr, *btnChakan2 = nullptr, *btn_UnChk = nullptr, *btn_Prin = nullptr,
                *btn_Export = nullptr, *btn_Exit = nullptr;

protected:
    void activate() override;
};

extern TF_Jxcmx *F_Jxcmx;
