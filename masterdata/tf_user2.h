#pragma once
// The staff picker of the document forms: lists the active staff, searches,
// adds and modifies, and gives back the person confirmed. The calling form
// refills its own handler list with it (refillStaffList, staff.h):
//
//   if (const auto who = TF_User2::pick(this)) refillStaffList(*comUser, "u_cg", who->name);
#include "ui/form.h"

#include <optional>

class DataGrid;
class QLineEdit;
class QPushButton;

// The person confirmed in the picker.
struct StaffChoice {
    QString sn;   // u_sn
    QString name; // u_name
};

class TF_User2 : public HvForm {
    Q_OBJECT
public:
    explicit TF_User2(QWidget *parent = nullptr);
    // Shows the picker; the person confirmed, or nothing when it was left
    // without a choice.
    static std::optional<StaffChoice> pick(QWidget *parent = nullptr);
    const std::optional<StaffChoice> &chosen() const { return m_chosen; }
    void FormActivate() override;
    void FormClose() override;

    void btnAddClick();
    void btnModiClick();
    void btnOKClick();
    void btnCancelClick();
    void search();

    DataGrid *grid;
    QLineEdit *tkey;
    QPushButton *btnSearch, *btnAdd, *btnModi, *btnOK, *btnCancel;

private:
    std::optional<StaffChoice> m_chosen;
};
