#include "stock/forms.h"
#include "ui/form_registry.h"

void registerStockForms()
{
}
