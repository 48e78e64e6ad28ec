#include "stock/stock_form.h"
#include "base/refusal.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/header_fields.h"
#include "ui/msg_box.h"

namespace stockform {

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
