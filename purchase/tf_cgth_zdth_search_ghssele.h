#pragma once
// The supplier picker of the purchase query's advanced filter (the document
// search's partner picker, masterdata/doc_search.h).
#include "masterdata/doc_search.h"

#include <optional>

class TF_Cgth_Zdth_Search_GhsSele : public TF_DocSearchPartnerPick {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search_GhsSele(QWidget *parent = nullptr);
    // The chosen supplier's name; nothing when left.
    static std::optional<QString> pickName(QWidget *parent);
};
