#include "sales/forms.h"
#include "sales/tf_modidatexs.h"
#include "sales/tf_spdd.h"
#include "sales/tf_spdd_modi.h"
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
    // The header and date edit of a saved sale or sales return, pending or
    // audited; the argument is its number, the result the number written.
    registerForm(QStringLiteral("TF_ModiDateXs"), [](QWidget *parent, const QVariant &arg) {
        const auto no = TF_ModiDateXs::edit(parent, arg.toString());
        return no ? QVariant(*no) : QVariant();
    });
    // The header edit of a pending sales order (argument: its number), made
    // for one use; the number the order carries afterwards, nothing when left.
    registerForm(QStringLiteral("TF_Spdd_Modi"), [](QWidget *parent, const QVariant &arg) {
        TF_Spdd_Modi dlg(arg.toString(), parent);
        dlg.showModal();
        return dlg.savedNo().isEmpty() ? QVariant() : QVariant(dlg.savedNo());
    });
}
