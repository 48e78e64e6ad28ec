#pragma once
// The search dialog of the current stock ("查找"): a warehouse, a supplier
// picked from the list panel, and a stock-quantity condition, given back as
// the conditions of the one query it starts.
#include "ui/dataset.h"
#include "ui/form.h"

#include <optional>

class DataGrid;
class KeyedCombo;
class QComboBox;
class QLineEdit;

struct StockSearch {
    QString ckSn;    // the warehouse chosen ("-1" every one)
    QString ghsSn;   // "" no supplier condition
    QString qtyOp;   // "" no quantity condition
    double qty = 0;
};

class TF_Kccx_Cx : public HvForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Cx(QWidget *parent = nullptr);
    // The conditions confirmed, nothing when the dialog was left.
    static std::optional<StockSearch> ask(QWidget *parent);

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void showSuppliers();
    void pickSupplier();
    void btnOKClick();

    KeyedCombo *comCk;
    QLineEdit *tGhs;
    QComboBox *comKc;
    QLineEdit *tkc;
    QWidget *Panel1;
    DataGrid *cxGridGhs;
    QPushButton *btnGhsOK, *btnOK, *btnExit;
    Dataset Q_Ghsxx;

private:
    QString m_ghsSn;
    std::optional<StockSearch> m_result;
};
