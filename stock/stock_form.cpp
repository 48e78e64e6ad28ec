#include "stock/stock_form.h"
#include "base/refusal.h"
#include "stock/stock_docs.h"
#include "ui/msg_box.h"

namespace stockform {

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
