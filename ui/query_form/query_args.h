#pragma once
// Typed arguments the query windows hand each other through the form
// registry (ui/form_registry.h), as QVariant::fromValue(...).
#include <QMetaType>
#include <QString>

// One product: the movement detail of a product opened from the current
// stock (TF_Jxcmx: exact search on the code, caption with the name), the
// single-product batch check.
struct ProductArg {
    QString sn;
    QString name;
};
Q_DECLARE_METATYPE(ProductArg)
