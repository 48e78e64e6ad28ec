#pragma once
// The region list ("基本资料设置", tab "所属地区设置"), opened from the region
// panels of the customer and supplier dialogs.
#include "masterdata/code_list_form.h"

class TF_Zone : public CodeListForm {
    Q_OBJECT
public:
    explicit TF_Zone(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void tKeyChange();

    QLineEdit *tKey;

protected:
    QString nameRequired() const override;
    void save(qlonglong id, const QString &name, bool isDefault) override;
    QString deleteRefusal(const QString &name) const override;
    void remove(qlonglong id) override;
    QString deleteQuestion() const override;
    void reopen() override;
};
