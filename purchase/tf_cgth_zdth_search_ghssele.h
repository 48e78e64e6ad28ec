#pragma once
// The supplier picker of the purchase query's advanced filter: the
// suppliers not disabled (within the operator's warehouses under the
// binding rule), found by name, short code, number, telephone or address;
// "确定(F5)" or a double click chooses, "修改(F9)" edits the current
// supplier, "退出(Esc)" leaves.
#include "masterdata/partner_picker.h"

#include <optional>

class TF_Cgth_Zdth_Search_GhsSele : public TF_PartnerPick {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search_GhsSele(QWidget *parent = nullptr);
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    // The chosen supplier's name; nothing when left.
    static std::optional<QString> pickName(QWidget *parent);
};
