#pragma once
// 进销存汇总: per product, the stock at the start of a period, what came in,
// what went out and the stock at its end, at the ledger's amounts or at cost.
#include "reports/ledger_query_form.h"

class QPushButton;

class TF_Jxchz : public LedgerQueryForm {
    Q_OBJECT
public:
    explicit TF_Jxchz(QWidget *parent = nullptr);

    void btnSearch1Click();
    void btn_JgtbClick();

    Dataset &Q_Jxchz = rows;
    QCheckBox *chkBq = nullptr, *chkCbj = nullptr;
    QPushButton *btnSearch1 = nullptr, *btn_Jgtb = nullptr, *btn_Prin = nullptr, *btn_Export = nullptr,
                *btn_Exit = nullptr;

protected:
    void activate() override;
    void applyRules() override;

private:
    // Shows the difference band and its button (the cost view with cs_cs023).
    void showDifference(bool on);
};

extern TF_Jxchz *F_Jxchz;
