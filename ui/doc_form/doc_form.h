#pragma once
// The document-form kit: the frame every document entry form shares
// (receipts first; returns, orders, sales and stock documents reuse it),
// driven by the kind's row of the document kinds registry.
//
//  - three tabs: entry (cxTab1), pending (cxTab2), query (cxTab3); the title
//    label Label1 and the window caption take the entry tab's caption;
//  - the provisional number in `jsn`, drawn from the saved headers, refitted
//    through books/doc_refit.h whenever lines are added and at save;
//  - the document date with its future-date question; a change of date
//    renumbers the operator's lines atomically, No restores date and number;
//  - keys: F5 saves on any tab, F2 by tab (entry: old-product button while
//    enabled; pending: the list's query), Esc closes;
//  - the close question "当前单据还未保存，是否保存？" while the entry grid shows
//    lines: Yes saves and closes whatever the save did, No deletes only the
//    operator's lines of the number, Cancel stays;
//  - the save button enabled again after any failure of a save.
// A form derives from DocForm, builds its tab contents and implements the
// hooks.
#include "ui/form.h"

#include <QDate>

struct DocKind;
class DocHeaderFields;
class DocPartner;
class QDateEdit;
class QLabel;
class QTabWidget;

class DocForm : public HvForm {
    Q_OBJECT
public:
    DocForm(const DocKind &kind, QWidget *parent = nullptr);
    const DocKind &kind() const { return *m_kind; }
    // Another kind for the entry document (one form for two kinds, e.g.
    // damage and overflow): numbers are drawn and lines discarded by it from
    // now on. The form switches only while the entry grid is empty; then
    // kindChanged() runs.
    void setKind(const DocKind &kind);

    // The entry tab's number and date.
    QString docNo() const;
    void setDocNo(const QString &no);
    QString docDate() const; // "yyyy-MM-dd"
    // Sets the date without the change question (new document, opening).
    void setDocDate(const QDate &d);

    // The three tab captions; the title and window caption take the first.
    void setTabCaptions(const QString &entry, const QString &pending, const QString &query);
    int currentTab() const;
    void showTab(int index);

    // Runs the save as F5 does: the button disabled while it runs and
    // enabled again afterwards whatever happened.
    void runSave();

    QTabWidget *cxPage;
    QWidget *cxTab1, *cxTab2, *cxTab3;
    QLabel *Label1, *jsn;
    QDateEdit *dateEdit;  // named by the form ("dateCg")
    QPushButton *btnOK;   // made by the form on its entry tab
    // The kind's partner (ui/doc_form/partner_panel.h); nullptr for a kind
    // without one. The form places its box and button on the entry tab.
    DocPartner *partner = nullptr;
    // The entry tab's header fields (ui/doc_form/header_fields.h), built by
    // the form with the kind's spec.
    DocHeaderFields *header = nullptr;

    // The date for which the current number was drawn.
    QString docDateText;

protected:
    // Hooks of the form.
    virtual int operatorLineCount() const = 0;       // lines the entry grid shows
    virtual void saveDocument() = 0;                 // the save (refusals shown by it)
    virtual void openGridViewData(const QString &no) = 0;
    virtual void tabShown(int index) {}
    virtual void f2OnEntryTab() {}
    virtual void f2OnPendingTab() {}
    virtual void kindChanged() {}
    // The operator's lines of the number go (No on closing).
    virtual void discardOperatorLines(const QString &no);

    void done(int r) override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void dateChanged(const QDate &d);

    const DocKind *m_kind;
    bool m_settingDate = false;
    bool m_closingAsked = false;
};

// The future-date question of a document date; true when the date may stay.
bool confirmDocDate(const QDate &d);
