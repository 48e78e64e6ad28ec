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
class DocPendingTab;
class DocQueryTab;
class KeyedCombo;
class QLineEdit;
class QPushButton;
class Report;
class TF_Cgth_Add;

class TF_Cgth : public DocForm {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget *parent = nullptr);

    // The receipt the next showing returns whole ("" a new return).
    void setWholeReturn(const QString &receiptNo) { zdthDjh = receiptNo; }

    void FormActivate() override;
    void FormClose() override;

    void loadWholeReturn();
    void updateBottomJe();
    void setButtons();

    void btnModiClick() override;
    void btnDelClick();
    void btnOKClick() { runSave(); }
    // "整单退货": the purchase query, whose chosen receipt is returned whole.
    void btnZdthClick();

    QLineEdit *tghs, *tyfje, *tsfje, *tnote, *tfpno, *tfpje;
    KeyedCombo *comCk, *comUser, *comYhzh;
    QPushButton *btnAddOld, *btnModi, *btnDel, *btnPrin, *btnCancel, *btnZdth;
    DataGrid *cxGridView;
    DocPendingTab *pendingTab;
    DocQueryTab *queryTab;

    Dataset qThsp{QStringLiteral("Q_Thsp")};

    QString ghsSn() const;
    // The receipt being returned whole ("" none).
    QString zdthDjh;

protected:
    QDate newEntryDate() const override;
    void entryOpened() override;
    int operatorLineCount() const override;
    QString saveRefusal() override;
    bool askBeforeSave(bool audit, Prompter &ask) override;
    QString saveQuestion(bool audit) const override;
    Written writeDocument() override;
    bool printOnSave() const override { return false; }
    void newDocument() override { initTab(); }
    void openGridViewData(const QString &no) override;
    bool pickRefused() override;
    DocGoodsPicker *makePicker() override;
    void goodsPicked(const QString &no) override;

private:
    void buildEntryTab();
    void buildTabs();
    QString m_wholeLoaded; // the receipt whose lines were copied in this hand-off
};

extern TF_Cgth *F_Cgth;
