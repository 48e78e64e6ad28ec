#include "masterdata/forms.h"
#include "masterdata/partner_forms.h"
#include "masterdata/tf_cgjh_pic.h"
#include "masterdata/tf_cgjh_picview.h"
#include "masterdata/tf_ckgl.h"
#include "masterdata/tf_dept.h"
#include "masterdata/tf_dwgl.h"
#include "masterdata/tf_hjxx.h"
#include "masterdata/tf_khgl_type_sele.h"
#include "masterdata/tf_spxxgl_add.h"
#include "masterdata/tf_spxxgl_modi.h"
#include "masterdata/tf_spxxgl.h"
#include "masterdata/tf_spxxgl_import.h"
#include "masterdata/tf_spxxgl_importdj.h"
#include "masterdata/tf_spxxgl_importfzdw.h"
#include "masterdata/tf_spxxgl_importkw.h"
#include "masterdata/tf_spxxgl_pic.h"
#include "masterdata/tf_spxxgl_pic2.h"
#include "masterdata/tf_tmdy.h"
#include "masterdata/tf_user.h"
#include "masterdata/tf_user2.h"
#include "books/data_module.h"
#include "ui/form_registry.h"

void registerMasterdataForms()
{
    registerForm(QStringLiteral("TF_User"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_User>()); });
    registerForm(QStringLiteral("TF_Dept"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Dept>()); });
    // The department list as a picker; result: the code of the department confirmed, or nothing.
    registerForm(QStringLiteral("TF_Dept_Pick"), [](QWidget *parent, const QVariant &) {
        const auto d = TF_Dept::pick(parent);
        return d ? QVariant(d->sn) : QVariant();
    });
    // The staff picker of the document forms; result: the name of the person confirmed, or nothing.
    registerForm(QStringLiteral("TF_User2"), [](QWidget *parent, const QVariant &) {
        const auto who = TF_User2::pick(parent);
        return who ? QVariant(who->name) : QVariant();
    });
    registerForm(QStringLiteral("TF_Ckgl"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Ckgl>()); });
    registerForm(QStringLiteral("TF_Tmdy"), [](QWidget *parent, const QVariant &) { return QVariant(showPerUse<TF_Tmdy>(parent)); });
    // Argument: the level's code (kt_sn); result: true when it was saved.
    registerForm(QStringLiteral("TF_Khgl_Type_Sele"), [](QWidget *parent, const QVariant &arg) {
        TF_Khgl_Type_Sele dlg(arg.toString(), parent);
        return QVariant(dlg.showModal() == QDialog::Accepted);
    });
    // Argument: the caller's tag ("spxxgl_add", "spxxgl_modi", "spxxgl_dw");
    // result: the unit to select in the caller's list ("" for none).
    registerForm(QStringLiteral("TF_Dwgl"), [](QWidget *parent, const QVariant &arg) {
        TF_Dwgl dlg(arg.toString(), parent);
        dlg.showModal();
        return QVariant(dlg.chosen());
    });
    // Result: the location to select in the caller's list ("" for none).
    registerForm(QStringLiteral("TF_HJxx"), [](QWidget *parent, const QVariant &) {
        TF_HJxx dlg(parent);
        dlg.showModal();
        return QVariant(dlg.chosen());
    });
    // Argument: the picture's name without ".jpg"; result: the photo's full
    // path, "" when the record has none.
    registerForm(QStringLiteral("TF_Spxxgl_Pic"), [](QWidget *parent, const QVariant &arg) {
        TF_Spxxgl_Pic dlg(arg.toString(), parent);
        dlg.showModal();
        return QVariant(dlg.result());
    });
    // Argument: the key of a document's or supplier's photos (photos.h).
    registerForm(QStringLiteral("TF_Cgjh_Pic"), [](QWidget *parent, const QVariant &arg) {
        return QVariant(showPerUse<TF_Cgjh_Pic>(arg.toString(), parent));
    });
    registerForm(QStringLiteral("TF_Cgjh_PicView"), [](QWidget *parent, const QVariant &arg) {
        return QVariant(showPerUse<TF_Cgjh_PicView>(arg.toString(), parent));
    });
    // Argument: the picture's file name (with ".jpg").
    registerForm(QStringLiteral("TF_Spxxgl_Pic2"), [](QWidget *parent, const QVariant &arg) {
        TF_Spxxgl_Pic2 dlg(arg.toString(), parent);
        return QVariant(dlg.showModal());
    });
    // The product list's imports; result: the dialog's result.
    registerForm(QStringLiteral("TF_Spxxgl_Import"),
                 [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Spxxgl_Import>()); });
    registerForm(QStringLiteral("TF_Spxxgl_ImportFzdw"),
                 [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Spxxgl_ImportFzdw>()); });
    registerForm(QStringLiteral("TF_Spxxgl_ImportDj"),
                 [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Spxxgl_ImportDj>()); });
    registerForm(QStringLiteral("TF_Spxxgl_ImportKw"),
                 [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Spxxgl_ImportKw>()); });
    registerPartnerForms();
    // The product list, kept once created.
    registerForm(QStringLiteral("TF_Spxxgl"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Spxxgl).showModal()); });
    // Argument: the opener's mode ("spxxgl", "cgjh", "cgjhsh", "spxs",
    // "spxssh"); result: the new product's code in the picker modes, else "".
    registerForm(QStringLiteral("TF_Spxxgl_Add"), [](QWidget *parent, const QVariant &arg) {
        TF_Spxxgl_Add dlg(arg.toString().isEmpty() ? QStringLiteral("spxxgl") : arg.toString(), -1, parent);
        dlg.showModal();
        return QVariant(dlg.result());
    });
    // Argument: the product's code; result: true when saved.
    registerForm(QStringLiteral("TF_Spxxgl_Modi"), [](QWidget *parent, const QVariant &arg) {
        const qlonglong id = queryScalar(QStringLiteral("select id from jxc_goods where g_sn=?"), {arg.toString()}).toLongLong();
        TF_Spxxgl_Modi dlg(arg.toString().isEmpty() ? -1 : id, parent);
        return QVariant(dlg.showModal() == QDialog::Accepted);
    });
}
