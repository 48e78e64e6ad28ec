#include "books/doc_cart.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"
#include "books/prices.h"

namespace cart {

namespace {
int unitPlaces() { return csXsws; }
int linePlaces() { return isTrue(csZjews) ? strToIntDef(csJews, 0) : csXsws; }

QString priceColumn()
{
    if (csCgdj == QLatin1String("1")) return QStringLiteral("g_scjj");
    if (csCgdj == QLatin1String("2")) return QStringLiteral("g_jj");
    return QStringLiteral("g_pjjj");
}
} // namespace

QString selectSql()
{
    return QStringLiteral("select b.g_name,b.gg_name,b.color_name,a.*,a.ts_dj*a.ts_dzl as g_sj from jxc_tempspxf2 a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.ts_dzl>0 and a.a_name=? order by a.id desc");
}

void clear()
{
    execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {adminName});
    execSql(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {adminName});
}

int count() { return queryScalar(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=?"), {adminName}).toInt(); }

bool isDuplicate(const DocKind &kind, const QString &docNo, const QString &gSn)
{
    if (!queryScalar(QStringLiteral("select g_sn from jxc_tempspxf2 where g_sn=? and a_name=?"), {gSn, adminName}).isEmpty())
        return true;
    return !queryScalar(QStringLiteral("select g_sn from %1 where g_sn=? and %2=? limit 1").arg(QString::fromLatin1(kind.lines),
                                                                                             QString::fromLatin1(kind.number)),
                        {gSn, docNo})
                .isEmpty();
}

qint64 add(const QString &gSn, double qty, bool acceptance, const QString &inspector)
{
    const ResultSet g = openSelect(QStringLiteral("select %1,dw_name,g_sptm from jxc_goods where g_sn=?").arg(priceColumn()), {gSn});
    const double p = g.rowCount() ? roundN(strToFloatDef(g.text(0, 0), 0), unitPlaces()) : 0;
    double je = qty * p;
    if (isTrue(csZjews)) je = roundN(je, strToIntDef(csJews, 0));
    const QString today = todayText();
    const QString unit = g.rowCount() ? g.text(0, 1) : QString();
    const QString code = g.rowCount() ? g.text(0, 2) : QString();
    Params ps{gSn, p, qty, qty, unit, code, 1, 0, p, je, 0, je, adminName};
    QString cols = QStringLiteral("g_sn,ts_dj,ts_sl,ts_zsl,dw_name,g_sptm,ts_dzl,ts_tax,ts_taxdj,ts_je,ts_taxje,ts_zje,a_name");
    QString marks = QStringLiteral("?,?,?,?,?,?,?,?,?,?,?,?,?");
    if (acceptance) {
        cols += QStringLiteral(",t_jhrq,t_zlzk,t_ccbg,t_ysjl,t_ysrq,t_ysr");
        marks += QStringLiteral(",?,?,?,?,?,?");
        ps << today << QStringLiteral("良好") << QStringLiteral("有出厂报告") << QStringLiteral("验收合格") << today << inspector;
    }
    execSql(QStringLiteral("insert into jxc_tempspxf2 (%1) values (%2)").arg(cols, marks), ps);
    return db().lastInsertId();
}

QString setChange(qint64 id, const QString &field, const QString &typed, Rounding r)
{
    const QString t = typed.trimmed();
    double v = 0;
    if (!t.isEmpty()) {
        try {
            v = strToFloat(t);
        } catch (const ConvertError &e) {
            return e.message();
        }
    }
    const int d = unitPlaces(), D = linePlaces();
    const bool fixZero = field == QLatin1String("dj") || field == QLatin1String("taxdj") || field == QLatin1String("tax");
    if (fixZero) {
        if (t.isEmpty() || v < 0) v = 0;
    } else if (t.isEmpty() || v <= 0) {
        v = 1;
    }
    Transaction tx(db());
    auto run = [id](const QString &sql, Params ps = {}) {
        ps << id;
        execSql(sql + QStringLiteral(" where id=?"), ps);
    };
    const bool oneStep = r == Rounding::OneStep;
    const QString unitR = QStringLiteral("update jxc_tempspxf2 set ts_je=round(ts_dj*ts_dzl+0.000000001,%1),ts_zje=round(ts_taxdj*ts_dzl+"
                                         "0.000000001,%1),ts_taxje=round((ts_taxdj-ts_dj)*ts_dzl+0.000000001,%1)").arg(d);
    const QString lineR = QStringLiteral("update jxc_tempspxf2 set ts_je=round(ts_je*ts_sl+0.000000001,%1),ts_zje=round(ts_zje*ts_sl+"
                                         "0.000000001,%1),ts_taxje=round(ts_taxje*ts_sl+0.000000001,%1)").arg(D);
    const QString oneR = QStringLiteral("update jxc_tempspxf2 set ts_je=round(ts_dj*ts_sl*ts_dzl+0.000000001,%1),ts_zje=round(ts_taxdj*"
                                        "ts_sl*ts_dzl+0.000000001,%1),ts_taxje=round((ts_taxdj-ts_dj)*ts_sl*ts_dzl+0.000000001,%1)").arg(D);
    if (field == QLatin1String("dj")) {
        run(QStringLiteral("update jxc_tempspxf2 set ts_dj=?,ts_taxdj=round(?*(1+ts_tax/100.00)+0.000000001,%1)").arg(d), {v, v});
    } else if (field == QLatin1String("sl")) {
        double f = 1;
        if (isTrue(csFzdw)) {
            const ResultSet rs = openSelect(QStringLiteral("select g_sn,dw_name from jxc_tempspxf2 where id=?"), {id});
            if (rs.rowCount()) f = dwFactor(rs.text(0, 0), rs.text(0, 1));
        }
        run(QStringLiteral("update jxc_tempspxf2 set ts_sl=?,ts_zsl=?"), {v, v * f});
    } else if (field == QLatin1String("taxdj")) {
        run(QStringLiteral("update jxc_tempspxf2 set ts_taxdj=?,ts_dj=round(?/(1+ts_tax/100.00)+0.000000001,%1)").arg(d), {v, v});
    } else if (field == QLatin1String("tax")) {
        run(QStringLiteral("update jxc_tempspxf2 set ts_tax=?,ts_taxdj=round(ts_dj*(1+?/100.00)+0.000000001,%1)").arg(d), {v, v});
        if (oneStep) {
            run(QStringLiteral("update jxc_tempspxf2 set ts_zje=round(ts_taxdj*ts_sl*ts_dzl+0.000000001,%1),"
                               "ts_taxje=round((ts_taxdj-ts_dj)*ts_sl*ts_dzl+0.000000001,%1)").arg(D));
        } else {
            run(QStringLiteral("update jxc_tempspxf2 set ts_zje=round(ts_taxdj*ts_dzl+0.000000001,%1),"
                               "ts_taxje=round((ts_taxdj-ts_dj)*ts_dzl+0.000000001,%1)").arg(d));
            run(QStringLiteral("update jxc_tempspxf2 set ts_zje=round(ts_zje*ts_sl+0.000000001,%1),"
                               "ts_taxje=round(ts_taxje*ts_sl+0.000000001,%1)").arg(D));
        }
        tx.commit();
        return QString();
    } else if (field == QLatin1String("dzl")) {
        if (oneStep) {
            run(QStringLiteral("update jxc_tempspxf2 set ts_dzl=?"), {v});
            run(oneR);
        } else {
            run(QStringLiteral("update jxc_tempspxf2 set ts_dzl=?,ts_je=round(ts_dj*?+0.000000001,%1),ts_zje=round(ts_taxdj*?+0.000000001,%1),"
                               "ts_taxje=round((ts_taxdj-ts_dj)*?+0.000000001,%1)").arg(D),
                {v, v, v, v});
            run(lineR);
        }
        tx.commit();
        return QString();
    } else {
        return QString();
    }
    if (oneStep) {
        run(oneR);
    } else {
        run(unitR);
        run(lineR);
    }
    tx.commit();
    return QString();
}

QString copyTo(const DocKind &kind, const QString &docNo, const QString &date, bool refit, bool receivedAll, bool acceptance)
{
    Transaction tx(db());
    execSql(QStringLiteral("delete from jxc_tempspxf2 where (g_sn='' or g_sn is null) and a_name=?"), {adminName});
    const QString no = refit ? refitDocNo(kind, docNo, date) : docNo;
    QString cols = QStringLiteral("gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,jh_je,jh_tax,jh_taxdj,jh_taxje,jh_rksl,jh_zsl,dw_name,g_sptm,"
                                  "jh_dzl,jh_bz,t_yxq,t_ph,t_scrq,t_mjph");
    QString sel = QStringLiteral("?,ts_dj,ts_sl,ts_zje,g_sn,a_name,ts_je,ts_tax,ts_taxdj,ts_taxje,%1,ts_zsl,dw_name,g_sptm,ts_dzl,"
                                 "ts_note,t_yxq,t_ph,t_scrq,t_mjph")
                      .arg(receivedAll ? QStringLiteral("ts_sl") : QStringLiteral("0"));
    if (acceptance) {
        cols += QStringLiteral(",t_jhrq,t_ccbg,t_zlzk,t_ysjl,t_ysr,t_ysrq");
        sel += QStringLiteral(",t_jhrq,t_ccbg,t_zlzk,t_ysjl,t_ysr,t_ysrq");
    }
    execSql(QStringLiteral("insert into %1 (%2) select %3 from jxc_tempspxf2 where a_name=? order by id")
                .arg(QString::fromLatin1(kind.lines), cols, sel),
            {no, adminName});
    clear();
    tx.commit();
    return no;
}

} // namespace cart
