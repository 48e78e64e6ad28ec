#include "stock/forms.h"
#include "stock/tf_kccx.h"
#include "ui/form_registry.h"

void registerStockForms()
{
    // The current stock is kept once created.
    registerForm(QStringLiteral("TF_Kccx"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Kccx).showModal()); });
}
