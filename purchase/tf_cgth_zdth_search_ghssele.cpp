/*
 * Binds the document search's partner picker to suppliers; pickName builds a picker and returns
 * what its pick gives.
 */
#include "purchase/tf_cgth_zdth_search_ghssele.h"

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget *parent)
    : TF_DocSearchPartnerPick(PartnerKind::Supplier, parent)
{
    setObjectName(QStringLiteral("F_Cgth_Zdth_Search_GhsSele"));
}

std::optional<QString> TF_Cgth_Zdth_Search_GhsSele::pickName(QWidget *parent)
{
    TF_Cgth_Zdth_Search_GhsSele pick(parent);
    // The qualified call reaches the base picker's pickName, not this static function of the same
    // name.
    return pick.TF_DocSearchPartnerPick::pickName();
}
