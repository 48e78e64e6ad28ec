#pragma once
// The filter dialog of the salesman statistics ("查询"): a customer picked
// from the customer panel, a warehouse and a document type, given back as
// a typed result; leaving it changes nothing.
#include "ui/dataset.h"
#include "ui/form.h"

#include <optional>

class DataGrid;
class KeyedCombo;
class QComboBox;
class QLineEdit;
class QToolButton;

struct SalesmanSalesChoice {
    QString customer;      // kh_sn; "" every customer
    QString customerName;
    QString warehouseName; // "" every warehouse
    QString docType;       // "", "销售单" or "退货单"
};

class TF_Ywyxstj_Cx : public HvForm {
    Q_OBJECT
public:
    explicit TF_Ywyxstj_Cx(QWidget *parent = nullptr);
    // The filters confirmed, nothing when the dialog was left.
    static std::optional<SalesmanSalesChoice> ask(QWidget *parent);

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void showCustomers();
    void pickCustomer();
    void btnOKClick();

    QLineEdit *tKh;
    QToolButton *btnKh;
    KeyedCombo *comCk;
    QComboBox *comDj;
    QWidget *RzPanel_Kh;
    DataGrid *cxGridKh;
    QPushButton *btnKhOK, *btnKhExit, *btnOK, *btnExit;
    Dataset Q_Khxx{QStringLiteral("Q_Khxx")};

private:
    QString m_khSn;
    std::optional<SalesmanSalesChoice> m_result;
};
