// A books unit that reaches up into the forms layer: the check must refuse it.
#include "ui/form.h"
