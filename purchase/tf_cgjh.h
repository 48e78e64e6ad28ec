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

class DataGrid;
class DocEntryBar;
class KeyedCombo;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QMenu;
class QToolButton;
class Report;
class TF_Cgjh_Add;
class TF_Spxs_Clsele;

class TF_Cgjh : public DocForm {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget *parent = nullptr);
    ~TF_Cgjh() override;

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void updateBottomJe();
    void updateCheckShdjYfje();
    void setShspList();
    void showLineButtons();

    // Entry tab.
    void btnAddNewClick();
    // The kit receipt ("材料套料入库"): the components of a chosen kit as lines.
    void btnImportClClick();
    TF_Spxs_Clsele &kitChooser();
    // "导入订单": lines of audited purchase orders (TF_Cgjh_ImportDD by name).
    void importOrder();
    void btnModiClick() override;
    void btnDelClick();
    void scanBarcode();
    void btnOKClick();
    void exportLines(const QString &path = QString());

    // Pending tab (the kit's DocPendingTab).
    void btnSearch2Click();
    void checkAll();
    void checkSelected();
    void deleteSelected();
    void pendingAddLines();
    void pendingDeleteLine();
    void previewPending();
    void printPendingList();
    void printContinuous();

    // Query tab (the kit's DocQueryTab).
    void btnSearch3Click();
    // The ledger rows of the summary's selected product (the summary's detail).
    void setProductDetail();
    void showView(receipt::QueryView v);
    receipt::QueryView view() const;
    void unCheckSelected();
    void unCheckAll();
    void previewQuery();
    void printQueryView();
    void wholeReturn();
    void wholeIssue();

    // Prepares the receipt report (the kit's print frame): flag "1" the
    // entry tab's document from the form, "2" a stored document.
    bool setPrinPara(Report &rep, const QString &docNo, const QString &flag);

    // Entry tab controls (the kit's commands and barcode panel are `entry`,
    // ui/doc_form/entry_bar.h).
    QLineEdit *tsfje, *tyfje, *tsn2, *tnote, *tfpno, *tfpje, *tyf, *tbzf, *tSptm;
    KeyedCombo *comCk, *comUser, *comJsfs, *comYhzh;
    QCheckBox *chkYf;
    QWidget *RzGroupBox_Btns, *RzPanel_Tm, *RzPanel_Yhzh;
    QPushButton *btnAddOld, *btnAddNew, *btnImport, *btnModi, *btnDel, *btnPrin, *btnCgdImport, *btnImportCl, *btnUser,
        *btnNote, *btnCancel;
    QAction *btnPanelAdd, *btnPanelModi, *btnRTm;
    DataGrid *cxGridView;
    // The supplier (the kit's partner, ui/doc_form/partner_panel.h): the
    // entry tab's box and panel, the pending and query tabs' picker.
    QLineEdit *tghs;
    QWidget *RzPanelGhs, *RzPanel_Ghs2;
    Dataset &qGhsxx;
    QPushButton *btnSearchGhs, *btnGhsSele;
    // Pending tab.
    QLineEdit *tGhsName, *tchkKey;
    DataGrid *cxGrid2View, *cxGrid3View;
    QPushButton *btn_Check, *btn_Dele, *btnAdd;
    QAction *btnRChk;
    // Query tab.
    QDateEdit *tdate1, *tdate2;
    QLineEdit *tGhsname3, *tKey3;
    QLabel *lKey3, *ldjmsg, *gname;
    DataGrid *cxGrid1View, *cxGrid11View, *cxGrid21View, *cxGrid22View, *cxGrid35View;
    QPushButton *btn_UnChk, *btn_UnChkAll, *btn_Prin, *btn_Prin3, *btn_Zdth, *btn_Zdly;

    // The form's datasets.
    Dataset qJhsp{QStringLiteral("Q_Jhsp")};
    // The kit's pending and query tabs and their datasets.
    DocPendingTab *const pendingTab;
    DocQueryTab *const queryTab;
    Dataset &qShdj, &qShsp, &qGhsDJ, &qJhsp2, &qGoodsHZ, &qGoodsList;

    // The supplier taken for the document (curGhsSn).
    QString ghsSn() const;
    // The contract number held for the unsaved document.
    QString contract;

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
    QString pendingNo() const;
    receipt::ReceiptHeader headerOfForm() const;

    TF_Spxs_Clsele *m_kits = nullptr;
};
