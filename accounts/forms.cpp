/*
 * Registers the accounts forms with the form registry by name, each under a callback that returns
 * a QVariant. Most callbacks ignore their parent and argument, show a kept form modally and return
 * what showModal gives. TF_Yhzh is shown through showPerUse instead. The two settling forms pass
 * the document number from the argument and return the amount settled.
 */
#include "accounts/forms.h"
#include "accounts/tf_fyjsr.h"
#include "accounts/tf_xjyh.h"
#include "accounts/tf_yfkgl_fk.h"
#include "accounts/tf_yhzh.h"
#include "accounts/tf_yskgl_sk.h"
#include "accounts/tf_yskdj.h"
#include "accounts/tf_yskgl.h"
#include "accounts/tf_ysksk.h"
#include "ui/form_registry.h"

void registerAccountsForms()
{
    // Each plain entry ignores both the parent and the argument.
    registerForm(QStringLiteral("TF_Xjyh"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Xjyh).showModal()); });
    registerForm(QStringLiteral("TF_Fyjsr"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Fyjsr).showModal()); });
    // The only entry that uses showPerUse<TF_Yhzh>() rather than a kept form.
    registerForm(QStringLiteral("TF_Yhzh"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Yhzh>()); });
    registerForm(QStringLiteral("TF_Yskdj"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Yskdj).showModal()); });
    registerForm(QStringLiteral("TF_Yfkdj"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Yfkdj).showModal()); });
    registerForm(QStringLiteral("TF_Ysksk"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Ysksk).showModal()); });
    registerForm(QStringLiteral("TF_Yskgl"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Yskgl).showModal()); });
    registerForm(QStringLiteral("TF_Yfkgl"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Yfkgl).showModal()); });
    registerForm(QStringLiteral("TF_Yfkfk"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Yfkfk).showModal()); });
    // A payment against one receipt or return: the argument is its number,
    // the result the amount paid (after commit).
    registerForm(QStringLiteral("TF_Yfkgl_Fk"), [](QWidget *parent, const QVariant &arg) {
        const auto paid = TF_Yfkgl_Fk::payFor(parent, arg.toString());
        // An empty optional becomes an invalid QVariant, which a caller can tell apart from an
        // amount of 0.
        return paid ? QVariant(*paid) : QVariant();
    });
    // A receipt against one sale or sales return: the argument is its
    // number, the result the amount received (after commit).
    registerForm(QStringLiteral("TF_Yskgl_Sk"), [](QWidget *parent, const QVariant &arg) {
        // Same shape as the payment entry above: the number comes from the argument and the amount
        // received is returned when receiveFor gives one.
        const auto received = TF_Yskgl_Sk::receiveFor(parent, arg.toString());
        return received ? QVariant(*received) : QVariant();
    });
}
