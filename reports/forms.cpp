#include "reports/forms.h"
#include "reports/stats_form.h"
#include "reports/tf_bzqcx.h"
#include "reports/tf_djcx.h"
#include "reports/tf_spcx.h"
#include "reports/tf_jxchz.h"
#include "reports/tf_jxcmx.h"
#include "reports/tf_ywyxstj.h"
#include "ui/form_registry.h"
#include "ui/query_form/query_args.h"

void registerReportsForms()
{
    // 单据查询, 保质期查询 and 批号跟踪, kept once created.
    registerForm(QStringLiteral("TF_Djcx"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Djcx).showModal()); });
    registerForm(QStringLiteral("TF_Bzqcx"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Bzqcx).showModal()); });
    registerForm(QStringLiteral("TF_Spcx"), [](QWidget *, const QVariant &) { return QVariant(keptForm(F_Spcx).showModal()); });
    // 进销存汇总, kept; a product code opens it on that product.
    registerForm(QStringLiteral("TF_Jxchz"), [](QWidget *, const QVariant &arg) {
        TF_Jxchz &f = keptForm(F_Jxchz);
        f.setProductKey(arg.toString());
        return QVariant(f.showModal());
    });
    // 进销存明细, kept; for one product (the current stock's) a window of its own.
    registerForm(QStringLiteral("TF_Jxcmx"), [](QWidget *, const QVariant &arg) {
        if (arg.canConvert<ProductArg>()) {
            const ProductArg p = arg.value<ProductArg>();
            TF_Jxcmx f;
            f.setProduct(p.sn, p.name);
            return QVariant(f.showModal());
        }
        return QVariant(keptForm(F_Jxcmx).showModal());
    });
    // 业务员销售统计, kept; a salesman's name chooses him when he is listed.
    registerForm(QStringLiteral("TF_Ywyxstj"), [](QWidget *, const QVariant &arg) {
        TF_Ywyxstj &f = keptForm(F_Ywyxstj);
        f.setSalesman(arg.toString());
        return QVariant(f.showModal());
    });
    // The movement statistics windows, kept, each from its row of the window table.
    for (int i = 0; i < statsWindowCount(); ++i) {
        const StatsWindowFacts &w = statsWindows()[i];
        registerForm(QLatin1String(w.form), [&w](QWidget *, const QVariant &) { return QVariant(keptStatsForm(w).showModal()); });
    }
}
