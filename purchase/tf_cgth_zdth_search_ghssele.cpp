#include "purchase/tf_cgth_zdth_search_ghssele.h"
#include "ui/data_grid.h"

#include <QLabel>
#include <QLineEdit>

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget *parent)
    : TF_PartnerPick(PartnerKind::Supplier, false, parent)
{
    setObjectName(QStringLiteral("F_Cgth_Zdth_Search_GhsSele"));
    setWindowTitle(QStringLiteral("选择供货商"));
    lFind->setText(QStringLiteral("查找供货商(F2)："));
    tFind->setObjectName(QStringLiteral("tkey"));
    tFind->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    grid->setObjectName(QStringLiteral("cxGridGhsView"));
    setFindFields({QStringLiteral("name"), QStringLiteral("jm"), QStringLiteral("sn"), QStringLiteral("tele"),
                   QStringLiteral("address")});
    setOwnWarehousesOnly(true);
    addModify("btnModi", QStringLiteral("TF_Ghsgl_Modi"));
}

void TF_Cgth_Zdth_Search_GhsSele::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F2) {
        key = 0;
        tFind->setFocus();
    }
}

std::optional<QString> TF_Cgth_Zdth_Search_GhsSele::pickName(QWidget *parent)
{
    TF_Cgth_Zdth_Search_GhsSele pick(parent);
    if (pick.showModal() != QDialog::Accepted || pick.chosen().name.isEmpty()) return std::nullopt;
    return pick.chosen().name;
}
