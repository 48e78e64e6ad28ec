#pragma once
// What an advanced search of a document query hands back ("查询(F5)"): a
// period, a partner text, a warehouse, an operator and a product class.
// The dialogs are masterdata's (masterdata/doc_search.h); a query window
// takes them through a hook.
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct DocSearch {
    QDate from, to;
    QString partner;      // trimmed text
    QString ckSn;         // "" none ("所有仓库")
    QString operatorName; // "" none ("所有操作员")
    QString classSn;      // "" none
};

using DocSearchDialog = std::function<std::optional<DocSearch>(QWidget *parent)>;
