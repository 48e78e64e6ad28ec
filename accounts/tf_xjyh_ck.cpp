#include "accounts/tf_xjyh_ck.h"
