#pragma once
// The order's line editor ("商品信息(采购订单)"): the kit's line editor
// without acceptance record and picture, the product's audited order lines
// as its history ("该商品订货记录") and the document supplier's quotations
// for the product ("报价记录", in front when there are any; a double click
// takes the quotation as the base unit's price without tax).
#include "ui/doc_form/line_editor.h"

class TF_Cgd_Sele : public DocLineEditor {
    Q_OBJECT
public:
    explicit TF_Cgd_Sele(const LineTarget &target, QWidget *parent = nullptr);

    void FormActivate() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    // A double click on a quotation.
    void takeQuotation();

    DataGrid *cxGrid1View; // quotations
    QWidget *quotesTab;
    Dataset qZjbj{QStringLiteral("Q_Zjbj")};

protected:
    QString writeRefusal() const override;
};
