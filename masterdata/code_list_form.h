#pragma once
// The common layout of the region list and the supplier type list: a grid of
// a small code table, 添加/修改/删除/退出 and an edit panel (RzPanel_Operate)
// with the name and the default flag.
#include "ui/form.h"

class DataGrid;
class Dataset;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

class CodeListForm : public HvForm {
    Q_OBJECT
public:
    CodeListForm(Dataset &q, const QString &stem, const QString &nameLabel, int nameLength, QWidget *parent);

    void btnAddClick();
    void btnModiClick();  // also a double-click (setModiValue)
    void btnDeleClick();
    void btnSaveClick();  // the edit panel's 确定
    void btnCancelClick(); // the edit panel's 退出
    void setBtnStatus(bool on);

    QString mode; // "Add" / "Modi" while the edit panel is open
    DataGrid *grid;
    QFrame *RzPanel_Operate;
    QLineEdit *tname;
    QCheckBox *chkDefault;
    QPushButton *btnAdd, *btnModi, *btnDele, *btnExit, *btnSave, *btnCancel;

protected:
    virtual QString nameRequired() const = 0;
    virtual void save(qlonglong id, const QString &name, bool isDefault) = 0;
    virtual QString deleteRefusal(const QString &name) const = 0;
    // Deletes the row of that id, asking the guard again (Refusal).
    virtual void remove(qlonglong id) = 0;
    virtual QString deleteQuestion() const = 0;
    virtual void reopen() = 0;
    Dataset &m_q;
    QString m_stem;
    qlonglong m_editId = -1; // the row 修改 opened the panel on
};
