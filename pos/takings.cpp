/*
 * Builds the parameterised queries behind the takings reports; it runs nothing itself, and callers
 * execute the returned Query. Each function starts from a select bounded by pos_xsrq between from
 * and to, with both ends included, and leaves out bills whose pos_note is 'gd'. It then may narrow
 * the rows by warehouse binding and by cashier name before closing the statement. Values are
 * appended to params in the same order as their placeholders appear, so every clause added must
 * push its value right after its text.
 */
#include "pos/takings.h"
#include "books/login_state.h"

namespace pos {
namespace {
// The operator's own warehouses under warehouse binding.
void binding(const QString &ckAlias, Query &q)
{
    // Binding applies only when csCgyh is "1" and the user's role is not kAdminRole; otherwise no
    // clause and no parameter is added.
    if (csCgyh != QLatin1String("1") || roleSn == kAdminRole) return;
    // instr finds adminSn anywhere inside the warehouse's ck_asn text, and a null ck_asn becomes
    // '' so it never matches.
    q.sql += QStringLiteral(" and instr(ifnull(%1.ck_asn,''),?)>0").arg(ckAlias);
    q.params.append(adminSn);
}
} // namespace

Query takingsDetail(const QString &from, const QString &to, const QString &cashier)
{
    // A bill whose salesman was deleted is still listed.
    Query q{QStringLiteral("select a.*,b.hy_bh,b.hy_name from (select m.*,n.pos_xsrq,p.g_name,p.gg_name,p.g_bz,p.g_sccs,q.u_name,"
                           "m.pos_zje-m.pos_zcb as lr,n.hy_sn from jxc_posxssp m join jxc_posxsd n on m.gl_djh=n.gl_djh join "
                           "jxc_goods p on m.g_sn=p.g_sn left join jxc_user q on n.u_sn=q.u_sn left join jxc_ckxx r on "
                           "n.ck_sn=r.ck_sn where n.pos_xsrq>=? and n.pos_xsrq<=? and ifnull(n.pos_note,'')<>'gd'"),
            {from, to}};
    // The binding goes before the cashier clause, inside the subquery, so the parameters stay in
    // the order from, to, adminSn, cashier.
    binding(QStringLiteral("r"), q);
    if (!cashier.isEmpty()) {
        q.sql += QStringLiteral(" and m.a_name=?");
        q.params.append(cashier);
    }
    // Closes the subquery; the member join sits outside it, so a line without a member still
    // appears with empty hy_bh and hy_name. Newest bill first, lines in id order.
    q.sql += QStringLiteral(") a left outer join jxc_hyxx b on a.hy_sn=b.hy_sn order by a.gl_djh desc,a.id");
    return q;
}

Query takingsSummary(const QString &from, const QString &to, const QString &cashier)
{
    // max(b.a_sn) gives one sn per cashier name even when jxc_admin holds the name more than once.
    Query q{QStringLiteral("select a.a_name,max(b.a_sn) as sn,sum(a.pos_yfje) as yfje,sum(a.pos_sfje) as sfje from jxc_posxsd a "
                           "left join jxc_admin b on a.a_name=b.a_name left join jxc_ckxx c on a.ck_sn=c.ck_sn where "
                           "a.pos_xsrq>=? and a.pos_xsrq<=? and ifnull(a.pos_note,'')<>'gd'"),
            {from, to}};
    binding(QStringLiteral("c"), q);
    if (!cashier.isEmpty()) {
        q.sql += QStringLiteral(" and a.a_name=?");
        q.params.append(cashier);
    }
    q.sql += QStringLiteral(" group by a.a_name order by a.a_name");
    return q;
}

Query cashierBills(const QString &from, const QString &to, const QString &cashier)
{
    // Unlike the other two queries the cashier is always applied, so an empty name matches only
    // bills whose a_name is empty.
    return {QStringLiteral("select a.*,b.hy_bh,b.hy_name from jxc_posxsd a left outer join jxc_hyxx b on a.hy_sn=b.hy_sn where "
                           "a.pos_xsrq>=? and a.pos_xsrq<=? and a.a_name=? and ifnull(a.pos_note,'')<>'gd' "
                           "order by a.pos_xsrq desc"),
            {from, to, cashier}};
}

} // namespace pos
