#pragma once
// The return's line editor ("商品信息(采购退货)"): the kit's line editor
// with the warehouse's batches of the product in front (a click takes the
// batch with quantity 1 and that batch's stock as the stock shown), the
// quantity in base units tested against the stock shown, or against what
// every batch still holds where the line spreads over the next batches
// (cs_kc: refused or asked), and the product's audited receipt lines as its
// history. The expiry and production date are the batch's own texts.
#include "ui/doc_form/line_editor.h"

class DocBatchPage;
struct StockBatch;

class TF_Cgth_Sele : public DocLineEditor {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(const LineTarget &target, QWidget *parent = nullptr);

    void FormActivate() override;
    // Takes the current batch of the batch page (none: quantity and stock 0).
    void takeBatch();
    // The stock test, then the kit's write.
    void confirm();
    // A double click on a history line: its price and quantity, base unit, no tax.
    void takeHistory();

    DocBatchPage *batches;

protected:
    QString writeRefusal() const override;
    // The batch's expiry and production texts go as stored: they key the
    // batch's stock, so a date picker's reading never replaces them.
    void completeValues(LineValues &v) override;
    // A line more than its batch holds takes the next batches.
    void lineWritten(qint64 rowId) override;

private:
    bool inCart() const;
    QString m_ph, m_yxq, m_scrq; // the batch's stored texts
};
