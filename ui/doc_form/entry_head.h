#pragma once
// What every trade document's save reads from the entry tab, written into
// the kind's own header record (a receipt's, an order's, a return's, a
// sale's): number, date, partner, warehouse and handler, as the form shows
// them. A record names its partner ghsSn/ghsName (suppliers) or
// khSn/khName (customers).
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"

template <class H>
void fillEntryHead(const DocForm &form, H &h)
{
    h.docNo = form.docNo();
    h.date = form.docDate();
    if constexpr (requires { h.ghsSn; }) {
        h.ghsSn = form.partner->code();
        h.ghsName = form.partner->name();
    } else {
        h.khSn = form.partner->code();
        h.khName = form.partner->name();
    }
    h.ckSn = form.header->warehouseSn();
    h.ckName = form.header->warehouseName();
    h.uSn = form.header->handlerSn();
    h.uName = form.header->handlerName();
}
