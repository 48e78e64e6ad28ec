#pragma once
// The hint shown before the operator rearranges a list's columns.
#include "ui/form.h"

class QPushButton;

class TF_GridMsg : public HvForm {
    Q_OBJECT
public:
    explicit TF_GridMsg(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick();

    QPushButton *btnOK;
    QPushButton *btnCancel;
};

// Created on first use, kept until the program ends.
extern TF_GridMsg *F_GridMsg;
