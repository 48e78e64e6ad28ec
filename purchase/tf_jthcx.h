#pragma once
// The purchase query ("进退货查询"): audited receipts and returns together
// on the kit's pair query window (ui/doc_form/pair_query_form.h): three
// views, presets, exports, list prints, cancel one or all, the kind filter
// (reset at every opening), the advanced filter (kept between openings),
// continuous printing, payment against a document, the header edit and
// the whole return of a receipt, which is handed back to the return form
// that opened the query. The statements are in purchase/purchase_query.h.
#include "purchase/purchase_query.h"
#include "ui/doc_form/pair_query_form.h"

class TF_Jthcx : public DocPairQueryForm {
    Q_OBJECT
public:
    explicit TF_Jthcx(QWidget *parent = nullptr);

    // "", "cj", "ct", "qk"
    QString type() const { return currentType(); }

    // Shows the query for the return form; the receipt to return whole.
    static std::optional<QString> pickWholeReturn(QWidget *parent);
    // True while a query is showing.
    static bool isShowing();
};
