#pragma once
// "应收款管理" (TF_Yskgl, kept), and its payable twin "应付款管理" (TF_Yfkgl):
// the receivable or payable ledger of a period in three views (单据表,
// 汇总表, 明细表), with the settlement of one sale or purchase document, the
// reprint of the document behind a row and the recalculation of balances.
#include "accounts/partner_ledger.h"
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class PartnerPanel;
class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TF_Yskgl : public HvForm {
    Q_OBJECT
public:
    explicit TF_Yskgl(LedgerSide side = LedgerSide::Receivable, QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void runQuery();
    void showView();
    void btnFukuanClick();
    void btnChaKanClick();
    void btnCxjsClick();
    void btnPrinClick();
    void btnExportClick();
    LedgerFilter filter() const;

    QDateEdit *tdate11, *tdate12;
    QPushButton *btnMenu1, *btnGhsSele, *btnSearch1;
    QLineEdit *partnerBox, *keyBox; // tKhName1 / tkey, suppliers tkey / tkey2
    KeyedCombo *comUser;
    QRadioButton *rDjb, *rHzb, *rMxb;
    QCheckBox *chkZero, *chkAll;
    QWidget *RzPanel_Dj, *RzPanel_Hz, *RzPanel_Mx;
    DataGrid *cxGrid1, *cxGrid2, *cxGrid3;
    PartnerPanel *panel;
    QPushButton *btn_Cxjs, *btn_Fukuan, *btn_ChaKan, *btn_Export, *btn_Prin, *btn_Exit;
    QAction *btnRSk;

private:
    void detailColumns();
    LedgerSide m_side;
    QString m_partner;
    bool m_activating = false;
};

// The payable twin under its own name.
class TF_Yfkgl : public TF_Yskgl {
    Q_OBJECT
public:
    explicit TF_Yfkgl(QWidget *parent = nullptr) : TF_Yskgl(LedgerSide::Payable, parent) {}
};

extern TF_Yskgl *F_Yskgl;
extern TF_Yfkgl *F_Yfkgl;
