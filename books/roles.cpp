/*
 * Holds the rights vocabulary the role editor shows, and saves and deletes jxc_role rows.
 * rightsTree lists seven groups, each tied to one module column, and a right's place in its group
 * is its position in that column's string. rightsModules lists all eight columns a role row
 * stores. saveRole and roleStamp share editedRole, so the stamp a dialog takes covers exactly the
 * columns the save writes. Both writers work inside a transaction and clear the kept rights after
 * they commit.
 */
#include "books/roles.h"
#include "books/row_stamp.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/rights.h"
#include "books/serials.h"

const std::vector<RightsGroup> &rightsTree()
{
    // A right's index in its group's list, counted from 1, is the position hasRight tests in that
    // module's string: "采购进货审核" is position 2 of cggl. The tree has no rcgl group.
    static const std::vector<RightsGroup> t{
        {"入库管理",
         "cggl",
         {"采购进货",
          "采购进货审核",
          "采购进货取消审核",
          "采购退货",
          "采购退货审核",
          "采购退货取消审核",
          "生产入库",
          "生产入库审核",
          "生产入库取消审核",
          "生产退回",
          "生产退回审核",
          "生产退回取消审核",
          "入库统计",
          "退货统计",
          "允许在采购进货待审核界面添加商品",
          "允许删除采购进货待审核单据",
          "采购进货允许增加新商品",
          "采购订单",
          "采购订单审核",
          "采购订单取消审核"}},
        {"出库管理",
         "xsgl",
         {"商品销售",
          "商品销售审核",
          "商品销售取消审核",
          "销售退货",
          "销售退货审核",
          "销售退货取消审核",
          "部门领用",
          "部门领用审核",
          "部门领用取消审核",
          "部门退回",
          "部门退回审核",
          "部门退回取消审核",
          "出库统计",
          "退库统计",
          "允许修改销售成本价",
          "允许在商品销售待审核界面添加商品",
          "允许删除商品销售待审核单据",
          "销售订单",
          "销售订单审核",
          "销售订单取消审核",
          "POS销售",
          "POS查询"}},
        {"库存管理",
         "kcgl",
         {"商品库存", "库存调拨", "库存调拨审核", "库存调拨取消审核", "库存盘点", "库存盘点审核", "库存盘点取消审核",
          "报损报溢", "报损报溢审核", "报损报溢取消审核", "库存报警", "库存核对", "修改商品均价", "拆分捆绑",
          "拆分捆绑审核", "拆分捆绑取消审核", "过期查询"}},
        {"往来帐款",
         "wlzk",
         {"应收登记", "收款登记", "应收帐表", "应付登记", "付款登记", "应付帐表", "应收登记审核", "收款登记审核",
          "应付登记审核", "付款登记审核", "修改收付款日期", "费用及收入", "现金银行", "费用及收入审核",
          "现金银行审核"}},
        {"统计报表",
         "tjgl",
         {"进销存明细", "进销存汇总", "发货对账单", "收货对账单", "发货成本", "销售毛利", "业务员销售", "单据查询",
          "批次查询"}},
        {"养护管理", "whgl", {"养护记录", "养护查询", "售后服务", "售后查询", "维护员管理"}},
        {"其它操作", "qtcz", {"商品管理",         "供货商设置",     "客户设置",         "员工设置",
                              "仓库设置",         "操作员设置",     "系统参数",         "部门管理",
                              "备份/恢复数据库",  "查看日志",       "清除日志",         "商品期初建账",
                              "帐套管理",         "条码打印",       "允许设置商品提成", "显示商品成本价",
                              "允许更改单据日期", "显示商品销售价", "报表设计",         "会员管理"}},
    };
    return t;
}

const std::vector<const char *> &rightsModules()
{
    // rcgl is listed though the tree has no group for it, so a save writes it from whatever the
    // caller's hash holds, empty when the hash lacks it.
    static const std::vector<const char *> m{"cggl", "xsgl", "kcgl", "wlzk", "tjgl", "rcgl", "whgl", "qtcz"};
    return m;
}

namespace {
EditedRow editedRole()
{
    // The name plus all eight module columns, keyed by id: the stamp covers every column saveRole
    // writes except r_sn.
    EditedRow e{QStringLiteral("jxc_role"), {QStringLiteral("r_name")}, QStringLiteral("id")};
    for (const char *m : rightsModules()) e.columns << QLatin1String(m);
    return e;
}
} // namespace

QString roleStamp(const QString &id) { return editedRole().stamp(id); }

QString saveRole(const QString &id, const QString &name, const RoleRights &rights, const QString &seen)
{
    const QString trimmed = name.trimmed();
    // Checked before sqlSafeName, so a name of only spaces is refused.
    if (trimmed.isEmpty()) return QStringLiteral("角色名称必须填写！");
    const QString stored = sqlSafeName(trimmed);
    // An existing role is compared with every role but itself, so saving it under its own name is
    // no duplicate.
    const QString dup =
        id.isEmpty()
            ? queryScalar(QStringLiteral("select r_name from jxc_role where r_name=?"), {stored})
            : queryScalar(QStringLiteral("select r_name from jxc_role where r_name=? and id<>?"), {stored, id});
    if (!dup.isEmpty()) return QStringLiteral("角色名称已经存在，请重新输入！");
    Params values{stored};
    QStringList sets{QStringLiteral("r_name=?")};
    for (const char *m : rightsModules()) {
        sets << QLatin1String(m) + QStringLiteral("=?");
        values << rights.value(QLatin1String(m));
    }
    Transaction tx(db());
    // The stamp is checked only while the row still exists. A deleted row would also fail the
    // stamp, but here it falls through, and the update's zero count reports it as deleted rather
    // than changed.
    if (!id.isEmpty() && !queryScalar(QStringLiteral("select id from jxc_role where id=?"), {id}).isEmpty())
        if (const QString r = editedRole().changedRefusal(seen, id); !r.isEmpty()) return r;
    // An edit never touches the administrator role's row (r_sn kAdminRoleSn): like a row gone
    // meanwhile, it updates nothing and returns kRoleDeletedMessage.
    if (id.isEmpty()) {
        // A new role is inserted with only its serial, then filled by the same column list as an
        // edit, keyed by that serial.
        const QString sn = nextSerial(QStringLiteral("jxc_role"), QStringLiteral("r_sn"));
        execSql(QStringLiteral("insert into jxc_role (r_sn) values (?)"), {sn});
        execSql(QStringLiteral("update jxc_role set %1 where r_sn=?").arg(sets.join(QLatin1Char(','))), Params(values)
                                                                                                            << sn);
    } else if (execSql(QStringLiteral("update jxc_role set %1 where id=? and r_sn<>?").arg(sets.join(QLatin1Char(','))),
                       Params(values) << id << kAdminRoleSn) == 0) {
        return kRoleDeletedMessage; // deleted at another workstation meanwhile
    }
    tx.commit();
    // Dropping the kept rights makes the next hasRight read the role strings again.
    rightsChanged();
    return {};
}

QString roleDeleteRefusal(const QString &sn)
{
    // Use is checked before the administrator's serial, so an administrator role held by an
    // operator gets the in-use message.
    if (!queryScalar(QStringLiteral("select r_sn from jxc_admin where r_sn=?"), {sn}).isEmpty())
        return QStringLiteral("该角色已在使用，不能删除！");
    if (sn == kAdminRoleSn) return QStringLiteral("系统管理员不能删除！");
    return {};
}

QString deleteRole(const QString &id)
{
    Transaction tx(db());
    // asked again under the write lock: another workstation may have given
    // the role to an operator while the question was on screen
    const QString sn = queryScalar(QStringLiteral("select r_sn from jxc_role where id=?"), {id});
    // A role already gone counts as deleted: no refusal.
    if (sn.isEmpty()) return {};
    const QString refusal = roleDeleteRefusal(sn);
    if (!refusal.isEmpty()) return refusal;
    execSql(QStringLiteral("delete from jxc_role where id=?"), {id});
    tx.commit();
    rightsChanged();
    return {};
}
