#pragma once
// "系统维护": six administration functions behind one panel of buttons.
#include "ui/form.h"

class QPushButton;

class TF_Xtwh : public HvForm {
    Q_OBJECT
public:
    explicit TF_Xtwh(QWidget *parent = nullptr);
    void FormActivate() override;
    void buttonClick(const QString &object);
};
