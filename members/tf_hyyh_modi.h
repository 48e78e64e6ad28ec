#pragma once
// Edits an offer scheme ("优惠方式设置"); its kind stays as stored.
#include "members/tf_hyyh_add.h"

class TF_Hyyh_Modi : public TF_Hyyh_Add {
    Q_OBJECT
public:
    TF_Hyyh_Modi(const QString &hhSn, QWidget *parent = nullptr);
};
