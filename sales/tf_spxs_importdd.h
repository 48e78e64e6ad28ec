#pragma once
// The import of audited sales-order lines into the sale being entered
// ("导入销售订单", the sales form's "导入订单"): the orders of a period (open
// ones; every audited one, void and fully delivered included, with
// "显示已完成单据") with the chosen order's lines, or the lines of every
// order, several of which may be chosen; "确定" replaces the sale's lines by
// a whole order or adds the chosen lines, at the open or ("导入单据的原始数量")
// the ordered quantity. Made for one use by the sales form, which hands in
// its number, date and handler and takes back the number used and the
// order whose header fills its own. The rules are sales/sales_order_import.h.
#include "sales/sales_order_import.h"
#include "ui/dataset.h"
#include "ui/form.h"

#include <optional>

class DataGrid;
class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QToolButton;

// What an import gives the sale: the number its lines are under and the
// order whose header fills the sale's (whole: also its reference number).
struct SaleOrderImport {
    QString saleNo;
    orderimport::Header header;
    bool whole = false;
};

class TF_Spxs_ImportDD : public HvForm {
    Q_OBJECT
public:
    TF_Spxs_ImportDD(const simport::SaleTarget &target, QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void btnSearch1Click();
    void setCgsp();
    void showView(bool detail);
    void btn_OK3Click();
    // The chosen lines added; false when none was chosen.
    bool btnRAddClick();
    std::optional<SaleOrderImport> imported() const { return m_result; }

    QDateEdit *tdate1, *tdate2;
    QToolButton *btnDate;
    QLineEdit *tkey;
    QCheckBox *chkDr, *chkYs;
    QRadioButton *rDjb, *rMxb;
    QLabel *ghsname;
    QStackedWidget *views;
    DataGrid *cxGrid1View, *cxGrid11View, *cxGrid21View;
    QPushButton *btnSearch1, *btn_OK3, *btn_Export, *btn_Exit;
    QAction *btnRAdd;
    Dataset qCgd{QStringLiteral("Q_Cgd")}, qCgsp2{QStringLiteral("Q_Cgsp2")}, qZjjh{QStringLiteral("Q_Zjjh")};

private:
    simport::SaleTarget m_target;
    std::optional<SaleOrderImport> m_result;
    bool m_holding = false;
};
