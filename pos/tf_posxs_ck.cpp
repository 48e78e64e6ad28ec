#include "pos/tf_posxs_ck.h"
