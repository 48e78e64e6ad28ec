#include "accounts/forms.h"
#include "accounts/tf_fyjsr.h"
#include "accounts/tf_xjyh.h"
#include "accounts/tf_yhzh.h"
#include "accounts/tf_yskdj.h"
#include "accounts/tf_ysksk.h"
#include "ui/form_registry.h"

namespace {

// A kept window of one side, created on first use.
template <class T>
void registerKept(const char *name, T *&form, PartnerSide side)
{
    registerForm(QString::fromLatin1(name), [&form, side](QWidget *, const QVariant &) {
        if (!form) form = new T(side);
        return QVariant(form->showModal());
    });
}

} // namespace

void registerAccountsForms()
{
    registerForm(QStringLiteral("TF_Xjyh"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Xjyh).showModal()); });
    registerForm(QStringLiteral("TF_Fyjsr"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Fyjsr).showModal()); });
    registerForm(QStringLiteral("TF_Yhzh"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Yhzh>()); });
    registerKept("TF_Yskdj", F_Yskdj, PartnerSide::Receivable);
    registerKept("TF_Yfkdj", F_Yfkdj, PartnerSide::Payable);
    registerKept("TF_Ysksk", F_Ysksk, PartnerSide::Receivable);
    registerKept("TF_Yfkfk", F_Yfkfk, PartnerSide::Payable);
}
