#include "reports/forms.h"
#include "books/ledger_reports.h"
#include "reports/tf_jxchz.h"
#include "reports/tf_jxcmx.h"
#include "ui/form_registry.h"

void registerReportsForms()
{
    // 进销存汇总, kept; a product code opens it on that product.
    registerForm(QStringLiteral("TF_Jxchz"), [](QWidget *, const QVariant &arg) {
        TF_Jxchz &f = keptForm(F_Jxchz);
        f.setProductKey(arg.toString());
        return QVariant(f.showModal());
    });
    // 进销存明细, kept; for one product (the current stock's) a window of its own.
    registerForm(QStringLiteral("TF_Jxcmx"), [](QWidget *, const QVariant &arg) {
        if (arg.canConvert<MovementDetailFor>()) {
            const MovementDetailFor p = arg.value<MovementDetailFor>();
            TF_Jxcmx f;
            f.setProduct(p.gSn, p.gName);
            return QVariant(f.showModal());
        }
        return QVariant(keptForm(F_Jxcmx).showModal());
    });
}
