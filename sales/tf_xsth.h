#pragma once
// The sales return ("销售退货"): entry of the current return with its
// customer, warehouse, handler, amounts and lines (picker, line editor,
// barcode panel); the whole return of an audited sale handed over by the
// sales form, or chosen through the sales document query (F7); save with
// audit on save; the pending returns with audit, lines and deletion; the
// audited returns in three views with cancel. Built on the document-form
// kit (ui/doc_form); the rules are in sales/sales_returns.h.
//
// Opened from the main window and kept; its argument may name a sale to
// return whole.
#include "ui/dataset.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/doc_tabs.h"

class DataGrid;
class DocPendingTab;
class DocQueryTab;
class KeyedCombo;
class QLineEdit;
class Report;
class TF_Xsth_Add;

class TF_Xsth : public DocForm {
    Q_OBJECT
public:
    explicit TF_Xsth(QWidget *parent = nullptr);

    // The sale the next showing returns whole ("" a new return).
    void setWholeReturn(const QString &saleNo) { zdthDjh = saleNo; }

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void loadWholeReturn();
    void updateBottomJe();
    void btnModiClick() override;
    // "整单退货(F7)": a sale chosen through the sales document query.
    void btnZdthClick();

    QLineEdit *tkh, *tyfje, *tssje, *tnote, *tfpno, *tfpje, *tSptm;
    KeyedCombo *comCk, *comUser, *comYhzh;
    QPushButton *btnAddOld, *btnModi, *btnDel, *btnPrin, *btnCancel, *btnZdth;
    DataGrid *cxGridView;
    DocPendingTab *pendingTab;
    DocQueryTab *queryTab;
    Dataset qXsth{QStringLiteral("Q_Xsth")};

    QString khSn() const;
    // The sale being returned whole ("" none).
    QString zdthDjh;

protected:
    QDate newEntryDate() const override;
    int operatorLineCount() const override;
    void openGridViewData(const QString &no) override;
    QString saveRefusal() override;
    QString saveQuestion(bool audit) const override;
    Written writeDocument() override;
    void newDocument() override { initTab(); }
    DocGoodsPicker *makePicker() override;
    bool pickRefused() override;
    void f2OnPendingTab() override;

private:
    void buildEntryTab();
    void buildTabs();
    QString m_wholeLoaded; // the sale whose lines were copied in this hand-off
};

extern TF_Xsth *F_Xsth;
