/*
 * The advanced filter and its customer picker, both fixed to customers. ask and pick each run a
 * modal dialog on the stack and return its result after it closes.
 */
#include "sales/tf_xsth_search.h"

TF_Xsth_Search::TF_Xsth_Search(QWidget *parent) : TF_DocSearch(PartnerKind::Customer, parent)
{
    setObjectName(QStringLiteral("F_Xsth_Search"));
}

// The filter's customer button opens TF_Xsth_Search_KhSele.
std::optional<QString> TF_Xsth_Search::pickPartner() { return TF_Xsth_Search_KhSele::pick(this); }

std::optional<DocSearch> TF_Xsth_Search::ask(QWidget *parent)
{
    TF_Xsth_Search dlg(parent);
    dlg.showModal();
    return dlg.result();
}

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget *parent) : TF_DocSearchPartnerPick(PartnerKind::Customer, parent)
{
    setObjectName(QStringLiteral("F_Xsth_Search_KhSele"));
}

std::optional<QString> TF_Xsth_Search_KhSele::pick(QWidget *parent)
{
    TF_Xsth_Search_KhSele dlg(parent);
    return dlg.pickName();
}
