#pragma once
// A book for the receipt tests: signed in as the administrator on 2024-06-30,
// two amount decimals, tax and discount columns on, purchase price from the
// preset price, three products (the third with a box of 12 as auxiliary
// unit) and a second supplier.
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "tests/support/test_support.h"

#include <QStringList>

inline const QString P1 = QStringLiteral("10010001"); // 血压计, barcode 6901, preset price 10
inline const QString P2 = QStringLiteral("10010002"); // 体温计, barcode 6902, preset price 5
inline const QString P3 = QStringLiteral("10010003"); // 轮椅, barcode 6903, box of 12 (6913) at 1100
inline const QString NO1 = QStringLiteral("CJ24063010001");

// The three products (P1..P3, in the class '1000', two years' shelf life) and
// the supplier 100002 "甲医疗器械" the receipt tests work with.
inline void addReceiptGoodsAndSupplier()
{
    const struct {
        const char *sn, *name, *code;
        double price;
    } goods[] = {{"10010001", "血压计", "6901", 10}, {"10010002", "体温计", "6902", 5}, {"10010003", "轮椅", "6903", 100}};
    for (const auto &g : goods)
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_scjj,g_jj,g_cgpl,g_xspl,g_zhxs,g_jy,"
                "gc_sn,gc_cid,g_sptm,g_bzq) values (?,?,'',?,'标准',0,0,0,?,0,0,1,0,'1000',2,?,24)",
                {QString::fromLatin1(g.sn), QString::fromUtf8(g.name), QStringLiteral("台"), g.price, QString::fromLatin1(g.code)});
    execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn,ck_name) values ('100002','甲医疗器械','JYLQX',0,'-1','所有仓库')");
}

class ReceiptTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        params({{"cs_xsws", "2"}, {"cs_jews", "2"}, {"cs_zjews", "0"}, {"cs_shdj", "0"}, {"cs_cgje", "0"},
                {"cs_xsjgts", "1"}, {"cs_cs007", "0"}, {"cs_cs016", "0"}, {"cs_cs011", "0"}, {"cs_sprk", "0"},
                {"cs_fzdw", "0"}, {"cs_possk", "0"}, {"cs_hs", "1"}, {"cs_jhzk", "1"}, {"cs_cgdj", "2"}, {"cs_djrq", "0"},
                {"cs_bcqdy", "0"}, {"cs_xjyh", "0"}, {"cs_posrq", "0"}, {"cs_tax", "0"}, {"cs_kc", "0"}});
        addReceiptGoodsAndSupplier();
        execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_jj,g_pjjj,g_scjj) values (?,'箱',12,'6913',1100,0,0)", {P3});
    }
    void TearDown() override
    {
        setFixedNow(QDateTime());
        AdminDbTest::TearDown();
    }
    // Sets parameters of jxc_xtcs and reloads them.
    void params(std::initializer_list<std::pair<const char *, const char *>> values)
    {
        for (const auto &v : values)
            execSql(QStringLiteral("update jxc_xtcs set %1=?").arg(QLatin1String(v.first)), {QString::fromLatin1(v.second)});
        loadSysParams();
    }
    QString text(const QString &sql, const Params &p = {}) { return queryScalar(sql, p); }
    double num(const QString &sql, const Params &p = {}) { return queryScalar(sql, p).toDouble(); }
    // A line of an operator under a number (price, quantity; amounts of a
    // tax-free undiscounted line).
    qint64 line(const QString &no, const QString &gSn, double dj, double sl, const QString &op = QStringLiteral("admin"))
    {
        execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,jh_rksl,jh_zsl,"
                "dw_name,jh_dzl) values (?,?,?,?,?,?,?,0,?,0,?,?,'台',1)",
                {no, gSn, op, dj, sl, dj * sl, dj * sl, dj, sl, sl});
        return db().lastInsertId();
    }
    // Every row of the tables a receipt touches: equal texts mean nothing changed.
    QString snapshot()
    {
        QStringList out;
        for (const char *t : {"jxc_jhd", "jxc_jhsp", "jxc_goodslist", "jxc_kcsp", "jxc_goods", "jxc_ysyfk", "jxc_xjyh",
                              "jxc_yyfy", "jxc_log", "jxc_user"})
            out << QLatin1String(t) + QLatin1Char('\n') +
                       rowsText(openSelect(QStringLiteral("select * from %1 order by id").arg(QLatin1String(t))));
        return out.join('\n');
    }
};
