#include "pos/shift.h"
#include "base/clock.h"
#include "base/sql_conn.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "ui/date_ranges.h"

#include <QDateTime>

namespace pos {

QString shiftStart(const QString &op)
{
    const QDate today = sysToday();
    const QString from = today.toString(QStringLiteral("yyyy-MM-dd")),
                  to = today.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    // The cashier's own day only: what other tills sell or hand over in
    // between does not end his shift.
    const QString handedOver = queryScalar(QStringLiteral("select max(jb_endtime) from jxc_poshb where a_name=? and "
                                                          "jb_endtime>=? and jb_endtime<?"),
                                           {op, from, to});
    // The handover counted its last second (both ends are counted): the
    // shift after it starts with the next one.
    if (!handedOver.isEmpty()) {
        const QDateTime end = QDateTime::fromString(handedOver, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return end.isValid() ? end.addSecs(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : handedOver;
    }
    // His first bill of today, found through the date index; a held bill
    // carries the date alone and starts nothing.
    const QString first = queryScalar(QStringLiteral("select min(pos_xsrq) from jxc_posxsd where pos_xsrq>=? and pos_xsrq<? "
                                                     "and a_name=? and length(pos_xsrq)>10"),
                                      {from, to, op});
    return first.isEmpty() ? sysNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : first;
}

ShiftTotals shiftTotals(const QString &op, const QString &from, const QString &to)
{
    ShiftTotals t;
    const Params scope = {op, from, to};
    const ResultSet sales = openSelect(
        QStringLiteral("select sum(pos_yfje),sum(pos_xj),sum(pos_czk),sum(pos_yhk),sum(pos_djq),sum(pos_mlje),sum(pos_zlje),"
                       "sum(pos_wxje),sum(pos_zfbje) from jxc_posxsd where a_name=? and pos_xsrq>=? and pos_xsrq<=? and "
                       "pos_yfje>0 and ifnull(pos_note,'')<>'gd'"),
        scope);
    t.sales = sales.num(0, 0);
    t.cash = sales.num(0, 1);
    t.card = sales.num(0, 2);
    t.bank = sales.num(0, 3);
    t.voucher = sales.num(0, 4);
    t.writeOff = sales.num(0, 5);
    t.change = sales.num(0, 6);
    t.wechat = sales.num(0, 7);
    t.alipay = sales.num(0, 8);
    const ResultSet back = openSelect(QStringLiteral("select sum(pos_yfje),sum(pos_czk) from jxc_posxsd where a_name=? and "
                                                     "pos_xsrq>=? and pos_xsrq<=? and pos_yfje<0 and ifnull(pos_note,'')<>'gd'"),
                                      scope);
    t.returns = back.num(0, 0);
    const double returnedToCards = back.num(0, 1);
    const ResultSet cash = openSelect(QStringLiteral("select sum(case when crk_flag='r' then crk_je else 0 end),"
                                                     "sum(case when crk_flag='c' then crk_je else 0 end) from jxc_crk where "
                                                     "a_name=? and crk_rq>=? and crk_rq<=?"),
                                      scope);
    t.cashIn = cash.num(0, 0);
    t.cashOut = cash.num(0, 1);
    const ResultSet top = openSelect(QStringLiteral("select sum(xf_je),sum(xf_xj),sum(xf_wxje),sum(xf_xyk),sum(xf_zfbje),"
                                                    "sum(xf_zlje) from jxc_hyxf where a_name=? and xf_rq>=? and xf_rq<=?"),
                                     scope);
    t.topUps = top.num(0, 0);
    t.topCash = top.num(0, 1);
    t.topWechat = top.num(0, 2);
    t.topBank = top.num(0, 3);
    t.topAlipay = top.num(0, 4);
    t.topChange = top.num(0, 5);
    t.due = roundN(t.sales + t.returns - t.cashOut + t.cashIn + t.topUps - t.card - returnedToCards, 8);
    return t;
}

qint64 saveHandover(const Handover &h)
{
    Transaction tx(db());
    // The handover never claims the second it is written in, nor a later
    // one: a bill the same cashier pays at another till in that second
    // belongs to the next shift (it starts the second after the end). Its
    // figures are what the shift holds as it is written.
    QString end = h.end;
    const QDateTime now = sysNow();
    if (end >= now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        end = now.addSecs(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const ShiftTotals t = shiftTotals(h.op, h.begin, end);
    db().exec(QStringLiteral("insert into jxc_poshb (jb_begintime,jb_endtime,a_name,jb_xjje,jb_czkje,jb_yhkje,jb_djqje,jb_wxje,"
                             "jb_zfbje,jb_zlje,jb_mlje,jb_xsje,jb_thje,jb_rkje,jb_ckje,jb_xjje2,jb_yhkje2,jb_wxje2,jb_zfbje2,"
                             "jb_zlje2,jb_xfje,jb_yjje,jb_sjje,jb_note) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
              {h.begin, end, h.op, t.cash, t.card, t.bank, t.voucher, t.wechat, t.alipay, t.change, t.writeOff, t.sales,
               t.returns, t.cashIn, t.cashOut, t.topCash, t.topBank, t.topWechat, t.topAlipay, t.topChange, t.topUps, t.due,
               h.handed, h.note.trimmed().left(64)});
    const qint64 id = db().lastInsertId();
    tx.commit();
    return id;
}

Query handovers(const QString &from, const QString &to, const QString &op)
{
    const QString end = DateRange::dayAfter(to);
    Query q{QStringLiteral("select * from jxc_poshb where jb_begintime>=? and jb_begintime<?"), {from, end}};
    if (!op.isEmpty()) {
        q.sql += QStringLiteral(" and a_name=?");
        q.params.append(op);
    }
    q.sql += QStringLiteral(" order by id");
    return q;
}

QString handoverTemplate(const QString &ppKd)
{
    return ppKd == QLatin1String("0") ? QStringLiteral("jbxp58.fr3") : QStringLiteral("jbxp.fr3");
}

} // namespace pos
