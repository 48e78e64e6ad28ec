#pragma once
// The eight movement statistics windows as data: one row per window of what
// sets it apart (kinds, partner side, labels, keys, columns and footers,
// price rules, kind menu, document prefixes, templates, views, lists). The
// one window class (stats_form.h) reads nothing else.
#include "masterdata/partners.h"
#include "ui/query_form/query_columns.h"

// The second view beside the document rows (单据表 / 汇总表).
enum class StatsSummary { None, ShipmentCost, SalesMargin };
// The list printout's title variable.
enum class StatsTitle { None, Caption, Partner };

struct StatsKindItem {
    const char *name;    // action's object name
    const char *caption; // UTF-8
    const char *flag;    // gl_flag; "" every row
};

struct StatsWindowFacts {
    const char *form;       // registry name ("TF_Rktj")
    const char *objectName; // "F_Rktj"
    const char *caption;    // UTF-8
    // Kinds (comma lists) with a trading partner and with a department.
    const char *tradeKinds;
    const char *deptKinds;
    PartnerKind side;
    bool departments;        // the partner list holds departments ("d" + de_sn)
    const char *partnerLabel;
    bool classBox;
    const char *classRoot;   // the class box's text at the root ("所有类别" or "")
    const char *keyLabel;
    const char *keyColumns;  // '|' list of columns or expressions of the rows' statement
    bool needProduct;        // rows of products that still exist only
    const char *needCustomerFor; // kinds listed only while their customer exists
    bool latestFirst;        // latest posted first instead of date descending
    bool warehouseList;      // comCk
    bool handlerList;        // comUser
    const QueryColumn *cols;
    int colCount;
    StatsSummary summary;
    const QueryColumn *sumCols;
    int sumColCount;
    const StatsKindItem *kindItems;
    int kindItemCount;
    const char *prefixes;    // comma list of the numbers' prefixes previewed
    ColRight printRight;     // 打印 enabled
    const char *listTemplate, *listDataset;
    const char *sumTemplate, *sumDataset;
    StatsTitle title;
    bool statement;          // the printout names the partner and its contacts
    bool xlsOnly;            // export offers .xls only
    // Parameter rules over rights: 折扣 (gl_dzl) by cs_jhzk, the tax columns by
    // cs_hs with this price kind ("xs"/"cj"); null where the window has none.
    const char *taxKind;
};

const StatsWindowFacts *statsWindows();
int statsWindowCount();
const StatsWindowFacts *statsWindow(const QString &form);
