// A feature using another feature: refused.
#include "purchase/tf_cgjh.h"
#include "masterdata/tf_user2.h"
