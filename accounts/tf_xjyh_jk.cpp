#include "accounts/tf_xjyh_jk.h"
