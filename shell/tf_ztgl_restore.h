#pragma once
// "从备份文件恢复帐套数据": a set other than the one in use from a backup file.
#include "shell/tf_ztgl_backup.h"

class TF_Ztgl_Restore : public TF_Ztgl_BackUp {
    Q_OBJECT
public:
    explicit TF_Ztgl_Restore(const QString &id, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick() override;
    void browse() override;
};
