#include "masterdata/forms.h"
#include "masterdata/tf_dept.h"
#include "masterdata/tf_user.h"
#include "ui/form_registry.h"

void registerMasterdataForms()
{
    registerForm(QStringLiteral("TF_User"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_User>()); });
    registerForm(QStringLiteral("TF_Dept"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Dept>()); });
}
