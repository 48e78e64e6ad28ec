/*
 * Wires every feature's forms into the form registry by name and installs the hooks that let
 * sign-in, till reversals and till sales reach the member module. registerShellForms installs the
 * backup routine, then maps each shell form's name to a factory. Most shell factories open a
 * per-use instance through showPerUse, and the password form reuses the kept F_PwdModi. TF_Backup
 * and TF_Sjql sign in again after closing when they replaced or rebuilt the book. registerAllForms
 * calls each feature's registration with the shell's last, then sets the member and SMS hooks.
 */
#include "shell/forms.h"
#include "accounts/forms.h"
#include "care/forms.h"
#include "engine/member_postings.h"
#include "engine/un_check.h"
#include "shell/operator_login.h"
#include "masterdata/forms.h"
#include "purchase/forms.h"
#include "reports/forms.h"
#include "sales/forms.h"
#include "stock/forms.h"
#include "production/forms.h"
#include "shell/admin_support.h"
#include "shell/tf_admin.h"
#include "shell/tf_nzjs.h"
#include "shell/tf_role.h"
#include "shell/tf_xtcs.h"
#include "shell/tf_backup.h"
#include "members/forms.h"
#include "members/sms_send.h"
#include "pos/checkout.h"
#include "pos/forms.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "shell/tf_bbsj.h"
#include "shell/tf_sjql.h"
#include "shell/tf_view_log.h"
#include "shell/tf_ztgl.h"
#include "shell/tf_lxwm.h"
#include "shell/tf_mryt.h"
#include "shell/tf_pwd_modi.h"
#include "shell/tf_sjtx.h"
#include "shell/tf_xtwh.h"
#include "ui/form_registry.h"

void registerShellForms()
{
    // Installed together with the shell forms, so the routine is in place before the main window's
    // timer or exit calls it.
    installBackupRoutine();
    registerForm(QStringLiteral("TF_Backup"), [](QWidget *, const QVariant &) {
        TF_Backup form;
        const int r = form.showModal();
        // Sign-in runs again after the modal closes, only when the window reports the book
        // replaced. The dialog's result is returned either way.
        if (form.bookReplaced()) signInAfterBookReplaced();
        return QVariant(r);
    });
    registerForm(QStringLiteral("TF_Sjql"), [](QWidget *, const QVariant &) {
        TF_Sjql form;
        const int r = form.showModal();
        // The same rule applies when the book was rebuilt instead of replaced.
        if (form.bookRebuilt()) signInAfterBookReplaced();
        return QVariant(r);
    });
    registerForm(QStringLiteral("TF_Admin"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Admin>()); });
    registerForm(QStringLiteral("TF_Role"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Role>()); });
    registerForm(QStringLiteral("TF_Xtcs"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Xtcs>()); });
    registerForm(QStringLiteral("TF_Nzjs"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Nzjs>()); });
    registerForm(QStringLiteral("TF_Ztgl"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Ztgl>()); });
    registerForm(QStringLiteral("TF_ViewLog"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_ViewLog>()); });
    // This form alone goes through keptForm on F_PwdModi instead of a per-use instance.
    registerForm(QStringLiteral("TF_PwdModi"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_PwdModi).showModal()); });
    registerForm(QStringLiteral("TF_Xtwh"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Xtwh>()); });
    registerForm(QStringLiteral("TF_Lxwm"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Lxwm>()); });
    registerForm(QStringLiteral("TF_Mryt"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Mryt>()); });
    registerForm(QStringLiteral("TF_Sjtx"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Sjtx>()); });
    registerForm(QStringLiteral("TF_Bbsj"), [](QWidget *, const QVariant &) { return QVariant(showPerUse<TF_Bbsj>()); });
}

void registerAllForms()
{
    registerMasterdataForms();
    registerPurchaseForms();
    registerSalesForms();
    registerAccountsForms();
    registerMembersForms();
    registerPosForms();
    registerCareForms();
    registerStockForms();
    registerProductionForms();
    registerReportsForms();
    registerShellForms();
    // The member side of sign-in and of cancelled till sales.
    setReleaseCzzsHook([] { member::releaseCzzs(); });
    setMemberReversalHook(&member::reversalHook);
    // The purchase message after a till sale, through the members' SMS client.
    pos::setSaleSmsHook([](const QString &djh, const QString &hySn, double amount) {
        // No message is sent unless csSms is on and both SMS credentials are set. A member with no
        // row or a blank mobile is skipped too.
        if (!isTrue(csSms) || smsUser.isEmpty() || smsPwd.isEmpty()) return;
        const ResultSet m = openSelect(
            QStringLiteral("select hy_name,hy_bh,hy_sr,hy_zhje,hy_jf,hy_mobile from jxc_hyxx where hy_sn=?"), {hySn});
        if (m.isEmpty() || m.text(0, "hy_mobile").trimmed().isEmpty()) return;
        const QString bcjf = queryScalar(QStringLiteral("select pos_bcjf from jxc_posxsd where gl_djh=?"), {djh});
        // Each placeholder in smsXfnote is filled from the member row, the sale amount and these
        // points. The balance and total points are the member row's values as this query reads
        // them.
        const QString text = sms::fillTemplate(smsXfnote, {{QStringLiteral("{hyname}"), m.text(0, "hy_name")},
                                                           {QStringLiteral("{hybh}"), m.text(0, "hy_bh")},
                                                           {QStringLiteral("{hysr}"), m.text(0, "hy_sr")},
                                                           {QStringLiteral("{xfje}"), numText(amount)},
                                                           {QStringLiteral("{bcjf}"), numText(bcjf.toDouble())},
                                                           {QStringLiteral("{czkje}"), m.text(0, "hy_zhje")},
                                                           {QStringLiteral("{zjf}"), m.text(0, "hy_jf")}});
        // On record at once, sent beside the till, its outcome stored when known.
        sms::sendMemberSmsLater(hySn, m.text(0, "hy_mobile").trimmed(), text);
    });
}
