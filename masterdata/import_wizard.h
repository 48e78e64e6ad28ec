#pragma once
// The Excel import wizard of a record kind (customers, suppliers, members):
// an optional page of the kind's own choices, then the mapping of the sheet's
// columns onto the record's fields, then the rows to take with their ticks
// and, after the import, their outcome. The kind's SheetImport checks and
// writes the rows; the wizard holds layout and handlers only. A sheet is
// imported once: after its import 导入 stays off, also when 上一步 and 下一步
// show its list again, until a sheet is opened anew; opening a sheet gives up
// the one read before, also when the new one is refused.
#include "masterdata/sheet_import.h"
#include "ui/form.h"

#include <functional>
#include <memory>

class DataGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class WorkProgress;

// Opens a file with the desktop's default program (tests replace it).
std::function<void(const QString &path)> &documentOpener();

// What a kind's wizard says.
struct ImportWizardTexts {
    QString listTitle;        // the list's group before it is filled
    QString listCountTitle;   // its stem once filled: + "（共n条记录）"
    QString listColumn;       // caption of the listed rows
    QString note;             // below the list ("" none)
    QString templateFile;     // under 模板文件/, written from the vocabulary when missing
    QString autoNumber;       // caption of the automatic numbering tick ("" none)
    QString uniqueNames;      // caption of the unique name tick ("" none)
};

class ImportWizard : public HvForm {
    Q_OBJECT
public:
    ImportWizard(std::unique_ptr<SheetImport> import, ImportWizardTexts texts, QWidget *parent);
    ~ImportWizard() override;
    void FormActivate() override;
    void FormClose() override;
    // While an import runs, 取消, Esc and closing the window ask it to stop
    // (as 停止 does) instead of closing.
    void reject() override;

    void btnOpenClick();
    void btnNext3Click();
    void btnPrev4Click();
    void chkAllClick();
    void btnImportClick();
    void btnExportClick();
    void templateClick();
    // The template of the wizard under <program folder>模板文件/.
    QString templatePath() const;
    // Shows the mapping page with an empty mapping (from the lead page).
    void showMapping();
    // The number of members, customers ... imported by the last run (-1: none ran).
    int importedCount() const { return m_imported; }

    QStackedWidget *pages;
    QWidget *pageMap, *pageList;
    QGroupBox *groupMap, *groupList;
    DataGrid *gridMap, *gridList;
    QLabel *lblTemplate;
    QCheckBox *chkAll;
    QCheckBox *chkAuto = nullptr, *chkName = nullptr;
    QPushButton *btnOpen, *btnNext3, *btnCancel, *btnExport, *btnPrev3, *btnPrev4, *btnImport, *btnCancel2;
    // While an import runs: how far it got and 停止 (btnStop). Every other
    // control of the wizard waits meanwhile but 取消, which stops as well.
    WorkProgress *runProgress;
    QPushButton *btnStop;
protected:
    // Puts the kind's own page before the mapping; the wizard starts on it.
    void setLeadPage(QWidget *page);
    SheetImport &import() { return *m_import; }
    // Whether a stop was asked during the running import (read where the
    // run takes a stop).
    bool stopAsked() const { return m_stopAsked; }
    bool importRunning() const { return m_running; }
    void askStop() { m_stopAsked = true; }
    // Shows how far a step of the running import got (`what`, `done` of
    // `total`) and lets the window paint; false once a stop was asked.
    bool showProgress(int done, int total, const QString &what);

private:
    void openMapping();
    void openList();
    // Gives up the sheet read: an empty mapping, 下一步 off.
    void forgetSheet();
    std::unique_ptr<SheetImport> m_import;
    ImportWizardTexts m_texts;
    QWidget *m_lead = nullptr;
    int m_imported = -1;
    bool m_running = false;
    bool m_stopAsked = false;
};
