#pragma once
// The purchase order ("采购进货"): entry of the current order with its
// supplier, warehouse, handler, amounts and lines through the order picker,
// the line editor, barcode entry and in-place edits rounded once; the
// pending orders with their lines, header edit, audit and deletion (the
// kit's pending tab); the audited orders with their received and remaining
// quantities, cancel and voiding (purchase/order_query_tab.h). Built on the
// document-form kit (ui/doc_form); the rules are in purchase/orders.h.
//
// Opened from the main window and kept.
#include "ui/dataset.h"
#include "ui/doc_form/doc_form.h"

class DataGrid;
class DocPendingTab;
class KeyedCombo;
class DocOrderQueryTab;
class QLineEdit;
class QPushButton;
class Report;

class TF_Cgd : public DocForm {
    Q_OBJECT
public:
    explicit TF_Cgd(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void updateBottomJe();
    void btnAddNewClick();
    void btnModiClick() override;

    QLineEdit *tghs, *tyfje, *tsfje, *tnote, *tsn2;
    KeyedCombo *comCk, *comUser, *comJsfs, *comYhzh;
    QPushButton *btnAddOld, *btnAddNew, *btnModi, *btnDel, *btnPrin, *btnCancel;
    DataGrid *cxGridView;
    DocPendingTab *pendingTab;
    DocOrderQueryTab *queryTab;

    Dataset qJhsp{QStringLiteral("Q_Jhsp")};

    // The supplier taken for the order (curGhsSn).
    QString ghsSn() const;

protected:
    void entryOpened() override;
    int operatorLineCount() const override;
    void openGridViewData(const QString &no) override;
    QString saveRefusal() override;
    bool auditOnSave() const override;
    QString saveQuestion(bool audit) const override;
    Written writeDocument() override;
    bool printOnSave() const override;
    void newDocument() override { initTab(); }
    // The order picker, made for each use.
    DocGoodsPicker *makePicker() override;
    bool keepsPicker() const override { return false; }
    bool pickRefused() override;
    void goodsPicked(const QString &no) override;

private:
    void buildEntryTab();
    void buildTabs();
    void showLineButtons();
};

extern TF_Cgd *F_Cgd;
