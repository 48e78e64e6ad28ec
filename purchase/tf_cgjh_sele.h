#pragma once
// The receipt's line editor ("商品信息(采购进货)"): the kit's line editor
// with the acceptance record and the product's audited receipt lines as its
// history.
#include "ui/doc_form/line_editor.h"

class TF_Cgjh_Sele : public DocLineEditor {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(const LineTarget &target, QWidget *parent = nullptr);

protected:
    QString writeRefusal() const override;
};
