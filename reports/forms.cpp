#include "reports/forms.h"
#include "ui/form_registry.h"

void registerReportsForms()
{
}
