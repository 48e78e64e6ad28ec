#include "accounts/tf_ysksk_sele.h"
