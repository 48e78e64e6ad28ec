#pragma once
// Damage and overflow ("商品报损/报溢"): one form for both kinds. The entry
// tab has no kind until one is chosen; kind and warehouse stay fixed while
// the document has lines, and the document's number and tables follow the
// kind. Built on the document-form kit (ui/doc_form); the rules are in
// stock/stock_docs.h.
#include "stock/stock_form.h"
#include "stock/tf_kcdb_cx.h"
#include "ui/dataset.h"
#include "ui/doc_form/entry_controls.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/doc_tabs.h"

class DataGrid;
class DocEntryBar;
class DocHeaderFields;
class DocPendingTab;
class DocQueryTab;
class KeyedCombo;
class QComboBox;
class QLabel;
class QLineEdit;
class Report;

class TF_Bsby : public StockDocForm, public DocEntryControls {
    Q_OBJECT
public:
    explicit TF_Bsby(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;

    void initTab();
    void setButtons();
    // A kind chosen in comDjlx (0 damage, 1 overflow).
    void comDjlxChange();
    void btnModiClick();
    void printEntry(bool preview);
    bool setPrinPara(Report &rep, const QString &docNo, const QString &flag);
    // The kind chosen ("" none).
    const DocKind *chosenKind() const;

    QComboBox *comDjlx, *comType;
    QLabel *LabelTitle, *LabelRq;
    QPushButton *btnCancel;
    DocPendingTab *pendingTab; // pending documents of both kinds
    DocQueryTab *queryBs, *queryBy; // by the kind chosen in comType
    Dataset qBsby{QStringLiteral("Q_Bsby")};

protected:
    int operatorLineCount() const override;
    QString saveRefusal() override;
    QString saveQuestion(bool audit) const override;
    bool printOnSave() const override { return false; }
    void newDocument() override { initTab(); }
    void openGridViewData(const QString &no) override;
    void tabShown(int index) override;
    // The picker of the chosen kind, made for each use.
    DocGoodsPicker *makePicker() override;
    bool keepsPicker() const override { return false; }
    bool pickRefused() override;

private:
    void buildEntryTab();
    void applyColumns();
    // The tabs' hooks for one kind, or (nullptr) for the kind of each
    // document's number.
    DocTabHooks tabHooks(const DocKind *fixed);
    StockDocQuery m_query; // the advanced query's conditions (cleared when the query tab is entered)
};

extern TF_Bsby *F_Bsby;
