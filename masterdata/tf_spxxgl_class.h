#pragma once
// "修改商品类别": the class for the products selected in the list. Result
// (chosen()): the class code, "" when closed without one.
#include "ui/form.h"

class ClassTree;
class QLabel;
class QPushButton;

class TF_Spxxgl_Class : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Class(int count, QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();
    QString chosen() const { return m_chosen; }

    ClassTree *tree;
    QLabel *lblCount, *lblClass;
    QPushButton *btnOK, *btnExit;

private:
    int m_count;
    QString m_choice, m_chosen;
};
