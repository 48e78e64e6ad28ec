#pragma once
// The single-product batch check ("库存核对-单品核对"): one batch of the
// current stock's batch page edited, the stock row and the product total set
// again from the batches, and the change written to the log. Created for one
// use with the batch row's id; answers true when it saved.
#include "ui/form.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class TF_Kccx_Dphd : public HvForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Dphd(qint64 batchId = 0, QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    QLabel *lsn, *lname, *lgg, *ldw, *lsccs, *lzcz;
    QLineEdit *tsl, *tph, *tmjph;
    QDateEdit *tscrq, *tyxq;
    QCheckBox *chkNull;
    QPushButton *btnOK, *btnExit;

private:
    qint64 m_id;
    QString m_oldYxq; // the expiry as shown (a bare month with "-01")
};
