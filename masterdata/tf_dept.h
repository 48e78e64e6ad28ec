#pragma once
// The department list ("部门管理"), also the department picker of the
// requisition, production and expense forms: pick() gives back the
// department confirmed, and the calling form refills its own list with it
// (the requisition and production forms reopen theirs, depts.h reopenDept2).
#include "ui/form.h"

#include <optional>

class DataGrid;
class QLineEdit;
class QPushButton;

// The department confirmed in the list.
struct DeptChoice {
    QString sn;   // de_sn
    QString name; // de_name
};

class TF_Dept : public HvForm {
    Q_OBJECT
public:
    explicit TF_Dept(QWidget *parent = nullptr);
    // Shows the list as a picker; the department confirmed, or nothing when
    // it was left without a choice.
    static std::optional<DeptChoice> pick(QWidget *parent = nullptr);
    const std::optional<DeptChoice> &chosen() const { return m_chosen; }
    void FormActivate() override;
    void FormClose() override;

    void btnSearch2Click();
    void btnAddClick();
    void btn_ModiClick();
    void btnDeleClick();
    void btnOKClick();

    QLineEdit *tkey;
    DataGrid *grid;
    QPushButton *btnSearch2, *btnAdd, *btn_Modi, *btnDele, *btnOK, *btnExit;

private:
    std::optional<DeptChoice> m_chosen;
};
