#pragma once
// "帐套管理": the list of account sets with create, modify, delete, and the
// backup and restore of a set's file.
#include "ui/form.h"

class DataGrid;
class Dataset;
class QPushButton;
class QToolButton;
class QMenu;

class TF_Ztgl : public HvForm {
    Q_OBJECT
public:
    explicit TF_Ztgl(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void backupClick();
    void restoreClick();
    Dataset &list() { return *m_list; }

    DataGrid *grid;
    QPushButton *btnAdd, *btnModi, *btnDele, *btnExit;
    QToolButton *btnBackup;
    QMenu *PopupMenu1;

private:
    // The focused row's id, "" on an empty list.
    QString currentId() const;
    Dataset *m_list;
};
