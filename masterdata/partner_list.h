#pragma once
// The common part of the customer and supplier lists: the grid over the
// shared dataset, key box, search criteria, disable, delete, short code,
// print and export.
#include "masterdata/partners.h"
#include "ui/form.h"

class DataGrid;
class Dataset;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

class PartnerListForm : public HvForm {
    Q_OBJECT
public:
    PartnerListForm(PartnerKind kind, QWidget *parent);
    void FormActivate() override;
    void FormClose() override;

    virtual void btn_AddClick() = 0;
    virtual void btn_ModiClick() = 0;
    virtual void btn_SearchClick() = 0;
    virtual void btn_ImportClick() = 0;
    void btn_DeleClick();
    void btnRForbidClick();
    void btnRJmClick();
    void btn_AllClick();
    void btn_PrinClick();
    void btn_ExportClick();
    void searchKeys();
    // The search dialog's six criteria: name, contact, telephone, address,
    // level or type, region.
    void filterData(const QStringList &criteria);

    Dataset &dataset() const;
    // Reloads the list and stands on the partner of that code when given.
    void reload(const QString &code = {});

    DataGrid *grid;
    QLineEdit *tkey;
    QPushButton *btnSearch2, *btn_Add, *btn_Modi, *btn_Dele, *btn_Search, *btn_Prin, *btn_Export, *btn_Import,
        *btn_Exit;
    QAction *actAdd, *actModi, *actDele, *actForbid, *actJm, *actSearch, *actAll, *actPrin;

protected:
    // Deletes the partner after the question (suppliers also remove their photos).
    virtual void deleteRow(const QString &code) = 0;
    virtual QString reportFile() const = 0;
    // The menu after the separator, before 修改简码 (the supplier's photo item).
    QMenu *menu;
    PartnerKind m_kind;
};
