#pragma once
// Roles (jxc_role) and the rights vocabulary: the seven groups of the rights
// tree, each bound to one module's rights string, their rights in position
// order. A role saved here stores every string at exactly its group's length
// and rcgl empty.
#include <QHash>
#include <QString>
#include <vector>

inline const QString kAdminRoleSn = QStringLiteral("100001");
inline const QString kRoleDeletedMessage = QStringLiteral("该角色已被删除！");

struct RightsGroup {
    const char *caption; // "入库管理"
    const char *module;  // "cggl"
    std::vector<const char *> rights;
};
// The tree's groups in display order.
const std::vector<RightsGroup> &rightsTree();
// The eight modules of a role row.
const std::vector<const char *> &rightsModules();

// Module -> rights string.
using RoleRights = QHash<QString, QString>;

// Saves a role (id empty: a new one); returns the refusal ("" when saved).
// `seen`: roleStamp as the dialog showed the role ("" checks nothing); a role
// whose name or rights another workstation changed meanwhile is refused
// (kRowChangedElsewhere), nothing written.
QString saveRole(const QString &id, const QString &name, const RoleRights &rights, const QString &seen = {});
QString roleStamp(const QString &id);
// Why the role may not be deleted ("" when it may): in use, or the administrator's.
QString roleDeleteRefusal(const QString &sn);
// Deletes the role after the same checks; returns the refusal ("" when deleted
// or already gone).
QString deleteRole(const QString &id);
