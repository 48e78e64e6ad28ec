#include "books/whole_return.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"

#include <QStringList>

namespace wholereturn {

Source source(const DocKind &from, const QString &no)
{
    Source s;
    const PartnerTable t = partnerTable(from);
    const ResultSet r = openSelect(
        QStringLiteral("select a.%1,b.%2,a.ck_sn,c.ck_name,a.u_sn,d.u_name,a.%3,a.%4,a.%5 from %6 a,%7 b,jxc_ckxx c,jxc_user d "
                       "where a.%1=b.%8 and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.gl_djh=? order by a.%9 desc,a.id limit 1")
            .arg(L(from.partner), t.name, headerColumn(from, "note"), headerColumn(from, "yfje"), headerColumn(from, "sfje"),
                 L(from.header), t.table, t.code, L(from.status)),
        {no});
    if (r.isEmpty()) return s;
    s.found = true;
    s.partnerSn = r.text(0, 0);
    s.partnerName = r.text(0, 1);
    s.ckSn = r.text(0, 2);
    s.ckName = r.text(0, 3);
    s.uSn = r.text(0, 4);
    s.uName = r.text(0, 5);
    s.note = r.text(0, 6);
    s.payable = r.num(0, 7);
    s.paid = r.num(0, 8);
    return s;
}

QString copyLines(const DocKind &from, const DocKind &to, const QString &sourceNo, const QString &docNo, const QString &date)
{
    // The line columns a return takes over where both kinds keep them.
    static const char *const kSuffixes[] = {"dj", "sl", "dzl", "zje", "je", "tax", "taxdj", "taxje", "zsl", "lsj", "cbj", "zcb", "bz"};
    static const char *const kPlain[] = {"dw_name", "g_sptm", "g_zhxs"};
    QStringList target, read;
    for (const char *s : kSuffixes) {
        const QString a = lineColumnIf(from, s), b = lineColumnIf(to, s);
        if (a.isEmpty() || b.isEmpty()) continue;
        target << b;
        read << a;
    }
    for (const char *p : kPlain)
        if (tableHasColumn(L(from.lines), L(p)) && tableHasColumn(L(to.lines), L(p))) target << L(p), read << L(p);
    Transaction tx(db());
    const QString no = ::refitDocNo(to, docNo, date);
    const bool copied = !queryScalar(QStringLiteral("select 1 from %1 where gl_djh=? and a_name=? and gl_djh2=? limit 1").arg(L(to.lines)),
                                     {no, adminName, sourceNo})
                             .isEmpty();
    if (!copied)
        execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2,a_name,id2,gl_djh2,idck,t_yxq,t_ph,t_scrq,t_mjph) select ?,g_sn,%3,?,0,"
                               "gl_djh,id2,t_yxq,t_ph,t_scrq,t_mjph from %4 where gl_djh=? order by id")
                    .arg(L(to.lines), target.join(QLatin1Char(',')), read.join(QLatin1Char(',')), L(from.lines)),
                {no, adminName, sourceNo});
    tx.commit();
    return no;
}

} // namespace wholereturn
