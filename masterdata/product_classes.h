#pragma once
// The product class tree (jxc_goodsclass): creating, renaming, deleting and
// moving classes, each change in one transaction.
#include <QString>

inline const QString kClassTooDeep = QStringLiteral("该类别层数已到底层，不能添加下级类别！");
inline const QString kClassBuiltIn = QStringLiteral("该类别是系统内置类别，不能删除！");
inline const QString kClassHasGoods = QStringLiteral("该类别下有商品信息，不能删除！");
inline const QString kClassDeleteQuestion = QStringLiteral("您确定要删除当前类别吗?");
inline const QString kClassChoose = QStringLiteral("请选择类别！");
inline const QString kMoveSame = QStringLiteral("移动的类别不能与目标类别相同，请选择其他类别！");
inline const QString kMoveRootSibling = QStringLiteral("当前类别是最高级类别，不能出现同级别的类别！");
inline const QString kMoveIntoOwn = QStringLiteral("不能把类别移动到它自己的下级类别中！");
inline const QString kMoveDone = QStringLiteral("类别移动成功！");
inline const QString kNewClassName = QStringLiteral("新类别");

struct GoodsClass {
    qint64 id = -1;
    int key = 0, pid = 0, cid = 0;
    QString sn, name;
    bool isRoot() const { return pid == 0; }
};

GoodsClass classById(qint64 id);

// Creates "新类别" under the class; returns the refusal or "" with the new row's id.
QString createClass(qint64 parentId, qint64 *newId = nullptr);
void renameClass(qint64 id, const QString &name);
// The refusal of deleting the class, or "".
QString classDeleteRefusal(qint64 id);
// Deletes the class with its sub-classes; returns the refusal of the checks
// made again in the transaction, or "".
QString deleteClass(qint64 id);

enum class MovePlace { Child, After, Before }; // "下级类别", "同级下一行", "同级上一行"
// Moves the class; returns the refusal or "" (then the keys, parents and
// codes of the subtree and of the shifted rows and the class codes of the
// products have changed together).
QString moveClass(qint64 sourceId, qint64 targetId, MovePlace place);
