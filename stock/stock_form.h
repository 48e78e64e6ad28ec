#pragma once
// The save of the stock document forms (transfer, damage and overflow,
// stocktake): the form's refusal shown and nothing written; the form's
// checks before the question (a Refusal raised there is shown); the
// question in the form's words by whether the save audits at once; the
// write, a refusal of its audit shown as a notice, a Refusal shown.
#include "stock/stock_docs.h"

#include <QString>
#include <functional>
#include <initializer_list>

class DocForm;
class DocHeaderFields;
class QBoxLayout;
class QDialog;
class QPushButton;
class QGridLayout;
class QLayout;
class QWidget;

namespace stockform {

// A conditions dialog's closing row under `lay`: 确定(F5) `btnOK` accepting
// and 退出(Esc) `btnExit` rejecting `dlg`, to the right.
void addOkExitRow(QDialog &dlg, QBoxLayout *lay, QPushButton *&btnOK, QPushButton *&btnExit);

// One caption and its field (a widget, or a layout such as handlerRow's)
// of an entry tab's header grid.
struct HeadCell {
    const char *caption;
    QWidget *field = nullptr;
    QLayout *row = nullptr;
};
// The header grid on `tab`: the rows of caption-field pairs, then the note
// row (noteRow) across the grid.
QGridLayout *headGrid(QWidget *tab, const DocHeaderFields &header, std::initializer_list<std::initializer_list<HeadCell>> rows);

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
