#pragma once
// "商品类别移动": moves the list's selected class below, after or before the
// class chosen in the dialog's tree.
#include "masterdata/product_classes.h"
#include "ui/form.h"

class ClassTree;
class QComboBox;
class QLabel;
class QPushButton;

class TF_Spxxgl_Move : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Move(qint64 sourceId, QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();

    QLabel *lblSource, *lblTarget;
    QComboBox *comLb;
    ClassTree *tree;
    QPushButton *btnOK, *btnCancel;

private:
    qint64 m_sourceId;
    GoodsClass m_target;
};
