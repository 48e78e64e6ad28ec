#pragma once
// The two-page Excel import wizard of customers and suppliers: page 1 maps
// the sheet's columns onto the record's fields, page 2 lists the rows to take
// with their ticks and, after the import, their outcome.
#include "masterdata/partner_import.h"
#include "ui/form.h"

#include <functional>

class DataGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// Opens a file with the desktop's default program (tests replace it).
std::function<void(const QString &path)> &documentOpener();

class ImportWizard : public HvForm {
    Q_OBJECT
public:
    ImportWizard(PartnerKind kind, QWidget *parent);
    void FormActivate() override;
    void FormClose() override;

    void btnOpenClick();
    void btnNext3Click();
    void btnPrev4Click();
    void chkAllClick();
    void btnImportClick();
    void btnExportClick();
    void templateClick();
    // The template of the wizard under <program folder>模板文件/.
    QString templatePath() const;

    QStackedWidget *pages;
    QGroupBox *groupMap, *groupList;
    DataGrid *gridMap, *gridList;
    QLabel *lblTemplate;
    QCheckBox *chkAll;
    QPushButton *btnOpen, *btnNext3, *btnCancel, *btnExport, *btnPrev4, *btnImport, *btnCancel2;

private:
    void openMapping();
    void openList();
    PartnerImport m_import;
};
