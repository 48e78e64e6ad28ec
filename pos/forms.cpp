#include "pos/forms.h"
#include "pos/tf_pos_main_form.h"
#include "ui/form_registry.h"

void registerPosForms()
{
    registerForm(QStringLiteral("TF_PosMainForm"),
                 [](QWidget *, const QVariant &) { return QVariant(keptForm(F_PosMainForm).showModal()); });
}
