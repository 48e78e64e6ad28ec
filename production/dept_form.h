#pragma once
// What the requisition form TF_Bmly, the department return form TF_Bmth and
// the production receipt and return form TF_Scrk share, on the
// document-form kit: the entry tab (warehouse locked while
// lines exist, the department through the kit's department panel, every
// active staff member as handler, the total of the document's own lines,
// the note), the save with the kind's refusals, questions and audit, the
// entry print with the screen's variables, and the kit's pending and query
// tabs with the kind's picker and line editor. Each form adds its fourth tab
// and its own entry paths.
#include "production/dept_docs.h"
#include "ui/dataset.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/entry_controls.h"
#include "ui/doc_form/doc_tabs.h"

class DataGrid;
struct LineColumn;
class QDateEdit;
class DocPendingTab;
class DocQueryTab;
class KeyedCombo;
class QLineEdit;
class QVBoxLayout;

class DeptDocForm : public DocForm, public DocEntryControls {
    Q_OBJECT
    // The entry grid's columns by kind.
    const LineColumn *m_cols;
    int m_colCount;

public:
    // `entryRight`: the xsgl position of entering lines.
    DeptDocForm(const DocKind &kind, int entryRight, QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    void setButtons();
    void initTab();
    // The department of the entry document.
    QString deptSn() const;
    QString deptName() const;

    QLineEdit *tBmmc, *tsfje;
    QPushButton *btnBm, *btnCancel;
    DocPendingTab *pendingTab;
    DocQueryTab *queryTab;
    Dataset qBmlysp{QStringLiteral("Q_Bmlysp")};

    // The form's own search tab after the query tab (addSearchTab): the
    // period with its preset menu, the department filter with the
    // department picker, the key, and 查询(F2) running btnSearch4Click().
    QWidget *cxTab4 = nullptr;
    QDateEdit *tdate41 = nullptr, *tdate42 = nullptr;
    QLineEdit *tKey4 = nullptr, *tBmmc4 = nullptr;
    QPushButton *btnMenu4 = nullptr, *btnBm3 = nullptr, *btnSearch4 = nullptr;
    virtual void btnSearch4Click() {}

protected:
    int operatorLineCount() const override;
    void openGridViewData(const QString &no) override;
    QString saveRefusal() override;
    bool auditOnSave() const override;
    bool askBeforeSave(bool audit, Prompter &ask) override;
    QString saveQuestion(bool audit) const override;
    Written writeDocument() override;
    bool printOnSave() const override { return false; }
    void newDocument() override { initTab(); }
    void tabShown(int index) override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    // The form's entry paths and editors.
    virtual void btnModiClick() = 0;
    virtual bool addPendingLines(const PendingDoc &d) { return addPendingGoods(d); }
    virtual bool modifyPendingLine(const PendingDoc &d, qint64 lineId) = 0;
    // The form's fourth tab shown, and its own activation steps.
    virtual void formTabShown() {}
    virtual void activated() {}

    // The entry tab's layout, for the form's own controls (after the grid).
    QVBoxLayout *entryLayout = nullptr;
    // Lines of the entry document loaded for the operator: the number is
    // kept, the department too.
    void reloadEntry();
    // The entry document's header as the save reads it.
    deptdocs::Head entryHead() const;

    struct SearchTabLook {
        const char *tab, *dates, *department, *key;
        bool keyFirst; // the key before the department
    };
    // Builds the search tab's filter row; returns the tab's layout, for its
    // grids and buttons.
    QVBoxLayout *addSearchTab(const SearchTabLook &look);
    // The search's first values: the period (from, the day after the last)
    // and the key as "%key%" `keys` times.
    Params searchParams(int keys) const;
    // The search narrowed to the operator's own warehouses (e.ck_asn) and to
    // the department typed (c.de_name).
    void narrowSearch(QString &sql, Params &ps) const;
    // The filters of a new showing: this month, no key, no department.
    void resetSearchTab();
    // Activation is skipped once after the entry print's printer question.
    bool m_skipActivation = false;

private:
    void buildEntryTab();
    void setTabHooks();
};
