#pragma once
// The header and date edit of a saved sale or sales return ("修改开单日期"),
// pending (the pending tabs of the sales and return forms) or audited (the
// sales document query), on the kit's header editor
// (ui/doc_form/header_edit_form.h): the kind and state come from the number.
#include "ui/doc_form/header_edit_form.h"

class TF_ModiDateXs : public DocHeaderEditForm {
    Q_OBJECT
public:
    explicit TF_ModiDateXs(const QString &no, QWidget *parent = nullptr);
    // Shows the dialog for the number; the number written.
    static std::optional<QString> edit(QWidget *parent, const QString &no);
};
