// The reference book the posting benchmarks share: where bench_posting keeps
// it, fresh working copies of it, and the documents and cache warming the
// measurements set up (untimed).
#pragma once

#include "base/clock.h"
#include "base/fast_sql.h"
#include "base/paths.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "bench/book_gen.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace book {

inline QString benchDir()
{
    const QByteArray env = qgetenv("HALVORA_BENCH_DIR");
    return env.isEmpty() ? QStringLiteral("/tmp/halvora-bench") : QString::fromLocal8Bit(env);
}

// A file shipped with the program (`rel` under dist/, "report/posxp.fr3"),
// from the source tree, wherever the benchmark runs.
inline QString shippedFile(const QString &rel)
{
    return QStringLiteral(HV_SOURCE_DIR "/dist/") + rel;
}

// Copies the shipped templates `names` into the bench folder's report/, where
// the program looks for them.
inline void installTemplates(std::initializer_list<const char *> names)
{
    QDir().mkpath(benchDir() + QStringLiteral("/report"));
    for (const char *t : names) {
        const QString to = benchDir() + QStringLiteral("/report/") + QLatin1String(t);
        QFile::remove(to);
        if (!QFile::copy(shippedFile(QStringLiteral("report/") + QLatin1String(t)), to)) {
            std::fprintf(stderr, "cannot copy the template %s\n", t);
            std::exit(1);
        }
    }
}

// The book as bench_posting generates it.
inline QString basePath() { return benchDir() + QStringLiteral("/book-%1-v4.mdb").arg(kSeed); }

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

// `n` products spread over the book (every 17th from the 100th).
inline std::vector<QString> spread(int n)
{
    std::vector<QString> products;
    for (int i = 0; i < n; ++i) products.push_back(productSn(100 + i * 17));
    return products;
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

// The program's folder is the bench folder, the settings are setLogin's and
// the administrator is at work.
inline void workAsAdministrator()
{
    QDir().mkpath(benchDir());
    setExeDir(benchDir());
    dataModule();
    setLogin();
    adminSn = QStringLiteral("100001");
    roleSn = kAdminRole;
}

// Whether the reference book (or a book derived from it) is there; says how
// to make it when it is not.
inline bool haveReferenceBook(const QString &path = basePath())
{
    if (QFile::exists(path)) return true;
    std::fprintf(stderr, "no reference book at %s: run bench_posting once to generate it\n", qPrintable(path));
    return false;
}

// The rows a query benchmark returned, as its counter "rows"; a query that
// returned nothing measured nothing, so the benchmark fails.
inline void countRows(benchmark::State &state, qint64 rows)
{
    state.counters["rows"] = double(rows);
    if (rows == 0) state.SkipWithError("the query returned no rows");
}

// Runs the benchmarks the command line names, then closes the book and
// removes its working copy (`workFile`, when given).
inline int runBenchmarks(int &argc, char **argv, const QString &workFile = QString())
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db().close();
    if (!workFile.isEmpty()) QFile::remove(workFile);
    return 0;
}

// Members for the member benchmarks (untimed): `members` cards from 100002
// (card numbers from 800001, every one with a mobile), `history` top-up rows
// spread over them and the last five years, and `plans` monthly bonus plans
// (10 a month, 100 to release) last released two months before kToday.
inline void addMembers(int members, int history, int plans)
{
    Transaction tx(db());
    for (int i = 0; i < members; ++i) {
        const QString sn = QString::number(100002 + i);
        execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hy_status,hl_sn,hh_sn,hy_jf,hy_zjf,"
                               "hy_zhje,hy_ye,hy_zje,hy_cs,hy_sj,hy_qx,hy_sr,hy_mobile,hy_jrrq,hy_fsn) values "
                               "(?,?,?,?,1,'100002','100001',?,?,?,0,?,?,1,0,?,?,?,'')"),
                {sn, QString::number(800001 + i), QStringLiteral("会员%1").arg(i), QStringLiteral("HY%1").arg(i),
                 i % 500, i % 500, (i % 40) * 25, (i % 97) * 13, i % 30,
                 QDate(1960 + i % 45, 1 + i % 12, 1 + i % 28).toString(QStringLiteral("yyyy-MM-dd")),
                 QStringLiteral("139%1").arg(10000000 + i), daysBack(i % 1800).left(10)});
    }
    for (int i = 0; i < history; ++i) {
        const QString rq = daysBack(i % 1800, i % 400);
        const QString djh = QStringLiteral("XF") + QDate::fromString(rq.left(10), QStringLiteral("yyyy-MM-dd"))
                                                       .toString(QStringLiteral("yyMMdd")) +
                            QString::number(10001 + i / 1800);
        execSql(QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_xj,xf_xyk,xf_wxje,xf_zfbje,"
                               "xf_zlje,xf_djq,xf_czk,a_name,xf_note,xf_zt,hs_zsfs,hs_myje,hs_zsje) values "
                               "(?,?,?,200,0,200,0,0,0,0,0,0,'admin','','储值卡续费',0,0,0)"),
                {djh, QString::number(100002 + i % members), rq});
    }
    const QString released = kToday.addMonths(-2).toString(QStringLiteral("yyyy-MM-dd"));
    for (int i = 0; i < plans; ++i)
        execSql(QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_xj,xf_zt,xf_zsrq,hs_zsfs,"
                               "hs_myje,hs_zsje,a_name,xf_note) values (?,?,?,1000,0,1000,'储值卡续费',?,1,10,100,"
                               "'admin','充1000送100')"),
                {QStringLiteral("XF%1").arg(900000 + i), QString::number(100002 + i % members), released, released});
    tx.commit();
}

// The till's bills (untimed): `bills` POS sales of three lines each over the
// book's last five years (the last day, kToday, holds `today` of them), paid
// by cash, card or WeChat, a third of them by members of addMembers (card
// 800001 on), cashiers "admin", "收银一" and "收银二". Every bill has its
// audited sales document under the same number, as the till writes it.
// Numbers run from XS<yymmdd>50001 on, beside the book's own sales.
inline void addTill(int bills, int today, int members)
{
    Transaction tx(db());
    FastStmt head(db(), "insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,kh_sn,ck_sn,pos_yfje,pos_sfje,pos_mlje,a_name,u_sn,"
                        "pos_note,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_yhje,pos_yhzkje,pos_wxje,pos_zfbje,pos_zftype,"
                        "pos_bcjf,pos_jfye,pos_zlje,pos_zjf) values (?,?,?,'100001','100001',?,?,0,?,'100001','',5,?,?,0,0,0,0,?,"
                        "0,'',0,0,0,0)");
    FastStmt line(db(), "insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,t_zp,a_name,pos_cbj,"
                        "pos_zcb,pos_lsj,pos_zsl,g_tmbz,dw_name,g_sptm,g_zhxs,idck,gl_djh2,t_scrq,t_ph,t_yxq,t_mjph) values "
                        "(?,?,?,?,?,1,?,'',?,?,?,?,?,'','个','',1,0,'','','','','')");
    FastStmt doc(db(), "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,ls_jsfs,"
                       "ls_kmmc,ls_dhbz,ls_checker,ls_chkrq,hy_sn) values (?,'100001','100001',?,?,?,'100001','',?,1,1,'现金',1,?,?,?)");
    FastStmt docLine(db(), "insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_dj,ls_je,ls_zje,ls_zcb,ls_cbj,ls_lsj,"
                           "ls_taxdj,ls_taxje,ls_tax,ls_dzl,ls_cksl,ls_qxsl,a_name,t_zp,g_tmbz,t_ph,t_yxq,t_scrq,t_mjph,dw_name,"
                           "g_sptm,idck) values (?,?,?,?,1,?,?,?,?,?,?,?,0,0,1,?,0,?,'','','','','','','个','',0)");
    const QString cashiers[] = {QStringLiteral("admin"), QStringLiteral("收银一"), QStringLiteral("收银二")};
    const int days = 5 * 365;
    const int perDay = (bills - today) / (days - 1);
    quint64 x = kSeed;
    auto rnd = [&x](int n) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((x >> 33) % quint64(n));
    };
    int made = 0;
    for (int d = days - 1; d >= 0 && made < bills; --d) {
        const QDate day = kToday.addDays(-d);
        const int count = d == 0 ? bills - made : std::min(perDay, bills - today - made);
        const QString stem = QStringLiteral("XS") + day.toString(QStringLiteral("yyMMdd"));
        const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
        for (int k = 0; k < count; ++k, ++made) {
            const QString djh = stem + QString::number(50001 + k);
            const int sec = 8 * 3600 + k * (12 * 3600 / std::max(count, 1));
            const QString when = dayText + QStringLiteral(" %1:%2:%3")
                                               .arg(sec / 3600, 2, 10, QLatin1Char('0'))
                                               .arg(sec / 60 % 60, 2, 10, QLatin1Char('0'))
                                               .arg(sec % 60, 2, 10, QLatin1Char('0'));
            const QString cashier = cashiers[k % 3];
            const QString hySn = members > 0 && k % 3 == 0 ? QString::number(100002 + rnd(members)) : QString();
            double total = 0;
            for (int l = 0; l < 3; ++l) {
                const QString g = QString::number(10000000 + (l == 0 ? rnd(40) : rnd(4000)));
                const double qty = 1 + rnd(3), price = 10 + rnd(90), amount = qty * price, cost = price * 0.7;
                total += amount;
                line.reset();
                line.bind(1, djh).bind(2, g).bind(3, price).bind(4, qty).bind(5, amount).bind(6, amount).bind(7, cashier);
                line.bind(8, cost).bind(9, cost * qty).bind(10, price).bind(11, qty);
                line.run();
                docLine.reset();
                docLine.bind(1, djh).bind(2, g).bind(3, qty).bind(4, qty).bind(5, price).bind(6, amount).bind(7, amount);
                docLine.bind(8, cost * qty).bind(9, cost).bind(10, price).bind(11, price).bind(12, qty).bind(13, cashier);
                docLine.run();
            }
            const int kind = k % 5; // cash, cash, card (members), WeChat, cash
            const double cash = kind == 3 || (kind == 2 && !hySn.isEmpty()) ? 0 : total;
            head.reset();
            head.bind(1, djh).bind(2, hySn).bind(3, when).bind(4, total).bind(5, total).bind(6, cashier).bind(7, cash);
            head.bind(8, kind == 2 && !hySn.isEmpty() ? total : 0.0).bind(9, kind == 3 ? total : 0.0);
            head.run();
            doc.reset();
            doc.bind(1, djh).bind(2, when.left(16)).bind(3, total).bind(4, total).bind(5, cashier).bind(6, cashier);
            doc.bind(7, dayText).bind(8, hySn);
            doc.run();
        }
    }
    tx.commit();
}

// Headers and lines of the book's purchase receipts, made from their ledger
// rows (untimed): one audited header per receipt number, one line per row.
inline void addReceiptDocs()
{
    if (queryScalar(QStringLiteral("select count(*) from jxc_jhd")).toInt() > 0) return;
    Transaction tx(db());
    // The generated products carry no class; the query views join the class.
    execSql(QStringLiteral("update jxc_goods set gc_sn='1000' where ifnull(gc_sn,'')=''"));
    execSql(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_status,j_checker,"
                           "j_chkrq,j_yhje,j_hkje,j_th,j_crk,j_qk,j_jsfs,j_kmmc,j_yf,j_bzf,j_fpje) "
                           "select gl_djh,min(ghs_sn),min(ck_sn),min(gl_kdrq),sum(gl_zje),sum(gl_zje),'100001','','admin',1,'admin',"
                           "substr(min(gl_kdrq),1,10),0,0,0,1,1,1,'现金',0,0,0 from jxc_goodslist where gl_flag='cj' group by gl_djh"));
    execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_qxsl,jh_je,jh_zje,jh_tax,jh_taxdj,"
                           "jh_taxje,jh_dzl,dw_name,t_ph,t_yxq) select gl_djh,g_sn,'admin',gl_dj,gl_sl,gl_sl,gl_sl,0,gl_zje,gl_zje,0,"
                           "gl_dj,0,1,dw_name,t_ph,t_yxq from jxc_goodslist where gl_flag='cj' order by id"));
    tx.commit();
}

// A year of stock documents (untimed): every day of the year up to kToday
// two audited transfers of five lines from the main warehouse to the
// second and back, and one audited damage document of three lines in the
// main warehouse, with their ledger rows (a transfer's out- and in-row per
// line, a damage row per line) and the header notes the query keys read.
inline void addStockDocs()
{
    if (queryScalar(QStringLiteral("select count(*) from jxc_kcdbd")).toInt() > 0) return;
    Transaction tx(db());
    // The generated products carry no class; the query views join the class.
    execSql(QStringLiteral("update jxc_goods set gc_sn='1000' where ifnull(gc_sn,'')=''"));
    const QString numbers = QStringLiteral("with recursive d(i) as (select 0 union all select i+1 from d where i<364), "
                                           "t(j) as (select 1 union all select 2), l(k) as (select 1 union all select k+1 from l where k<5) ");
    const QString day = QStringLiteral("date(?,'-'||d.i||' days')");
    // yymmdd (strftime has no two-digit year)
    const QString no = QStringLiteral("substr(strftime('%Y%m%d',%1),3)").arg(day);
    // kToday for every placeholder the statement holds
    const auto today = [](const QString &sql) {
        return QVariantList(sql.count(QLatin1Char('?')), kToday.toString(QStringLiteral("yyyy-MM-dd")));
    };
    {
        const QString sql = numbers + QStringLiteral("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,db_note,a_name) "
                                     "select 'DB'||%1||(80000+t.j),case t.j when 1 then '100001' else '100002' end,"
                                     "case t.j when 1 then '100002' else '100001' end,%2||' 10:0'||t.j,1,'admin',%2,'100001',"
                                     "'调拨'||d.i,'admin' from d,t")
                          .arg(no, day);
        execSql(sql, today(sql));
    }
    {
        const QString sql = numbers + QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,dw_name,a_name,t_ph,t_yxq,t_scrq,"
                                     "t_mjph,idck,gl_djh2) select 'DB'||%1||(80000+t.j),"
                                     "(select g_sn from jxc_goods where rowid=1+(d.i*7+t.j*3+l.k*11)%4000),l.k,l.k,30,0,30*l.k,'个','admin',"
                                     "'','','','',0,'' from d,t,l")
                          .arg(no);
        execSql(sql, today(sql));
    }
    execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,ck_sn) "
                           "select 'db',x.gl_djh,y.db_dbrq,x.g_sn,g.g_name,x.dw_name,x.db_dj,s.sign*x.db_sl,s.sign*x.db_zje,"
                           "case s.sign when 1 then y.ck_in else y.ck_out end from jxc_dbsp x join jxc_kcdbd y on y.gl_djh=x.gl_djh "
                           "join jxc_goods g on g.g_sn=x.g_sn,(select 1 as sign union all select -1) s order by x.id,s.sign"));
    {
        const QString sql = numbers + QStringLiteral("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,bs_status,bs_checker,bs_chkrq,u_sn,bs_note,a_name) "
                                     "select 'BS'||%1||'80001','100001',%2||' 11:00',1,'admin',%2,'100001',"
                                     "case when d.i%30=0 then '盘点库存报损' else '报损'||d.i end,'admin' from d")
                          .arg(no, day);
        execSql(sql, today(sql));
    }
    {
        const QString sql = numbers + QStringLiteral("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,bs_note,idck,gl_djh2,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
                                     "select 'BS'||%1||'80001',(select g_sn from jxc_goods where rowid=1+(d.i*13+l.k*17)%4000),1,30,30,'',"
                                     "0,'','admin','','','','' from d,l where l.k<=3")
                          .arg(no);
        execSql(sql, today(sql));
    }
    execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,ck_sn) "
                           "select 'bs',x.gl_djh,y.bs_bsrq,x.g_sn,g.g_name,g.dw_name,x.bs_dj,-x.bs_sl,-x.bs_zje,y.ck_sn "
                           "from jxc_bssp x join jxc_bsd y on y.gl_djh=x.gl_djh join jxc_goods g on g.g_sn=x.g_sn order by x.id"));
    tx.commit();
}

// A year of audited requisitions from the main warehouse to the default
// department (two a day, five lines each) with their ledger rows, and
// audited returns of one piece of every tenth line (the requisition lines
// counting it back).
inline void addDeptDocs()
{
    if (queryScalar(QStringLiteral("select count(*) from jxc_bmlyd")).toInt() > 0) return;
    Transaction tx(db());
    execSql(QStringLiteral("update jxc_goods set gc_sn='1000' where ifnull(gc_sn,'')=''"));
    const QString numbers = QStringLiteral("with recursive d(i) as (select 0 union all select i+1 from d where i<364), "
                                           "t(j) as (select 1 union all select 2), l(k) as (select 1 union all select k+1 from l where k<5) ");
    const QString day = QStringLiteral("date(?,'-'||d.i||' days')");
    const QString no = QStringLiteral("substr(strftime('%Y%m%d',%1),3)").arg(day);
    const auto today = [](const QString &sql) {
        return QVariantList(sql.count(QLatin1Char('?')), kToday.toString(QStringLiteral("yyyy-MM-dd")));
    };
    const QString dept = queryScalar(QStringLiteral("select de_sn from jxc_dept order by id limit 1"));
    const QString deptName = queryScalar(QStringLiteral("select de_name from jxc_dept where de_sn=?"), {dept});
    {
        const QString sql = numbers + QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,"
                                     "u_sn,ly_note,ly_flag,a_name) select 'LY'||%1||(80000+t.j),'100001','%3',%2||' 10:0'||t.j,0,1,"
                                     "'admin',%2,'100001','领用'||d.i,1,'admin' from d,t")
                              .arg(no, day, dept);
        execSql(sql, today(sql));
    }
    {
        const QString sql = numbers + QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,ly_hhsl,ly_qxsl,"
                                     "ly_flag,dw_name,a_name,t_ph,t_ph2,idck,gl_djh2) select 'LY'||%1||(80000+t.j),"
                                     "(select g_sn from jxc_goods where rowid=1+(d.i*5+t.j*7+l.k*13)%4000),l.k,l.k,1,30,30*l.k,0,0,1,"
                                     "'个','admin','','',0,'' from d,t,l")
                              .arg(no);
        execSql(sql, today(sql));
    }
    // Returns of one piece of every tenth line of more than one.
    execSql(QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,"
                           "ly_flag,a_name) select 'LT'||substr(y.gl_djh,3),y.ck_sn,y.de_sn,substr(y.ly_rq,1,10)||' 16:00',0,1,"
                           "'admin',y.ly_chkrq,y.u_sn,'退回',-1,'admin' from jxc_bmlyd y where y.ly_flag=1 and exists (select 1 "
                           "from jxc_bmlysp x where x.gl_djh=y.gl_djh and x.id%10=0 and x.ly_sl>1)"));
    execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,ly_hhsl,ly_qxsl,ly_flag,id2,dw_name,"
                           "a_name,t_ph,t_ph2,idck,gl_djh2) select 'LT'||substr(x.gl_djh,3),x.g_sn,1,1,1,x.ly_dj,x.ly_dj,0,0,-1,x.id,"
                           "x.dw_name,'admin','','',0,x.gl_djh from jxc_bmlysp x where x.ly_flag=1 and x.id%10=0 and x.ly_sl>1"));
    execSql(QStringLiteral("update jxc_bmlysp set ly_hhsl=1 where ly_flag=1 and id%10=0 and ly_sl>1"));
    execSql(QStringLiteral("update jxc_bmlyd set ly_zje=ly_flag*(select sum(ly_zje) from jxc_bmlysp x where x.gl_djh=jxc_bmlyd.gl_djh)"));
    execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,ck_sn,ghs_sn,"
                           "ghs_name,gl_bz,t_ph) select case y.ly_flag when 1 then 'ly' else 'lt' end,x.gl_djh,y.ly_rq,x.g_sn,g.g_name,"
                           "x.dw_name,x.ly_dj,y.ly_flag*x.ly_zsl,y.ly_flag*x.ly_zje,y.ck_sn,y.de_sn,?,'','' from jxc_bmlysp x "
                           "join jxc_bmlyd y on y.gl_djh=x.gl_djh join jxc_goods g on g.g_sn=x.g_sn order by y.ly_rq,x.id"),
            {deptName});
    tx.commit();
}

// A batch row per stock row of the main warehouse (the book's stock has no
// batch numbers), so the lists by batch have as many rows as the warehouse
// has products.
inline void addMainWarehouseBatches()
{
    if (queryScalar(QStringLiteral("select count(*) from jxc_tkc where ck_sn='100001'")).toInt() >= 2000) return;
    execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_jhrq,t_sl) select g_sn,ck_sn,'P'||id,'','','','',"
                           "kc_sl from jxc_kcsp where ck_sn='100001' and g_sn<>'00000000'"));
}

// A year of audited splits and bundles (untimed, headers and lines only):
// every day up to kToday one split of a product into three results and one
// bundle of three components, in the main warehouse.
inline void addSplitDocs()
{
    if (queryScalar(QStringLiteral("select count(*) from jxc_cfd")).toInt() > 0) return;
    Transaction tx(db());
    const QString numbers = QStringLiteral("with recursive d(i) as (select 0 union all select i+1 from d where i<364), "
                                           "l(k) as (select 1 union all select k+1 from l where k<3) ");
    const QString day = QStringLiteral("date(?,'-'||d.i||' days')");
    const QString no = QStringLiteral("substr(strftime('%Y%m%d',%1),3)").arg(day);
    const auto today = [](const QString &sql) {
        return QVariantList(sql.count(QLatin1Char('?')), kToday.toString(QStringLiteral("yyyy-MM-dd")));
    };
    for (const QString p : {QStringLiteral("cf"), QStringLiteral("kb")}) {
        const QString prefix = p.toUpper(), date = p == QLatin1String("cf") ? QStringLiteral("cf_cfrq") : QStringLiteral("kb_kbrq");
        const QString h = numbers + QStringLiteral("insert into jxc_%1d (gl_djh,ck_sn,%2,g_sn,%1_cbj,%1_sl,%1_status,%1_checker,%1_chkrq,"
                                                   "u_sn,a_name,%1_note,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) select '%3'||%4||'80001',"
                                                   "'100001',%5||' 11:00',(select g_sn from jxc_goods where rowid=1+(d.i*7)%4000),"
                                                   "30,1,1,'admin',%5,'100001','admin','','','','','','' from d")
                                .arg(p, date, prefix, no, day);
        execSql(h, today(h));
        const QString l = numbers + QStringLiteral("insert into jxc_%1sp (gl_djh,g_sn,%1_dj,%1_sl,%1_zje,ck_sn,a_name,t_ph,t_scrq,t_yxq,"
                                                   "t_mjph,gl_djh2) select '%2'||%3||'80001',(select g_sn from jxc_goods where "
                                                   "rowid=1+(d.i*13+l.k*17)%4000),10,1,10,'100001','admin','','','','','' from d,l")
                                .arg(p, prefix, no);
        execSql(l, today(l));
    }
    tx.commit();
}

// An audit's refusal as the runs report it: "" posted; a stock audit's
// refusal, or "declined" when the stock question was answered No.
inline QString auditRefusal(const QString &r) { return r; }
template <class A>
QString auditRefusal(const A &a)
{
    return a.posted() ? QString() : a.refusal.isEmpty() ? QStringLiteral("declined") : a.refusal;
}

// Each run on a fresh copy (`fresh()`, untimed): `insert(djh, date, products)`
// puts a pending document numbered prefix + yyMMdd + "99999", dated
// `daysBackN` days back, of `products()` and gives its header id, the
// pages warmed; then `audit(id, djh)` is timed, a refusal (auditRefusal)
// an error.
template <class Fresh, class Products, class Insert, class Audit>
void auditRuns(benchmark::State &state, const QString &prefix, int daysBackN, Fresh fresh, Products products, Insert insert,
               Audit audit)
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        const std::vector<QString> ps = products();
        const QString date = daysBack(daysBackN);
        const QString djh = prefix + kToday.addDays(-daysBackN).toString(QStringLiteral("yyMMdd")) + QStringLiteral("99999");
        const qint64 id = insert(djh, date, ps);
        warm(ps, date);
        state.ResumeTiming();
        const QString r = auditRefusal(audit(id, djh));
        if (!r.isEmpty()) state.SkipWithError(qPrintable(r));
    }
}

} // namespace book
