#pragma once
// "应收款管理" (TF_Yskgl, kept), and its payable twin "应付款管理" (TF_Yfkgl):
// the receivable or payable ledger of a period in three views (单据表,
// 汇总表, 明细表: the pages of a query window, switched by their radio
// buttons over one filter row), with the settlement of one sale or purchase
// document, the reprint of the document behind a row and the recalculation
// of balances.
#include "accounts/partner_ledger.h"
#include "ui/query_form/query_form.h"

#include <vector>

class KeyedCombo;
class PartnerPanel;
class QAction;
class QCheckBox;
class QRadioButton;

class TF_Yskgl : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Yskgl(LedgerSide side = LedgerSide::Receivable, QWidget *parent = nullptr);
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void showView();
    void btnFukuanClick();
    void btnChaKanClick();
    void btnCxjsClick();
    void btnPrinClick();
    void btnExportClick();
    LedgerFilter filter() const;

    Period period; // tdate11, tdate12, btnMenu1
    QPushButton *btnGhsSele, *btnSearch1;
    QLineEdit *partnerBox, *keyBox; // tKhName1 / tkey, suppliers tkey / tkey2
    KeyedCombo *comUser;
    QRadioButton *rDjb, *rHzb, *rMxb;
    QCheckBox *chkZero, *chkAll;
    QWidget *RzPanel_Dj, *RzPanel_Hz, *RzPanel_Mx;
    DataGrid *cxGrid1, *cxGrid2, *cxGrid3;
    PartnerPanel *panel;
    QPushButton *btn_Cxjs, *btn_Fukuan, *btn_ChaKan, *btn_Export, *btn_Prin, *btn_Exit;
    QAction *btnRSk;

protected:
    void activate() override;
    void applyRules() override;

private:
    Page &view(const char *name, const char *gridName, Dataset &ds, const QueryColumn *cols, int count,
               const QString &layout);
    LedgerSide m_side;
    QString m_partner;
    std::vector<std::vector<QueryColumn>> m_cols; // the column tables as the side reads them
    std::vector<QByteArray> m_captions;
};

// The payable twin under its own name.
class TF_Yfkgl : public TF_Yskgl {
    Q_OBJECT
public:
    explicit TF_Yfkgl(QWidget *parent = nullptr) : TF_Yskgl(LedgerSide::Payable, parent) {}
};

extern TF_Yskgl *F_Yskgl;
extern TF_Yfkgl *F_Yfkgl;
