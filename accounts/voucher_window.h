#pragma once
// The list window of one kind of receivable or payable voucher: registrations
// (TF_Yskdj "应收款登记", F_Yfkdj "应付款登记") and collections and payments
// (TF_Ysksk "收款登记", F_Yfkfk "付款登记"). Filters reset to this month at
// every activation; the partner panel opens from the partner box; vouchers
// are added, changed and deleted while pending, audited one by one, all at
// once or on saving (cs_shdj), cancelled from the right-button menu, printed
// one by one or as a list, and exported.
#include "accounts/partner_vouchers.h"
#include "ui/form.h"

#include <memory>

class DataGrid;
class VoucherDialog;
enum class DialogMode;
class PartnerPanel;
class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

class VoucherWindow : public HvForm {
    Q_OBJECT
public:
    VoucherWindow(const PartnerVoucherKind &kind, LedgerSide side, QWidget *parent);
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void search();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnCheckClick();
    void btnRCheckClick();
    void btnChaKanClick();
    void btnPrinClick();
    void btnExportClick();
    // Audits the voucher N (true when it was posted now); refusals are shown.
    bool checkDJ(const QString &djh);
    void unCheck();
    void prinDj(const QString &djh);
    const PartnerVoucherKind &kind() const { return m_kind; }
    QString partnerCode() const { return m_partner; }

    QDateEdit *tdate11, *tdate12;
    QToolButton *btnMenu1;
    QPushButton *btnGhsSele, *btnSearch1;
    QLineEdit *partnerBox, *keyBox; // tKhName1 / tkey, suppliers tkey / tkey2
    PartnerPanel *panel;
    DataGrid *cxGrid1;
    QPushButton *btn_Add, *btn_Modi, *btn_Dele, *btn_Check, *btn_ChaKan, *btn_Prin, *btn_Export, *btn_Exit;
    QAction *btnRAdd, *btnRModi, *btnRDele, *btnRCheck;

private:
    std::unique_ptr<VoucherDialog> dialog(DialogMode mode, qlonglong id);
    bool pendingRow() const; // a current row that is not audited
    void popupAboutToShow();
    const PartnerVoucherKind &m_kind;
    LedgerSide m_side;
    QString m_partner; // curKhSn / curGhsSn
};
