#pragma once
// The entry tab's commands of a document form:
//  - the button group `RzGroupBox_Btns`: add goods `btnAddOld` (F2 through
//    the form), new product `btnAddNew` (when the kind names it), import and
//    export `btnImport` with its menu (the kind's captions; the import form
//    by name), `btnModi`, `btnDel`, `btnPrin` with "打印单据(&W)" /
//    "预览单据(&X)"; a form appends its own buttons to `row()`;
//  - the lines grid's popup: "新增商品(&V)", "修改商品(&W)", "删除商品(&X)",
//    "打印" and the barcode panel toggle, enabled by the entry right and the
//    lines shown;
//  - the barcode panel `RzPanel_Tm` (`tSptm`, menu `PopupMenu_Tm` with the
//    no-duplicate option `btnPanelAdd` and "open the editor after adding"
//    `btnPanelModi`): Enter scans through books/doc_scan.h with the kind's
//    price and stock hooks; a refusal is shown; the number follows the
//    refit, then `scanned(lineId)` lets the form reload and position;
//  - deleting the current line (the question, then by id in the kind's
//    lines).
// Modify goes to the form's editor (`modify`), which knows its kind's
// editor class.
#include "books/doc_scan.h"

#include <QObject>
#include <functional>

class DataGrid;
class Dataset;
class DocForm;
class QAction;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

struct EntryBarSpec {
    const char *addOldCaption = "老商品添加(F2)";
    const char *addNewCaption = "新商品添加(F9)"; // nullptr: no new-product button
    const char *importCaption = nullptr;        // "从Excel导入采购进货单(&E)"; nullptr: no import
    const char *importForm = nullptr;           // registered import form taking the number
    const char *exportCaption = nullptr;        // "导出采购进货单到Excel(&X)"
    const char *entryModule = "cggl";           // rights module of the entry right (kind's)
    int entryRight = 1;
    // A scanned text is cut before its first full-width comma "，" (codes
    // read with further data after them); the box shows the cut code.
    bool cutAtFullWidthComma = false;
    // A form without barcode entry: the panel and its popup command stay hidden.
    bool barcodePanel = true;
};

class DocEntryBar : public QObject {
    Q_OBJECT
public:
    // Builds the group and the barcode panel on `entryTab`, the popup on `grid`.
    DocEntryBar(DocForm *form, QWidget *entryTab, DataGrid *grid, Dataset &lines, const EntryBarSpec &spec);

    // A form's own button in the group, after the kit's.
    QPushButton *addButton(const char *name, const QString &caption);
    // The entry right of the operator (the buttons, the popup's add and the scan).
    bool entryAllowed() const;
    // Enables the group by the right (activation); the barcode panel shown
    // and focused with the right.
    void applyRights();
    // Modify, delete and print shown while the grid has lines (print not
    // with cs_bcqdy); hidden for a new document.
    void showLineButtons(bool lines);
    // Deletes the current line after the question; true when deleted.
    bool deleteCurrentLine();
    void scan();

    // The form's actions (addOld: the form's btnAddOldClick(), scanned: the
    // lines reloaded at the scanned line, exportLines: the grid exported as
    // .xls, unless set).
    std::function<void()> addOld, addNew, modify, afterDelete, afterImport, exportLines;
    std::function<void(bool preview)> print;
    std::function<void(qint64 lineId)> scanned;
    // The scan's hooks (price, stock, insert); noDuplicates follows btnPanelAdd.
    docs::ScanHooks scanHooks;
    // Replaces the kit's scan (a kind's own rule taking its handler ...).
    std::function<docs::ScanResult(const QString &code, bool noDuplicates)> scanRule;

    QWidget *RzGroupBox_Btns, *RzPanel_Tm;
    QPushButton *btnAddOld, *btnAddNew = nullptr, *btnImport = nullptr, *btnModi, *btnDel, *btnPrin;
    QLineEdit *tSptm;
    QAction *btnPanelAdd, *btnPanelModi, *btnRTm, *btnRAdd, *btnRModi, *btnRDel;
    QMenu *prinSub;

private:
    DocForm *m_form;
    DataGrid *m_grid;
    Dataset &m_lines;
    EntryBarSpec m_spec;
    QHBoxLayout *m_row;
};
