#include "engine/doc_orders.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "engine/doc_pending.h"

#include <QStringList>

namespace docs {

QString checkOrder(const DocKind &kind, qint64 headerId, const QString &docNo)
{
    return checkDoc(kind, headerId, docNo, {}, [&kind](qint64 id, const QString &no) -> QString {
        if (execSql(QStringLiteral("update %1 set %2=1,%3=?,%4=? where id=? and ifnull(%2,0)=0")
                        .arg(L(kind.header), L(kind.status), L(kind.checker), L(kind.chkrq)),
                    {adminName, todayText(), id}) == 0)
            return QStringLiteral("该单据已审核或已被删除！");
        QStringList sets;
        for (const QString &c : {lineColumnIf(kind, "qxsl"), lineColumnIf(kind, kind.received), lineColumnIf(kind, "dhbz")})
            if (!c.isEmpty()) sets << c + QStringLiteral("=0");
        sets << QStringLiteral("id2=id");
        execSql(QStringLiteral("update %1 set %2 where %3=?").arg(L(kind.lines), sets.join(QLatin1Char(',')), L(kind.number)), {no});
        return QString();
    });
}

QString unCheckOrder(const DocKind &kind, const QString &docNo, const QString &delivered)
{
    Transaction tx(db());
    if (!queryScalar(QStringLiteral("select 1 from %1 where %2=? and ifnull(%3,0)>0 limit 1")
                         .arg(L(kind.lines), L(kind.number), lineColumn(kind, kind.received)),
                     {docNo})
             .isEmpty())
        return delivered;
    execSql(QStringLiteral("update %1 set %2=0,%3='',%4='' where %5=? and %2=1")
                .arg(L(kind.header), L(kind.status), L(kind.chkrq), L(kind.checker), L(kind.number)),
            {docNo});
    tx.commit();
    return QString();
}

void setOrderVoid(const DocKind &kind, const QString &docNo, bool isVoid)
{
    execSql(QStringLiteral("update %1 set %2=? where %3=? and %4=1")
                .arg(L(kind.header), headerColumn(kind, "qk"), L(kind.number), L(kind.status)),
            {isVoid ? 1 : 0, docNo});
}

} // namespace docs
