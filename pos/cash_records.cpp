/*
 * Stores cash put into or taken out of the drawer as jxc_crk rows, and reads a cashier's till
 * sales per product. A cash record's number is drawn and its row inserted inside one transaction,
 * so no other till can store the same number between the two steps.
 */
#include "pos/cash_records.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "ui/date_ranges.h"

#include <QDate>

namespace pos {

QString newCashNo(bool in)
{
    return nextDocNoToday(QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), in ? QStringLiteral("RK") : QStringLiteral("CK"));
}

// Rounds before the test, so 0.004 becomes 0 and is refused, while 0.01 passes.
QString cashRefusal(double amount) { return roundN(amount, 2) > 0 ? QString() : kCashNotPositive; }

QString saveCash(bool in, double amount, const QString &cashier)
{
    Transaction tx(db()); // the write lock first: the number drawn here is ours
    const QString djh = newCashNo(in);
    // An empty cashier stores the operator's name; the flag is r for cash in and c for cash out.
    db().exec(QStringLiteral("insert into jxc_crk (gl_djh,crk_rq,crk_je,crk_flag,crk_note,a_name) values (?,?,?,?,'',?)"),
              {djh, nowText(), roundN(amount, 2), in ? QStringLiteral("r") : QStringLiteral("c"), cashier.isEmpty() ? adminName : cashier});
    tx.commit();
    return djh;
}

Query cashierDetail(const QString &op, const QString &from, const QString &to)
{
    // The end is the day after `to`, compared with <, so the whole of `to` is inside.
    const QString end = DateRange::dayAfter(to);
    return {QStringLiteral("select a.g_sn,sum(a.pos_sl) as sl,sum(a.pos_zje) as zje,max(c.g_name) as gname from jxc_posxssp a,"
                           "jxc_posxsd b,jxc_goods c where a.gl_djh=b.gl_djh and a.g_sn=c.g_sn and a.a_name=? and "
                           "b.pos_xsrq>=? and b.pos_xsrq<? and ifnull(b.pos_note,'')<>'gd' group by a.g_sn order by a.g_sn desc"),
            {op, from, end}};
}

} // namespace pos
