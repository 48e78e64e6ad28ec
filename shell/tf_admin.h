/*
 * Declares the operator list form: its widgets are public members the constructor creates, and its
 * handlers are what its buttons, popup and grid call.
 */
#pragma once
// "操作员设置": the operators, their add, change, delete, copy and paste.
#include "books/operators.h"
#include "ui/form.h"

#include <optional>

class DataGrid;
class QAction;
class QLineEdit;
class QPushButton;

class TF_Admin : public HvForm {
    Q_OBJECT
public:
    explicit TF_Admin(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btnSearchClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void copyClick();
    void pasteClick();

    QLineEdit *tkey;
    DataGrid *grid;
    QPushButton *btnSearch, *btnAdd, *btnModi, *btnDele, *btnExit;
    QAction *actPaste;

private:
    // Set by copyClick, read by pasteClick and the popup's enable check, reset in FormActivate;
    // empty means there is nothing to paste.
    std::optional<CopiedOperator> m_copied;
};
