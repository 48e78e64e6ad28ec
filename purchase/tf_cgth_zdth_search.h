#pragma once
// The purchase query's advanced filter ("高级查询"): a period, a supplier
// text (typed or picked), a warehouse, an operator and a product class, on
// the document search of masterdata/doc_search.h.
#include "masterdata/doc_search.h"

class TF_Cgth_Zdth_Search : public TF_DocSearch {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget *parent = nullptr);
    static std::optional<DocSearch> ask(QWidget *parent);

protected:
    std::optional<QString> pickPartner() override;
};
