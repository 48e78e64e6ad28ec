#pragma once
// The gift line editor ("商品信息(商品赠送)"): quantity, note and batch of
// one gift line in the cart or the document (sale::writeGift); the
// product's stock, the customer's earlier lines of it and the batches of
// the warehouse (a click takes one). The first-expiring batch is taken
// for a new row; an expired batch follows the sales expiry rule.
#include "sales/sales_docs.h"
#include "ui/dataset.h"
#include "ui/form.h"

class DataGrid;
class DocBatchPage;
class QLabel;
class QLineEdit;
class QTabWidget;

class TF_Spxs_Sele2 : public HvForm {
    Q_OBJECT
public:
    // g.target, rowId, gSn, ckSn, date, handler; `khSn` the customer of the
    // history; `pendingNo` the pending document of a PendingLine.
    TF_Spxs_Sele2(const sale::GiftLine &g, const QString &khSn, const QString &pendingNo = QString(), QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    bool written() const { return m_written; }

    QLabel *gsn, *gname, *ggname, *dwname, *gsccs, *colorname, *gbz, *gkc, *tyxq, *tscrq;
    QLineEdit *tsl, *tnote, *tph, *tmjph;
    QTabWidget *cxPage;
    DataGrid *historyGrid;
    DocBatchPage *batches;
    QPushButton *btnOK, *btnCancel;
    Dataset qXsLs{QStringLiteral("Q_XsLs")};

private:
    sale::GiftLine m_g;
    QString m_khSn, m_pendingNo;
    bool m_written = false;
    bool m_proposed = false; // the batch shown is the allocation's proposal
};
