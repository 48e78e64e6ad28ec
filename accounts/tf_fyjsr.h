#pragma once
// "费用及收入": the expense and income window (kept). Tab 1 lists the pending
// records and opens the record dialogs; tab 2 lists the audited expense and
// income rows of every writer (明细表) or sums them per type and department
// (汇总表) and cancels audits.
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TF_Fyjsr : public HvForm {
    Q_OBJECT
public:
    explicit TF_Fyjsr(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void runQuery();
    void query1();
    void query2();
    void checkDj(const QString &djh);
    void btnAddFyClick();
    void btnAddSrClick();
    void btnModiClick();
    void btnDeleClick();
    void btnCheckAllClick();
    void checkOneClick();
    void btnUnCheckClick();
    void btnView1Click();
    void btnView2Click();
    void btnExport1Click();
    void btnPrint1Click();
    void btnExport2Click();
    void btnPrint2Click();
    void showPanel(bool detail);

    QTabWidget *cxPageControl;
    QWidget *cxTab1, *cxTab2, *RzPanel_Mx, *RzPanel_Hz;
    DataGrid *cxGrid2, *cxGrid1, *cxGrid3;
    QDateEdit *dateBegin1, *dateEnd1, *dateBegin2, *dateEnd2;
    KeyedCombo *comLx1, *comDept1, *comLx2, *comDept2;
    QLineEdit *tkey2;
    QRadioButton *rbMx, *rbHz;
    QPushButton *btnDate1, *btnSearch1, *btnAddFy, *btnAddSr, *btnModi, *btnDele, *btnCheckAll, *btnView1, *btnExport1,
        *btnPrint1, *btnExit1;
    QPushButton *btnDate2, *btnSearch2, *btnUnCheck, *btnView2, *btnExport2, *btnPrint2, *btnExit2;
    QAction *actCheck, *actUnCheck;

private:
    void afterDialog(const QString &saved, qlonglong printId, bool audit);
    bool m_activating = false;
};

extern TF_Fyjsr *F_Fyjsr;
