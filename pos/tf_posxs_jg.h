#pragma once
// Recall of a held bill ("解挂"): held bills by date and member, their lines,
// delete and the summary and detail printouts. The chosen bill is handed
// back to the till, which recalls it.
#include "pos/bill_list_form.h"

class QComboBox;
class QLineEdit;

class TF_Posxs_Jg : public BillListForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Jg(QWidget *parent = nullptr);
    void FormClose() override;
    void btnSaveClick();
    void btnDelClick();
    void print(const QString &templ);
    // The held bill to recall, "" when none was chosen.
    QString recalled() const { return m_recalled; }

    QComboBox *comDate;
    QLineEdit *tkey;

protected:
    pos::Query listQuery(const QString &from, const QString &to) const override;

private:
    QString m_recalled;
};
