#pragma once
// The sales order ("销售订单" in the menu, captioned "商品销售"): entry of the
// current order with its customer, warehouse, handler, amounts and lines
// (grid edits, picker, line editor, barcode panel); the pending orders with
// their lines, audit and deletion; the audited orders with their delivered
// and remaining quantities, cancel of the audit and voiding. Built on the
// document-form kit (ui/doc_form); the rules are in sales/orders.h.
//
// Opened from the main window and kept.
#include "ui/dataset.h"
#include "ui/doc_form/doc_form.h"

class DataGrid;
class DocOrderQueryTab;
class DocPendingTab;
class KeyedCombo;
class QLineEdit;
class Report;
class TF_Spdd_Add;
struct PendingDoc;

class TF_Spdd : public DocForm {
    Q_OBJECT
public:
    explicit TF_Spdd(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;

    void updateBottomJe();
    void btnModiClick() override;

    QLineEdit *tkh, *tyfje, *tssje, *tnote, *tsn2, *tSptm;
    KeyedCombo *comCk, *comUser, *comJsfs, *comYhzh;
    QWidget *RzGroupBox_Btns, *RzPanel_Tm, *RzPanelKh;
    QPushButton *btnAddOld, *btnModi, *btnDel, *btnPrin, *btnCancel;
    DataGrid *cxGridView;
    DocPendingTab *pendingTab;
    DocOrderQueryTab *queryTab;
    Dataset qLsxssp{QStringLiteral("Q_Lsxssp")};

protected:
    int operatorLineCount() const override;
    QString saveRefusal() override;
    QString saveQuestion(bool audit) const override;
    Written writeDocument() override;
    bool printOnSave() const override;
    void newDocument() override { initTab(); }
    void openGridViewData(const QString &no) override;
    DocGoodsPicker *makePicker() override;
    void goodsPicked(const QString &no) override;

private:
    void buildEntryTab();
    void buildTabs();
    bool modifyPendingLine(const PendingDoc &d, qint64 lineId, const QString &gSn);
};

extern TF_Spdd *F_Spdd;
