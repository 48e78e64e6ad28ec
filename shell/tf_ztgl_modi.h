#pragma once
// "修改帐套": the focused set's name, note and flags; the built-in set
// cannot be forbidden.
#include "shell/tf_ztgl_add.h"

class TF_Ztgl_Modi : public TF_Ztgl_Add {
    Q_OBJECT
public:
    explicit TF_Ztgl_Modi(const QString &id, QWidget *parent = nullptr);
    void FormActivate() override;
    void saveValue() override;

private:
    QString m_id;
};
