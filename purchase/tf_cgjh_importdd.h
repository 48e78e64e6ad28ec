#pragma once
// The import of audited purchase-order lines into the receipt being
// entered ("导入采购订单"): the open orders of a period (every audited one,
// void and fully received included, with "显示已完成单据"), as orders with
// their lines or as lines that may be chosen several at a time; "确定"
// replaces the receipt's lines by a whole order or adds the chosen lines,
// at the remaining or ("导入单据的原始数量") the ordered quantity. Made for
// one use by the receipt form, which hands in its number, date and
// handler and takes back the number used and the header to fill.
#include "purchase/orders.h"
#include "ui/dataset.h"
#include "ui/form.h"

#include <optional>

class DataGrid;
class KeyedCombo;
class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QToolButton;

// What an import gives the receipt: the number its lines are under and the
// order whose header fills the receipt's (whole: also the source number,
// invoice and freight cleared).
struct OrderImport {
    QString receiptNo;
    porder::ImportedHeader header;
    bool whole = false;
};

class TF_Cgjh_ImportDD : public HvForm {
    Q_OBJECT
public:
    TF_Cgjh_ImportDD(const porder::ImportTarget &target, QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void btnSearch3Click();
    void setCgsp();
    void showView(bool detail);
    void btn_OK3Click();
    // The chosen detail lines added; false when none was chosen.
    bool btnRAddClick();
    std::optional<OrderImport> imported() const { return m_result; }

    QDateEdit *tdate31, *tdate32;
    QToolButton *btnDate;
    KeyedCombo *comCk3;
    QLineEdit *tKey3;
    QCheckBox *chkDr, *chkYs;
    QRadioButton *rDjb, *rMxb;
    QLabel *LMsg;
    QStackedWidget *views;
    DataGrid *cxGrid1View, *cxGrid11View, *cxGrid21View;
    QPushButton *btnSearch3, *btn_OK3, *btn_Export3, *btn_Exit3;
    QAction *btnRAdd;
    Dataset qCgd3{QStringLiteral("Q_Cgd3")}, qCgsp3{QStringLiteral("Q_Cgsp3")}, qZjjh{QStringLiteral("Q_Zjjh")};

private:
    porder::ImportTarget m_target;
    std::optional<OrderImport> m_result;
    bool m_holding = false;
};
