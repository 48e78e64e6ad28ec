#include "members/forms.h"
#include "members/tf_dhzp.h"
#include "members/tf_hygl.h"
#include "members/tf_hygl_add.h"
#include "members/tf_hyxf.h"
#include "members/tf_sms.h"
#include "members/tf_sms_cs.h"
#include "ui/form_registry.h"

void registerMembersForms()
{
    registerForm(QStringLiteral("TF_Hygl"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Hygl).showModal()); });
    // Result: the code of the member enrolled, "" when none was.
    registerForm(QStringLiteral("TF_Hygl_Add"), [](QWidget *parent, const QVariant &) {
        TF_Hygl_Add dlg(parent);
        dlg.showModal();
        return QVariant(dlg.enrolled());
    });
    // Argument: the member's code; result: true when a top-up was booked.
    registerForm(QStringLiteral("TF_Hyxf"), [](QWidget *parent, const QVariant &arg) {
        TF_Hyxf dlg(arg.toString(), parent);
        dlg.showModal();
        return QVariant(dlg.booked());
    });
    // Gift redemption (the till's "兑换赠品(&S)"). Argument: a card number to
    // look up at once, or none.
    registerForm(QStringLiteral("TF_Dhzp"), [](QWidget *parent, const QVariant &arg) {
        TF_Dhzp dlg(arg.toString(), parent);
        return QVariant(dlg.showModal());
    });
    registerForm(QStringLiteral("TF_Sms"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Sms).showModal()); });
    registerForm(QStringLiteral("TF_Sms_Cs"), [](QWidget *parent, const QVariant &) {
        TF_Sms_Cs dlg(parent);
        return QVariant(dlg.showModal());
    });
}
