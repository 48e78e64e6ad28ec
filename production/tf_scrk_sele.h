#pragma once
// The production line dialog ("生产入库商品设置" / "生产退库商品设置"): the
// kit's line editor with quantity, cost price by cs_cgdj, line note and the
// batch fields (expiry from the shelf life); a return lists the warehouse's
// batches with stock, earliest expiry first, takes the first for a new
// line and another on a click (quantity 1, the batch's stock shown). The
// batch number and sterilisation batch are stored as typed, and a batch
// taken keeps its stored expiry and production date, so the return finds
// its batch row.
#include "ui/doc_form/line_editor.h"

class DocBatchPage;

class TF_Scrk_Sele : public DocLineEditor {
    Q_OBJECT
public:
    // `kind`: SC or ST; the target's mode says where the line is written
    // (cart row, entry line, pending line).
    TF_Scrk_Sele(const DocKind &kind, const LineTarget &target, QWidget *parent = nullptr);

    void FormActivate() override;
    // Takes the batch page's current batch (none: quantity 0, empty batch).
    void takeBatch();

    DocBatchPage *batches = nullptr; // returns only

protected:
    QString writeRefusal() const override;
    bool discountsOn() const override { return false; }
    void completeValues(LineValues &v) override;

private:
    const DocKind *m_doc;
    QString m_ph, m_yxq, m_scrq; // the batch taken, as stored
};
