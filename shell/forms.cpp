#include "shell/forms.h"
#include "masterdata/forms.h"

void registerAllForms()
{
    registerMasterdataForms();
}
