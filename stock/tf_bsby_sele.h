#pragma once
// The damage and overflow line editor ("商品信息(商品报损)" /
// "商品信息(商品报溢)"): quantity, note and batch; a damage line takes a
// batch of the warehouse's batch page (newest row first) with its texts as
// stored and is tested against that batch's stock, an overflow line gets a
// typed price and batch with the expiry from the production date and the
// shelf life. Writes one row through stockdocs::writeDamageLine.
#include "stock/stock_docs.h"
#include "ui/doc_form/line_dialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

struct DamageLineArgs {
    const DocKind *kind = nullptr; // BS or BY
    stockdocs::DamageLineMode mode = stockdocs::DamageLineMode::CartAdd;
    qint64 rowId = 0;
    QString gSn, ckSn;
    QString docNo{};  // Line: the entry's number (the line is written only while it is the window's under it)
};

class TF_Bsby_Sele : public DocLineDialog {
    Q_OBJECT
public:
    TF_Bsby_Sele(const DamageLineArgs &args, QWidget *parent = nullptr);
    void FormActivate() override;
    void takeBatch() override;
    void productionChanged();
    void btnOKClick() override;

    QLabel *lCbj;
    QLineEdit *tsl, *tcbj, *tnote, *tph, *tmjph;
    QDateEdit *tdate1, *tyxq;
    QCheckBox *chkYxq;

private:
    bool damage() const;
    void setYxq(const QString &stored);
    DamageLineArgs m_args;
    int m_shelfMonths = 0;
    QString m_yxqText, m_scrqText; // a damage batch's texts as stored
    double m_batchStock = 0;
};
