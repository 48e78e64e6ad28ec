#pragma once
// Opening stock by batch ("库存商品期初建帐"), made for one use: the
// products not yet stocked in the chosen warehouse on the left (those with
// a stock row there drawn in red), its batch rows on the right (those of
// products with business there drawn in teal); add, change and delete
// batches and the batch fill through its dialogs. The rules are in
// stock/opening_stock.h.
#include "ui/dataset.h"
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class QLineEdit;

class TF_QcjzXc : public HvForm {
    Q_OBJECT
public:
    explicit TF_QcjzXc(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void openGoods();    // the left list
    void seleGoods();    // the right list
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPlAddClick();
    QString warehouse() const;
    // Closed at activation for want of a warehouse: the opener shows the warehouse list.
    bool noWarehouse() const { return m_noWarehouse; }

    KeyedCombo *comCkxx;
    QLineEdit *tKey, *tkey2;
    DataGrid *cxGridGoods1View, *cxGridView;
    QPushButton *btnAdd, *btnPlAdd, *btnSearch, *btnModi, *btnExit;
    Dataset qGoods1{QStringLiteral("Q_Goods1")}, qKcsp{QStringLiteral("Q_Kcsp")};

private:
    bool m_loading = false;
    bool m_noWarehouse = false;
};
