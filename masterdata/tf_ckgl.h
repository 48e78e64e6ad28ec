/*
 * Every slot and widget pointer is public, so the buttons, the popup actions and the grid
 * double-click connect to the same members. The constructor sets all the pointers.
 */
#pragma once
// The warehouse list ("仓库管理"): created for each use from the main window.
#include "ui/form.h"

class DataGrid;
class QAction;
class QLineEdit;
class QPushButton;

class TF_Ckgl : public HvForm {
    Q_OBJECT
public:
    explicit TF_Ckgl(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void btnSearch2Click();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void btnAllClick();
    void btnPrinClick();

    QLineEdit *tkey;
    DataGrid *grid;
    QPushButton *btnAdd, *btnModi, *btnDele, *btnSearch, *btnPrin, *btnExit, *btnSearch2;
    QAction *actAdd, *actModi, *actDele, *actSearch, *actAll, *actPrin;
};
