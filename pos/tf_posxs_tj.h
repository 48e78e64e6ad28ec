#pragma once
// POS 商品销售统计: quantity and amount per product rung up at the till over
// a period (sales and returns; held bills are no sales), and 商品销售明细,
// the lines of one product behind such a sum. The statistics are kept once
// created; the detail is made for each opening.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

#include <QMetaType>

class QLabel;

// The product the detail opens on, with the statistics' period ("yyyy-MM-dd").
struct PosProductLines {
    QString gSn;
    QString gName;
    QString from;
    QString to;
};
Q_DECLARE_METATYPE(PosProductLines)

class TF_Posxs_Tj : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Tj(QWidget *parent = nullptr);

    void btnSearchClick();
    void btn_CkmxClick();
    void btn_PrinClick();

    Dataset Q_Postj{QStringLiteral("Q_Postj")};
    Period period;
    QLineEdit *tkey;
    DataGrid *cxGrid1View;
    QPushButton *btn_Prin;

protected:
    void activate() override;
    void applyRules() override;
};

class TF_Posxs_Tjmx : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Tjmx(const PosProductLines &product, QWidget *parent = nullptr);

    void btnSearchClick();
    void btn_ChaKanClick();

    Dataset Q_Postjmx{QStringLiteral("Q_Postjmx")};
    Period period;
    QLabel *lName;
    KeyedCombo *comAdmin;
    DataGrid *cxGrid1View;

protected:
    void activate() override;

private:
    PosProductLines m_product;
};

inline TF_Posxs_Tj *F_Posxs_Tj = nullptr;
