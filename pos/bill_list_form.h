#pragma once
// What the held-bill recall and the receipt reprint share: a date range, the
// list of bills it finds and the lines of the current bill.
#include "pos/held_bills.h"
#include "ui/form.h"

class DataGrid;
class QBoxLayout;
class QDateEdit;
class QLabel;

class BillListForm : public HvForm {
    Q_OBJECT
public:
    void FormActivate() override;
    void btnSearch2Click();
    void setDjList();
    // The number of the current bill, "" when there is none.
    QString currentDjh() const;

    QDateEdit *tdate1, *tdate2;
    QLabel *Label1;
    DataGrid *cxGrid, *cxGrid2;

protected:
    // headSet, lineSet: the data module's datasets of the two grids.
    BillListForm(const char *headSet, const char *lineSet, QWidget *parent);
    // The bills of the range.
    virtual pos::Query listQuery(const QString &from, const QString &to) const = 0;
    // Lays out the search row, the bill grid, the label and the line grid;
    // the caller adds its own controls to the search row and its buttons after.
    QBoxLayout *searchRow() const { return m_search; }
    QBoxLayout *mainLayout() const { return m_lay; }

private:
    QString m_headSet, m_lineSet;
    QBoxLayout *m_lay, *m_search;
};
