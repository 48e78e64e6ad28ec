#include "purchase/orders.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "engine/doc_pending.h"

namespace porder {

namespace {
const DocKind &cd() { return *docKind(QStringLiteral("CD")); }
} // namespace

QString checkDj(qint64 headerId, const QString &docNo)
{
    return docs::checkDoc(cd(), headerId, docNo, {}, [](qint64 id, const QString &no) -> QString {
        if (execSql(QStringLiteral("update jxc_cgd set j_status=1,j_checker=?,j_chkrq=? where id=? and ifnull(j_status,0)=0"),
                    {adminName, todayText(), id}) == 0)
            return QStringLiteral("该单据已审核或已被删除！");
        execSql(QStringLiteral("update jxc_cgsp set jh_qxsl=0,jh_rksl=0,id2=id where gl_djh=?"), {no});
        return QString();
    });
}

QString unCheck(const QString &docNo)
{
    Transaction tx(db());
    if (!queryScalar(QStringLiteral("select 1 from jxc_cgsp where gl_djh=? and ifnull(jh_rksl,0)>0 limit 1"), {docNo}).isEmpty())
        return kReceivedAgainst;
    execSql(QStringLiteral("update jxc_cgd set j_status=0,j_chkrq='',j_checker='' where gl_djh=? and j_status=1"), {docNo});
    tx.commit();
    return QString();
}

void setVoid(const QString &docNo, bool isVoid)
{
    execSql(QStringLiteral("update jxc_cgd set j_qk=? where gl_djh=? and j_status=1"), {isVoid ? 1 : 0, docNo});
}

} // namespace porder
