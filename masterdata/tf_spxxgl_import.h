#pragma once
// "导入商品信息": the product import wizard (introduction, class, column
// mapping, list and import), opened from the product list. As the record
// import wizards: a sheet is imported once, and opening a sheet gives up
// the one read before.
#include "masterdata/product_import.h"
#include "ui/form.h"

#include <QList>

class DataGrid;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class WorkProgress;
class ClassTree;
class QTreeWidgetItem;

class TF_Spxxgl_Import : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Import(QWidget *parent = nullptr);
    void FormShow() override;
    void FormClose() override;
    // While an import runs, 取消, Esc and closing the window ask it to stop
    // (as 停止 does) instead of closing.
    void reject() override;

    void btnStartClick();      // page 1 -> 2
    void btnNext2Click();      // page 2 -> 3
    void btnOpenClick();       // reads the headers of a workbook
    void btnNext3Click();      // page 3 -> 4 (the list)
    void btnImportClick();
    void btnExportClick();
    void chkAllClick();
    void classClicked(QTreeWidgetItem *item);
    // Chooses the class of that code ("" for the root); false when absent.
    bool chooseClass(const QString &gcSn);
    int page() const;
    ImportClass chosenClass() const { return m_import.cls; }

    QStackedWidget *pages;
    ClassTree *classTree;
    QLabel *lblClass, *lblFields, *lblList;
    DataGrid *gridChk, *gridData;
    QCheckBox *chkAuto, *chkAll, *chkName, *chkBarcode;
    QPushButton *btnTemplate, *btnStart, *btnPrior2, *btnNext2, *btnOpen, *btnPrior3, *btnNext3, *btnPrior4, *btnExport,
        *btnImport;
    // While an import runs: how far it got and 停止 (btnStop). Every other
    // control waits meanwhile but 取消, which stops as well.
    WorkProgress *runProgress;
    QPushButton *btnStop;

private:
    void openList();
    void openMapping();
    // Gives up the sheet read: an empty mapping, 下一步 off.
    void forgetSheet();
    ProductImport m_import;
    bool m_stop = false;
    bool m_importing = false;
    QList<QWidget *> m_cancels; // the 取消 of each page
};
