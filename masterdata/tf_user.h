#pragma once
// The staff list ("员工信息"): created for each use from the main window.
#include "ui/form.h"

class DataGrid;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_User : public HvForm {
    Q_OBJECT
public:
    explicit TF_User(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_SearchClick();
    void btn_AllClick();
    void btn_PrinClick();
    void btnSearch2Click();
    void btnRJyClick();
    // The search dialog's texts as one grid filter.
    void filterData();

    QString strname, strlxr, strtele, straddress;
    DataGrid *grid;
    QLineEdit *tkey;
    QPushButton *btnSearch2, *btn_Add, *btn_Modi, *btn_Dele, *btn_Search, *btn_All, *btn_Prin, *btn_Exit;
    QAction *actAdd, *actModi, *actDele, *actJy, *actSearch, *actAll, *actPrin;
};
