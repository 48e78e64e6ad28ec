#pragma once
// Special points of a product ("特殊商品积分"): points per piece sold, for the
// product or for every product of its class.
#include "ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Hyksz_Add : public HvForm {
    Q_OBJECT
public:
    // classChosen: the class option is offered only once a class was chosen in the list.
    TF_Hyksz_Add(const QString &gSn, bool classChosen, QWidget *parent = nullptr);
    void btnOKClick();

    QLabel *lsn, *lname, *lgg, *ldw, *lsccs, *lzczh, *lkc, *lbz;
    QLineEdit *tjf;
    QCheckBox *chkClass;
    QPushButton *btnOK, *btnExit;

protected:
    QString m_gSn;
    QString m_warning = QStringLiteral("此设置将作用于该类别的所有商品，请慎重选择！");
};
