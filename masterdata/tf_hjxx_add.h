#pragma once
// "增加货架信息", the location list's add dialog.
#include "masterdata/name_entry_form.h"

class TF_Hjxx_Add : public NameEntryForm {
    Q_OBJECT
public:
    explicit TF_Hjxx_Add(QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    QString store(const QString &name) override;
};
