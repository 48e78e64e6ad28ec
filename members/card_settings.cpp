/*
 * Stores the member-scheme settings: the single points-rules row, member levels, special-points
 * flags on products, offer schemes and top-up bonus plans. Each write checks its input first and
 * returns refusal text before touching the database. Edits then open a Transaction, ask the
 * matching EditedRow whether the stamp the form saw still holds, repeat the uniqueness or in-use
 * checks inside it, write, and commit. A return before commit() is how a refusal stores nothing.
 * Deleting a level or a scheme goes through one helper, driven by a MemberGrouping that names the
 * table and the code column.
 */
#include "members/card_settings.h"
#include "books/row_stamp.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/serials.h"

namespace members {
namespace {

// The queries passed here select with `limit 1`, so there is at most one value; empty text is read
// as no matching row.
bool found(const QString &sql, const Params &p) { return !db().scalar(sql, p).isEmpty(); }

// Amounts are compared with a tolerance: stored numbers are doubles.
const char *const kSameAmount = "abs(hs_czje-?)<0.0000001";

} // namespace

// ---------------------------------------------------------------- points rules

PointsRules loadPointsRules()
{
    // When the table has no row, the PointsRules defaults are returned, for example jfgz 1 and
    // mfje 0.
    PointsRules r;
    // Only the first row is read; savePointsRules inserts a row only when the table is empty.
    const ResultSet rs = db().select(QStringLiteral("select * from jxc_jfsz limit 1"));
    if (rs.isEmpty()) return r;
    // i reads a column of row 0 as an integer through intOfText, and t reads it as raw text.
    auto i = [&](const char *c) { return intOfText(rs.text(0, QLatin1String(c))); };
    auto t = [&](const char *c) { return rs.text(0, QLatin1String(c)); };
    r.jfgz = i("jf_jfgz");
    r.mfje = rs.num(0, QStringLiteral("jf_mfje"));
    r.yelj = t("jf_yelj") == QLatin1String("True");
    r.dbjf = i("jf_dbjf");
    r.dbrq1 = t("jf_dbrq1");
    r.dbrq2 = t("jf_dbrq2");
    r.srjflx = i("jf_srjflx");
    r.srjfts = i("jf_srjfts");
    r.srjfbs = i("jf_srjfbs");
    r.hyr = i("jf_hyr");
    r.hyrmy1 = t("jf_hyrmy1");
    r.hyrmy2 = t("jf_hyrmy2");
    r.hyr1 = t("jf_hyr1");
    r.hyr2 = t("jf_hyr2");
    r.hyrzk = rs.num(0, QStringLiteral("jf_hyrzk"));
    r.icktype = i("jf_icktype");
    return r;
}

namespace {
// The one row of the rules.
const EditedRow kRulesRow{QStringLiteral("jxc_jfsz"),
                          {QStringLiteral("jf_yelj"), QStringLiteral("jf_jfgz"), QStringLiteral("jf_icktype"),
                           QStringLiteral("jf_mfje"), QStringLiteral("jf_dbjf"), QStringLiteral("jf_dbrq1"),
                           QStringLiteral("jf_dbrq2"), QStringLiteral("jf_srjflx"), QStringLiteral("jf_srjfbs"),
                           QStringLiteral("jf_srjfts"), QStringLiteral("jf_hyr"), QStringLiteral("jf_hyrzk"),
                           QStringLiteral("jf_hyrmy1"), QStringLiteral("jf_hyrmy2"), QStringLiteral("jf_hyr1"),
                           QStringLiteral("jf_hyr2")},
                          QStringLiteral("1")};
} // namespace

// Passes key 1, matching the key expression "1" that kRulesRow was built with.
QString pointsRulesStamp() { return kRulesRow.stamp(1); }

QString savePointsRules(const PointsRules &r, const QString &seen)
{
    // Checked before any transaction, and checked even when no member day is chosen, so a stray
    // discount of 1.5 is refused regardless.
    if (r.hyrzk < 0 || r.hyrzk > 1) return QStringLiteral("折扣必须是0--1之间的数字！");
    // Days are compared as text; the zero-padded "01".."31" and "yyyy-MM-dd" forms make text order
    // equal date order, for example "09" < "10".
    if (r.hyr == 1 && r.hyrmy1 > r.hyrmy2) return QStringLiteral("每月的会员日截止日期不能小于起始日期！");
    if (r.hyr == 2 && r.hyr1 > r.hyr2) return QStringLiteral("单次会员日截止日期不能小于起始日期！");
    // The multiple's dates are kept only with a nonzero multiple; with dbjf 0 both are stored as
    // empty text.
    const bool dates = r.dbjf != 0;
    // A member day needs a discount: with 0 it is stored as none.
    const bool memberDay = r.hyrzk > 0 && r.hyrzk <= 1 && (r.hyr == 1 || r.hyr == 2);
    // For example, hyr 1 with hyrzk 0 stores hyr 0, discount 0 and empty monthly days.
    const int hyr = memberDay ? r.hyr : 0;
    Transaction tx(db());
    // Placed after the transaction opens, so the stamp comparison and the update run in one
    // transaction.
    if (const QString changed = kRulesRow.changedRefusal(seen, 1); !changed.isEmpty()) return changed;
    // A first save on an empty table creates the row, so the update below has a row to change.
    if (db().scalar(QStringLiteral("select count(*) from jxc_jfsz")) == QLatin1String("0"))
        db().exec(QStringLiteral("insert into jxc_jfsz (jf_jfgz) values (1)"));
    // There is no where clause, so every row of jxc_jfsz takes these values; the parameter order
    // follows the column list.
    db().exec(QStringLiteral("update jxc_jfsz set jf_yelj=?,jf_jfgz=?,jf_icktype=?,jf_mfje=?,jf_dbjf=?,jf_dbrq1=?,"
                             "jf_dbrq2=?,jf_srjflx=?,jf_srjfbs=?,jf_srjfts=?,jf_hyr=?,jf_hyrzk=?,jf_hyrmy1=?,"
                             "jf_hyrmy2=?,jf_hyr1=?,jf_hyr2=?"),
              {r.yelj ? 1 : 0, r.jfgz, r.icktype, r.mfje, r.dbjf, dates ? r.dbrq1 : QString(),
               dates ? r.dbrq2 : QString(), r.srjflx, r.srjfbs, r.srjfts, hyr, memberDay ? r.hyrzk : 0.0,
               hyr == 1 ? r.hyrmy1 : QString(), hyr == 1 ? r.hyrmy2 : QString(), hyr == 2 ? r.hyr1 : QString(),
               hyr == 2 ? r.hyr2 : QString()});
    tx.commit();
    // Runs after commit, so the reload reads the committed row.
    loadSysParams();
    return {};
}

// ---------------------------------------------------------------- levels

namespace {
// Shared by addLevel and modifyLevel. It checks the name, then whether a discount is present, then
// its range, and returns the first refusal.
QString levelRefusal(const LevelInput &in)
{
    if (in.name.trimmed().isEmpty()) return QStringLiteral("分类名称必须填写！");
    if (in.discount.trimmed().isEmpty()) return QStringLiteral("折扣必须填写！");
    // The till multiplies prices by the discount: a rate outside 0..1 is no discount.
    bool ok = false;
    const double zk = in.discount.trimmed().toDouble(&ok);
    if (!ok || zk < 0 || zk > 1) return QStringLiteral("折扣必须是0--1之间的数字！");
    return {};
}
} // namespace

QString addLevel(const LevelInput &in)
{
    if (const QString r = levelRefusal(in); !r.isEmpty()) return r;
    // insertWithSerial picks the hl_sn serial. The name passes through sqlSafeName, and the
    // discount passes through roundN with 2, in the same form modifyLevel writes.
    insertWithSerial(QStringLiteral("jxc_hyfl"), QStringLiteral("hl_sn"), {"hl_name", "hl_zk", "hl_jfxx", "hl_jfsx"},
                     {sqlSafeName(in.name.trimmed()), roundN(in.discount.trimmed().toDouble(), 2), in.lower, in.upper});
    return {};
}

namespace {
// readLevel reads the result columns by position, so this column order must stay name, discount,
// lower, upper.
const EditedRow kLevelRow{QStringLiteral("jxc_hyfl"),
                          {QStringLiteral("hl_name"), QStringLiteral("hl_zk"), QStringLiteral("hl_jfxx"),
                           QStringLiteral("hl_jfsx")},
                          QStringLiteral("hl_sn")};
} // namespace

QString readLevel(const QString &hlSn, LevelInput *in)
{
    ResultSet rs;
    // read fills rs and returns the row's stamp; the caller hands that stamp back as `seen` to
    // modifyLevel.
    const QString stamp = kLevelRow.read(hlSn, &rs);
    *in = LevelInput();
    // A missing level leaves *in at its defaults (empty name, limits 0), and the stamp is still
    // returned.
    if (!rs.isEmpty()) {
        in->name = rs.text(0, 0);
        // numText turns the stored number back into text, since LevelInput keeps the discount as
        // typed text.
        in->discount = numText(rs.num(0, 1));
        in->lower = qint64(rs.num(0, 2));
        in->upper = qint64(rs.num(0, 3));
    }
    return stamp;
}

QString modifyLevel(const QString &hlSn, const LevelInput &in, const QString &seen)
{
    // The built-in code is refused before validation, so even valid input cannot change it.
    if (hlSn == kDefaultCode) return QStringLiteral("该会员等级是系统默认，不能修改！");
    if (const QString r = levelRefusal(in); !r.isEmpty()) return r;
    // The stamp check below runs inside this transaction, so it and the update see the same row.
    Transaction tx(db());
    // A discount another workstation set meanwhile is not put back.
    if (const QString r = kLevelRow.changedRefusal(seen, hlSn); !r.isEmpty()) return r;
    // hlSn comes last to fill the where clause.
    db().exec(QStringLiteral("update jxc_hyfl set hl_name=?,hl_zk=?,hl_jfxx=?,hl_jfsx=? where hl_sn=?"),
              {sqlSafeName(in.name.trimmed()), roundN(in.discount.trimmed().toDouble(), 2), in.lower, in.upper, hlSn});
    tx.commit();
    return {};
}

namespace {
// A level or an offer scheme as a member carries it: its table, its code
// column (in its table and in jxc_hyxx), and the refusals of a deletion.
struct MemberGrouping {
    // builtIn and carried are the two refusal texts deletionRefusal returns.
    QString table, column, builtIn, carried;
};
const MemberGrouping kLevels{QStringLiteral("jxc_hyfl"), QStringLiteral("hl_sn"),
                             QStringLiteral("该会员等级是系统默认，不能删除！"), QStringLiteral("该等级已存在会员信息，不能删除！")};
const MemberGrouping kSchemes{QStringLiteral("jxc_hyyh"), QStringLiteral("hh_sn"),
                              QStringLiteral("该优惠选项是系统默认，不能删除！"),
                              QStringLiteral("该优惠选项已存在会员信息，不能删除！")};

// The built-in row and a row a member carries do not go.
QString deletionRefusal(const MemberGrouping &g, const QString &code)
{
    // The built-in code kDefaultCode is refused before any query is made.
    if (code == kDefaultCode) return g.builtIn;
    // The same column name is searched in jxc_hyxx here and deleted by in the grouping's own
    // table, so both tables must use that name.
    if (found(QStringLiteral("select id from jxc_hyxx where %1=? limit 1").arg(g.column), {code})) return g.carried;
    return {};
}

QString deleteGrouping(const MemberGrouping &g, const QString &code)
{
    // Asked again under the write lock: a member may have been given it meanwhile.
    Transaction tx(db());
    // A refusal returns before commit, so the delete never runs.
    if (const QString r = deletionRefusal(g, code); !r.isEmpty()) return r;
    db().exec(QStringLiteral("delete from %1 where %2=?").arg(g.table, g.column), {code});
    tx.commit();
    return {};
}
} // namespace

// Lets a form ask before confirming; deleteLevel asks again inside its transaction.
QString levelDeletionRefusal(const QString &hlSn) { return deletionRefusal(kLevels, hlSn); }

QString deleteLevel(const QString &hlSn) { return deleteGrouping(kLevels, hlSn); }

// ---------------------------------------------------------------- special-points products

QString setSpecialPoints(const QString &gSn, qint64 points, bool wholeClass)
{
    // Negative points are refused; 0 is accepted and still sets g_tssp to 1.
    if (points < 0) return QStringLiteral("积分不能为负数！");
    // The subquery finds the product's gc_sn, and every product sharing it is updated, the given
    // one included. An unknown gSn gives a null class, which matches no row.
    if (wholeClass)
        db().exec(QStringLiteral("update jxc_goods set g_tsjf=?,g_tssp=1 where gc_sn=(select gc_sn from jxc_goods where "
                                 "g_sn=? limit 1)"),
                  {points, gSn});
    else
        db().exec(QStringLiteral("update jxc_goods set g_tsjf=?,g_tssp=1 where g_sn=?"), {points, gSn});
    return {};
}

void clearSpecialPoints(const QString &gSn)
{
    // Only this one product is cleared, even when its points were set for the whole class.
    db().exec(QStringLiteral("update jxc_goods set g_tsjf=0,g_tssp=0 where g_sn=?"), {gSn});
}

// ---------------------------------------------------------------- offer schemes

QString schemeKindName(int kind)
{
    // Any kind other than SpendToCash and TopUpGift, Deposit included, gets the deposit name.
    switch (kind) {
    case SpendToCash: return QStringLiteral("消费金额转现金");
    case TopUpGift: return QStringLiteral("充值赠送");
    default: return QStringLiteral("存款优惠");
    }
}

QString schemeNote(const SchemeInput &in)
{
    switch (in.kind) {
    case SpendToCash:
        // For example, spend 200 and cash 10 put both figures, as written by numText, into the
        // text.
        return QStringLiteral("累计消费 ") + numText(in.spend) + QStringLiteral(" 元，转换现金 ") + numText(in.cash) +
               QStringLiteral(" 元");
    case TopUpGift: return QStringLiteral("充值赠送金额");
    // For example, factor 1.1 appends "1.1".
    default: return QStringLiteral("实际款=所付存款*") + numText(in.factor);
    }
}

bool topUpGiftSchemeExists(const QString &exceptSn)
{
    // hh_zl 2 is the TopUpGift kind that schemeValues stores; the row coded exceptSn is left out
    // of the search.
    return found(QStringLiteral("select id from jxc_hyyh where hh_zl=2 and hh_sn<>? limit 1"), {exceptSn});
}

namespace {
QString schemeRefusal(const SchemeInput &in)
{
    // The checks run in order; a TopUpGift scheme needs only a name.
    if (in.name.trimmed().isEmpty()) return QStringLiteral("优惠名称必须填写！");
    if (in.kind == Deposit && in.factor <= 0) return QStringLiteral("实际存款=所存金额的系数必须大于0！");
    if (in.kind == SpendToCash && (in.spend <= 0 || in.cash <= 0))
        return QStringLiteral("累计消费 和 转换现金必须大于0！");
    return {};
}

// The stored figures of the kind: factor only for deposits, the two figures only for spend to cash.
Params schemeValues(const SchemeInput &in)
{
    // Figures unused by the kind are normalised. For example, a TopUpGift with factor 3 stores
    // factor 1, spend 0 and cash 0.
    const double factor = in.kind == Deposit ? roundN(in.factor, 2) : 1.0;
    const double spend = in.kind == SpendToCash ? roundN(in.spend, 2) : 0.0;
    const double cash = in.kind == SpendToCash ? roundN(in.cash, 2) : 0.0;
    // The note is built from the normalised copy, so it shows the figures as stored.
    SchemeInput shown = in;
    shown.factor = factor;
    shown.spend = spend;
    shown.cash = cash;
    // The order is name, kind, kind name, factor, spend, cash, note. This matches hh_name..hh_note
    // in the insert (after the code) and in the update (before the code). The name is cut to 32
    // characters after sqlSafeName.
    return {sqlSafeName(in.name.trimmed()).left(32), in.kind, schemeKindName(in.kind), factor, spend, cash,
            schemeNote(shown)};
}
} // namespace

QString addScheme(const SchemeInput &in, bool *openPlans)
{
    if (const QString r = schemeRefusal(in); !r.isEmpty()) return r;
    Transaction tx(db());
    // The single-gift check and the insert run in the same transaction.
    if (in.kind == TopUpGift && topUpGiftSchemeExists()) return QStringLiteral("充值赠送只能增加一次！");
    // The serial is taken first, and the duplicate query below also tests it in case a row already
    // holds that code.
    const QString sn = nextSerial(QStringLiteral("jxc_hyyh"), QStringLiteral("hh_sn"));
    const QString name = sqlSafeName(in.name.trimmed()).left(32);
    if (found(QStringLiteral("select id from jxc_hyyh where hh_name=? or hh_sn=? limit 1"), {name, sn}))
        return QStringLiteral("优惠编号或名称已经存在，不能重复添加！");
    Params p = schemeValues(in);
    // The code goes first to match hh_sn at the head of the insert columns.
    p.prepend(sn);
    db().exec(QStringLiteral("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_zlname,hh_yh1,hh_yh2,hh_yh3,hh_note) values "
                             "(?,?,?,?,?,?,?,?)"),
              p);
    tx.commit();
    // Set only on success; a refusal leaves *openPlans as the caller had it.
    if (openPlans) *openPlans = in.kind == TopUpGift;
    return {};
}

namespace {
const EditedRow kSchemeRow{QStringLiteral("jxc_hyyh"),
                           {QStringLiteral("hh_name"), QStringLiteral("hh_zl"), QStringLiteral("hh_yh1"),
                            QStringLiteral("hh_yh2"), QStringLiteral("hh_yh3")},
                           QStringLiteral("hh_sn")};
} // namespace

QString schemeStamp(const QString &hhSn) { return kSchemeRow.stamp(hhSn); }

QString modifyScheme(const QString &hhSn, const SchemeInput &in, bool *openPlans, const QString &seen)
{
    // The built-in scheme is refused before validation or any query.
    if (hhSn == kDefaultCode) return QStringLiteral("该优惠选项是系统默认，不能修改！");
    if (const QString r = schemeRefusal(in); !r.isEmpty()) return r;
    Transaction tx(db());
    if (const QString r = kSchemeRow.changedRefusal(seen, hhSn); !r.isEmpty()) return r;
    const QString name = sqlSafeName(in.name.trimmed()).left(32);
    // The scheme's own row is excluded, so saving without renaming passes.
    if (found(QStringLiteral("select id from jxc_hyyh where hh_name=? and hh_sn<>? limit 1"), {name, hhSn}))
        return QStringLiteral("优惠名称已经存在，不能重复！");
    Params p = schemeValues(in);
    // The code goes last to fill the where clause.
    p.append(hhSn);
    db().exec(QStringLiteral("update jxc_hyyh set hh_name=?,hh_zl=?,hh_zlname=?,hh_yh1=?,hh_yh2=?,hh_yh3=?,hh_note=? "
                             "where hh_sn=?"),
              p);
    tx.commit();
    if (openPlans) *openPlans = in.kind == TopUpGift;
    return {};
}

QString schemeDeletionRefusal(const QString &hhSn) { return deletionRefusal(kSchemes, hhSn); }

QString deleteScheme(const QString &hhSn) { return deleteGrouping(kSchemes, hhSn); }

// ---------------------------------------------------------------- bonus plans

QString planModeText(int mode)
{
    // Modes outside 1..4 read as immediate full bonus.
    switch (mode) {
    case 1: return QStringLiteral("充值后按月赠送");
    case 2: return QStringLiteral("充值后按月消费赠送(当月不消费即作废)");
    case 3: return QStringLiteral("充值后按天赠送");
    case 4: return QStringLiteral("充值后按天消费赠送(当天不消费即作废)");
    default: return QStringLiteral("充值后立即全额赠送");
    }
}

QString planNote(const PlanInput &in)
{
    // For example, czje 500, zsje 50, mode 1 and myje 10 give the base text with 500 and 50, then
    // the monthly suffix with 10.
    QString s = QStringLiteral("充值") + numText(in.czje) + QStringLiteral("元赠送") + numText(in.zsje) +
                QStringLiteral("元");
    const QString my = numText(in.myje);
    switch (in.mode) {
    case 1: return s + QStringLiteral("，按月赠送，每月10日自动到账：") + my + QStringLiteral("元");
    case 2: return s + QStringLiteral("，按月赠送，每月消费时到账：") + my + QStringLiteral("元，当月不消费即作废");
    case 3: return s + QStringLiteral("，按天赠送，每天自动到账：") + my + QStringLiteral("元");
    case 4: return s + QStringLiteral("，按天赠送，每天消费时到账：") + my + QStringLiteral("元，当天不消费即作废");
    default: return s;
    }
}

namespace {
// Plans are keyed by their id, the same id savePlan and deletePlan take.
const EditedRow kPlanRow{QStringLiteral("jxc_hyczzs"),
                         {QStringLiteral("hs_czje"), QStringLiteral("hs_zsje"), QStringLiteral("hs_myje"),
                          QStringLiteral("hs_zsfs")},
                         QStringLiteral("id")};
} // namespace

QString planStamp(qint64 id) { return kPlanRow.stamp(id); }

QString savePlan(qint64 id, const PlanInput &input, const QString &seen)
{
    PlanInput in = input;
    if (in.czje < 0 || in.zsje < 0) return QStringLiteral("充值金额 赠送金额不能为负数！");
    // Unknown modes fall back to 0; for example, mode 7 is saved as immediate.
    if (in.mode < 0 || in.mode > 4) in.mode = 0;
    // Immediate mode zeroes the per-period amount. Other modes need 0 < myje <= zsje, so zsje 50
    // allows myje 50 but not 60.
    if (in.mode == 0) in.myje = 0;
    // Instalments need an amount per period that the bonus can pay at least once.
    else if (in.myje <= 0 || in.myje > in.zsje)
        return QStringLiteral("每次赠送金额必须大于0，且不能大于赠送金额！");
    Transaction tx(db());
    // A negative id means a new plan.
    if (id < 0) {
        // kSameAmount makes the duplicate test tolerant: a stored 500.00000001 differs from a new
        // 500 by 1e-8 < 1e-7, so it counts as the same amount.
        if (found(QStringLiteral("select id from jxc_hyczzs where %1 limit 1").arg(QLatin1String(kSameAmount)), {in.czje}))
            return QStringLiteral("充值金额已经存在，请重新输入！");
        insertWithSerial(QStringLiteral("jxc_hyczzs"), QStringLiteral("hs_sn"),
                         {"hs_czje", "hs_zsje", "hs_note", "hs_myje", "hs_zsfs", "hs_txt"},
                         {in.czje, in.zsje, planNote(in), in.myje, in.mode, planModeText(in.mode)});
    } else {
        // On edit, the stamp is checked before the amount.
        if (const QString r = kPlanRow.changedRefusal(seen, id); !r.isEmpty()) return r;
        // The row's own id is excluded, so keeping the same amount passes.
        if (found(QStringLiteral("select id from jxc_hyczzs where %1 and id<>? limit 1").arg(QLatin1String(kSameAmount)),
                  {in.czje, id}))
            return QStringLiteral("充值金额不能重复，请重新输入！");
        db().exec(QStringLiteral("update jxc_hyczzs set hs_czje=?,hs_zsje=?,hs_note=?,hs_myje=?,hs_zsfs=?,hs_txt=? "
                                 "where id=?"),
                  {in.czje, in.zsje, planNote(in), in.myje, in.mode, planModeText(in.mode), id});
    }
    tx.commit();
    return {};
}

// Deletes by id with no stamp check and no transaction.
void deletePlan(qint64 id) { db().exec(QStringLiteral("delete from jxc_hyczzs where id=?"), {id}); }

} // namespace members
