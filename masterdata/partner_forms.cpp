#include "masterdata/partner_forms.h"
#include "masterdata/tf_ghsgl.h"
#include "masterdata/tf_ghsgl_add.h"
#include "masterdata/tf_ghsgl_modi.h"
#include "masterdata/tf_khgl.h"
#include "masterdata/tf_khgl_add.h"
#include "masterdata/tf_khgl_modi.h"
#include "ui/form_registry.h"

void registerPartnerForms()
{
    // The partner lists are kept for the life of the program.
    registerForm(QStringLiteral("TF_Khgl"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Khgl).showModal()); });
    registerForm(QStringLiteral("TF_Ghsgl"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Ghsgl).showModal()); });
    // The dialogs the sales and purchase forms open: add gives the new code
    // (invalid when nothing was saved), modify takes the partner's code.
    registerForm(QStringLiteral("TF_Khgl_Add"), [](QWidget *parent, const QVariant &) {
        TF_Khgl_Add dlg(parent);
        dlg.showModal();
        return dlg.savedCode.isEmpty() ? QVariant() : QVariant(dlg.savedCode);
    });
    registerForm(QStringLiteral("TF_Khgl_Modi"), [](QWidget *parent, const QVariant &code) {
        TF_Khgl_Modi dlg(code.toString(), parent);
        return QVariant(dlg.showModal());
    });
    registerForm(QStringLiteral("TF_Ghsgl_Add"), [](QWidget *parent, const QVariant &code) {
        TF_Ghsgl_Add dlg(code.toString(), parent);
        dlg.showModal();
        return dlg.savedCode.isEmpty() ? QVariant() : QVariant(dlg.savedCode);
    });
    registerForm(QStringLiteral("TF_Ghsgl_Modi"), [](QWidget *parent, const QVariant &code) {
        TF_Ghsgl_Modi dlg(code.toString(), parent);
        return QVariant(dlg.showModal());
    });
}
