/*
 * Sets the generic document search to suppliers and plugs in the advanced filter's own supplier
 * picker; ask runs the dialog modally and returns its result once it closes.
 */
#include "purchase/tf_cgth_zdth_search.h"
#include "purchase/tf_cgth_zdth_search_ghssele.h"

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget *parent) : TF_DocSearch(PartnerKind::Supplier, parent)
{
    setObjectName(QStringLiteral("F_Cgth_Zdth_Search"));
}

std::optional<QString> TF_Cgth_Zdth_Search::pickPartner() { return TF_Cgth_Zdth_Search_GhsSele::pickName(this); }

std::optional<DocSearch> TF_Cgth_Zdth_Search::ask(QWidget *parent)
{
    TF_Cgth_Zdth_Search dlg(parent);
    dlg.showModal();
    return dlg.result();
}
