/*
 * Audits, cancels, voids, numbers and edits the headers of order kinds, with every statement built
 * from the DocKind's table and column names. checkOrder gives checkDoc (doc_pending) a callback
 * that marks the header audited only while it is still pending and then resets the lines' delivery
 * columns. The other routines update the header directly; unCheckOrder and modifyOrderHeader each
 * use their own transaction.
 */
#include "engine/doc_orders.h"
#include "books/rights.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "engine/doc_pending.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/doc_refit.h"
#include "books/serials.h"
#include "engine/line_numbers.h"

#include <QStringList>

namespace docs {

AuditOutcome checkOrder(const DocKind &kind, qint64 headerId, const QString &docNo)
{
    return checkDoc(kind, headerId, docNo, {}, [&kind](qint64 id, const QString &no) -> QString {
        // The status condition turns the mark into a claim: 0 rows means the order was audited or
        // deleted, and checkDoc then returns without committing.
        if (execSql(QStringLiteral("update %1 set %2=1,%3=?,%4=? where id=? and ifnull(%2,0)=0")
                        .arg(L(kind.header), L(kind.status), L(kind.checker), L(kind.chkrq)),
                    {adminName, todayText(), id}) == 0)
            return QStringLiteral("该单据已审核或已被删除！");
        QStringList sets;
        // Only the columns the kind has are reset; id2=id is always added, so the SET list is
        // never empty.
        for (const QString &c : {lineColumnIf(kind, "qxsl"), lineColumnIf(kind, kind.received), lineColumnIf(kind, "dhbz")})
            if (!c.isEmpty()) sets << c + QStringLiteral("=0");
        sets << QStringLiteral("id2=id");
        execSql(QStringLiteral("update %1 set %2 where %3=?").arg(L(kind.lines), sets.join(QLatin1Char(',')), L(kind.number)), {no});
        return QString();
    });
}

QString unCheckOrder(const DocKind &kind, const QString &docNo, const QString &delivered)
{
    // The right as it stands now, whatever the button showed: the role may have changed since.
    if (kind.cancelRight && !hasRight(L(kind.module), kind.cancelRight))
        return QStringLiteral("您没有取消审核") + kind.cancelNameText() + QStringLiteral("的权限！");
    Transaction tx(db());
    // Any line with a received quantity above 0 blocks the cancel; the early return leaves the
    // transaction uncommitted.
    if (!queryScalar(QStringLiteral("select 1 from %1 where %2=? and ifnull(%3,0)>0 limit 1")
                         .arg(L(kind.lines), L(kind.number), lineColumn(kind, kind.received)),
                     {docNo})
             .isEmpty())
        return delivered;
    // The condition status=1 makes cancelling an order that is already pending a no-op, and the
    // call still returns "".
    execSql(QStringLiteral("update %1 set %2=0,%3='',%4='' where %5=? and %2=1")
                .arg(L(kind.header), L(kind.status), L(kind.chkrq), L(kind.checker), L(kind.number)),
            {docNo});
    tx.commit();
    return QString();
}

void setOrderVoid(const DocKind &kind, const QString &docNo, bool isVoid)
{
    // Only audited orders change; a pending or unknown number updates nothing, and nothing reports
    // it.
    execSql(QStringLiteral("update %1 set %2=? where %3=? and %4=1")
                .arg(L(kind.header), headerColumn(kind, "qk"), L(kind.number), L(kind.status)),
            {isVoid ? 1 : 0, docNo});
}

QString orderNumberForDate(const DocKind &kind, const QString &date)
{
    return nextDocNo(L(kind.lines), L(kind.number), L(kind.prefix), date);
}

QString modifyOrderHeader(const DocKind &k, const OrderHeaderEdit &e)
{
    const bool sales = k.partnerKind == PartnerKind::Customer;
    // The paid amount is checked before any read, so a value that cannot be stored is refused with
    // nothing written.
    if (const QString bad = headerNumbersRefusal({{sales ? "实收金额" : "实付金额", e.paid}}); !bad.isEmpty()) throw Refusal(bad);
    const auto c = [&k](const char *suffix) { return headerColumn(k, suffix); };
    Transaction tx(db());
    // The lowest-id pending header under the former number is taken; 0 (no row) means it was
    // audited or deleted.
    const qint64 id = queryScalar(QStringLiteral("select id from %1 where %2=? and ifnull(%3,0)=0 order by id limit 1")
                                      .arg(L(k.header), L(k.number), L(k.status)),
                                  {e.formerNo})
                          .toLongLong();
    if (id == 0) throw Refusal(QStringLiteral("该单据已审核或已被删除！"));
    const bool redated = e.date != e.formerDate;
    // A new day takes the current clock time as HH:mm; the same day keeps the date text as stored.
    const QString when = redated ? e.date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm")) : e.formerDateText;
    // The note as typed is cut to what the column holds.
    const QString note = sqlSafeName(e.note.trimmed()).left(200);
    // redateSavedDoc gives the number the order now goes under; the header update below goes by id
    // either way.
    const QString no = redated ? redateSavedDoc(k, e.formerNo, e.newNo, when, note) : e.formerNo;
    execSql(QStringLiteral("update %1 set %2=?,ck_sn=?,u_sn=?,%3=?,%4=?,%5=?,%6=?,%7=?,%8=?,gl_djh2=? where id=?")
                .arg(L(k.header), L(k.partner), L(k.date), c("note"), c("yfje"), c("sfje"), c("jsfs"), c("kmmc")),
            {e.partnerSn, e.ckSn, e.uSn, when, note, e.payable, e.paid, e.settle, e.account, e.origNo.trimmed(), id});
    tx.commit();
    return no;
}

} // namespace docs
