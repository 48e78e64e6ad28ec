#include "stock/forms.h"
#include "stock/tf_jxctj_cehd.h"
#include "stock/tf_bsby.h"
#include "stock/tf_cfkb.h"
#include "stock/tf_kccx.h"
#include "stock/tf_kcdb.h"
#include "stock/tf_kcpd.h"
#include "stock/tf_kccx_hd.h"
#include "stock/tf_modidate.h"
#include "stock/tf_qcjzxc.h"
#include "ui/form_registry.h"
#include "ui/query_form/query_args.h"

void registerStockForms()
{
    // The query windows are kept once created.
    registerForm(QStringLiteral("TF_Kccx"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Kccx).showModal()); });
    // The stock transfer, kept once created.
    registerForm(QStringLiteral("TF_Kcdb"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Kcdb).showModal()); });
    // The stocktake, kept once created.
    registerForm(QStringLiteral("TF_Kcpd"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Kcpd).showModal()); });
    // Damage and overflow, kept once created.
    registerForm(QStringLiteral("TF_Bsby"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Bsby).showModal()); });
    // Split and bundle, kept once created.
    registerForm(QStringLiteral("TF_Cfkb"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Cfkb).showModal()); });
    // Opening stock, made for one use; without a warehouse the warehouse list follows.
    registerForm(QStringLiteral("TF_QcjzXc"), [](QWidget *parent, const QVariant &) {
        TF_QcjzXc f(parent);
        const int r = f.showModal();
        if (f.noWarehouse()) openForm(QStringLiteral("TF_Ckgl"), parent);
        return QVariant(r);
    });
    // The date of a pending stock document (argument: its number); result: the number it carries now, or nothing.
    registerForm(QStringLiteral("TF_ModiDate"), [](QWidget *parent, const QVariant &arg) {
        const auto no = TF_ModiDate::redate(parent, arg.toString());
        return no ? QVariant(*no) : QVariant();
    });
    // The tools are made for one use.
    registerForm(QStringLiteral("TF_kccx_Hd"), [](QWidget *parent, const QVariant &) {
        TF_kccx_Hd f(parent);
        return QVariant(f.showModal());
    });
    // Opened by the summary's 差额核对 with its rows; true when it ran.
    registerForm(QStringLiteral("TF_Jxctj_Cehd"), [](QWidget *parent, const QVariant &arg) {
        TF_Jxctj_Cehd f(arg.value<CostDifferenceRows>(), parent);
        f.showModal();
        return QVariant(f.ran());
    });
}
