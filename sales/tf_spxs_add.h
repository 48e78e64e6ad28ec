#pragma once
// The sales product picker ("增加商品(商品销售)"), kept by the sales form: the
// kit's picker with the four sales lists (the customer's products, the
// warehouse's stock, by cs_kc), the class tree, a single add through the
// sales line editor, quick adds at the customer's price with the
// document's whole discount, cost and the first-expiring batch (expiry and
// stock answered per product), cart changes through the editor, and the
// cart copied into the sale's lines with the sales columns.
#include "masterdata/class_tree_picker.h"
#include "ui/doc_form/line_editor.h"

class TF_Spxs_Add : public ClassTreePicker {
    Q_OBJECT
public:
    explicit TF_Spxs_Add(QWidget *parent = nullptr);
    void FormActivate() override;

    // The whole-document discount new rows take (the entry tab's, or the
    // pending document's).
    void setDocDiscount(double d) { m_docDiscount = d > 0 ? d : 1; }

    QCheckBox *chkKh;

protected:
    // A kind's picker on the sales picker (the order's): its kind and style.
    TF_Spxs_Add(const DocKind &kind, const PickerStyle &style, QWidget *parent);
    // The kind's line editor on the cart row of `t` (default the sales one).
    virtual void editLine(const LineTarget &t);
    double docDiscount() const { return m_docDiscount; }
    qint64 addToCart(const QString &gSn) override;
    bool admitStock(const QString &gSn) override;
    double cartPrice(const QString &gSn) override;
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    bool warehouseBound() const override { return false; }
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;

private:
    double m_docDiscount = 1;
};
