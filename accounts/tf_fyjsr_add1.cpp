#include "accounts/tf_fyjsr_add1.h"
