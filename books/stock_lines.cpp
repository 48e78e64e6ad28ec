#include "books/stock_lines.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"

#include <QStringList>

namespace stocklines {

Batch earliestBatch(const QString &gSn, const QString &ckSn)
{
    const ResultSet r = openSelect(QStringLiteral("select t_ph,t_yxq,t_scrq,t_mjph,t_sl from jxc_tkc where t_sl>0 and g_sn=? "
                                                  "and ck_sn=? order by t_yxq,id limit 1"),
                                   {gSn, ckSn});
    Batch b;
    if (r.isEmpty()) return b;
    b.ph = r.text(0, 0);
    b.sl = r.num(0, 4);
    if (b.ph.trimmed().isEmpty()) return b;
    b.yxq = r.text(0, 1);
    b.scrq = r.text(0, 2);
    b.mjph = r.text(0, 3);
    return b;
}

bool auditOnSave() { return csShdj != QLatin1String("0") && csShdj != QLatin1String("False"); }

QString pendingLineRefusal(const QString &linesTable, qint64 lineId, const DocKind *kind)
{
    const QString no = queryScalar(QStringLiteral("select gl_djh from %1 where id=?").arg(linesTable), {lineId});
    if (!kind) kind = docKindOf(no);
    const QString refusal = kind ? docs::pendingRefusal(*kind, no) : QString();
    if (no.isEmpty() || !refusal.isEmpty()) return refusal.isEmpty() ? QStringLiteral("该单据已被审核，不能修改！") : refusal;
    return QString();
}

void writeCartRow(const QString &table, qint64 rowId, const QString &gSn, const QString &cols, Params values)
{
    if (rowId == 0) {
        values << gSn << adminName;
        const QString marks = QStringList(int(values.size()), QStringLiteral("?")).join(QLatin1Char(','));
        execSql(QStringLiteral("insert into %1 (%2,g_sn,a_name,ts_dzl) values (%3,1)").arg(table, cols, marks), values);
        return;
    }
    values << rowId << adminName;
    const QString sets = cols.split(QLatin1Char(',')).join(QStringLiteral("=?,")) + QStringLiteral("=?");
    execSql(QStringLiteral("update %1 set %2 where id=? and a_name=?").arg(table, sets), values);
}

void updateDocLine(const QString &table, const QString &sets, Params values, qint64 rowId, bool pending)
{
    if (pending) values << adminName;
    values << rowId;
    execSql(QStringLiteral("update %1 set %2%3 where id=?").arg(table, sets, pending ? QStringLiteral(",a_name=?") : QString()),
            values);
}

AfterSave afterSave(bool auditNow, const QString &djh, const QString &lines, const QString &what,
                    const std::function<QString()> &audit)
{
    AfterSave a;
    if (auditNow) {
        const QString r = audit();
        a.audited = r.isEmpty();
        if (r != QLatin1String("-")) a.notice = r;
        return a;
    }
    const int n =
        queryScalar(QStringLiteral("select count(*) from %1 where gl_djh=? and a_name=?").arg(lines), {djh, adminName}).toInt();
    writeLog(what + djh + QStringLiteral("，共") + QString::number(n) + QStringLiteral("种商品"));
    return a;
}

} // namespace stocklines
