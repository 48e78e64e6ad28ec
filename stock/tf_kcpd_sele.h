#pragma once
// The stocktake's count editor ("盘点商品设置"): one batch of the counted
// warehouse with its book quantity and the warehouse's cost, the counted
// quantity and the batch number; writes a cart row, an entry line or a
// pending line through stocktake::writeCountLine.
#include "stock/stocktake.h"
#include "ui/doc_form/line_dialog.h"

class QLabel;
class QLineEdit;

struct CountArgs {
    stocktake::CountMode mode = stocktake::CountMode::CartAdd;
    qint64 rowId = 0;             // the cart row or line edited
    stocktake::BatchKey batch;    // the batch (new cart rows)
    QString ckSn;                 // the counted warehouse
    QString docNo{};  // Line: the entry's number (the line is written only while it is the window's under it)
};

class TF_Kcpd_Sele : public DocLineDialog {
    Q_OBJECT
public:
    TF_Kcpd_Sele(const CountArgs &args, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick() override;

    QLabel *tscrq, *tyxq;
    QLineEdit *tsl, *tcbj, *tph, *tmjph;

private:
    CountArgs m_args;
    double m_book = 0;
};
