#pragma once
// Edits a member level ("修改会员等级"); the built-in level is refused before.
#include "members/tf_hyfl_add.h"

class TF_Hyfl_Modi : public TF_Hyfl_Add {
    Q_OBJECT
public:
    TF_Hyfl_Modi(const QString &hlSn, QWidget *parent = nullptr);
};
