#include "sales/forms.h"
#include "sales/tf_modidatexs.h"
#include "sales/tf_spdd.h"
#include "sales/tf_spdd_modi.h"
#include "sales/tf_spdd_import.h"
#include "sales/tf_spxs.h"
#include "sales/tf_spxs_import.h"
#include "sales/tf_spxs_importdd.h"
#include "sales/tf_xsth.h"
#include "ui/form_registry.h"

#include <QVariantMap>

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
    // The import of order lines into a sale, made for one use. Argument: the
    // sale's target ("no", "date", "handler"); result: the number the lines
    // went under ("no") and the order's header to fill, nothing when left.
    registerForm(QStringLiteral("TF_Spxs_ImportDD"), [](QWidget *parent, const QVariant &arg) {
        const QVariantMap a = arg.toMap();
        TF_Spxs_ImportDD dlg({a.value(QStringLiteral("no")).toString(), a.value(QStringLiteral("date")).toString(),
                              a.value(QStringLiteral("handler")).toString()},
                             parent);
        dlg.showModal();
        const auto r = dlg.imported();
        if (!r) return QVariant();
        const orderimport::Header &h = r->header;
        return QVariant(QVariantMap{{QStringLiteral("no"), r->saleNo}, {QStringLiteral("whole"), r->whole},
                                    {QStringLiteral("orderNo"), h.orderNo}, {QStringLiteral("khSn"), h.partnerSn},
                                    {QStringLiteral("khName"), h.partnerName}, {QStringLiteral("ckName"), h.ckName},
                                    {QStringLiteral("uName"), h.uName}, {QStringLiteral("note"), h.note},
                                    {QStringLiteral("account"), h.account}, {QStringLiteral("settle"), h.settle}});
    });
    // The workbook imports of sale and order lines (ui/doc_form/line_import.h).
    registerLineImport<TF_Spxs_Import>(QStringLiteral("TF_Spxs_Import"));
    registerLineImport<TF_Spdd_Import>(QStringLiteral("TF_Spdd_Import"));
}
