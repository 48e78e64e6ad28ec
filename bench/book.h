// The reference book the posting benchmarks share: where bench_posting keeps
// it, fresh working copies of it, and the documents and cache warming the
// measurements set up (untimed).
#pragma once

#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/post_docs.h"

#include <QDate>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace book {

constexpr quint64 kSeed = 20241231;
const QDate kToday(2024, 12, 31);

inline QString benchDir()
{
    const QByteArray env = qgetenv("HALVORA_BENCH_DIR");
    return env.isEmpty() ? QStringLiteral("/tmp/halvora-bench") : QString::fromLocal8Bit(env);
}

// The book as bench_posting generates it.
inline QString basePath() { return benchDir() + QStringLiteral("/book-%1-v2.mdb").arg(kSeed); }

// A fresh copy of `bookFile` at `workFile`, opened as the account set, the clock at noon of kToday.
inline void openFreshCopy(const QString &bookFile, const QString &workFile)
{
    db().close();
    QFile::remove(workFile);
    if (!QFile::copy(bookFile, workFile)) {
        std::fprintf(stderr, "cannot copy the book to %s\n", qPrintable(workFile));
        std::exit(1);
    }
    db().open(workFile, false);
    setFixedNow(QDateTime(kToday, QTime(12, 0)));
}

// The date n days before kToday, at 10:00 plus `minute` minutes.
inline QString daysBack(int n, int minute = 0)
{
    return kToday.addDays(-n).toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(" %1:%2").arg(10 + minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// The n hottest products (by ledger rows in the main warehouse).
inline std::vector<QString> hottest(int n)
{
    std::vector<QString> out;
    const ResultSet rs = openSelect(QStringLiteral("select g_sn from jxc_goodslist where ck_sn='100001' group by g_sn "
                                                   "order by count(*) desc limit ?"),
                                    {n});
    for (int r = 0; r < rs.rowCount(); ++r) out.push_back(rs.text(r, 0));
    return out;
}

// `count` lines cycling through `products`.
inline std::vector<QString> cycled(const std::vector<QString> &products, int count)
{
    std::vector<QString> out;
    for (int i = 0; i < count; ++i) out.push_back(products[i % products.size()]);
    return out;
}

// The ledger rows of the main warehouse from `from` on for the products of
// sale `djh`: the rows a back-dated posting or cancel of it walks.
inline int laterRows(const QString &djh, const QString &from)
{
    return queryScalar(QStringLiteral("select count(*) from jxc_goodslist where ck_sn='100001' and gl_kdrq>=? and g_sn in "
                                      "(select g_sn from jxc_lsxssp where gl_djh=?)"),
                       {from, djh})
        .toInt();
}

// A pending sale of two of each product, settled later.
inline void insertSale(const QString &djh, const QString &date, const std::vector<QString> &products)
{
    Transaction tx(db());
    execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,"
                           "ls_jsfs,ls_kmmc) values (?,'100002','100001',?,0,0,'100001','','admin',0,1,'现金')"),
            {djh, date});
    for (const QString &p : products)
        execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_dj,ls_je,ls_zje,ls_zcb,ls_cbj,ls_lsj,"
                               "ls_taxdj,ls_taxje,ls_tax,ls_dzl,ls_cksl,ls_qxsl,a_name,t_zp,g_tmbz,t_ph,t_yxq,t_scrq,t_mjph) "
                               "values (?,?,2,2,1,50,100,100,60,30,0,50,0,0,1,2,0,'admin','','','','','','')"),
                {djh, p});
    tx.commit();
}

// The pages a posting or cancel works on, read once (untimed): a program at
// work has them in its page cache.
inline void warm(const std::vector<QString> &products, const QString &from)
{
    for (const QString &p : products)
        queryScalar(QStringLiteral("select sum(gl_kc+gl_sqsl) from jxc_goodslist where g_sn=? and ck_sn='100001' and gl_kdrq>=?"),
                    {p, from});
    queryScalar(QStringLiteral("select sum(xj_ljje) from jxc_xjyh where xj_kmmc='现金' and xj_rq>=?"), {from});
}

// The settings the postings read: amounts to 2 places, invoices kept, "admin" at work.
inline void setLogin()
{
    csXsws = 2;
    cbjsNum = 2;
    csJews = QStringLiteral("2");
    csZjews = QStringLiteral("0");
    csKp = QStringLiteral("1");
    adminName = QStringLiteral("admin");
}

} // namespace book
