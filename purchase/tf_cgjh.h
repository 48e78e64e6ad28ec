#pragma once
// The purchase receipt ("采购进货", with acceptance on "验收入库"): entry of
// the current receipt with its header, lines, totals and barcode panel;
// the pending receipts with their lines, audit and deletion; the audited
// receipts in three views with cancels, printing and whole return and
// requisition. Built on the document-form kit (ui/doc_form); the rules are
// in purchase/receipts.h.
//
// Opened from the main window and kept; its result (a QVariantMap) may
// name a receipt to return whole ("returnWhole") or to issue whole to a
// department ("issueWhole").
#include "purchase/receipts.h"
#include "ui/dataset.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"

#include <QVariantMap>

class QPushButton;
class TF_Spxs_Clsele;

class TF_Cgjh : public DocForm {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget *parent = nullptr);
    ~TF_Cgjh() override;

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    // "新商品添加(F9)": a new product, then the line editor on it.
    void btnAddNewClick();
    // The kit receipt ("材料套料入库"): the components of a chosen kit as lines.
    void btnImportClClick();
    TF_Spxs_Clsele &kitChooser();
    // "导入订单": lines of audited purchase orders (TF_Cgjh_ImportDD by name).
    void importOrder();
    // "修改": the receipt's line editor (TF_Cgjh_Sele) on the current line.
    void btnModiClick() override;

    // The receipt's own commands beside the kit's (the entry bar `entry`,
    // the header fields `header`, the supplier `partner`, the tabs below).
    QPushButton *btnCgdImport, *btnImportCl, *btn_Zdth, *btn_Zdly;

    // The entry tab's lines.
    Dataset qJhsp{QStringLiteral("Q_Jhsp")};
    // The kit's pending and query tabs.
    DocPendingTab *const pendingTab;
    DocQueryTab *const queryTab;

protected:
    void entryOpened() override;
    int operatorLineCount() const override;
    QString saveRefusal() override;
    bool auditOnSave() const override;
    QString saveQuestion(bool audit) const override;
    Written writeDocument() override;
    void newDocument() override;
    void openGridViewData(const QString &no) override;
    DocGoodsPicker *makePicker() override;
    bool pickRefused() override;
    void goodsPicked(const QString &no) override;

private:
    void buildEntryTab();
    void buildPendingTab();
    void buildQueryTab();
    void applyRights();
    void setTabHooks();
    QString handlerName() const;
    bool acceptance() const;
    receipt::ReceiptHeader headerOfForm() const;

    // The contract number held for the unsaved document.
    QString m_contract;
    TF_Spxs_Clsele *m_kits = nullptr;
};
