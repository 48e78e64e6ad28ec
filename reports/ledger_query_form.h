#pragma once
// What the summary and the movement detail share on the query-window
// skeleton: one page with the period, warehouse list, class box, search
// text and "精确查询", reset on activation (a product handed over becomes an
// exact search), and the list printout of the page.
#include "books/ledger_reports.h"
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class QCheckBox;
class QLineEdit;

class LedgerQueryForm : public QueryForm {
    Q_OBJECT
public:
    // A window whose page shows the dataset `datasetName` in the grid
    // `gridName` with the column table.
    LedgerQueryForm(const QString &caption, const QString &datasetName, const char *gridName, const QueryColumn *cols,
                    int colCount, QWidget *parent = nullptr);
    // The next activation searches exactly for this product code.
    void setProductKey(const QString &gSn) { m_passKey = gSn; }

    Dataset rows;
    Period period;
    KeyedCombo *comCk = nullptr;
    ClassBox *tsplb = nullptr;
    QLineEdit *tkey = nullptr;
    QCheckBox *chkJq = nullptr;

protected:
    // A check box of the filter row.
    QCheckBox *addCheck(const char *name, const QString &text);
    // The filters as the controls show them.
    LedgerFilter ledgerFilter() const;
    // Activation: search text, exact search, period and warehouses back to
    // their start; true when a product was handed over.
    bool resetFilters();
    // The page's list through `templateFile` under `dataset`.
    void printPage(const QString &templateFile, const QString &dataset);

private:
    QString m_passKey;
};

// A check box named as the form names it.
QCheckBox *namedCheckBox(QWidget *parent, const char *name, const QString &text);
