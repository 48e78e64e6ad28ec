/*
 * Lays a field out beside an optional button, with the field taking the spare width.
 */
#include "ui/doc_form/field_pair.h"

#include <QHBoxLayout>
#include <QWidget>

QHBoxLayout *fieldPair(QWidget *field, QWidget *button)
{
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(field, 1);
    if (button) h->addWidget(button);
    return h;
}
