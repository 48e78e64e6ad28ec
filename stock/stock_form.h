#pragma once
// The save of the stock document forms (transfer, damage and overflow,
// stocktake): the form's refusal shown and nothing written; the form's
// checks before the question (a Refusal raised there is shown); the
// question in the form's words by whether the save audits at once; the
// write, a refusal of its audit shown as a notice, a Refusal shown.
#include "stock/stock_docs.h"

#include <QString>
#include <functional>

class DataGrid;
class Dataset;
class DocEntryBar;
class DocForm;
class DocHeaderFields;
class KeyedCombo;
class QLineEdit;
class QPushButton;
class QWidget;
struct DocKind;
struct EntryBarSpec;

namespace stockform {

// The controls a stock document form names on its entry tab, taken from
// the kit's header fields and entry bar.
struct EntryControls {
    KeyedCombo *comCk = nullptr, *comUser = nullptr;
    QLineEdit *tnote = nullptr;
    QWidget *RzGroupBox_Btns = nullptr;
    QPushButton *btnAddOld = nullptr, *btnModi = nullptr, *btnDel = nullptr, *btnPrin = nullptr, *btnUser = nullptr;
    DataGrid *cxGridView = nullptr;

    // The kind's header fields on `tab`: the operator's own warehouses where
    // bound, a note of up to 100 characters.
    DocHeaderFields *makeHeader(QWidget *tab, const DocKind &kind);
    // The lines grid `cxGridView` on `lines`; the form sets its columns.
    DataGrid *makeGrid(QWidget *tab, Dataset &lines);
    // The entry bar under `spec` over the grid: adding goods through the
    // form's picker, `modify` for "修改", `reload` after a delete, `print`.
    DocEntryBar *makeEntryBar(DocForm &form, QWidget *tab, Dataset &lines, const EntryBarSpec &spec,
                              std::function<void()> modify, std::function<void()> reload, std::function<void(bool)> print);
};

// The entry document's header as its header fields show it: number, date,
// warehouse, handler and note (a transfer adds its receiving warehouse).
stockdocs::Head entryHead(const DocForm &form);

struct SaveTexts {
    QString audit;   // the question when the save audits at once
    QString pending; // when it leaves the document pending
};

// True when the document was written (the form starts a new one).
bool save(const QString &refusal, const SaveTexts &texts, const std::function<QString()> &write,
          const std::function<bool()> &before = {});

} // namespace stockform
