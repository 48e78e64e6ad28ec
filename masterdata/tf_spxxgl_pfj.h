#pragma once
// "批量定义批发价": one price column as another times a ratio, for the class
// of the list's current product or for every product.
#include "ui/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Spxxgl_Pfj : public HvForm {
    Q_OBJECT
public:
    TF_Spxxgl_Pfj(const QString &classSn, const QString &className, QWidget *parent = nullptr);
    void btnOKClick();

    QLabel *lblClass;
    QComboBox *comTarget, *comSource, *comRange;
    QLineEdit *tRatio;
    QPushButton *btnOK, *btnExit;

private:
    QString m_classSn;
};
