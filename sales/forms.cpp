#include "sales/forms.h"
#include "ui/form_registry.h"

void registerSalesForms()
{
}
