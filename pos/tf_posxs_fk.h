#pragma once
// The payment dialog of the till ("付款"): six kinds of payment, write-off,
// change, note and receipt; its save posts the bill (pos/checkout.h).
#include "pos/checkout.h"
#include "ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Posxs_Fk : public HvForm {
    Q_OBJECT
public:
    struct Context {
        QString due;     // amount due as cut from the total
        QString balance; // the member's spendable balance, "0" without member
        pos::Sale sale;  // number, warehouse, salesman, checker, card
    };
    explicit TF_Posxs_Fk(const Context &c, QWidget *parent = nullptr);
    void FormActivate() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void btnSaveClick();
    void setJeChg();

    bool posted() const { return !m_done.djh.isEmpty(); }
    pos::Posted result() const { return m_done; }
    bool printReceipt() const;
    int copies() const;
    double paidAmount() const { return m_paid; }
    // The expired batches answered Yes for the bill, the dialog's own included.
    const QSet<QString> &expiredAnswered() const { return m_c.sale.expiredAnswered; }

    QLabel *yfje, *zhje, *zlje;
    QLineEdit *tfkje, *tczk, *tyhk, *tdjq, *twxje, *tzfbje, *tmlje, *tmlje2, *tnote, *txp;
    QCheckBox *chkXp, *chkLh;
    QPushButton *btnWxzf, *btnSave, *btnExit;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QList<QLineEdit *> family() const;
    void entered(QLineEdit *e, Qt::FocusReason reason);
    void typed(QLineEdit *e);
    void writeOffTyped();
    pos::Payment payment() const;

    Context m_c;
    bool m_busy = false;
    pos::Posted m_done;
    double m_paid = 0;
};
