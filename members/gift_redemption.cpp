/*
 * Runs gift redemption. It finds a member by card number or phone, applies the per-period
 * redemption limit, and collects gift lines in jxc_dhzp under an operator's provisional DH number,
 * scoped by windowLines. addGiftLine, setGiftQuantity and deleteGiftLine edit those lines, and
 * dropGiftLines discards them. confirmRedemption runs checkRedemption once before the stock prompt
 * and again inside the transaction. It then refits the number and writes the redemption header,
 * the points deduction, a cost entry, per-batch ledger rows and stock counts, and finally releases
 * the lines. Refusals during confirmation are thrown as Refusal rather than returned.
 */
#include "members/gift_redemption.h"
#include "books/card_numbers.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/batch_expiry.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/unsaved_lines.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"
#include "engine/ledger_walk.h"
#include "engine/post_frame.h"
#include "engine/stock_check.h"
#include "engine/stock_ledger.h"
#include "engine/stock_rows.h"

#include <QHash>
#include <cmath>

namespace members {
namespace {

// The result is dereferenced, so a "DH" kind must be registered.
const DocKind &dhKind() { return *docKind(QStringLiteral("DH")); }

// The member code of a walk-in customer.
const QString kWalkInMember = QStringLiteral("100001");

// Gives the text form of the period bounds that redemptionLimitMessage compares dh_dhrq against.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

std::optional<GiftMember> findGiftMember(const QString &typed)
{
    // An empty key after cardKey finds nothing, without a query.
    const QString key = cardKey(typed);
    if (key.isEmpty()) return std::nullopt;
    // The key is tried against card number, phone and mobile. Members with status 0 or null, and
    // the walk-in code, are skipped; among several matches the lowest id wins.
    const ResultSet rs = db().select(
        QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,a.hy_jf,b.hl_name from jxc_hyxx a left join jxc_hyfl b on "
                       "a.hl_sn=b.hl_sn where coalesce(a.hy_status,0)<>0 and a.hy_sn<>'100001' and (a.hy_bh=? or "
                       "a.hy_tele=? or a.hy_mobile=?) order by a.id limit 1"),
        {key, key, key});
    if (rs.isEmpty()) return std::nullopt;
    return GiftMember{rs.text(0, "hy_sn"), rs.text(0, "hy_bh"), rs.text(0, "hy_name"), rs.text(0, "hl_name"),
                      rs.num(0, "hy_jf")};
}

std::optional<Period> redemptionPeriod(int icktype, const QDate &d)
{
    switch (icktype) {
    case 0: return std::nullopt;
    case 2: {
        // dayOfWeek runs 1 for Monday to 7 for Sunday, so %7 is 0 on Sunday. For example, a
        // Wednesday (3) steps back three days; the end, the next Sunday, is excluded.
        const QDate sunday = d.addDays(-(d.dayOfWeek() % 7)); // weeks begin on Sunday
        return Period{day(sunday), day(sunday.addDays(7)), QStringLiteral("本周")};
    }
    case 3: {
        const QDate first(d.year(), d.month(), 1);
        // For example, any day in March gives March 1 up to, but not including, April 1.
        return Period{day(first), day(first.addMonths(1)), QStringLiteral("本月")};
    }
    // 1, and any value other than 0, 2 or 3, gives a one-day period.
    default: return Period{day(d), day(d.addDays(1)), QStringLiteral("今天")};
    }
}

QString redemptionLimitMessage(const QString &hySn)
{
    // The limit kind is read from jfIcktype on each call.
    const auto p = redemptionPeriod(intOfText(jfIcktype), sysToday());
    if (!p) return {};
    // The half-open range [from, to) finds the latest redemption in the period, and its date is
    // quoted in the message.
    const QString when = db().scalar(QStringLiteral("select dh_dhrq from jxc_dhd where hy_sn=? and dh_dhrq>=? and "
                                                    "dh_dhrq<? order by dh_dhrq desc limit 1"),
                                     {hySn, p->from, p->to});
    // Empty text, whether no limit or no redemption in the period, means the member may redeem.
    if (when.isEmpty()) return {};
    return p->word + QStringLiteral("已经兑换过赠品，不能重复兑换，兑换日期【") + when + QStringLiteral("】");
}

// A provisional number for today; refitDocNo and refitForSave replace it when needed.
QString newRedemptionNumber() { return docs::provisionalNo(dhKind(), todayText()); }

std::optional<LinesMember> redemptionMember(const QString &djh)
{
    // The alias "a" qualifies the window condition, because the query joins jxc_hyxx.
    const OwnLines w = windowLines(dhKind(), djh, QStringLiteral("a"));
    const ResultSet rs = openSelect(QStringLiteral("select a.hy_sn,b.hy_bh,a.ck_sn from jxc_dhzp a left join jxc_hyxx b on b.hy_sn=a.hy_sn "
                                                   "where %1 and ifnull(a.hy_sn,'')<>'' order by a.id desc limit 1")
                                        .arg(w.cond),
                                    w.params);
    if (rs.isEmpty()) return std::nullopt;
    // The walk-in code comes back as walkIn with no card number. A member with an empty or missing
    // card number gives nothing.
    if (rs.text(0, 0) == kWalkInMember) return LinesMember{true, {}, rs.text(0, 2)};
    if (rs.text(0, 1).isEmpty()) return std::nullopt;
    return LinesMember{false, rs.text(0, 1), rs.text(0, 2)};
}

QString addGiftLine(QString &djh, const GiftChoice &gift, bool walkIn, const QString &hyBh)
{
    // Checked before the transaction: a gift with stock below 1 is refused, and so is any gift
    // with points for a walk-in customer.
    if (gift.stock < 1) return QStringLiteral("该赠品数量不足，不能兑换！");
    if (walkIn && gift.points != 0) return QStringLiteral("普通顾客只能兑换积分为0的商品！");
    Transaction tx(db());
    // djh is a reference, so the caller sees the number if it changes here.
    djh = refitDocNo(dhKind(), djh, todayText());
    const QString hySn =
        walkIn ? kWalkInMember : queryScalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=? limit 1"), {hyBh});
    const OwnLines w = windowLines(dhKind(), djh);
    // A gift already in the window gains one piece and one piece's points. A new line is inserted
    // only when no line was updated.
    const int n = execSql(QStringLiteral("update jxc_dhzp set dh_sl=dh_sl+1,dh_jf=dh_jf+dh_zpjf where g_sn=? and %1").arg(w.cond),
                          Params{gift.gSn} + w.params);
    // The insert copies g_zpjf (0 when null) as both per-piece and total points for quantity 1,
    // with the operator from adminName and lineOwner.
    if (n == 0)
        execSql(QStringLiteral("insert into jxc_dhzp (gl_djh,g_sn,dh_zpjf,dh_sl,dh_jf,a_name,a_owner) select ?,g_sn,"
                               "coalesce(g_zpjf,0),1,coalesce(g_zpjf,0),?,? from jxc_goods where g_sn=? limit 1"),
                {djh, adminName, lineOwner(), gift.gSn});
    // Every line of the window goes with the member and the warehouse it is
    // now chosen for.
    updateWindowLines(dhKind(), djh, QStringLiteral("hy_sn=?,ck_sn=?"), {hySn, gift.ckSn});
    tx.commit();
    return {};
}

QString setGiftQuantity(const QString &djh, qint64 lineId, qint64 quantity)
{
    if (quantity <= 0) return QStringLiteral("数量必须大于0！");
    // Total points are recomputed from per-piece points: dh_zpjf 20 at quantity 3 gives dh_jf 60.
    // A false return means the line is no longer in the window, reported as kLineGone.
    if (!updateWindowLine(dhKind(), djh, lineId, QStringLiteral("dh_sl=?,dh_jf=dh_zpjf*?"), {quantity, quantity})) return kLineGone;
    return {};
}

QString deleteGiftLine(const QString &djh, qint64 lineId) { return deleteWindowLine(dhKind(), djh, lineId) ? QString() : kLineGone; }

void dropGiftLines(const QString &djh) { discardOperatorLines(dhKind(), djh); }

namespace {

// The batches of the product in the warehouse a quantity leaves: the one
// allocation of goods going out (allocateOutbound of books/batch_expiry.h),
// what no batch holds on the last batch that held stock; without any batch
// holding stock the quantity leaves without a batch.
struct BatchPart {
    // sl is the quantity taken from this batch; the text fields identify the batch.
    double sl;
    QString yxq, ph, mjph, scrq;
};
QVector<BatchPart> batchParts(const QString &gSn, const QString &ckSn, double qty)
{
    QVector<BatchPart> parts;
    for (const BatchShare &s : allocateOutbound(gSn, ckSn, qty, 1, {})) parts.append({s.qty, s.yxq, s.ph, s.mjph, s.scrq});
    // With no share from allocateOutbound, the whole quantity becomes one part with empty batch
    // fields.
    if (parts.isEmpty()) parts.append({qty, {}, {}, {}, {}});
    return parts;
}

} // namespace

namespace {

// What the confirmation checks, in order, on the operator's lines of the
// number as they stand: no lines (nothing), the walk-in customer's points,
// the member, his points, his period limit (refusals thrown as Refusal).
struct RedemptionChecked {
    bool noLines = false;
    qint64 points = 0;
    double qty = 0, jf = 0;
    QString hySn = kWalkInMember, hyName;
};
RedemptionChecked checkRedemption(const Redemption &r)
{
    RedemptionChecked c;
    const OwnLines w = windowLines(dhKind(), r.djh);
    const ResultSet totals = openSelect(
        QStringLiteral("select count(*),coalesce(sum(dh_jf),0),coalesce(sum(dh_sl),0) from jxc_dhzp where %1").arg(w.cond), w.params);
    // A count of 0 returns at once, so the sums are read only when lines exist.
    if (totals.num(0, 0) == 0) {
        c.noLines = true;
        return c;
    }
    c.jf = totals.num(0, 1);
    c.qty = totals.num(0, 2);
    // Truncation with a 1e-9 margin keeps 29.9999999999 at 30, while 30.6 becomes 30.
    c.points = qint64(std::trunc(c.jf + 1e-9));
    if (r.walkIn) {
        // Walk-in customers need total points of 0 and skip the member lookup.
        if (c.points != 0) throw Refusal(QStringLiteral("您只能兑换积分为0的商品！"));
        return c;
    }
    if (r.hyBh.trimmed().isEmpty()) throw Refusal(QStringLiteral("请选择会员！"));
    const ResultSet m = db().select(QStringLiteral("select hy_sn,hy_name,hy_jf from jxc_hyxx where hy_bh=? limit 1"), {r.hyBh});
    if (m.isEmpty()) throw Refusal(QStringLiteral("请选择会员！"));
    // The member's points are truncated the same way; for example, 59.99999999999 counts as 60
    // against a total of 60.
    if (qint64(std::trunc(m.num(0, "hy_jf") + 1e-9)) < c.points) throw Refusal(QStringLiteral("积分不足，不能兑换！"));
    c.hySn = m.text(0, "hy_sn");
    c.hyName = m.text(0, "hy_name");
    // The limit flag was set when the member was chosen; another workstation may have redeemed since.
    if (!redemptionLimitMessage(c.hySn).isEmpty()) throw Refusal(kRedemptionLimited);
    return c;
}

} // namespace

RedeemOutcome confirmRedemption(Redemption &r, Prompter &prompter)
{
    // The flag set when the member was chosen refuses at once, before any query.
    if (r.limited) throw Refusal(kRedemptionLimited);
    // Every question before the write: the checks, then the stock of the
    // warehouse the gifts leave, as for any stock out.
    if (checkRedemption(r).noLines) return RedeemOutcome::NoLines;
    // Declining the stock warning returns Declined with nothing written.
    if (!stockMessageAllows(checkStockEnough(r.djh, r.ckSn, QStringLiteral("DH")), prompter)) return RedeemOutcome::Declined;
    Transaction tx(db());
    // Made again under the write lock: points, limit and stock may have moved at another workstation.
    const RedemptionChecked c = checkRedemption(r);
    if (c.noLines) return RedeemOutcome::NoLines;
    const qint64 points = c.points;
    const QString hySn = c.hySn;
    QString hyName = c.hyName;
    // Walk-in customers get no name from the check, so it is read by member code.
    if (hyName.isEmpty())
        hyName = db().scalar(QStringLiteral("select hy_name from jxc_hyxx where hy_sn=?"), {hySn});
    // A number saved meanwhile at another workstation: the lines move to a free one.
    const QString today = todayText();
    r.djh = refitForSave(dhKind(), r.djh, today);
    // Runs against the refitted number, after the second check.
    postframe::refuseShortStock(r.djh, r.ckSn, "DH");

    // The header takes the totals from the check inside the transaction, the time from nowText,
    // and the warehouse of the redemption.
    db().exec(QStringLiteral("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_sl,dh_jf,a_name,ck_sn,dh_note) values "
                             "(?,?,?,?,?,?,?,'兑换')"),
              {r.djh, hySn, nowText(), c.qty, c.jf, adminName, r.ckSn});
    // The truncated total is subtracted, so fractions on the lines are not charged.
    db().exec(QStringLiteral("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)-? where hy_sn=?"), {points, hySn});

    const OwnLines lines = windowLines(dhKind(), r.djh, QStringLiteral("a"));
    // Each line's cost price comes from jxc_kcsp in the warehouse bound as c.ck_sn, and the line
    // order follows the line ids.
    const ResultSet rows = openSelect(
        QStringLiteral("select a.g_sn,a.dh_sl,a.a_name,b.g_name,b.g_jm,b.dw_name,b.gg_name,b.color_name,c.ck_name,"
                       "coalesce(d.kc_cbj,0) as kc_cbj from jxc_dhzp a join jxc_goods b on a.g_sn=b.g_sn join jxc_ckxx c "
                       "on c.ck_sn=? join jxc_kcsp d on d.g_sn=a.g_sn and d.ck_sn=c.ck_sn where %1 order by a.id")
            .arg(lines.cond),
        Params{r.ckSn} + lines.params);
    // For example, 2 pieces at cost 3.5 and 1 piece at 10 give cost 17 and qty 3.
    double cost = 0, qty = 0;
    for (int i = 0; i < rows.rowCount(); ++i) {
        cost += rows.num(i, "dh_sl") * rows.num(i, "kc_cbj");
        qty += rows.num(i, "dh_sl");
    }
    // A cost of 0 after rounding writes no expense row.
    cost = roundN(cost, 8);
    // The cost is stored negated, for example -17, with the quantity in the note.
    if (cost != 0)
        db().exec(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_sc,fy_je,u_sn,fy_note,a_name,fy_flag,de_sn,"
                                 "fy_kmmc,fy_chk) values (?,?,'费用','费用',?,?,?,?,'1','100001','现金','1')"),
                  {r.djh, today, -cost, defaultUserSn(),
                   QStringLiteral("兑换赠品数量 ") + numText(qty) + QStringLiteral(" 的成本费用"), adminName});

    StockLedgerWriter writer;
    const QString uName = defaultUserName();
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString gSn = rows.text(i, "g_sn");
        const double sl = rows.num(i, "dh_sl");
        const double cbj = rows.num(i, "kc_cbj");
        // A line may split across batches. Each part gives one ledger row and one batch decrement.
        for (const BatchPart &part : batchParts(gSn, r.ckSn, sl)) {
            StockLedgerRow row;
            row.flag = QStringLiteral("dh");
            row.djh = r.djh;
            row.kdrq = row.chkrq = today;
            row.gSn = gSn;
            row.gName = rows.text(i, "g_name");
            row.gJm = rows.text(i, "g_jm");
            row.dwName = rows.text(i, "dw_name");
            row.ggName = rows.text(i, "gg_name");
            row.colorName = rows.text(i, "color_name");
            // Every price field takes the cost price.
            row.dj = row.pjjj = row.taxdj = cbj;
            row.sl = row.sysl = part.sl;
            row.zje = row.je = roundN(part.sl * cbj, 8);
            row.dzl = 1;
            row.uName = uName;
            row.aName = rows.text(i, "a_name");
            row.ckSn = r.ckSn;
            row.ckName = rows.text(i, "ck_name");
            // The member's code and name go into the ghs fields of the ledger row.
            row.ghsSn = hySn;
            row.ghsName = hyName;
            row.checker = adminName;
            row.note = QStringLiteral("兑换");
            row.fdmc = QString(QLatin1String(""));
            row.lr = row.dqkc = row.kc = row.kczje = row.sqsl = row.sqje = row.tax = row.taxje = row.lsj = 0;
            row.yxq = part.yxq;
            row.ph = part.ph;
            row.mjph = part.mjph;
            row.scrq = part.scrq;
            writer.insert(row);
            // Batch stock is reduced per part, with the quantity passed as numText text.
            subTkcsl(gSn, r.ckSn, numText(part.sl), part.yxq, part.ph, part.mjph, part.scrq);
        }
        // Warehouse and product totals drop once by the line's whole quantity, after all its
        // parts.
        db().exec(QStringLiteral("update jxc_kcsp set kc_sl=kc_sl-(?),kc_zsl=kc_zsl-(?) where ck_sn=? and g_sn=?"),
                  {sl, sl, r.ckSn, gSn});
        db().exec(QStringLiteral("update jxc_goods set g_kc=coalesce(g_kc,0)-(?) where g_sn=?"), {sl, gSn});
    }
    PostingWalks walks;
    // walkFor is called once per line, with the warehouse and today's date.
    for (int i = 0; i < rows.rowCount(); ++i) walks.walkFor(rows.text(i, "g_sn"), r.ckSn, today);
    writeLog(QStringLiteral("增加赠品兑换单") + r.djh + QStringLiteral("，共") + QString::number(rows.rowCount()) +
             QStringLiteral("种商品"));
    monthHooks(r.ckSn, today);
    // Released before commit, inside the same transaction as the writes above.
    releaseSavedLines(dhKind(), r.djh);
    tx.commit();
    return RedeemOutcome::Done;
}

} // namespace members
