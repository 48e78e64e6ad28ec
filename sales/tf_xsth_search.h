#pragma once
// The sales query's advanced filter ("高级查询"): a period, a customer text
// (typed or picked with TF_Xsth_Search_KhSele), a warehouse ("所有仓库" only
// for operators not bound to warehouses), an operator and a product class.
// Accepting ("查询(F5)") gives them back; closing otherwise gives nothing.
#include "ui/dataset.h"
#include "ui/form.h"

#include <QDate>
#include <optional>

class ClassTree;
class DataGrid;
class KeyedCombo;
class QDateEdit;
class QLineEdit;

struct SalesSearch {
    QDate from, to;
    QString customer;     // trimmed text
    QString ckSn;         // "" none ("所有仓库")
    QString operatorName; // "" none ("所有操作员")
    QString classSn;      // "" none
};

class TF_Xsth_Search : public HvForm {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();
    void btnGhsClick();
    void chooseClass();
    bool eventFilter(QObject *o, QEvent *e) override;

    std::optional<SalesSearch> result() const { return m_result; }
    static std::optional<SalesSearch> ask(QWidget *parent);

    QDateEdit *tdate1, *tdate2;
    QLineEdit *tkh, *tsplb;
    QPushButton *btnGhs, *btnOK, *btnCancel, *btnOk2, *btnExit2;
    KeyedCombo *comCk, *comAdmin;
    QWidget *RzPanel_GClass;
    ClassTree *DBTreeView;

private:
    QString m_classSn;
    std::optional<SalesSearch> m_result;
};

// The customer picker of the advanced filter: customers not disabled
// (within the warehouse binding), found by name, short code, code,
// telephone, contact or address as typed; "确定(F5)" or a double click
// gives the name, "修改(F9)" edits the customer.
class TF_Xsth_Search_KhSele : public HvForm {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void btnOKClick();
    void btnModiClick();
    // The chosen customer's name; nothing when closed otherwise.
    static std::optional<QString> pick(QWidget *parent);

    QLineEdit *tkey;
    DataGrid *cxGridKhView;
    QPushButton *btnOK, *btnModi, *btnCancel;
    Dataset qKhxx{QStringLiteral("Q_Khxx")};

private:
    void reload();
    std::optional<QString> m_chosen;
};
