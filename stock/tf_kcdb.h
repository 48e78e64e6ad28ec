#pragma once
// The stock transfer ("库存调拨"): entry of a transfer between a source and a
// receiving warehouse with its lines, barcode panel and printing; the
// pending transfers (lines, audit, deletion, date) and the audited ones
// (three views, cancel, prints) on the kit's tabs. Built on the
// document-form kit (ui/doc_form); the rules are in stock/stock_docs.h.
#include "stock/stock_form.h"
#include "stock/tf_kcdb_cx.h"
#include "ui/dataset.h"
#include "ui/doc_form/entry_controls.h"
#include "ui/doc_form/doc_form.h"

class DataGrid;
class DocEntryBar;
class DocHeaderFields;
class DocPendingTab;
class DocQueryTab;
class KeyedCombo;
class QAction;
class QLineEdit;
class Report;
class TF_Kcdb_Add;

class TF_Kcdb : public StockDocForm, public DocEntryControls {
    Q_OBJECT
public:
    explicit TF_Kcdb(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;

    void initTab();
    void setButtons();
    void btnModiClick();
    void printEntry(bool preview);
    // The transfer's printout: flag "1" the entry tab's document from the
    // form, "2" a stored document.
    bool setPrinPara(Report &rep, const QString &docNo, const QString &flag);

    QLineEdit *tSptm;
    KeyedCombo *comCk2;
    QWidget *RzPanel_Tm;
    QPushButton *btnCancel;
    QAction *btnPanelAdd, *btnPanelModi;
    DocPendingTab *pendingTab;
    DocQueryTab *queryTab;
    Dataset qDbsp{QStringLiteral("Q_Dbsp")};

    // "1" while a print from the entry tab runs: an activation meanwhile does not start a new document.
    QString skipActivate = QStringLiteral("0");

protected:
    int operatorLineCount() const override;
    QString saveRefusal() override;
    QString saveQuestion(bool audit) const override;
    // The entry document's header with its receiving warehouse.
    stockdocs::Head stockHead() const override;
    bool printOnSave() const override { return false; }
    void newDocument() override { initTab(); }
    void openGridViewData(const QString &no) override;
    DocGoodsPicker *makePicker() override;
    void goodsPicked(const QString &no) override;

private:
    void buildEntryTab();
    void fillReceiving();
    void setTabHooks();
    // The advanced query's conditions (cleared with a new document).
    StockDocQuery m_query;
};

extern TF_Kcdb *F_Kcdb;
