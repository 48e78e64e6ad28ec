/*
 * Registers five form names; each handler ignores its parent and argument and returns the modal
 * result.
 */
#include "care/forms.h"
#include "care/tf_azg.h"
#include "care/tf_fwcx.h"
#include "care/tf_fwjl.h"
#include "care/tf_yhcx.h"
#include "care/tf_yhjl.h"
#include "ui/form_registry.h"

void registerCareForms()
{
    // The record forms and queries are kept once created; the worker list is per use.
    registerForm(QStringLiteral("TF_Yhjl"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Yhjl).showModal()); });
    registerForm(QStringLiteral("TF_Fwjl"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Fwjl).showModal()); });
    registerForm(QStringLiteral("TF_Yhcx"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Yhcx).showModal()); });
    registerForm(QStringLiteral("TF_Fwcx"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Fwcx).showModal()); });
    // The worker list is built fresh through showPerUse instead of a kept form.
    registerForm(QStringLiteral("TF_Azg"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Azg>()); });
}
