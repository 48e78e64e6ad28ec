/*
 * Builds the pieces the stock document forms share: the dialog's closing button row, the header
 * grid, the header read back from a form, and StockDocForm's save hooks. The frame calls
 * askBeforeSave first, which puts the stock question to the operator, and then writeDocument,
 * which saves with a prompter fixed to yes so the question is not asked twice. Both hooks read the
 * header through stockHead.
 */
#include "stock/stock_form.h"
#include "base/clock.h"
#include "base/prompter.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/header_rows.h"
#include "ui/widget_kit.h"

#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace stockform {

// The stretch pushes both buttons to the right; OK accepts and Exit rejects the dialog.
void addOkExitRow(QDialog &dlg, QBoxLayout *lay, QPushButton *&btnOK, QPushButton *&btnExit)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnOK = addButton(&dlg, row, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(&dlg, row, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(row);
    QObject::connect(btnOK, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(btnExit, &QPushButton::clicked, &dlg, &QDialog::reject);
}

// Each cell takes two columns, its caption and then its field, and the field is the layout when
// one is set, otherwise the widget. For example, rows of 2 and 3 cells give width 6, and the note
// then spans columns 1 to 5.
QGridLayout *headGrid(QWidget *tab, const DocHeaderFields &header, std::initializer_list<std::initializer_list<HeadCell>> rows)
{
    auto *head = new QGridLayout;
    int r = 0;
    int width = 0;
    for (const auto &row : rows) {
        int c = 0;
        for (const HeadCell &cell : row) {
            head->addWidget(new QLabel(QString::fromUtf8(cell.caption), tab), r, c++);
            if (cell.row)
                head->addLayout(cell.row, r, c++);
            else
                head->addWidget(cell.field, r, c++);
        }
        width = std::max(width, c);
        ++r;
    }
    head->addWidget(new QLabel(QStringLiteral("备    注："), tab), r, 0);
    head->addLayout(noteRow(header), r, 1, 1, width - 1);
    return head;
}

// Only the fields shown here are read; the receiving warehouse stays empty, so a transfer form has
// to fill it through its own stockHead.
stockdocs::Head entryHead(const DocForm &form)
{
    stockdocs::Head h;
    h.djh = form.docNo();
    h.date = form.docDate();
    h.ckSn = form.header->warehouseSn();
    h.ckName = form.header->warehouseName();
    h.uSn = form.header->handlerSn();
    h.uName = form.header->handlerName();
    h.note = form.header->note();
    return h;
}

} // namespace stockform

stockdocs::Head StockDocForm::stockHead() const { return stockform::entryHead(*this); }

bool StockDocForm::askBeforeSave(bool audit, Prompter &ask)
{
    return stockdocs::saveStockAllows(kind(), stockHead(), audit, ask);
}

DocForm::Written StockDocForm::writeDocument()
{
    // The stock was answered before the save; its audit checks it again in the write.
    FixedAnswer yes(true);
    // The time is the current clock as "HH:mm", and the save's result is marked audited for the
    // frame, with any audit refusal passed on as the notice.
    return stockform::written<Written>(stockdocs::save(kind(), stockHead(), sysNow().toString(QStringLiteral("HH:mm")), yes));
}
