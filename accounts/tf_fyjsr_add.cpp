#include "accounts/tf_fyjsr_add.h"
