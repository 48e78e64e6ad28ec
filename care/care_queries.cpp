#include "care/care_queries.h"
#include "base/text_safe.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "care/care_records.h"
#include "ui/dataset.h"

namespace {
// Contains-test text for LIKE with '\' as the escape character.
QString containsPattern(const QString &k)
{
    QString e = k;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + e + QLatin1Char('%');
}

struct Where {
    QString sql;
    Params params;
};

// alias: the record table's alias; dateCol, placeCol, the two text columns.
Where conditions(const CareQuery &f, const QString &dateCol, const QString &placeCol, const QString &text1,
                 const QString &text2, bool warehouses)
{
    Where w;
    w.sql = QStringLiteral(" where r.%1>=? and r.%1<?").arg(dateCol);
    w.params << f.range.from << f.range.endExclusive();
    if (f.place != kAllPlaces && !f.place.isEmpty()) {
        w.sql += QStringLiteral(" and r.%1=?").arg(placeCol);
        w.params << f.place;
    } else if (warehouses && csCgyh == QLatin1String("1") && roleSn != kAdminRole) {
        w.sql += QStringLiteral(" and r.ck_sn in (select ck_sn from jxc_ckxx where ") + operatorListedIn() + QLatin1Char(')');
        w.params << adminSn.trimmed();
    }
    if (f.worker != kAllWorkers) {
        w.sql += QStringLiteral(" and r.az_name=?");
        w.params << f.worker;
    }
    const QString k = sqlSafe(f.key.trimmed());
    if (!k.isEmpty()) {
        const QString p = containsPattern(k);
        w.sql += QStringLiteral(" and (g.g_jm like ? escape '\\' or g.g_name like ? escape '\\' or r.g_sn like ? escape '\\' "
                                "or r.%1 like ? escape '\\' or r.%2 like ? escape '\\')")
                     .arg(text1, text2);
        w.params << p << p << p << p << p;
    }
    return w;
}

const QString kGoodsCols = QStringLiteral("g.g_name,g.dw_name,g.gg_name,g.color_name,g.g_yjlx");
} // namespace

void searchMaintenanceDetail(Dataset &q, const CareQuery &f)
{
    const Where w = conditions(f, QStringLiteral("yh_rq"), QStringLiteral("ck_sn"), QStringLiteral("yh_wgzl"),
                               QStringLiteral("yh_csjg"), true);
    q.setTable(QStringLiteral("jxc_yhjl"));
    q.open(QStringLiteral("select r.*,") + kGoodsCols +
               QStringLiteral(",c.ck_name from jxc_yhjl r join jxc_goods g on g.g_sn=r.g_sn join jxc_ckxx c on c.ck_sn=r.ck_sn") +
               w.sql + QStringLiteral(" order by r.id desc"),
           w.params);
}

void searchMaintenanceSummary(Dataset &q, const CareQuery &f)
{
    const Where w = conditions(f, QStringLiteral("yh_rq"), QStringLiteral("ck_sn"), QStringLiteral("yh_wgzl"),
                               QStringLiteral("yh_csjg"), true);
    q.setTable(QStringLiteral("jxc_yhjl"));
    q.open(QStringLiteral("select s.g_sn,s.az_name,s.ck_sn,s.yhsl,") + kGoodsCols +
               QStringLiteral(",c.ck_name from (select r.g_sn,r.az_name,r.ck_sn,sum(r.yh_sl) as yhsl from jxc_yhjl r "
                              "join jxc_goods g on g.g_sn=r.g_sn") +
               w.sql +
               QStringLiteral(" group by r.g_sn,r.az_name,r.ck_sn) s join jxc_goods g on g.g_sn=s.g_sn "
                              "join jxc_ckxx c on c.ck_sn=s.ck_sn order by s.g_sn,s.az_name,s.ck_sn"),
           w.params);
}

void searchServiceDetail(Dataset &q, const CareQuery &f)
{
    const Where w = conditions(f, QStringLiteral("fw_rq"), QStringLiteral("kh_sn"), QStringLiteral("fw_nr"),
                               QStringLiteral("fw_cljg"), false);
    q.setTable(QStringLiteral("jxc_fwjl"));
    q.open(QStringLiteral("select r.*,") + kGoodsCols +
               QStringLiteral(",k.kh_name from jxc_fwjl r join jxc_goods g on g.g_sn=r.g_sn join jxc_khxx k on k.kh_sn=r.kh_sn") +
               w.sql + QStringLiteral(" order by r.id desc"),
           w.params);
}

void searchServiceSummary(Dataset &q, const CareQuery &f)
{
    const Where w = conditions(f, QStringLiteral("fw_rq"), QStringLiteral("kh_sn"), QStringLiteral("fw_nr"),
                               QStringLiteral("fw_cljg"), false);
    q.setTable(QStringLiteral("jxc_fwjl"));
    q.open(QStringLiteral("select s.g_sn,s.az_name,s.kh_sn,s.yhsl,") + kGoodsCols +
               QStringLiteral(",k.kh_name from (select r.g_sn,r.az_name,r.kh_sn,sum(r.fw_sl) as yhsl from jxc_fwjl r "
                              "join jxc_goods g on g.g_sn=r.g_sn") +
               w.sql +
               QStringLiteral(" group by r.g_sn,r.az_name,r.kh_sn) s join jxc_goods g on g.g_sn=s.g_sn "
                              "join jxc_khxx k on k.kh_sn=s.kh_sn order by s.g_sn,s.az_name,s.kh_sn"),
           w.params);
}

QString editMaintenance(Dataset &q, const MaintenanceEdit &e)
{
    if (e.wgzl.trimmed().isEmpty()) return kYhjlNoWgzl;
    if (e.csjg.trimmed().isEmpty()) return kYhjlNoCsjg;
    double qty = 0;
    const QString refusal = parseCareQty(e.qty, qty);
    if (!refusal.isEmpty()) return refusal;
    writeCurrentRow(q, [&] {
        q.edit();
        q.setValue(QStringLiteral("az_name"), e.worker);
        q.setValue(QStringLiteral("yh_rq"), e.date);
        q.setValue(QStringLiteral("yh_sl"), qty);
        q.setValue(QStringLiteral("yh_wd"), sqlSafe(e.wd.trimmed()));
        q.setValue(QStringLiteral("yh_sd"), sqlSafe(e.sd.trimmed()));
        q.setValue(QStringLiteral("yh_wgzl"), sqlSafe(e.wgzl.trimmed()));
        q.setValue(QStringLiteral("yh_csjg"), sqlSafe(e.csjg.trimmed()));
        q.post();
    });
    return {};
}

QString editService(Dataset &q, const ServiceEdit &e)
{
    if (e.nr.trimmed().isEmpty()) return kFwjlNoNr;
    if (e.cljg.trimmed().isEmpty()) return kFwjlNoCljg;
    double qty = 0;
    const QString refusal = parseCareQty(e.qty, qty);
    if (!refusal.isEmpty()) return refusal;
    writeCurrentRow(q, [&] {
        q.edit();
        q.setValue(QStringLiteral("az_name"), e.worker);
        q.setValue(QStringLiteral("fw_rq"), e.date);
        q.setValue(QStringLiteral("fw_sl"), qty);
        q.setValue(QStringLiteral("fw_nr"), sqlSafe(e.nr.trimmed()));
        q.setValue(QStringLiteral("fw_cljg"), sqlSafe(e.cljg.trimmed()));
        q.post();
    });
    return {};
}
