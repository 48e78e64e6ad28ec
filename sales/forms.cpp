#include "sales/forms.h"
#include "sales/tf_spxs.h"
#include "ui/form_registry.h"

void registerSalesForms()
{
    // The sales document, kept once created. Result: a QVariantMap that may
    // name a sale to return whole ("returnWhole").
    registerForm(QStringLiteral("TF_Spxs"), [](QWidget *, const QVariant &) {
        TF_Spxs &form = keptForm(F_Spxs);
        form.showModal();
        return QVariant(form.handOff());
    });
}
