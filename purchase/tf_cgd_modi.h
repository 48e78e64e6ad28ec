#pragma once
// The header edit of a pending purchase order ("修改开单日期"), on the kit's
// order header editor (ui/doc_form/order_header_edit_form.h). Made for one
// use by the order form's pending tab.
#include "ui/doc_form/order_header_edit_form.h"

class TF_Cgd_Modi : public DocOrderHeaderEditForm {
    Q_OBJECT
public:
    // `docNo`: the pending order edited.
    explicit TF_Cgd_Modi(const QString &docNo, QWidget *parent = nullptr);

    KeyedCombo *const comGhs = comPartner;
};
