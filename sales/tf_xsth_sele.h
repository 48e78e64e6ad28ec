#pragma once
// The sales return line editor ("商品信息(销售退货)"): the kit's line editor
// with the customer's price (a unit's own) and the price-level picker, the
// retail price, the customer's earlier purchases of the product and the
// warehouse's batches of it (a click takes one; a new row takes the first).
// Only the quantity is checked: the returned batch may be one the
// warehouse no longer holds. The cost written is the current cost. A
// batch's stored expiry and production texts are written back as they
// were unless changed here (an empty one stays empty).
#include "sales/sales_docs.h"
#include "ui/dataset.h"
#include "ui/doc_form/line_editor.h"

class DocBatchPage;

class TF_Xsth_Sele : public DocLineEditor {
    Q_OBJECT
public:
    // target.ghsSn is the customer.
    explicit TF_Xsth_Sele(const LineTarget &target, QWidget *parent = nullptr);

    void FormActivate() override;
    void btnSpsjClick();
    void takeBatch();

    QLineEdit *tlsj;
    QPushButton *btnSpsj;
    DataGrid *salesGrid;
    DocBatchPage *batches;
    Dataset qXsLs{QStringLiteral("Q_XsLs")};

protected:
    QString unitPrice(const QString &unit) const override;
    bool discountsOn() const override;
    void completeValues(LineValues &v) override;
    QString writeRefusal() const override;
    void lineWritten(qint64 rowId) override;

private:
    sale::BatchTexts m_batch; // the batch texts taken or stored
};
