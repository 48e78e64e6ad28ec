#pragma once
// The bundle's component line dialog ("商品信息(商品捆绑)"): one component
// with its batches in the stock-out warehouse (the kit's batch page, newest
// row first); a batch taken sets the quantity to 1 and its stock is the
// figure the quantity may not exceed ("被捆绑商品的数量不能大于库存数量！").
// A stored line keeps its batch until one is taken; its figure is then the
// product's stock in the line's own warehouse.
#include "stock/split_docs.h"
#include "ui/form.h"

class DocBatchPage;
struct GoodsLabels;
struct StockBatch;
class QLabel;
class QLineEdit;

struct ComponentLineArgs {
    splitdocs::LineMode mode = splitdocs::LineMode::CartAdd;
    qint64 rowId = 0;
    QString gSn;
    QString ckSn; // the stock-out warehouse: the picker's for a new line, else the row's own
    QString date; // "yyyy-MM-dd": the cost of a new line
    QString docNo{};  // Line: the entry's number (the line is written only while it is the window's under it)
};

class TF_Cfkb_Sele2 : public HvForm {
    Q_OBJECT
public:
    TF_Cfkb_Sele2(const ComponentLineArgs &args, QWidget *parent = nullptr);
    void FormActivate() override;
    void takeBatch(const StockBatch &b);
    void btnOKClick();

    GoodsLabels *labels;
    QLineEdit *tgpjjj, *tsl, *tph;
    QLabel *tmjph, *tscrq, *tyxq;
    DocBatchPage *batches;
    QPushButton *btnOK, *btnCancel;

private:
    ComponentLineArgs m_args;
    QString m_yxq, m_scrq, m_djh2;
    qint64 m_idck = 0;
    double m_stock = 0;
};
