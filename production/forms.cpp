#include "production/forms.h"
#include "ui/form_registry.h"

void registerProductionForms() {}
