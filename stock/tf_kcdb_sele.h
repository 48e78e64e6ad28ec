#pragma once
// The transfer line editor ("商品信息(库存调拨)"): unit, transfer price,
// quantity and the batch taken from the source warehouse's batch page; the
// quantity in base units is compared with the stock (the chosen batch's
// when adding, the warehouse's when modifying). Writes one row through
// stockdocs::writeTransferLine and closes.
#include "stock/stock_docs.h"
#include "ui/form.h"

class DocBatchPage;
class KeyedCombo;
class QLabel;
class QLineEdit;
class QTabWidget;

struct TransferLineArgs {
    stockdocs::TransferLineMode mode = stockdocs::TransferLineMode::CartAdd;
    qint64 rowId = 0; // the cart row or line edited
    QString gSn;
    QString ckSn;     // the source warehouse
    QString date;     // the document's date
};

class TF_Kcdb_Sele : public HvForm {
    Q_OBJECT
public:
    TF_Kcdb_Sele(const TransferLineArgs &args, QWidget *parent = nullptr);
    void FormActivate() override;
    void unitChanged();
    void takeBatch();
    void btnOKClick();
    bool written() const { return m_written; }

    QLabel *gsn, *gname, *dwname, *ggname, *colorname, *gsccs, *gbz, *gkc, *lDw, *tyxq, *tscrq;
    KeyedCombo *comDw;
    QLineEdit *tgpjjj, *tgsj, *tsl, *tph, *tmjph;
    QTabWidget *cxPage;
    DocBatchPage *batches;
    QPushButton *btnOK, *btnCancel;

private:
    TransferLineArgs m_args;
    QString m_djh2;
    qint64 m_idck = 0;
    bool m_filling = false;
    bool m_written = false;
};
