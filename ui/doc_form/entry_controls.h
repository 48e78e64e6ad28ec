#pragma once
// The entry tab's controls a document form names after the kit's header
// fields and entry bar (comCk, comUser, btnUser, tnote; the button group and
// its buttons; the lines grid cxGridView), made and named in one place. A
// form derives from it beside DocForm.
#include "ui/doc_form/header_fields.h"

#include <functional>

class DataGrid;
class Dataset;
class DocEntryBar;
class DocForm;
class KeyedCombo;
class QLineEdit;
class QPushButton;
class QWidget;
struct EntryBarSpec;

struct DocEntryControls {
    KeyedCombo *comCk = nullptr, *comUser = nullptr;
    QLineEdit *tnote = nullptr;
    QWidget *RzGroupBox_Btns = nullptr;
    QPushButton *btnAddOld = nullptr, *btnModi = nullptr, *btnDel = nullptr, *btnPrin = nullptr, *btnUser = nullptr;
    DataGrid *cxGridView = nullptr;

    // The header fields of `spec` on `tab`: the operator's own warehouses
    // where bound, a note of up to 100 characters.
    DocHeaderFields *makeHeader(QWidget *tab, const HeaderSpec &spec);
    // The lines grid `cxGridView` on `lines`; the form sets its columns.
    DataGrid *makeGrid(QWidget *tab, Dataset &lines);
    // The entry bar under `spec` over the grid: adding goods through the
    // form's picker (btnAddOldClick), `modify` for "修改", `reload` after a
    // delete, `print`.
    DocEntryBar *makeEntryBar(DocForm &form, QWidget *tab, Dataset &lines, const EntryBarSpec &spec,
                              std::function<void()> modify, std::function<void()> reload, std::function<void(bool)> print);
};
