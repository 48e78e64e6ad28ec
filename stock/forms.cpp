#include "stock/forms.h"
#include "stock/tf_kccx.h"
#include "stock/tf_modidate.h"
#include "ui/form_registry.h"

void registerStockForms()
{
    // The current stock is kept once created.
    registerForm(QStringLiteral("TF_Kccx"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Kccx).showModal()); });
    // The date of a pending stock document (argument: its number); result: the number it carries now, or nothing.
    registerForm(QStringLiteral("TF_ModiDate"), [](QWidget *parent, const QVariant &arg) {
        const auto no = TF_ModiDate::redate(parent, arg.toString());
        return no ? QVariant(*no) : QVariant();
    });
}
