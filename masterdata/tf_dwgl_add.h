#pragma once
#include "masterdata/name_entry_form.h"

// "增加单位", the unit list's add dialog: its result is the name stored (empty when closed unsaved).
class TF_Dwgl_Add : public NameEntryForm {
    Q_OBJECT
public:
    explicit TF_Dwgl_Add(QWidget *parent = nullptr);
    void FormActivate() override;
    QString added() const { return m_added; }

protected:
    QString store(const QString &name) override;

private:
    QString m_added;
};
