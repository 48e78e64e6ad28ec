#pragma once
// The stocktake ("库存盘点"): entry of a count sheet of one warehouse, one
// line per batch with its book quantity frozen when the line is made, the
// totals over every operator's lines of the number; the pending sheets
// (lines, the guarded audit, deletion, date) and the audited ones
// (documents and lines, cancel, the bulk cancel of everything after the
// last stocktake, prints) on the kit's tabs. Built on the document-form kit
// (ui/doc_form); the rules are in stock/stocktake.h.
#include "stock/stocktake.h"
#include "ui/dataset.h"
#include "ui/doc_form/entry_controls.h"
#include "ui/doc_form/doc_form.h"

class DataGrid;
class DocEntryBar;
class DocHeaderFields;
class DocPendingTab;
class DocQueryTab;
class KeyedCombo;
class QLabel;
class QLineEdit;

class TF_Kcpd : public DocForm, public DocEntryControls {
    Q_OBJECT
public:
    explicit TF_Kcpd(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;

    void initTab();
    // The totals of every operator's lines and the entry buttons.
    void updateBottomJe();
    void btnModiClick();
    // "取消盘点之后的全部单据".
    void cancelAfterLastStocktake();

    QLabel *tkcsl, *tpdsl;
    QPushButton *btnCancel, *btn_CancelAfter;
    DocPendingTab *pendingTab;
    DocQueryTab *queryTab;
    Dataset qKcpdsp{QStringLiteral("Q_Kcpdsp")};

protected:
    int operatorLineCount() const override;
    QString saveRefusal() override;
    QString saveQuestion(bool audit) const override;
    Written writeDocument() override;
    bool printOnSave() const override { return false; }
    void newDocument() override { initTab(); }
    void openGridViewData(const QString &no) override;
    // The stocktake picker, made for each use.
    DocGoodsPicker *makePicker() override;
    bool keepsPicker() const override { return false; }

private:
    stocktake::Head entryHead() const;
    void buildEntryTab();
    void setTabHooks();
};

extern TF_Kcpd *F_Kcpd;
