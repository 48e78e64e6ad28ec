#pragma once
// Special points of a special product, changed ("特殊商品积分"); the class
// option is always offered.
#include "members/tf_hyksz_add.h"

class TF_Hyksz_Modi : public TF_Hyksz_Add {
    Q_OBJECT
public:
    TF_Hyksz_Modi(const QString &gSn, QWidget *parent = nullptr);
};
