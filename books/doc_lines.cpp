#include "books/doc_lines.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"

#include <cmath>

double LineCalc::round(double x) const { return roundN(x, places); }

void LineCalc::setZje()
{
    total = round(taxPrice * discount) * qty;
    if (zjews) total = roundN(total, jews);
}

void LineCalc::taxChanged()
{
    if (totalGuard) return;
    taxPrice = round(price * taxFactor());
    setZje();
}

void LineCalc::discountChanged()
{
    if (!totalGuard) setZje();
}

void LineCalc::priceChanged()
{
    if (priceGuard) {
        priceGuard = false;
        return;
    }
    taxChanged();
}

void LineCalc::setPrice(double p)
{
    price = p;
    priceChanged();
}

void LineCalc::taxPriceTyped()
{
    priceGuard = true;
    setPrice(tax > 0 ? round(taxPrice / taxFactor()) : taxPrice);
    setZje();
    priceGuard = false;
}

void LineCalc::totalTyped(bool discountsOn)
{
    if (discountsOn) {
        if (qty != 0 && taxPrice != 0) {
            const double typed = total;
            discount = typed / (taxPrice * qty);
            discountChanged();
        }
    } else {
        if (qty != 0) setPrice(round(total / qty / taxFactor()));
        taxPrice = round(taxFactor() * price);
    }
    priceGuard = true;
}

void LineCalc::unitChanged(double unitPrice)
{
    priceGuard = true;
    setPrice(unitPrice);
    taxPrice = taxFactor() * price;
    setZje();
}

void LineCalc::deriveFromTotal()
{
    totalGuard = true;
    discount = 1;
    tax = 0;
    if (qty != 0) setPrice(total / qty);
    taxPrice = price;
    totalGuard = false;
}

QDate expiryFrom(const QDate &production, int months, bool posrq)
{
    if (!production.isValid()) return production;
    QDate d = production.addMonths(qMax(0, months)); // Qt keeps the day or takes the month's last one
    return posrq ? d.addDays(-1) : d;
}

void completeLineAmounts(LineValues &v, const LineCalc &c)
{
    const double P = c.round(c.price), T = c.round(c.taxPrice);
    v.dj = P;
    v.taxdj = T;
    v.sl = c.qty;
    v.dzl = c.discount;
    v.tax = c.tax;
    v.zje = c.total;
    v.je = c.qty * P * c.discount;
    v.taxje = c.qty * (T - P) * c.discount;
    if (c.zjews) {
        v.je = roundN(v.je, c.jews);
        v.taxje = roundN(v.taxje, c.jews);
    }
}

QString writeLine(const DocKind &kind, LineEditMode mode, qint64 rowId, const QString &docNo, const QString &date,
                  const LineValues &v, bool acceptance, bool receivedAll)
{
    const double rksl = receivedAll ? v.sl : 0.0;
    const QString lines = QString::fromLatin1(kind.lines);
    QStringList cols;
    Params vals;
    auto put = [&cols, &vals](const char *c, const QVariant &x) {
        cols << QString::fromLatin1(c);
        vals << x;
    };
    const bool cart = mode == LineEditMode::CartAdd || mode == LineEditMode::CartModi;
    if (cart) {
        put("ts_dj", v.dj);
        put("ts_sl", v.sl);
        put("ts_zje", v.zje);
        put("ts_je", v.je);
        put("ts_tax", v.tax);
        put("ts_taxdj", v.taxdj);
        put("ts_taxje", v.taxje);
        put("ts_zsl", v.zsl);
        put("dw_name", v.dw);
        put("g_sptm", v.sptm);
        put("ts_dzl", v.dzl);
        put("ts_note", v.bz);
    } else {
        put("jh_dj", v.dj);
        put("jh_sl", v.sl);
        put("jh_zje", v.zje);
        put("jh_je", v.je);
        put("jh_tax", v.tax);
        put("jh_taxdj", v.taxdj);
        put("jh_taxje", v.taxje);
        put("jh_rksl", rksl);
        put("jh_zsl", v.zsl);
        put("dw_name", v.dw);
        put("g_sptm", v.sptm);
        put("jh_dzl", v.dzl);
        put("jh_bz", v.bz);
    }
    put("t_ph", v.ph);
    put("t_mjph", v.mjph);
    put("t_yxq", v.yxq);
    put("t_scrq", v.scrq);
    if (acceptance) {
        put("t_jhrq", v.jhrq);
        put("t_zlzk", v.zlzk);
        put("t_ccbg", v.ccbg);
        put("t_ysjl", v.ysjl);
        put("t_ysrq", v.ysrq);
        put("t_ysr", v.ysr);
    }
    const QString table = cart ? QStringLiteral("jxc_tempspxf2") : lines;
    switch (mode) {
    case LineEditMode::CartAdd: {
        cols << QStringLiteral("g_sn") << QStringLiteral("a_name");
        vals << v.gSn << adminName;
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        execSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(','), marks.join(',')), vals);
        return docNo;
    }
    case LineEditMode::DocNew: {
        Transaction tx(db());
        const QString no = refitDocNo(kind, docNo, date);
        cols << QString::fromLatin1(kind.number) << QStringLiteral("g_sn") << QStringLiteral("a_name");
        vals << no << v.gSn << adminName;
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        execSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(','), marks.join(',')), vals);
        tx.commit();
        return no;
    }
    case LineEditMode::PendingModi:
        cols << QStringLiteral("a_name");
        vals << adminName;
        [[fallthrough]];
    case LineEditMode::CartModi:
    case LineEditMode::DocModi: {
        QStringList sets;
        for (const QString &c : cols) sets << c + QStringLiteral("=?");
        vals << rowId;
        execSql(QStringLiteral("update %1 set %2 where id=?").arg(table, sets.join(',')), vals);
        return docNo;
    }
    }
    return docNo;
}
