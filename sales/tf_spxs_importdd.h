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
#include "ui/doc_form/order_import_form.h"

class QDateEdit;
class QLineEdit;
class QToolButton;

// What an import gives the sale: the number its lines are under and the
// order whose header fills the sale's (whole: also its reference number).
struct SaleOrderImport {
    QString saleNo;
    orderimport::Header header;
    bool whole = false;
};

class TF_Spxs_ImportDD : public DocOrderImportForm {
    Q_OBJECT
public:
    TF_Spxs_ImportDD(const simport::SaleTarget &target, QWidget *parent = nullptr);

    void btnSearch1Click() { search(); }
    std::optional<SaleOrderImport> imported() const;

    QDateEdit *tdate1, *tdate2;
    QToolButton *btnDate;
    QLineEdit *tkey;
    QLabel *ghsname;
    QPushButton *btnSearch1, *btn_Export, *btn_Exit;
    Dataset &qCgd = qOrders, &qCgsp2 = qOrderLines;
};
