/*
 * Supplier type list on CodeListForm over Q_GhsType (table jxc_ghstype) with the prefix gt. The
 * overrides supply the messages and pass saving, delete checks and deletion to saveGhsType,
 * ghsTypeDeleteRefusal and deleteGhsType. 退出 is rewired to hand the current type's name back and
 * accept.
 */
#include "masterdata/tf_ghsgl_type.h"
#include "masterdata/partners.h"
#include "ui/data_grid.h"
#include "ui/typed_chars.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {
Dataset &qType() { return dmSet(QStringLiteral("Q_GhsType")); }
} // namespace

TF_Ghsgl_Type::TF_Ghsgl_Type(QWidget *parent)
    : CodeListForm(qType(), QStringLiteral("gt"), QStringLiteral("供货商类型："), 32, parent)
{
    setObjectName(QStringLiteral("F_Ghsgl_Type"));
    setWindowTitle(QStringLiteral("基本资料设置"));
    auto *tabs = new QTabBar(this);
    tabs->addTab(QStringLiteral("供货商类型设置"));
    // The tab bar goes above everything else in the base form's vertical layout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, tabs);
    dropTypedChars(tname);
    grid->addColumn(QStringLiteral("gt_sn"), QStringLiteral("编号"), 80);
    grid->addColumn(QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 180);
    grid->addColumn(QStringLiteral("gt_default"), QStringLiteral("默认选择"), 60).check = true;
    grid->columnsChanged();
    // This drops every connection the base class gave 退出, so only btnExitClick runs for it.
    disconnect(btnExit, nullptr, nullptr, nullptr);
    connect(btnExit, &QPushButton::clicked, this, &TF_Ghsgl_Type::btnExitClick);
}

void TF_Ghsgl_Type::FormActivate()
{
    reopen();
    setBtnStatus(true);
}

void TF_Ghsgl_Type::FormClose() { qType().close(); }

void TF_Ghsgl_Type::btnExitClick()
{
    // With no current row, chosen is empty but handedBack is still true, so the caller can tell 退出
    // from Esc.
    chosen = qType().currentRow() >= 0 ? qType().text(QStringLiteral("gt_name")) : QString();
    handedBack = true;
    accept();
}

QString TF_Ghsgl_Type::nameRequired() const { return kTypeNameRequired; }
void TF_Ghsgl_Type::save(qlonglong id, const QString &name, bool isDefault) { saveGhsType(id, name, isDefault); }
QString TF_Ghsgl_Type::deleteRefusal(const QString &name) const { return ghsTypeDeleteRefusal(name); }
QString TF_Ghsgl_Type::deleteQuestion() const { return QStringLiteral("您确定要删除当前类型吗！"); }
void TF_Ghsgl_Type::reopen()
{
    qType().setTable(QStringLiteral("jxc_ghstype"));
    // Every reopen runs the same statement in id order.
    qType().open(QStringLiteral("select * from jxc_ghstype order by id"));
}
void TF_Ghsgl_Type::remove(qlonglong id) { deleteGhsType(id); }
