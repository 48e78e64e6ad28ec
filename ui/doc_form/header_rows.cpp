/*
 * Returns new unparented row layouts holding the header kit's existing handler and note widgets;
 * the layout the caller adds each row to takes ownership.
 */
#include "ui/doc_form/header_rows.h"
#include "ui/doc_form/header_fields.h"
#include "ui/keyed_combo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

QHBoxLayout *handlerRow(const DocHeaderFields &header)
{
    auto *row = new QHBoxLayout;
    row->addWidget(header.comUser);
    row->addWidget(header.btnUser);
    return row;
}

QHBoxLayout *noteRow(const DocHeaderFields &header)
{
    auto *row = new QHBoxLayout;
    row->addWidget(header.tnote);
    if (header.btnNote) row->addWidget(header.btnNote);
    return row;
}
