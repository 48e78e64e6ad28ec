#pragma once
// The sales line editor ("商品信息(商品销售)"): the kit's line editor with the
// customer's price (level, quote, last price; a unit's own), the price-level
// picker beside the price, retail price and cost, the customer's earlier
// purchases of the product, the first-expiring batch still holding stock
// after the other lines as the default (a line more than its batch holds
// is written spread over the next batches), the sales checks of a
// confirmation (sale::checkLine) and the sales columns written (cost,
// retail price, delivered quantity, unit factor). Under a whole-document discount the line opens with and writes
// the document's rate.
#include "sales/sales_docs.h"
#include "ui/doc_form/line_editor.h"

class DocBatchPage;

class TF_Spxs_Sele : public DocLineEditor {
    Q_OBJECT
public:
    // target.ghsSn is the customer; `docDiscount` the whole-document rate.
    TF_Spxs_Sele(const LineTarget &target, double docDiscount = 1, QWidget *parent = nullptr);

    void FormActivate() override;
    void btnSpsjClick();

    QLineEdit *tlsj, *tcbj;
    QPushButton *btnSpsj;
    DataGrid *salesGrid;
    DocBatchPage *batches; // "库存批次选择": a click takes the batch
    Dataset qXsLs{QStringLiteral("Q_XsLs")};

protected:
    // A kind's editor on the sales editor (the order's): its kind and style.
    TF_Spxs_Sele(const DocKind &kind, const LineEditorStyle &style, const LineTarget &target, double docDiscount,
                 QWidget *parent);
    double factor() const;
    QString yxqText() const;
    QString unitPrice(const QString &unit) const override;
    QString stockText() const override;
    bool discountsOn() const override;
    bool confirmChecks() override;
    void completeValues(LineValues &v) override;
    QString writeRefusal() const override;
    void lineWritten(qint64 rowId) override;

private:
    // A sale's line (goods leave): proposed after the other lines and
    // spread over the batches where its batch cannot hold it.
    bool sells() const;
    double m_docDiscount = 1;
    sale::BatchTexts m_batch; // the batch texts taken or stored
};
