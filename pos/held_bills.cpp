/*
 * Holds the till's open bill by copying its lines and a header marked 'gd' into the POS tables,
 * recalls it back into the till's working lines, and deletes it. It also reads held bills, a
 * bill's lines, reprintable bills and a member's panel. Holding, recalling and deleting each run
 * in a transaction. Recalling and deleting first check inside that transaction that the bill is
 * still held, because a list read earlier may be stale. recallBill ends by calling deleteHeld,
 * which checks again and removes the held rows.
 */
#include "pos/held_bills.h"
#include "books/card_numbers.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/line_owner.h"
#include "engine/batch_realloc.h"
#include "books/login_state.h"
#include "base/refusal.h"
#include "pos/open_bill.h"

namespace pos {

// Runs the stored statement with its parameters each time it is called, so every run reads the
// rows as they are then.
ResultSet Query::run() const { return db().select(sql, params); }

void holdBill(const QString &djh, const QString &cardNo, const QString &total, const QString &uSn, const QString &ckSn)
{
    Transaction tx(db());
    // A bill already paid is refused before anything is copied.
    if (billSaved(djh)) throw Refusal(kBillSaved);
    // An empty card number stores no member.
    const QString hySn =
        cardNo.isEmpty() ? QString() : db().scalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=?"), {cardNo});
    db().exec(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name,t_yxq,t_ph,"
                             "t_scrq,t_mjph,pos_cbj,pos_zcb,pos_lsj,pos_zsl,dw_name,g_sptm,g_zhxs,t_zp,g_tmbz,gl_djh2,idck,t_phfp,t_zhxs) "
                             "select gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,t_yxq,t_ph,t_scrq,t_mjph,ls_cbj,"
                             "ls_zcb,ls_lsj,ls_zsl,dw_name,g_sptm,g_zhxs,ifnull(t_zp,''),g_tmbz,gl_djh3,idck,t_phfp,t_zhxs from jxc_lsxssp "
                             "where gl_djh=? and a_name=? and a_owner=? order by id"),
              {djh, adminName, tillOwner()});
    // The header gets today's date, the shown total as the amount due (text that does not parse
    // counts as 0), nothing paid and the hold mark. A salesman of "-1" is stored as empty.
    db().exec(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_note,a_name,u_sn,ck_sn) "
                             "values (?,?,?,?,0,'gd',?,?,?)"),
              {djh, hySn, todayText(), strToFloatDef(total, 0), adminName, uSn == QLatin1String("-1") ? QString() : uSn,
               ckSn});
    // The till's lines are removed only after they have been copied above, and only as far as
    // kOpenLinesOnly narrows the delete.
    db().exec(QStringLiteral("delete from jxc_lsxssp where gl_djh=? and a_name=? and a_owner=?") + kOpenLinesOnly,
              {djh, adminName, tillOwner()});
    tx.commit();
}

namespace {
// A list of held bills may be older than the book: inside the write, the
// bill must still be held (not recalled, paid or deleted meanwhile).
void requireHeld(const QString &djh)
{
    // A header marked 'gd' means the bill is still held. Otherwise a row in jxc_lsxsd means it was
    // paid, and no such row means it was recalled or deleted.
    if (!db().scalar(QStringLiteral("select 1 from jxc_posxsd where gl_djh=? and pos_note='gd' limit 1"), {djh}).isEmpty()) return;
    const bool paid = !db().scalar(QStringLiteral("select 1 from jxc_lsxsd where gl_djh=? limit 1"), {djh}).isEmpty();
    throw Refusal(paid ? kBillSaved : docs::kDocGone);
}
} // namespace

QString recallBill(const QString &djh)
{
    Transaction tx(db());
    requireHeld(djh);
    // The member is read before the held rows are deleted, and it is returned so the till can show
    // it again.
    const QString hySn =
        db().scalar(QStringLiteral("select hy_sn from jxc_posxsd where gl_djh=? and pos_note='gd' limit 1"), {djh});
    // The lines come back under this operator and till owner, carrying the member. Tax amounts
    // start at 0, and the amount fills ls_zje, ls_zhje and ls_je alike. The delivered quantity
    // equals the quantity, and ls_dhdj is the price times the discount rate.
    db().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_zp,ls_je,ls_tax,"
                             "ls_taxdj,ls_taxje,ls_lsj,ls_cksl,ls_cbj,ls_zcb,ls_cbj2,ls_dhdj,t_yxq,t_ph,t_scrq,t_mjph,ls_zsl,"
                             "dw_name,g_sptm,g_zhxs,g_tmbz,gl_djh3,idck,a_owner,ls_hysn,t_phfp,t_zhxs) select gl_djh,pos_dj,pos_sl,pos_zje,"
                             "g_sn,?,pos_dzl,pos_zje,t_zp,pos_zje,0,pos_dj,0,pos_lsj,pos_sl,pos_cbj,pos_zcb,pos_cbj,"
                             "pos_dj*pos_dzl,t_yxq,t_ph,t_scrq,t_mjph,pos_zsl,dw_name,g_sptm,g_zhxs,g_tmbz,gl_djh2,idck,?,?,t_phfp,t_zhxs "
                             "from jxc_posxssp where gl_djh=? order by id"),
              {adminName, tillOwner(), hySn, djh});
    // The bill waited: what was proposed is taken from the stock as it is now.
    const QString ckSn =
        db().scalar(QStringLiteral("select ck_sn from jxc_posxsd where gl_djh=? and pos_note='gd' limit 1"), {djh});
    // A held bill with no warehouse skips the reallocation.
    if (!ckSn.isEmpty()) reallocateProposedLines(*docKind(QStringLiteral("XS")), djh, ckSn, false);
    // The held rows go only after the lines are back, in the same transaction, so a failure leaves
    // the bill held.
    deleteHeld(djh);
    tx.commit();
    return hySn;
}

void deleteHeld(const QString &djh)
{
    Transaction tx(db());
    requireHeld(djh);
    db().exec(QStringLiteral("delete from jxc_posxssp where gl_djh=?"), {djh});
    // Only the header still marked 'gd' is deleted.
    db().exec(QStringLiteral("delete from jxc_posxsd where gl_djh=? and pos_note='gd'"), {djh});
    tx.commit();
}

Query heldBills(const QString &from, const QString &to, const QString &key)
{
    // The member's name or card number, in the form they are stored in.
    const QString k = QLatin1Char('%') + members::cardKey(key) + QLatin1Char('%');
    // The key matches anywhere in the member's name or card number. A day-only date compares below
    // that day followed by " 23:59:00", so bills held on the last day are included.
    return {QStringLiteral("select * from (select a.*,ifnull(b.hy_name,'') as hyname,ifnull(b.hy_bh,'') as hybh "
                                      "from jxc_posxsd a left outer join jxc_hyxx b on a.hy_sn=b.hy_sn) where pos_note='gd' "
                                      "and pos_xsrq>=? and pos_xsrq<=? and (hyname like ? or hybh like ?) order by id"),
            {from, to + QStringLiteral(" 23:59:00"), k, k}};
}

Query billLines(const QString &djh)
{
    // The shown name has the barcode mark and the gift mark appended; dhdj is the price times the
    // discount rate.
    return {QStringLiteral("select a.*,(b.g_name||ifnull(a.g_tmbz,'')||ifnull(a.t_zp,'')) as g_name,"
                                      "a.pos_dj*a.pos_dzl as dhdj from jxc_posxssp a,jxc_goods b where a.g_sn=b.g_sn and "
                                      "a.gl_djh=? order by a.id"),
            {djh}};
}

Query reprintBills(const QString &from, const QString &to)
{
    // Only bills that are not held, newest first. The member columns are null when a bill has no
    // member.
    return {QStringLiteral("select a.*,b.hy_name,b.hy_bh from jxc_posxsd a left outer join jxc_hyxx b on "
                                      "a.hy_sn=b.hy_sn where a.pos_xsrq>=? and a.pos_xsrq<=? and ifnull(a.pos_note,'')<>'gd' "
                                      "order by a.id desc"),
            {from, to + QStringLiteral(" 23:59:00")}};
}

MemberPanel memberPanel(const QString &hySn)
{
    MemberPanel m;
    const ResultSet h = db().select(QStringLiteral("select a.*,b.hl_name,b.hl_zk from jxc_hyxx a,jxc_hyfl b where "
                                                   "a.hl_sn=b.hl_sn and a.hy_sn=?"),
                                    {hySn});
    // An unknown member, or one whose class is missing, gives an empty panel, because the inner
    // join drops the row.
    if (h.isEmpty()) return m;
    m.cardNo = h.text(0, "hy_bh");
    m.name = h.text(0, "hy_name");
    m.levelName = h.text(0, "hl_name");
    m.hlZk = h.text(0, "hl_zk");
    m.level = h.text(0, "hl_sn");
    m.points = h.num(0, "hy_jf");
    m.balance = h.num(0, "hy_zhje");
    return m;
}

} // namespace pos
