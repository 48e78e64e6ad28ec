#pragma once
// The two pages and the result grid the auxiliary-unit, price and location
// import dialogs share, and the small pieces they build their pages from.
#include "masterdata/small_imports.h"
#include "ui/form.h"

class DataGrid;
class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class SmallImportDialog : public HvForm {
    Q_OBJECT
public:
    int page() const;
    SmallImportCounts counts() const { return m_counts; }

    QStackedWidget *pages;
    DataGrid *grid;
    QPushButton *btnNext, *btnPrior;

    // Shows the second page with the operator's result lines.
    void showResults();

protected:
    SmallImportDialog(const QString &objectName, const QString &caption, const QString &note, QWidget *parent);
    void FormClose() override;
    // Asks for the workbook; empty when cancelled.
    QString askFile();
    virtual QString resultSql() const = 0;
    QWidget *page1, *page2;
    SmallImportCounts m_counts;
};

// The legend of the result flags (importable: with the "1" line).
void addImportLegend(QWidget *page, QVBoxLayout *v, bool importable);
// A right-aligned button row at the bottom of a page.
QHBoxLayout *importButtonRow(QWidget *page);
