// Forms below the features: allowed.
#include "books/data_module.h"
