/*
 * Global pointers to the two voucher list windows, both starting null.
 */
#include "accounts/tf_ysksk.h"

TF_Ysksk *F_Ysksk = nullptr;
TF_Yfkfk *F_Yfkfk = nullptr;
