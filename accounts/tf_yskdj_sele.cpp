#include "accounts/tf_yskdj_sele.h"
