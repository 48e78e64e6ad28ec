#pragma once
// The maintenance record form ("医疗器械养护记录"): batches of one warehouse
// taken into the cart and saved as maintenance records with the date, the
// worker, temperature, humidity, the appearance finding and the test result.
#include "care/record_form.h"

class KeyedCombo;
class QDateEdit;
class QTextEdit;

class TF_Yhjl : public CareRecordForm {
    Q_OBJECT
public:
    explicit TF_Yhjl(QWidget *parent = nullptr);

    KeyedCombo *comCk, *comAzg;
    QDateEdit *dateCg;
    QLineEdit *twd, *tsd, *twgzl;
    QTextEdit *tcsjg;

protected:
    void activateContext() override;
    void loadBatches(Dataset &q, const std::optional<QString> &gcSn) override;
    std::optional<double> askQty(const CareBatch &b, bool modi, double start) override;
    QString saveRefusal() override;
    QString saveQuestion() const override { return kYhjlConfirm; }
    void storeRecords() override;
    void clearAfterSave() override;
    QString unsavedQuestion() const override { return kYhjlUnsaved; }
    void setContextLocked(bool locked) override;

private:
    bool m_loading = false;
};

extern TF_Yhjl *F_Yhjl;

// The worker box: jxc_azg names keyed by code, in id order, the first chosen.
void fillCareWorkers(KeyedCombo &combo);
// Chooses a record's worker in a filled worker box; a name that is no longer
// on the list stays on the record, as an item of its own.
void selectCareWorker(KeyedCombo &combo, const QString &name);
// Keeps a rich-text box to at most `max` characters.
void limitTextLength(QTextEdit *edit, int max);
