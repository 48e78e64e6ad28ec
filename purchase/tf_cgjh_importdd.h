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
#include "ui/doc_form/order_import_form.h"

class KeyedCombo;
class QDateEdit;
class QLineEdit;
class QToolButton;

// What an import gives the receipt: the number its lines are under and the
// order whose header fills the receipt's (whole: also the source number,
// invoice and freight cleared).
struct OrderImport {
    QString receiptNo;
    porder::ImportedHeader header;
    bool whole = false;
};

class TF_Cgjh_ImportDD : public DocOrderImportForm {
    Q_OBJECT
public:
    TF_Cgjh_ImportDD(const porder::ImportTarget &target, QWidget *parent = nullptr);

    void btnSearch3Click() { search(); }
    std::optional<OrderImport> imported() const;

    QDateEdit *tdate31, *tdate32;
    QToolButton *btnDate;
    KeyedCombo *comCk3;
    QLineEdit *tKey3;
    QLabel *LMsg;
    QPushButton *btnSearch3, *btn_Export3, *btn_Exit3;
    Dataset &qCgd3 = qOrders, &qCgsp3 = qOrderLines;
};
