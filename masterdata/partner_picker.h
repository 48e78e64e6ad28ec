#pragma once
// The partner picker of the statistics windows: trading partners that are
// not disabled and, where the window deals with departments too, every
// department under the code "d" + de_sn with its name. Typing in the find
// box filters the loaded rows (name and short code, suppliers also their
// code); "确定(F5)" or a double click chooses, "退出(Esc)" leaves.
#include "masterdata/partners.h"
#include "ui/dataset.h"
#include "ui/form.h"
#include "ui/query_form/query_form.h"

class DataGrid;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_PartnerPick : public HvForm {
    Q_OBJECT
public:
    TF_PartnerPick(PartnerKind kind, bool departments, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    // The chosen partner, after an accepted showing.
    QueryPartner chosen() const { return m_chosen; }

    // A picker of a dialog of its own: "修改(F9)" (`btnModi`) opening the
    // master-data form `modiForm` by name on the current partner's code
    // while the grid has rows, the list read again after it.
    void addModify(const char *objectName, const QString &modiForm);
    // Only the partners of the operator's warehouses under the binding rule.
    void setOwnWarehousesOnly(bool on) { m_ownWarehouses = on; }
    // The fields the find box searches (of sn, name, jm, tele, address,
    // lxr); by default the name and short code, a supplier's code too.
    void setFindFields(const QStringList &fields) { m_findFields = fields; }

    QLineEdit *tFind;
    QLabel *lFind;
    DataGrid *grid;
    QPushButton *btnOK, *btnExit, *btnModi = nullptr;
    Dataset rows;

private:
    void filter();
    void reload();
    PartnerKind m_kind;
    bool m_departments;
    bool m_ownWarehouses = false;
    QBoxLayout *m_bar;
    QString m_modiForm;
    QStringList m_findFields;
    QueryPartner m_chosen;
};

// A picker for QueryForm::setPartnerPicker.
QueryPartnerPicker statsPartnerPicker(PartnerKind kind, bool departments);
