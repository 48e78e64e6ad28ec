#include "stock/stock_form.h"
#include "base/refusal.h"
#include "books/doc_kinds.h"
#include "books/rights.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/msg_box.h"

namespace stockform {

DocHeaderFields *EntryControls::makeHeader(QWidget *tab, const DocKind &kind)
{
    auto *header = new DocHeaderFields(tab, headerSpecOf(kind));
    header->warehousesBound = [] { return boundToWarehouses(); };
    comCk = header->comCk;
    comUser = header->comUser;
    btnUser = header->btnUser;
    tnote = header->tnote;
    tnote->setMaxLength(100);
    return header;
}

DataGrid *EntryControls::makeGrid(QWidget *tab, Dataset &lines)
{
    cxGridView = new DataGrid(tab);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setDataset(&lines);
    return cxGridView;
}

DocEntryBar *EntryControls::makeEntryBar(DocForm &form, QWidget *tab, Dataset &lines, const EntryBarSpec &spec,
                                         std::function<void()> modify, std::function<void()> reload,
                                         std::function<void(bool)> print)
{
    auto *entry = new DocEntryBar(&form, tab, cxGridView, lines, spec);
    entry->addOld = [&form] { form.btnAddOldClick(); };
    entry->modify = std::move(modify);
    entry->afterDelete = std::move(reload);
    entry->print = std::move(print);
    RzGroupBox_Btns = entry->RzGroupBox_Btns;
    btnAddOld = entry->btnAddOld;
    btnModi = entry->btnModi;
    btnDel = entry->btnDel;
    btnPrin = entry->btnPrin;
    return entry;
}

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

bool save(const QString &refusal, const SaveTexts &texts, const std::function<QString()> &write,
          const std::function<bool()> &before)
{
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return false;
    }
    try {
        if (before && !before()) return false;
        if (!Msg::yesNo(stockdocs::auditOnSave() ? texts.audit : texts.pending)) return false;
        const QString notice = write();
        if (!notice.isEmpty()) Msg::info(notice);
    } catch (const Refusal &r) {
        Msg::refused(r);
        return false;
    }
    return true;
}

} // namespace stockform
