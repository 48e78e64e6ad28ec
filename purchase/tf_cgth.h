#pragma once
// The purchase return ("采购退货"): entry of the current return with its
// supplier, warehouse, handler, amounts and lines through the return
// picker and line editor; the whole return of an audited receipt handed
// over by the receipt form; the pending returns with audit and deletion;
// the audited returns with cancel. Built on the document-form kit
// (ui/doc_form); the rules are in purchase/returns.h.
//
// Opened from the main window and kept; its argument may name a receipt
// to return whole.
#include "ui/dataset.h"
#include "ui/doc_form/doc_form.h"

class DataGrid;
class DocEntryBar;
class KeyedCombo;
class QLineEdit;
class QPushButton;
class Report;
class TF_Cgth_Add;

class TF_Cgth : public DocForm {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget *parent = nullptr);
    ~TF_Cgth() override;

    // The receipt the next showing returns whole ("" a new return).
    void setWholeReturn(const QString &receiptNo) { zdthDjh = receiptNo; }

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void initTab();
    void loadWholeReturn();
    void updateBottomJe();
    void setButtons();

    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick() { runSave(); }

    // Pending tab.
    void btnSearch2Click();
    void setShspList();
    void checkSelected();
    void checkAll();
    void deleteSelected();
    void pendingDeleteLine();
    // Query tab.
    void btnSearch3Click();
    void unCheckSelected();

    DocEntryBar *entry;
    QLineEdit *tghs, *tyfje, *tsfje, *tnote, *tfpno, *tfpje;
    KeyedCombo *comCk, *comUser, *comYhzh;
    QPushButton *btnAddOld, *btnModi, *btnDel, *btnPrin, *btnCancel;
    DataGrid *cxGridView;
    // Pending tab.
    DataGrid *cxGrid2View, *cxGrid3View;
    QPushButton *btnSearch2, *btn_Check, *btn_CheckAll, *btn_Dele, *btnDele;
    // Query tab.
    DataGrid *cxGrid1View;
    QPushButton *btnSearch3, *btn_UnChk;

    Dataset qThsp{QStringLiteral("Q_Thsp")}, qShdj{QStringLiteral("Q_Shdj")}, qShsp{QStringLiteral("Q_Shsp")},
        qThd{QStringLiteral("Q_Thd")};

    QString ghsSn() const;
    // The receipt being returned whole ("" none).
    QString zdthDjh;

protected:
    int operatorLineCount() const override;
    void saveDocument() override;
    void openGridViewData(const QString &no) override;
    void tabShown(int index) override;
    void f2OnEntryTab() override { btnAddOldClick(); }
    void f2OnPendingTab() override { btnSearch2Click(); }
    void formPrintVars(Report &rep) override;

private:
    void buildEntryTab();
    void buildPendingTab();
    void buildQueryTab();
    TF_Cgth_Add &picker();

    TF_Cgth_Add *m_picker = nullptr;
    QString m_wholeLoaded; // the receipt whose lines were copied in this hand-off
};

extern TF_Cgth *F_Cgth;
