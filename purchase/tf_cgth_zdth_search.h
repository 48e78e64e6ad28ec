#pragma once
// The purchase query's advanced filter ("高级查询"): a period, a supplier
// text (typed or picked), a warehouse, an operator and a product class.
// Accepting ("查询(F5)") gives them back; closing otherwise gives nothing.
#include "ui/form.h"

#include <QDate>
#include <optional>

class ClassTree;
class KeyedCombo;
class QDateEdit;
class QLineEdit;

struct PurchaseSearch {
    QDate from, to;
    QString supplier;     // trimmed text
    QString ckSn;         // "" none ("所有仓库")
    QString operatorName; // "" none ("所有操作员")
    QString classSn;      // "" none
};

class TF_Cgth_Zdth_Search : public HvForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();
    void btnGhsClick();
    void chooseClass();
    bool eventFilter(QObject *o, QEvent *e) override;

    std::optional<PurchaseSearch> result() const { return m_result; }
    static std::optional<PurchaseSearch> ask(QWidget *parent);

    QDateEdit *tdate1, *tdate2;
    QLineEdit *tghs, *tsplb;
    QPushButton *btnGhs, *btnOK, *btnCancel, *btnOk2, *btnExit2;
    KeyedCombo *comCk, *comAdmin;
    QWidget *RzPanel_GClass;
    ClassTree *DBTreeView;

private:
    QString m_classSn;
    std::optional<PurchaseSearch> m_result;
};
