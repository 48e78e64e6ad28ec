#pragma once
// The supplier type list ("基本资料设置", tab "供货商类型设置"). 退出 hands the
// current type back to the supplier dialog that opened it (the result: the
// type's name); Esc hands nothing back.
#include "masterdata/code_list_form.h"

class TF_Ghsgl_Type : public CodeListForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Type(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btnExitClick();
    // The type handed back by 退出 (empty after Esc).
    QString chosen;
    bool handedBack = false;

protected:
    QString nameRequired() const override;
    void save(qlonglong id, const QString &name, bool isDefault) override;
    QString deleteRefusal(const QString &name) const override;
    void remove(qlonglong id) override;
    QString deleteQuestion() const override;
    void reopen() override;
};
