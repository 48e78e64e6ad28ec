#include "production/forms.h"
#include "production/tf_bmly.h"
#include "production/tf_bmly_import.h"
#include "production/tf_bmth.h"
#include "production/tf_modidately.h"
#include "production/tf_scrk.h"
#include "production/tf_scrk_import.h"
#include "books/doc_kinds.h"
#include "ui/form_registry.h"

void registerProductionForms()
{
    // The requisition form, kept once created; argument: a purchase receipt to requisition whole.
    registerForm(QStringLiteral("TF_Bmly"), [](QWidget *, const QVariant &arg) {
        TF_Bmly &f = keptForm(F_Bmly);
        f.passDjh = arg.toString();
        return QVariant(f.showModal());
    });
    // The department return form, kept once created.
    registerForm(QStringLiteral("TF_Bmth"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Bmth).showModal()); });
    // The production receipt and return forms: one class, kept once created, each with its own datasets.
    registerForm(QStringLiteral("TF_Scrk"), [](QWidget *, const QVariant &) {
        if (!F_Scrk) F_Scrk = new TF_Scrk(*docKind(QStringLiteral("SC")));
        return QVariant(F_Scrk->showModal());
    });
    registerForm(QStringLiteral("TF_Sctk"), [](QWidget *, const QVariant &) {
        if (!F_Sctk) F_Sctk = new TF_Scrk(*docKind(QStringLiteral("ST")));
        return QVariant(F_Sctk->showModal());
    });
    // The header of a pending requisition, return or production document (argument: its number);
    // result: the number it carries after a save, or nothing.
    registerForm(QStringLiteral("TF_ModiDateLy"), [](QWidget *parent, const QVariant &arg) {
        TF_ModiDateLy dlg(arg.toString(), parent);
        dlg.showModal();
        return dlg.saved() ? QVariant(*dlg.saved()) : QVariant();
    });
    // The workbook imports of requisition and production receipt lines; the
    // argument is the form's target, the result the number the lines went under.
    registerLineImport<TF_Bmly_Import>(QStringLiteral("TF_Bmly_Import"));
    registerLineImport<TF_Scrk_Import>(QStringLiteral("TF_Scrk_Import"));
}
