#pragma once
// What the stock document forms (transfer, damage and overflow, stocktake)
// share beside the document frame: the conditions dialogs' closing row,
// the header grid, the entry header and the save as the frame takes it,
// and the save hooks of the kinds the stock rules save (StockDocForm).
#include "stock/stock_docs.h"
#include "ui/doc_form/doc_form.h"

#include <QString>
#include <functional>
#include <initializer_list>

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

// A stock document's save as the document frame takes it (DocForm's
// Written): its number and header row, audited by the save itself, the
// audit's refusal as the notice.
template <class Written, class Saved>
Written written(const Saved &s)
{
    Written w;
    w.no = s.djh;
    w.headerId = s.id;
    w.audited = true;
    w.notice = s.notice;
    return w;
}

} // namespace stockform

// A form of a kind the stock rules save (transfer, damage and overflow): the
// stock question through the frame's prompter before anything is written
// (stockdocs::saveStockAllows), then the write, which audits by itself
// (stockdocs::save) with the stock already answered and checks it again in
// its transaction; both on the header stockHead() gives.
class StockDocForm : public DocForm {
    Q_OBJECT
public:
    using DocForm::DocForm;

protected:
    // The entry document's header; default stockform::entryHead.
    virtual stockdocs::Head stockHead() const;
    bool askBeforeSave(bool audit, Prompter &ask) override;
    Written writeDocument() override;
};
