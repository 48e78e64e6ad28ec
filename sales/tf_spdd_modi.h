#pragma once
// The header edit of a pending sales order ("修改开单日期"), on the kit's
// order header editor (ui/doc_form/order_header_edit_form.h): a warehouse
// that lacks one of the order's products is refused. Made for one use by
// the order form's pending tab.
#include "ui/doc_form/order_header_edit_form.h"

class TF_Spdd_Modi : public DocOrderHeaderEditForm {
    Q_OBJECT
public:
    // `docNo`: the pending order edited.
    explicit TF_Spdd_Modi(const QString &docNo, QWidget *parent = nullptr);

    KeyedCombo *const comKh = comPartner;

protected:
    QString saveRefusal(const docs::OrderHeaderEdit &e) override;
};
