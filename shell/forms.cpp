#include "shell/forms.h"
#include "accounts/forms.h"
#include "masterdata/forms.h"

void registerAllForms()
{
    registerMasterdataForms();
    registerAccountsForms();
}
