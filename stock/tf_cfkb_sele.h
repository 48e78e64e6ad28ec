#pragma once
// The split's result line dialog ("商品信息(商品拆分)"): one result product
// with its cost, quantity, stock-in warehouse and freely typed batch; a new
// line proposes the source's coefficient as quantity and its average ÷ the
// coefficient as cost, the expiry from the production date and the shelf
// life. Writes one row through splitdocs::writeLine. The product labels it
// shows are the kit's (GoodsLabels).
#include "stock/split_docs.h"
#include "ui/doc_form/line_dialog.h"

class KeyedCombo;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;

struct ResultLineArgs {
    splitdocs::LineMode mode = splitdocs::LineMode::CartAdd;
    qint64 rowId = 0;         // the cart row or line edited
    QString gSn;              // the line's product
    QString source;           // the split's source product
    double coefficient = 0;   // its split coefficient
    QString docNo{};  // Line: the entry's number (the line is written only while it is the window's under it)
};

class TF_Cfkb_Sele : public HvForm {
    Q_OBJECT
public:
    TF_Cfkb_Sele(const ResultLineArgs &args, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    GoodsLabels *labels;
    QLabel *gscjj;
    KeyedCombo *comCk;
    QLineEdit *tgpjjj, *tsl, *tph, *tmjph;
    QDateEdit *tdate1, *tyxq;
    QCheckBox *chkYxq;
    QPushButton *btnOK, *btnCancel;

private:
    void setYxq(const QString &stored);
    ResultLineArgs m_args;
    int m_shelfMonths = 0;
    bool m_filling = false;
};
