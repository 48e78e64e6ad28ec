#pragma once
// The header edit of a pending order ("修改开单日期"), purchase (CD) or sales
// (XD) by the number's kind: its date, and with it its number, partner
// (the partners not blocked), warehouse, handler, note, settlement,
// account, amounts (shown with the kind's price right) and source number.
// Made for one use by the order form's pending tab; every line of the
// order follows a new number; the entry tab's document is not touched. The
// rules are docs::modifyOrderHeader (engine/doc_orders.h); a kind's form
// may test the edit first (saveRefusal).
#include "engine/doc_orders.h"
#include "ui/form.h"

#include <QDate>

class KeyedCombo;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
struct DocKind;

class DocOrderHeaderEditForm : public HvForm {
    Q_OBJECT
public:
    // `docNo`: the pending order edited, of `kind`.
    DocOrderHeaderEditForm(const DocKind &kind, const QString &docNo, QWidget *parent = nullptr);

    void FormActivate() override;
    void dateCgChange(const QDate &d);
    void btnSaveClick();
    // The number the order carries after a save ("" none saved).
    QString savedNo() const { return m_saved; }

    QLabel *gldjh, *LYhzh;
    QDateEdit *dateCg;
    KeyedCombo *comCk2, *comPartner, *comUser, *comJsfs, *comYhzh;
    QTextEdit *tnote;
    QLineEdit *tyfje, *tsfje, *tsn2;
    QPushButton *btnSave, *btnExit;

protected:
    // The kind's own test of the edit before it is written ("" goes on).
    virtual QString saveRefusal(const docs::OrderHeaderEdit &e) { Q_UNUSED(e) return {}; }

private:
    const DocKind *m_kind;
    QString m_no, m_dateText, m_saved;
    QDate m_date;
    bool m_filling = false;
};
