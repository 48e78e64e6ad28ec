#pragma once
// Typed arguments the query windows hand each other through the form
// registry (ui/form_registry.h), as QVariant::fromValue(...).
#include <QMetaType>
#include <QString>
#include <QVector>

// One product: the movement detail of a product opened from the current
// stock (TF_Jxcmx: exact search on the code, caption with the name).
struct ProductArg {
    QString sn;
    QString name;
};
Q_DECLARE_METATYPE(ProductArg)

// What the summary's 差额核对 hands to the cost difference repair
// (TF_Jxctj_Cehd): the products and amount differences (ceje) of the
// summary's rows, the current row and the summary's start date
// ("yyyy-MM-dd"). The repair answers a bool: true when it ran (the summary
// then searches again).
struct CostDifferenceRows {
    struct Row {
        QString gSn;
        QString gName;
        double difference = 0;
    };
    QVector<Row> rows;
    int current = 0;
    QString from;
};
Q_DECLARE_METATYPE(CostDifferenceRows)
