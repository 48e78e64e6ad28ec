#pragma once
// The header edit of a pending purchase order ("修改开单日期"): its date, and
// with it its number, supplier, warehouse, handler, note, settlement,
// account, paid amount and source number. Made for one use by the order
// form's pending tab; every line of the order follows a new number. The
// entry tab's document is not touched.
#include "ui/form.h"

#include <QDate>

class KeyedCombo;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class TF_Cgd_Modi : public HvForm {
    Q_OBJECT
public:
    // `docNo`: the pending order edited.
    explicit TF_Cgd_Modi(const QString &docNo, QWidget *parent = nullptr);

    void FormActivate() override;
    void dateCgChange(const QDate &d);
    void btnSaveClick();
    // The number the order carries after a save ("" none saved).
    QString savedNo() const { return m_saved; }

    QLabel *gldjh, *LYhzh;
    QDateEdit *dateCg;
    KeyedCombo *comCk2, *comGhs, *comUser, *comJsfs, *comYhzh;
    QTextEdit *tnote;
    QLineEdit *tyfje, *tsfje, *tsn2;
    QPushButton *btnSave, *btnExit;

private:
    QString m_no, m_jhrq, m_saved;
    QDate m_date;
    bool m_filling = false;
};
