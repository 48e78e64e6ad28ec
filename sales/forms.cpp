#include "sales/forms.h"
#include "sales/tf_spdd.h"
#include "sales/tf_spxs.h"
#include "sales/tf_xsth.h"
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
    // The sales return, kept once created. Argument: a sale to return whole.
    registerForm(QStringLiteral("TF_Xsth"), [](QWidget *, const QVariant &arg) {
        TF_Xsth &form = keptForm(F_Xsth);
        form.setWholeReturn(arg.toString());
        form.showModal();
        return QVariant();
    });
    // The sales order, kept once created.
    registerForm(QStringLiteral("TF_Spdd"), [](QWidget *, const QVariant &) {
        keptForm(F_Spdd).showModal();
        return QVariant();
    });
}
