#pragma once
// The sales query's advanced filter ("高级查询"): a period, a customer text
// (typed or picked with TF_Xsth_Search_KhSele), a warehouse ("所有仓库" only
// for operators not bound to warehouses), an operator and a product class,
// on the document search of masterdata/doc_search.h.
#include "masterdata/doc_search.h"

class TF_Xsth_Search : public TF_DocSearch {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget *parent = nullptr);
    static std::optional<DocSearch> ask(QWidget *parent);

protected:
    std::optional<QString> pickPartner() override;
};

// The customer picker of the advanced filter: customers not disabled
// (within the warehouse binding), found by name, short code, code,
// telephone, address or contact; "确定(F5)" or a double click gives the
// name, "修改(F9)" edits the customer.
class TF_Xsth_Search_KhSele : public TF_DocSearchPartnerPick {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QWidget *parent = nullptr);
    // The chosen customer's name; nothing when closed otherwise.
    static std::optional<QString> pick(QWidget *parent);
};
