/*
 * Receipt line editor: the kit's DocLineEditor for kind CJ, with an extra check before a pending
 * line is written.
 */
#include "purchase/tf_cgjh_sele.h"
#include "books/doc_kinds.h"
#include "books/data_module.h"
#include "purchase/receipts.h"

namespace {
const LineEditorStyle kStyle{"F_Cgjh_Sele", "商品信息(采购进货)", true, "jxc_jhsp", "jxc_jhd", true};
}

TF_Cgjh_Sele::TF_Cgjh_Sele(const LineTarget &target, QWidget *parent)
    : DocLineEditor(*docKind(QStringLiteral("CJ")), kStyle, target, parent)
{
}

QString TF_Cgjh_Sele::writeRefusal() const
{
    // Only a pending receipt's line is checked: the receipt may refuse, and the row must still
    // carry that receipt's gl_djh.
    if (target().mode != LineEditMode::PendingModi) return QString();
    const QString refusal = receipt::pendingRefusal(target().docNo);
    if (!refusal.isEmpty()) return refusal;
    if (queryScalar(QStringLiteral("select gl_djh from jxc_jhsp where id=?"), {target().rowId}) != target().docNo)
        return QStringLiteral("该记录已被删除，不能修改！");
    return QString();
}
