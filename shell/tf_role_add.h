#pragma once
// "增加角色": a role's name and its rights as a check tree.
#include "ui/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TF_Role_Add : public HvForm {
    Q_OBJECT
public:
    // id empty: a new role; else the role of that row.
    explicit TF_Role_Add(const QString &id = {}, QWidget *parent = nullptr);
    void FormActivate() override;
    void setChkTree();
    void btnOKClick();
    // Checks or clears every node.
    void checkAll(bool on);

    QLineEdit *tname;
    QTreeWidget *chkTree;
    QCheckBox *chkAll;
    QPushButton *btnOK, *btnExit;

private:
    QString m_id;
    QString m_seen; // the stamp of the role as shown
};
