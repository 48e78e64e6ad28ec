#pragma once
// "修改操作员": the operator of one row. No stored password is shown: both
// password fields start empty, and left empty they keep it.
#include "shell/tf_admin_add.h"

class TF_Admin_Modi : public TF_Admin_Add {
    Q_OBJECT
public:
    explicit TF_Admin_Modi(const QString &id, QWidget *parent = nullptr);
    void FormActivate() override;
    void saveValue() override;

private:
    QString m_id;
    QString m_seen; // the stamp of the row as shown
};
