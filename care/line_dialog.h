#pragma once
// The line dialog the record forms share: the batch's product and batch data
// shown read-only and the quantity of the line, never negative, two
// decimals. The calling form writes the cart line with the quantity confirmed.
#include "care/care_records.h"
#include "ui/form.h"

#include <optional>

class QLabel;
class QLineEdit;

class CareLineDialog : public HvForm {
    Q_OBJECT
public:
    // amountCaption/amountText: the stock (当前库存) or the sold quantity
    // (销售数量; empty text when not known).
    CareLineDialog(const char *objectName, const QString &caption, const QString &qtyCaption, const CareBatchInfo &info,
                   const CareBatch &batch, const QString &amountCaption, const QString &amountText, double startQty,
                   QWidget *parent);
    void FormShow() override;
    void btnOKClick();
    // The quantity confirmed; nothing when the dialog was left.
    const std::optional<double> &qty() const { return m_qty; }

    QLabel *tsn, *tname, *tgg, *tdw, *tzczh, *tsccs, *tkc, *tbz, *tph, *tmjph, *tyxq, *tscrq;
    QLineEdit *tsl;
    QPushButton *btnOK, *btnCancel;

private:
    double m_start;
    std::optional<double> m_qty;
};

// Two decimals as the quantity editor shows them.
QString careQtyText(double v);
