#include "purchase/forms.h"
#include "purchase/tf_cgjh.h"
#include "purchase/tf_cgth.h"
#include "purchase/tf_cgd.h"
#include "purchase/tf_cgd_modi.h"
#include "purchase/tf_cgjh_importdd.h"
#include "purchase/note_phrases.h"
#include "purchase/tf_cgjh_import.h"
#include "purchase/tf_djbz.h"
#include "purchase/tf_modidatejh.h"
#include "ui/form_registry.h"
#include "ui/kept_form.h"

void registerPurchaseForms()
{
    // The purchase receipt, kept once created. Result: a QVariantMap that may
    // name a receipt to return whole ("returnWhole") or to issue whole to a
    // department ("issueWhole").
    registerForm(QStringLiteral("TF_Cgjh"), [](QWidget *, const QVariant &) {
        TF_Cgjh &form = keptForm<TF_Cgjh>();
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
    // The purchase order, kept once created.
    registerForm(QStringLiteral("TF_Cgd"), [](QWidget *, const QVariant &) {
        keptForm(F_Cgd).showModal();
        return QVariant();
    });
    // The header edit of a pending order (argument: its number), made for
    // one use; the number the order carries afterwards, nothing when left.
    registerForm(QStringLiteral("TF_Cgd_Modi"), [](QWidget *parent, const QVariant &arg) {
        TF_Cgd_Modi dlg(arg.toString(), parent);
        dlg.showModal();
        return dlg.savedNo().isEmpty() ? QVariant() : QVariant(dlg.savedNo());
    });
    // The import of order lines into a receipt, made for one use. Argument:
    // the receipt's "no", "date" and "handler"; result: the number the lines
    // went under ("no") and the order's header to fill, nothing when left.
    registerForm(QStringLiteral("TF_Cgjh_ImportDD"), [](QWidget *parent, const QVariant &arg) {
        const QVariantMap a = arg.toMap();
        TF_Cgjh_ImportDD dlg({a.value(QStringLiteral("no")).toString(), a.value(QStringLiteral("date")).toString(),
                              a.value(QStringLiteral("handler")).toString()},
                             parent);
        dlg.showModal();
        const auto r = dlg.imported();
        if (!r) return QVariant();
        const porder::ImportedHeader &h = r->header;
        return QVariant(QVariantMap{{QStringLiteral("no"), r->receiptNo}, {QStringLiteral("whole"), r->whole},
                                    {QStringLiteral("orderNo"), h.orderNo}, {QStringLiteral("ghsSn"), h.ghsSn},
                                    {QStringLiteral("ghsName"), h.ghsName}, {QStringLiteral("ckName"), h.ckName},
                                    {QStringLiteral("uName"), h.uName}, {QStringLiteral("note"), h.note},
                                    {QStringLiteral("account"), h.account}, {QStringLiteral("settle"), h.settle}});
    });
    // The note phrases; the argument is the opener's key ("jh", "th", "cgd",
    // "xs"), the result the chosen text for the openers that take it back.
    registerForm(QStringLiteral("TF_Djbz"), [](QWidget *parent, const QVariant &arg) {
        const auto text = TF_Djbz::choose(parent);
        return text && phrases::writesBack(arg.toString()) ? QVariant(*text) : QVariant();
    });
    // The header and date edit of a saved receipt or return; the argument is
    // its number, the result the number written.
    registerForm(QStringLiteral("TF_ModiDateJh"), [](QWidget *parent, const QVariant &arg) {
        const auto no = TF_ModiDateJh::edit(parent, arg.toString());
        return no ? QVariant(*no) : QVariant();
    });
    // The workbook imports of receipt and order lines (ui/doc_form/line_import.h).
    registerLineImport<TF_Cgjh_Import>(QStringLiteral("TF_Cgjh_Import"));
    registerLineImport<TF_Cgd_Import>(QStringLiteral("TF_Cgd_Import"));
}
