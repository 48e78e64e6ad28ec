#pragma once
// Cash out ("出款"): the twin of cash in with its own prefix, flag and captions.
#include "pos/tf_posxs_rk.h"

class TF_Posxs_Ck : public TF_Posxs_Rk {
    Q_OBJECT
public:
    explicit TF_Posxs_Ck(QWidget *parent = nullptr) : TF_Posxs_Rk(false, parent) {}
};
