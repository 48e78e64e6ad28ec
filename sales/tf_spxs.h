#pragma once
// The sales outbound document ("商品销售", with check-out on "复核出库"):
// entry of the current sale with its customer, header, whole-document
// discount, lines (grid edits, picker, editor, barcode panel), totals,
// save with its questions, audit on save and print on save; the pending
// sales (the till's never listed) with their audit, lines and gifts; the
// audited sales in three views with cancel, whole return, continuous print
// and the list prints. Built on the document-form kit (ui/doc_form); the
// rules are in sales/sales_docs.h.
//
// Opened from the main window and kept; its result (a QVariantMap) may name
// a sale to return whole ("returnWhole").
#include "sales/sales_docs.h"
#include "ui/dataset.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/doc_tabs.h"
#include "ui/doc_form/goods_picker.h"

#include <QVariantMap>

class DataGrid;
class DocPendingTab;
class DocQueryTab;
class KeyedCombo;
class QLineEdit;
class Report;
class TF_Spxs_Add;

class TF_Spxs : public DocForm {
    Q_OBJECT
public:
    explicit TF_Spxs(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;

    void updateBottomJe();
    void btnModiClick() override;
    void wholeDiscountTyped();
    void btnZpAddClick();
    // "导入订单": the order import (TF_Spxs_ImportDD) and the header it hands back.
    void importOrder();
    // The query tab's continuous print of the listed sales.
    void btnLxdy3Click();

    QLineEdit *tkh, *tdzl, *tyfje, *tssje, *tnote, *tsn2, *tSptm;
    KeyedCombo *comCk, *comUser, *comJsfs, *comYhzh;
    QWidget *RzGroupBox_Btns, *RzPanel_Tm, *RzPanelKh;
    QPushButton *btnAddOld, *btnZpAdd, *btnModi, *btnDel, *btnPrin, *btnCancel, *btnCgdImport;
    DataGrid *cxGridView;
    DocPendingTab *pendingTab;
    DocQueryTab *queryTab;
    QPushButton *btnZpAdd2, *btn_Zdth, *btn_Lxdy3;
    Dataset qLsxssp{QStringLiteral("Q_Lsxssp")};
    // A contract number attached to the unsaved document (ht_sn).
    QString contract;

protected:
    void entryOpened() override;
    int operatorLineCount() const override;
    QString saveRefusal() override;
    bool askBeforeSave(bool audit, Prompter &ask) override;
    QString saveQuestion(bool audit) const override;
    Written writeDocument() override;
    bool printOnSave() const override;
    void newDocument() override { initTab(); }
    void openGridViewData(const QString &no) override;
    DocGoodsPicker *makePicker() override;
    QString runPicker(DocGoodsPicker &p, const PickTarget &t) override;

private:
    // The entry tab's header as the save writes it.
    sale::SaleHeader entryHeader() const;
    void buildEntryTab();
    void buildTabs();
    bool pendingGifts(const PendingDoc &d);
    bool pendingLineModified(const PendingDoc &d, qint64 lineId, const QString &gSn);
    QString customerSn() const;
    // The save's answer to the expired-batch question, for its write.
    bool m_expiredTaken = false;
};

extern TF_Spxs *F_Spxs;
