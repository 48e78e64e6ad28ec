#include "purchase/tf_cgjh_sele.h"
#include "books/doc_kinds.h"

namespace {
const LineEditorStyle kStyle{"F_Cgjh_Sele", "商品信息(采购进货)", true, "jxc_jhsp", "jxc_jhd", true};
}

TF_Cgjh_Sele::TF_Cgjh_Sele(const LineTarget &target, QWidget *parent)
    : DocLineEditor(*docKind(QStringLiteral("CJ")), kStyle, target, parent)
{
}
