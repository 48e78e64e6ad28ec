#pragma once
// The return line dialog ("退回商品设置"): one line returned from a
// requisition line, its quantity (at most what is still out), price and
// note; the requisition line's unit, factor and batch are kept. Writes one
// row through deptdocs::writeReturnLine.
#include "production/dept_docs.h"
#include "ui/doc_form/line_dialog.h"

class QLabel;
class QLineEdit;

struct ReturnLineArgs {
    deptdocs::LineMode mode = deptdocs::LineMode::CartAdd;
    qint64 rowId = 0;    // the cart row or line edited
    qint64 lyLineId = 0; // the requisition line returned
    QString djh;         // the document the line belongs to ("" a cart row)
    QString ckSn, date;  // the context warehouse and date
};

class TF_Bmth_Sele : public DocLineDialog {
    Q_OBJECT
public:
    TF_Bmth_Sele(const ReturnLineArgs &args, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick() override;

    QLabel *lydjh, *lysl, *hhsl, *tph, *tmjph, *tyxq, *tscrq, *lCbj;
    QLineEdit *tsl, *tgpjjj, *tnote;

private:
    ReturnLineArgs m_args;
};
