#pragma once
// The sale picker of a till return ("POS销售信息"): the POS bills of a
// period with their lines; the chosen bill's number goes back to the return
// form, which loads it.
#include "pos/bill_list_form.h"

class QComboBox;
class QLineEdit;

class TF_Posxs_ThImport : public BillListForm {
    Q_OBJECT
public:
    explicit TF_Posxs_ThImport(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btn_OK3Click();
    void btn_ExportClick();
    // The chosen bill's number, "" while none.
    QString chosen() const { return m_chosen; }

    QComboBox *btnMenu;
    QLineEdit *tkey;

protected:
    pos::Query listQuery(const QString &from, const QString &to) const override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QString m_chosen;
};
