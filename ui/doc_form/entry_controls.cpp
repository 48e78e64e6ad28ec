/*
 * Creates the header fields, the lines grid and the entry bar for a form, and copies their widget
 * pointers into the struct's public fields so the form can use them by name. makeGrid must run
 * before makeEntryBar, because the bar is built on cxGridView and connects to its signals and
 * popup.
 */
#include "ui/doc_form/entry_controls.h"
#include "books/rights.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/entry_bar.h"

#include <QLineEdit>

DocHeaderFields *DocEntryControls::makeHeader(QWidget *tab, const HeaderSpec &spec)
{
    auto *header = new DocHeaderFields(tab, spec);
    // The header asks boundToWarehouses each time it needs to know whether warehouses are limited
    // to the operator's own.
    header->warehousesBound = [] { return boundToWarehouses(); };
    comCk = header->comCk;
    comUser = header->comUser;
    btnUser = header->btnUser;
    tnote = header->tnote;
    tnote->setMaxLength(100);
    return header;
}

DataGrid *DocEntryControls::makeGrid(QWidget *tab, Dataset &lines)
{
    cxGridView = new DataGrid(tab);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setDataset(&lines);
    return cxGridView;
}

DocEntryBar *DocEntryControls::makeEntryBar(DocForm &form, QWidget *tab, Dataset &lines, const EntryBarSpec &spec,
                                            std::function<void()> modify, std::function<void()> reload,
                                            std::function<void(bool)> print)
{
    auto *entry = new DocEntryBar(&form, tab, cxGridView, lines, spec);
    // This replaces the bar's default addOld with an equivalent call through the form reference.
    entry->addOld = [&form] { form.btnAddOldClick(); };
    entry->modify = std::move(modify);
    // The reload callback becomes the bar's afterDelete, so it runs after each confirmed delete
    // attempt.
    entry->afterDelete = std::move(reload);
    entry->print = std::move(print);
    RzGroupBox_Btns = entry->RzGroupBox_Btns;
    btnAddOld = entry->btnAddOld;
    btnModi = entry->btnModi;
    btnDel = entry->btnDel;
    btnPrin = entry->btnPrin;
    return entry;
}
