#pragma once
// The staff picker of the document forms: lists the active staff, searches,
// adds and modifies, and on confirmation refills the calling form's handler
// list `comUser` and selects the chosen person. The caller names itself in
// callerForm ("jh", "th", "xs", "xsth", "kcdb", "bsby", "scrk", "sctk",
// "bmly", "bmth"), creates the picker, shows it modally, frees it and clears
// the tag.
#include "ui/form.h"

class DataGrid;
class QLineEdit;
class QPushButton;

class TF_User2 : public HvForm {
    Q_OBJECT
public:
    explicit TF_User2(QWidget *parent = nullptr);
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
};

extern TF_User2 *F_User2;

// The calling form of a tag: its object name ("F_Cgjh") and the right column
// its list filters on ("u_cg"; "" for all active staff); false for other tags.
bool staffCaller(const QString &tag, QString *formName, QString *rightColumn);
