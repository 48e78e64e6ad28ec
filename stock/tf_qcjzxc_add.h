#pragma once
// The opening batch dialog: quantity, cost and batch of one product in the
// warehouse, added or replacing the batch row `batchId`. Saves through
// openingstock::addBatch / changeBatch; a refusal keeps it open.
#include "ui/form.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

struct OpeningEntry {
    QString gSn, ckSn, ckName;
    qint64 batchId = 0; // 0: a new batch
    double sl = 0, cbj = 0;
    QString ph, mjph, scrq, yxq;
};

class TF_QcjzXc_Add : public HvForm {
    Q_OBJECT
public:
    TF_QcjzXc_Add(const OpeningEntry &entry, QWidget *parent = nullptr);
    void FormActivate() override;
    void saveValue();

    QLabel *lgsn, *lgname, *ldw, *lgg, *lsccs, *lck;
    QLineEdit *tsl, *tcbj, *tph, *tmjph;
    QDateEdit *tdate1, *tyxq;
    QCheckBox *chkYxq;
    QPushButton *btnOK, *btnCancel;

private:
    OpeningEntry m_entry;
    int m_shelfMonths = 0;
};
