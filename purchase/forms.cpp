#include "purchase/forms.h"
#include "purchase/tf_cgjh.h"
#include "purchase/tf_cgth.h"
#include "ui/form_registry.h"

void registerPurchaseForms()
{
    // The purchase receipt, kept once created. Result: a QVariantMap that may
    // name a receipt to return whole ("returnWhole") or to issue whole to a
    // department ("issueWhole").
    registerForm(QStringLiteral("TF_Cgjh"), [](QWidget *, const QVariant &) {
        TF_Cgjh &form = keptForm(F_Cgjh);
        form.showModal();
        return QVariant(form.handOff());
    });
    // The purchase return, kept once created; the argument may name an
    // audited receipt to return whole (the receipt form's hand-off).
    registerForm(QStringLiteral("TF_Cgth"), [](QWidget *, const QVariant &arg) {
        TF_Cgth &form = keptForm(F_Cgth);
        form.setWholeReturn(arg.toString());
        form.showModal();
        return QVariant();
    });
}
