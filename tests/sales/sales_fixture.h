#pragma once
// A book for the sales tests: signed in as the administrator on 2024-06-30,
// two amount decimals, tax and discount columns on, three products in the
// main warehouse 100001 (the third sold by the box of 10, barcode 6913, and
// with the extra barcode 6923 "礼盒"), the default customer 100001 and a
// second customer 100002 of level 1002.
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "sales/sales_docs.h"
#include "sales/sales_returns.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_support.h"

#include <QStringList>

inline const QString S1 = QStringLiteral("10010001"); // 血压计, barcode 6901, sale price 20 (level 2: 18)
inline const QString S2 = QStringLiteral("10010002"); // 体温计, barcode 6902, sale price 8
inline const QString S3 = QStringLiteral("10010003"); // 轮椅, barcode 6903, box of 10 (6913) at 950
inline const QString WH = QStringLiteral("100001");
inline const QString KH = QStringLiteral("100001");
inline const QString KH2 = QStringLiteral("100002");

// The three products, the box of 10, the extra barcode and the customer of
// level 1002 of the sales tests.
inline void addSalesGoods()
{
    const struct {
        const char *sn, *name, *code;
        double sj, sj2, jj;
    } goods[] = {{"10010001", "血压计", "6901", 20, 18, 10}, {"10010002", "体温计", "6902", 8, 0, 4},
                 {"10010003", "轮椅", "6903", 100, 0, 60}};
    for (const auto &g : goods)
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_scjj,g_jj,g_sj,g_sj2,g_lsj,g_cgpl,"
                "g_xspl,g_zhxs,g_jy,gc_sn,gc_cid,g_sptm,g_bzq) values (?,?,'',?,'标准',0,?,0,?,?,?,?,0,0,1,0,'1000',2,?,24)",
                {QString::fromLatin1(g.sn), QString::fromUtf8(g.name), QStringLiteral("台"), g.jj, g.jj, g.sj, g.sj2,
                 g.sj + 1, QString::fromLatin1(g.code)});
    execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_sj,g_lsj,g_jj,g_pjjj,g_scjj) "
            "values (?,'箱',10,'6913',950,990,600,0,0)",
            {S3});
    execSql("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values (?,'6923','礼盒')", {S3});
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,ck_sn,ck_name,kt_sn) "
            "values ('100002','乙医院','YYY',0,'-1','所有仓库','1002')");
}

// The header of a return in the main warehouse on 2024-06-30, handled by
// 100001, for the walk-in customer unless `kh` / `khName` say otherwise.
inline sreturn::ReturnHeader returnHeader(const QString &no, double payable = 0, double paid = 0, const QString &kh = KH,
                                          const QString &khName = QStringLiteral("零售客户"))
{
    sreturn::ReturnHeader h;
    h.docNo = no;
    h.date = QStringLiteral("2024-06-30");
    h.khSn = kh;
    h.khName = khName;
    h.ckSn = WH;
    h.ckName = QStringLiteral("主仓库");
    h.uSn = QStringLiteral("100001");
    h.uName = QStringLiteral("管理员");
    h.payable = payable;
    h.paid = paid;
    return h;
}

// A return of the lines under `xt` saved and audited (settled in cash);
// the number it was saved under.
inline QString auditedReturn(const QString &xt, double payable, double paid, const QString &saleNo = {})
{
    sreturn::ReturnHeader h = returnHeader(xt, payable, paid);
    h.account = QStringLiteral("现金");
    h.saleNo = saleNo;
    qint64 id = 0;
    const QString no = sreturn::saveReturn(h, &id);
    EXPECT_EQ(sreturn::checkDj(id, no), QString());
    return no;
}

// The header of a sale in the main warehouse on 2024-06-30, handled by 100001.
inline sale::SaleHeader saleHeader(const QString &no, const QString &kh, double payable, double paid, int settle = 0)
{
    sale::SaleHeader h;
    h.docNo = no;
    h.date = QStringLiteral("2024-06-30");
    h.khSn = kh;
    h.khName = QStringLiteral("客户");
    h.ckSn = QStringLiteral("100001");
    h.ckName = QStringLiteral("主仓库");
    h.uSn = QStringLiteral("100001");
    h.uName = QStringLiteral("管理员");
    h.payable = payable;
    h.paid = paid;
    h.settle = settle;
    h.account = QStringLiteral("现金");
    return h;
}

// Stock of a product in the main warehouse (one row, kept without batch
// number as a receipt without one leaves it).
inline void salesStock(const QString &gSn, double sl, double cost)
{
    execSql("delete from jxc_kcsp where g_sn=? and ck_sn=?", {gSn, WH});
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_zsl,kc_xssl,kc_zcb) values (?,?,?,?,?,0,?)",
            {gSn, WH, sl, cost, sl, sl * cost});
    execSql("delete from jxc_tkc where g_sn=? and ck_sn=? and ifnull(t_ph,'')=''", {gSn, WH});
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,'','','','',?)", {gSn, WH, sl});
}

class SalesTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        params({{"cs_xsws", "2"}, {"cs_jews", "2"}, {"cs_zjews", "0"}, {"cs_shdj", "0"}, {"cs_xsje", "0"},
                {"cs_xsjgts", "0"}, {"cs_cs007", "0"}, {"cs_cs008", "0"}, {"cs_cs017", "0"}, {"cs_spck", "0"},
                {"cs_fzdw", "0"}, {"cs_possk", "0"}, {"cs_hs", "1"}, {"cs_jhzk", "1"}, {"cs_zdzk", "0"},
                {"cs_tax", "0"}, {"cs_kc", "0"}, {"cs_xsdj", "0"}, {"cs_cs013", "1"}, {"cs_cs001", "0"}});
        addSalesGoods();
        stock(S1, 10, 10);
        stock(S2, 5, 4);
        stock(S3, 30, 60);
    }
    void TearDown() override
    {
        setFixedNow(QDateTime());
        AdminDbTest::TearDown();
    }
    void params(std::initializer_list<std::pair<const char *, const char *>> values)
    {
        for (const auto &v : values)
            execSql(QStringLiteral("update jxc_xtcs set %1=?").arg(QLatin1String(v.first)), {QString::fromLatin1(v.second)});
        loadSysParams();
    }
    // Stock of a product in the main warehouse (one row, no batch).
    void stock(const QString &gSn, double sl, double cost) { salesStock(gSn, sl, cost); }
    void batch(const QString &gSn, const QString &ph, const QString &yxq, double sl)
    {
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl,t_dj,t_jhrq) values (?,?,?,?,'2023-01-01','M1',?,0,'')",
                {gSn, WH, ph, yxq, sl});
    }
    QString text(const QString &sql, const Params &p = {}) { return queryScalar(sql, p); }
    double num(const QString &sql, const Params &p = {}) { return queryScalar(sql, p).toDouble(); }
    // An audited sale of `qty` of `gSn` at `dj` to the walk-in customer on
    // 2024-06-30, paid what its line comes to; `headerId` gets its header.
    QString auditedSale(const QString &gSn, double dj, double qty, qint64 *headerId = nullptr)
    {
        const QString no = sale::provisionalNo(QStringLiteral("2024-06-30"));
        line(no, gSn, dj, qty);
        qint64 id = 0;
        const QString saved = sale::saveSale(saleHeader(no, KH, dj * qty, dj * qty), &id);
        ScriptedPrompter ask;
        EXPECT_EQ(sale::checkDj(id, saved, ask), QString());
        if (headerId) *headerId = id;
        return saved;
    }
    // A tax-free undiscounted line of an operator.
    qint64 line(const QString &no, const QString &gSn, double dj, double sl, const QString &op = QStringLiteral("admin"))
    {
        execSql("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_je,ls_zje,ls_tax,ls_taxdj,ls_taxje,ls_cksl,ls_zsl,"
                "g_zhxs,dw_name,ls_dzl,ls_cbj,ls_zcb,ls_cbj2,t_zp,g_tmbz,t_ph,t_yxq,t_scrq,t_mjph) "
                "values (?,?,?,?,?,?,?,0,?,0,?,?,1,'台',1,1,?,1,'','','','','','')",
                {no, gSn, op, dj, sl, dj * sl, dj * sl, dj, sl, sl, sl});
        return db().lastInsertId();
    }
    QString snapshot()
    {
        QStringList out;
        for (const char *t : {"jxc_lsxsd", "jxc_lsxssp", "jxc_goodslist", "jxc_kcsp", "jxc_tkc", "jxc_goods", "jxc_ysyfk",
                              "jxc_xjyh", "jxc_yyfy", "jxc_user"})
            out << QLatin1String(t) + QLatin1Char('\n') +
                       rowsText(openSelect(QStringLiteral("select * from %1 order by id").arg(QLatin1String(t))));
        return out.join('\n');
    }
};
