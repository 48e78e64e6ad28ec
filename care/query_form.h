#pragma once
// The frame the maintenance and service record queries share: the period
// with its preset menu, the key, the worker, the detail and summary views,
// edit and delete of a detail row, export and printing of the visible view.
#include "care/care_queries.h"
#include "ui/dataset.h"
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class QDateEdit;
class QHBoxLayout;
class QStackedWidget;

class CareQueryForm : public HvForm {
    Q_OBJECT
public:
    explicit CareQueryForm(QWidget *parent = nullptr);
    ~CareQueryForm() override;

    void btnSearch2Click();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_Export2Click();
    void btn_Prin2Click();
    // Sets the period to the preset of that caption and searches.
    void applyPreset(const QString &caption);
    CareQuery currentQuery() const;
    DataGrid *visibleGrid() const;

    QDateEdit *tdate21, *tdate22;
    QLineEdit *tkey;
    KeyedCombo *comAzg;
    QPushButton *btnMenu, *btnSearch2, *btn_Modi, *btn_Dele, *btn_Export2, *btn_Prin2, *btn_Exit2;
    QStackedWidget *views;
    DataGrid *gridMx, *gridHz;
    Dataset Q_Yhdj{QStringLiteral("Q_Yhdj")}, Q_Yhhz{QStringLiteral("Q_Yhhz")};

protected:
    QHBoxLayout *placeRow; // the form's place filter and view choice
    virtual bool summaryView() const = 0;
    virtual QString placeKey() const = 0;
    virtual void search(bool summary, const CareQuery &q) = 0;
    virtual void editCurrent() = 0;
    virtual QString deleteQuestion() const = 0;
    virtual QString recordTable() const = 0;
    virtual bool exportXlsOnly() const = 0; // the export offers .xls only
    virtual QString templateName(bool summary) const = 0;
    // Dates from the first of this month to today, key cleared, every worker.
    void resetFilters();
    void showView(bool summary);
};
