#pragma once
// "现金银行": the cash and bank ledger window (kept). Tab 1 lists the pending
// vouchers and opens the voucher dialogs; tab 2 lists the audited journal
// (明细表) or sums it per account (汇总表), cancels audits and recalculates.
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

class TF_Xjyh : public HvForm {
    Q_OBJECT
public:
    explicit TF_Xjyh(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void runQuery();   // the query of the tab shown
    void query1();
    void query2();
    void checkDj(const QString &djh); // audit of one voucher
    void btnCheckClick();
    void btnViewClick();
    void btnCkClick();
    void btnJkClick();
    void btnZzClick();
    void btnModiClick();
    void btnDeleClick();
    void btnQcjzClick();
    void btnExport1Click();
    void btnPrint1Click();
    void btnRecalcClick();
    void btnUnCheckClick();
    void btnExport2Click();
    void btnPrint2Click();
    void showPanel(bool detail);

    QTabWidget *cxPageControl;
    QWidget *cxTab1, *cxTab2, *RzPanel_Mx, *RzPanel_Hz;
    DataGrid *cxGrid2, *cxGrid3, *cxGrid1;
    QDateEdit *dateBegin1, *dateEnd1, *dateBegin2, *dateEnd2;
    KeyedCombo *comZh1, *comZh2;
    QLineEdit *tkey1, *tkey2;
    QRadioButton *rbMx, *rbHz;
    QPushButton *btnDate1, *btnSearch1, *btnView, *btnCk, *btnJk, *btnZz, *btnModi, *btnDele, *btnCheck, *btnQcjz,
        *btnExport1, *btnPrint1, *btnExit1;
    QPushButton *btnDate2, *btnSearch2, *btnRecalc, *btnUnCheck, *btnExport2, *btnPrint2, *btnExit2;
    QAction *actCheck, *actUnCheck;

private:
    void afterNewVoucher(const QString &djh);
    bool m_activating = false;
};

extern TF_Xjyh *F_Xjyh;
