#pragma once
// The header and date edit of a saved purchase receipt or return
// ("修改开单日期"), pending (the pending tabs) or audited (the purchase
// query), on the kit's header editor (ui/doc_form/header_edit_form.h); the
// document's photos follow a new number.
#include "ui/doc_form/header_edit_form.h"

class TF_ModiDateJh : public DocHeaderEditForm {
    Q_OBJECT
public:
    explicit TF_ModiDateJh(const QString &no, QWidget *parent = nullptr);
    // Shows the dialog for the number; the number written.
    static std::optional<QString> edit(QWidget *parent, const QString &no);

protected:
    void afterSave(const QString &from, const QString &to) override;
};
