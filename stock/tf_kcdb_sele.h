#pragma once
// The transfer line editor ("商品信息(库存调拨)"): unit, transfer price,
// quantity and the batch taken from the source warehouse's batch page; the
// quantity in base units is compared with the stock (the chosen batch's
// when adding, the warehouse's when modifying). Writes one row through
// stockdocs::writeTransferLine and closes.
#include "stock/stock_docs.h"
#include "ui/doc_form/line_dialog.h"

class KeyedCombo;
class QLabel;
class QLineEdit;

struct TransferLineArgs {
    stockdocs::TransferLineMode mode = stockdocs::TransferLineMode::CartAdd;
    qint64 rowId = 0; // the cart row or line edited
    QString gSn;
    QString ckSn;     // the source warehouse
    QString date;     // the document's date
    QString docNo{};  // Line: the entry's number (the line is written only while it is the window's under it)
};

class TF_Kcdb_Sele : public DocLineDialog {
    Q_OBJECT
public:
    TF_Kcdb_Sele(const TransferLineArgs &args, QWidget *parent = nullptr);
    void FormActivate() override;
    void unitChanged();
    void takeBatch() override;
    void btnOKClick() override;
    bool written() const { return m_written; }

    QLabel *lDw, *tyxq, *tscrq;
    KeyedCombo *comDw;
    QLineEdit *tgpjjj, *tgsj, *tsl, *tph, *tmjph;

private:
    TransferLineArgs m_args;
    bool m_written = false;
};
