/*
 * Runs the maintenance and service record queries and edits. One RecordKind holds each kind's
 * table and column names, so a single pair of search functions serves both kinds. conditions turns
 * a CareQuery into a WHERE fragment with its bound values, which the detail and summary selects
 * append before opening the Dataset. The edit functions check the required texts and the quantity,
 * then write the current row; they return a refusal text, or an empty string on success.
 */
#include "care/care_queries.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "care/care_records.h"
#include "ui/dataset.h"

namespace {
// What the maintenance and the service queries differ in.
struct RecordKind {
    // Column and table names spliced into the SQL: the date column, the place column, the two text
    // columns the key also searches, the quantity column summed by the summary, and the place
    // table with its name column.
    const char *table, *date, *place, *text1, *text2, *qty, *placeTable, *placeName;
    bool warehouses; // the place is a warehouse (else a customer)
};
const RecordKind kMaintenance{"jxc_yhjl", "yh_rq", "ck_sn", "yh_wgzl", "yh_csjg", "yh_sl", "jxc_ckxx", "ck_name", true};
const RecordKind kService{"jxc_fwjl", "fw_rq", "kh_sn", "fw_nr", "fw_cljg", "fw_sl", "jxc_khxx", "kh_name", false};

// The SQL fragment and its values, in the order of its ? marks, so that callers append both
// together.
struct Where {
    QString sql;
    Params params;
};

// Conditions on the records (alias r) and their goods (alias g): period, place, worker and key.
Where conditions(const RecordKind &k, const CareQuery &f)
{
    Where w;
    // A half-open period: records on f.range.from count, those at endExclusive and later do not.
    w.sql = QStringLiteral(" where r.%1>=? and r.%1<?").arg(QLatin1String(k.date));
    w.params << f.range.from << f.range.endExclusive();
    if (f.place != kAllPlaces) {
        w.sql += QStringLiteral(" and r.%1=?").arg(QLatin1String(k.place));
        w.params << f.place;
    } else if (k.warehouses && csCgyh == QLatin1String("1") && roleSn != kAdminRole) {
        w.sql += QStringLiteral(" and r.ck_sn in (select ck_sn from jxc_ckxx where ") + operatorListedIn() + QLatin1Char(')');
        w.params << adminSn.trimmed();
    }
    if (f.worker != kAllWorkers) {
        w.sql += QStringLiteral(" and r.az_name=?");
        w.params << f.worker;
    }
    // The key matches as a substring of the goods' short name, name or code, or of either text
    // column; each of the five likes binds the same pattern. A blank key adds no condition.
    const QString key = sqlSafe(f.key.trimmed());
    if (!key.isEmpty()) {
        const QString p = QLatin1Char('%') + likeEscaped(key) + QLatin1Char('%');
        w.sql += QStringLiteral(" and (g.g_jm like ? escape '\\' or g.g_name like ? escape '\\' or r.g_sn like ? escape '\\' "
                                "or r.%1 like ? escape '\\' or r.%2 like ? escape '\\')")
                     .arg(QLatin1String(k.text1), QLatin1String(k.text2));
        w.params << p << p << p << p << p;
    }
    return w;
}

const QString kGoodsCols = QStringLiteral("g.g_name,g.dw_name,g.gg_name,g.color_name,g.g_yjlx");

void searchDetail(Dataset &q, const RecordKind &k, const CareQuery &f)
{
    const Where w = conditions(k, f);
    q.setTable(QLatin1String(k.table));
    // Inner joins leave out records whose goods or place row is missing; the newest records come
    // first.
    q.open(QStringLiteral("select r.*,%1,p.%2 from %3 r join jxc_goods g on g.g_sn=r.g_sn join %4 p on p.%5=r.%5")
                   .arg(kGoodsCols, QLatin1String(k.placeName), QLatin1String(k.table), QLatin1String(k.placeTable),
                        QLatin1String(k.place)) +
               w.sql + QStringLiteral(" order by r.id desc"),
           w.params);
}

void searchSummary(Dataset &q, const RecordKind &k, const CareQuery &f)
{
    const Where w = conditions(k, f);
    q.setTable(QLatin1String(k.table));
    // The inner select filters and sums the quantity per goods, worker and place, joining goods
    // only so the key can match them. The outer select joins goods and place again for their
    // names. The sum is named yhsl for both kinds.
    q.open(QStringLiteral("select s.g_sn,s.az_name,s.%1,s.yhsl,%2,p.%3 from (select r.g_sn,r.az_name,r.%1,sum(r.%4) as yhsl "
                          "from %5 r join jxc_goods g on g.g_sn=r.g_sn")
                   .arg(QLatin1String(k.place), kGoodsCols, QLatin1String(k.placeName), QLatin1String(k.qty),
                        QLatin1String(k.table)) +
               w.sql +
               QStringLiteral(" group by r.g_sn,r.az_name,r.%1) s join jxc_goods g on g.g_sn=s.g_sn "
                              "join %2 p on p.%1=s.%1 order by s.g_sn,s.az_name,s.%1")
                   .arg(QLatin1String(k.place), QLatin1String(k.placeTable)),
           w.params);
}

} // namespace

void searchMaintenanceDetail(Dataset &q, const CareQuery &f) { searchDetail(q, kMaintenance, f); }
void searchMaintenanceSummary(Dataset &q, const CareQuery &f) { searchSummary(q, kMaintenance, f); }
void searchServiceDetail(Dataset &q, const CareQuery &f) { searchDetail(q, kService, f); }
void searchServiceSummary(Dataset &q, const CareQuery &f) { searchSummary(q, kService, f); }

QString editMaintenance(Dataset &q, const MaintenanceEdit &e)
{
    // The required texts are checked before the quantity is parsed, and the first failure's text
    // is returned.
    if (e.wgzl.trimmed().isEmpty()) return kYhjlNoWgzl;
    if (e.csjg.trimmed().isEmpty()) return kYhjlNoCsjg;
    double qty = 0;
    const QString refusal = parseCareQty(e.qty, qty);
    if (!refusal.isEmpty()) return refusal;
    try {
        // A Refusal raised while the row is written becomes the returned text rather than an
        // exception.
        writeCurrentRow(q, [&] {
            q.edit();
            q.setValue(QStringLiteral("az_name"), currentWorkerName(e.workerSn, e.worker));
            q.setValue(QStringLiteral("yh_rq"), e.date);
            q.setValue(QStringLiteral("yh_sl"), qty);
            // Each text value is trimmed and passed through sqlSafe before it is stored.
            q.setValue(QStringLiteral("yh_wd"), sqlSafe(e.wd.trimmed()));
            q.setValue(QStringLiteral("yh_sd"), sqlSafe(e.sd.trimmed()));
            q.setValue(QStringLiteral("yh_wgzl"), sqlSafe(e.wgzl.trimmed()));
            q.setValue(QStringLiteral("yh_csjg"), sqlSafe(e.csjg.trimmed()));
            q.post();
        });
    } catch (const Refusal &r) {
        return r.text(); // the record was deleted meanwhile
    }
    return {};
}

QString editService(Dataset &q, const ServiceEdit &e)
{
    // Works as editMaintenance does, on the service columns, which have no wd or sd values.
    if (e.nr.trimmed().isEmpty()) return kFwjlNoNr;
    if (e.cljg.trimmed().isEmpty()) return kFwjlNoCljg;
    double qty = 0;
    const QString refusal = parseCareQty(e.qty, qty);
    if (!refusal.isEmpty()) return refusal;
    try {
        writeCurrentRow(q, [&] {
            q.edit();
            q.setValue(QStringLiteral("az_name"), currentWorkerName(e.workerSn, e.worker));
            q.setValue(QStringLiteral("fw_rq"), e.date);
            q.setValue(QStringLiteral("fw_sl"), qty);
            q.setValue(QStringLiteral("fw_nr"), sqlSafe(e.nr.trimmed()));
            q.setValue(QStringLiteral("fw_cljg"), sqlSafe(e.cljg.trimmed()));
            q.post();
        });
    } catch (const Refusal &r) {
        return r.text(); // the record was deleted meanwhile
    }
    return {};
}
