#include "pos/forms.h"
#include "pos/tf_pos_main_form.h"
#include "pos/tf_posxs_ck.h"
#include "pos/tf_posxs_crk.h"
#include "pos/tf_posxs_hb.h"
#include "pos/tf_posxs_hy.h"
#include "pos/tf_posxs_lsz.h"
#include "pos/tf_posxs_ph.h"
#include "pos/tf_posxs_rk.h"
#include "pos/tf_posxs_sytj.h"
#include "pos/tf_posxs_syymx.h"
#include "pos/tf_posxs_tc.h"
#include "pos/tf_posxs_tj.h"
#include "pos/tf_posxs_th.h"
#include "ui/form_registry.h"

void registerPosForms()
{
    registerForm(QStringLiteral("TF_PosMainForm"),
                 [](QWidget *, const QVariant &) { return QVariant(keptForm(F_PosMainForm).showModal()); });
    // The till's dialogs, each per use; the authorised ones are opened by the
    // till once a supervisor has signed.
    registerForm(QStringLiteral("TF_Posxs_Th"), [](QWidget *p, const QVariant &) { return QVariant(showPerUse<TF_Posxs_Th>(p)); });
    registerForm(QStringLiteral("TF_Posxs_Rk"), [](QWidget *p, const QVariant &) {
        TF_Posxs_Rk f(p);
        f.showModal();
        return QVariant(f.saved());
    });
    registerForm(QStringLiteral("TF_Posxs_Ck"), [](QWidget *p, const QVariant &) {
        TF_Posxs_Ck f(p);
        f.showModal();
        return QVariant(f.saved());
    });
    registerForm(QStringLiteral("TF_Posxs_Syymx"),
                 [](QWidget *p, const QVariant &) { return QVariant(showPerUse<TF_Posxs_Syymx>(p)); });
    // The handover takes the shift start and answers whether a handover was saved.
    registerForm(QStringLiteral("TF_Posxs_Hb"), [](QWidget *p, const QVariant &arg) {
        TF_Posxs_Hb f(arg.toString(), p);
        f.showModal();
        return QVariant(f.saved() > 0);
    });
    // Cashier takings is kept once created.
    registerForm(QStringLiteral("TF_Posxs_Sytj"),
                 [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Posxs_Sytj).showModal()); });
    // POS销售提成 is kept once created.
    registerForm(QStringLiteral("TF_Posxs_Tc"),
                 [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Posxs_Tc).showModal()); });
    // The till's reports, each kept once created; the product detail per use
    // with its product and period, the back-office cash record per use by kind.
    registerForm(QStringLiteral("TF_Posxs_Lsz"),
                 [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Posxs_Lsz).showModal()); });
    registerForm(QStringLiteral("TF_Posxs_Tj"),
                 [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Posxs_Tj).showModal()); });
    registerForm(QStringLiteral("TF_Posxs_Tjmx"), [](QWidget *p, const QVariant &arg) {
        TF_Posxs_Tjmx f(arg.value<PosProductLines>(), p);
        return QVariant(f.showModal());
    });
    registerForm(QStringLiteral("TF_Posxs_Crk"),
                 [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Posxs_Crk).showModal()); });
    registerForm(QStringLiteral("TF_Posxs_Crk_Add"), [](QWidget *p, const QVariant &arg) {
        TF_Posxs_Crk_Add f(arg.toBool(), p);
        f.showModal();
        return QVariant(f.saved());
    });
    registerForm(QStringLiteral("TF_Posxs_Hy"),
                 [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Posxs_Hy).showModal()); });
    registerForm(QStringLiteral("TF_Posxs_Ph"),
                 [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Posxs_Ph).showModal()); });
}
