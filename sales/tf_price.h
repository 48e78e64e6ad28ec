#pragma once
// The price-level picker ("商品售价选择") of the sales, return and order line
// editors: the product's six stored sale prices; a click on a level's
// button or a double click on its price chooses it and closes. Esc closes
// without a choice.
#include "ui/form.h"

#include <optional>

class QLabel;
class QLineEdit;

class TF_Price : public HvForm {
    Q_OBJECT
public:
    explicit TF_Price(const QString &gSn, QWidget *parent = nullptr);
    void FormActivate() override;
    // The price chosen (none when closed without a choice).
    std::optional<double> chosen() const { return m_chosen; }
    void choose(int level);

    // Shows the picker for a product; the chosen price.
    static std::optional<double> ask(const QString &gSn, QWidget *parent);

    QLabel *gsn, *gname;
    QLineEdit *tspsj[6];
    QPushButton *btnSpsj[6];
    QPushButton *btnCancel;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QString m_gSn;
    double m_prices[6] = {0, 0, 0, 0, 0, 0};
    std::optional<double> m_chosen;
};
