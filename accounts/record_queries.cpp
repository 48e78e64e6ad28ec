/*
 * Builds and opens the three jxc_yyfy lists. Each function starts its parameter list with the two
 * date bounds, then appends optional type, department and key conditions, and then opens the query
 * on the given Dataset. Every condition pushes its own parameters in the same order as its
 * placeholders. The date range is half-open: the upper bound is the day after "to", so records on
 * the last day are included.
 */
#include "accounts/record_queries.h"
#include "base/text_safe.h"
#include "ui/dataset.h"
#include "ui/date_ranges.h"

namespace {

// Shared select for the pending and detail lists, joining staff and department names. It ends in
// "and " so callers can append their first condition directly.
const char *kHead = "select a.*,b.u_name,c.de_name from jxc_yyfy a,jxc_user b,jxc_dept c "
                    "where a.u_sn=b.u_sn and a.de_sn=c.de_sn and ";

// alias is "a." for the joined head and empty inside the summary subquery, where columns are
// unqualified. For example, type "办公" with dept "3" appends two conditions and pushes "办公" then
// "3". kAllTypes or "-1" add nothing.
QString typeDeptCond(const RecordFilter &f, Params &p, const QString &alias)
{
    QString s;
    if (!f.type.isEmpty() && f.type != kAllTypes) {
        s += QStringLiteral(" and %1fy_lx=? ").arg(alias);
        p << f.type;
    }
    if (!f.dept.isEmpty() && f.dept != QLatin1String("-1")) {
        s += QStringLiteral(" and %1de_sn=? ").arg(alias);
        p << f.dept;
    }
    return s;
}

// Each compared column needs its own copy of the pattern, so three parameters are pushed, or four
// with withStaff. Only the joined head has b.u_name, which is why withStaff is a flag. A key that
// is empty after trimming adds no condition.
QString keyCond(const RecordFilter &f, Params &p, bool withStaff)
{
    const QString k = sqlSafe(f.key.trimmed());
    if (k.isEmpty()) return {};
    const QString like = QLatin1Char('%') + k + QLatin1Char('%');
    p << like << like << like;
    if (withStaff) {
        p << like;
        return QStringLiteral(" and (a.gl_djh like ? or a.fy_kmmc like ? or a.fy_note like ? or b.u_name like ?) ");
    }
    return QStringLiteral(" and (gl_djh like ? or fy_kmmc like ? or fy_note like ?) ");
}

} // namespace

void openPendingRecords(Dataset &q, const RecordFilter &f)
{
    // Parameters must follow placeholder order: the dates first, then type and department, then
    // the key.
    Params p{f.from, DateRange::dayAfter(f.to)};
    // fy_chk '0' selects the records not yet audited.
    QString sql = QLatin1String(kHead) + QStringLiteral("fy_chk='0' and a.fy_rq>=? and a.fy_rq<? ");
    sql += typeDeptCond(f, p, QStringLiteral("a."));
    sql += QStringLiteral("order by a.id");
    q.setTable(QStringLiteral("jxc_yyfy"));
    q.open(sql, p);
}

void openRecordDetail(Dataset &q, const RecordFilter &f)
{
    Params p{f.from, DateRange::dayAfter(f.to)};
    // Only audited rows with fy_flag 1 or 2 are listed. These are the two flags that the window's
    // modify handler opens in the expense and income dialogs.
    QString sql = QLatin1String(kHead) +
                  QStringLiteral("fy_chk='1' and (fy_flag='1' or fy_flag='2') and a.fy_rq>=? and a.fy_rq<? ");
    sql += typeDeptCond(f, p, QStringLiteral("a."));
    sql += keyCond(f, p, true);
    sql += QStringLiteral("order by a.id desc");
    q.setTable(QStringLiteral("jxc_yyfy"));
    q.open(sql, p);
}

void openRecordSummary(Dataset &q, const RecordFilter &f)
{
    Params p{f.from, DateRange::dayAfter(f.to)};
    // The subquery sums fy_je per type and department. The filters are appended inside it, before
    // the group by, so they limit which rows are summed. The outer join then adds the type note
    // and the department name.
    QString sql = QStringLiteral("select a.fy_lx,a.fy_note,fyje,c.de_name from jxc_fylx a,jxc_dept c,(select fy_lx,de_sn,"
                                 "sum(fy_je) as fyje from jxc_yyfy where fy_chk='1' and (fy_flag='1' or fy_flag='2') "
                                 "and fy_rq>=? and fy_rq<? ");
    sql += typeDeptCond(f, p, QString());
    sql += keyCond(f, p, false);
    sql += QStringLiteral("group by fy_lx,de_sn) b where a.fy_lx=b.fy_lx and b.de_sn=c.de_sn order by a.id");
    q.open(sql, p);
}
