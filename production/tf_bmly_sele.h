#pragma once
// The requisition line editor ("领用商品设置"): unit, cost price, quantity,
// line note and the batch taken from the warehouse's batch page; the
// quantity in base units is compared with the stock (the taken batch's, else
// the warehouse's). Writes one row through deptdocs::writeRequisitionLine.
#include "production/dept_docs.h"
#include "ui/doc_form/line_dialog.h"

class KeyedCombo;
class QLabel;
class QLineEdit;

struct RequisitionLineArgs {
    deptdocs::LineMode mode = deptdocs::LineMode::CartAdd;
    qint64 rowId = 0; // the cart row or line edited
    QString gSn;
    QString ckSn;     // the document's warehouse
    QString date;     // its date "yyyy-MM-dd"
    QString docNo{};  // Line: the entry's number (the line is written only while it is the window's under it)
};

class TF_Bmly_Sele : public DocLineDialog {
    Q_OBJECT
public:
    TF_Bmly_Sele(const RequisitionLineArgs &args, QWidget *parent = nullptr);
    void FormActivate() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void unitChanged();
    void takeBatch() override;
    void btnOKClick() override;
    void btnPicClick();
    bool written() const { return m_written; }

    QLabel *lDw, *lCbj, *tyxq, *tscrq;
    KeyedCombo *comDw;
    QLineEdit *tgpjjj, *tsl, *tph, *tph2, *tmjph;
    QPushButton *btnPic;

private:
    RequisitionLineArgs m_args;
    bool m_written = false;
};
