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
//    enabled with the entry right; pending: the list's query), Esc closes;
//  - the kind's goods picker ("老商品添加" and the pending tab's added
//    lines) on the entry or a pending document; showing the entry tab again
//    reloads its lines;
//  - the kit's pending and query tabs, wired the same way in every form;
//  - the close question "当前单据还未保存，是否保存？" while the entry grid shows
//    lines: Yes saves and closes whatever the save did, No deletes only the
//    operator's lines of the number, Cancel stays;
//  - the save button enabled again after any failure of a save;
//  - the save frame: the form's refusal shown and nothing written, the
//    kind's own questions (stock, prepayment) through the prompter, the
//    question in the form's words by whether the save audits, the write
//    (a Refusal shown), the number it went under shown, with the audit the
//    date check (verifyDjDate) and the kind's audit (auditDoc,
//    engine/audit.h; its questions were asked before), the stored document
//    printed with cs_cs016, then a new document. Every question comes
//    before the write and none inside a transaction; the write and the
//    audit make their checks again inside their own;
//  - the print frame: the style picker where the kind has one, the kind's
//    template and lines, the header variables of a stored document or the
//    form's own for the entry tab, the printer question, the batch guard;
//  - the kind may change while the entry tab holds no lines (one form for
//    two kinds): number, tables and captions follow.
// A form derives from DocForm, builds its tab contents and implements the
// hooks.
#include "ui/doc_form/line_editor.h"
#include "ui/form.h"

#include <QDate>
#include <QVariantMap>
#include <functional>
#include <optional>

struct DocKind;
struct DocTabHooks;
struct EntryBarSpec;
class DocTabSet;
struct PendingDoc;
struct PickTarget;
struct LineColumn;
struct LineVisibility;
class DataGrid;
class Dataset;
class DocGoodsPicker;
class DocPendingTab;
class DocQueryTab;
class DocOrderQueryTab;
class DocHeaderFields;
class DocEntryBar;
class DocPartner;
class Report;
class QDateEdit;
class QLabel;
class QTabWidget;

class QBoxLayout;
class Prompter;

class DocForm : public HvForm {
    Q_OBJECT
public:
    DocForm(const DocKind &kind, QWidget *parent = nullptr);
    ~DocForm() override;
    const DocKind &kind() const { return *m_kind; }
    // Another kind for the entry document (one form for two kinds, e.g.
    // damage and overflow) while the entry tab shows no lines: numbers are
    // drawn and lines discarded by it from now on; a new provisional number
    // of the kind, then kindChanged(). False (nothing changes) while lines
    // are shown.
    bool setKind(const DocKind &kind);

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
    // A form's own tab after the query tab (index 3, 4 ...); F2 there runs
    // f2OnFormTab(index), and showing it tabShown(index).
    QWidget *addFormTab(const char *objectName, const QString &caption);

    // The kit's tabs of the form's kind, made once by the form's
    // constructor: the pending tab in cxTab2, the query tab (or an order
    // kind's order query tab) in cxTab3. Each fills its tab, its "退出"
    // closes the form, the partner's filter picker serves the pending and
    // query tabs, showing a tab activates it before tabShown(), F2 searches
    // the pending tab (and an order query tab), and a hand-off of the query
    // tab closes the form and becomes its result (handOff()).
    // `onAllPartners`: what the filter picker's "查询全部…" does while the
    // query tab's filter is shown (default: the pending tab's "all" text).
    DocPendingTab *addPendingTab();
    DocQueryTab *addQueryTab(std::function<void()> onAllPartners = {});
    DocOrderQueryTab *addOrderQueryTab();
    // The pending and query tabs take one set of hooks; a preview or a
    // continuous print left empty is the form's (previewStored, printStored).
    void setDocTabHooks(DocTabHooks hooks);
    // Hooks by kind, for a form holding tabs of two kinds (DocTabSet::setHooks),
    // taken as given: an empty preview or continuous print is the tab's own.
    void setDocTabHooks(const std::function<DocTabHooks(const DocKind *kind)> &hooksOf);
    // The form's pending and query tabs (ui/doc_form/doc_tab_set.h): a form
    // of two kinds adds its further tabs there.
    DocTabSet *docTabs() const { return m_tabs; }
    // At activation: the tabs' rights and column visibility, the query's
    // period back to this month, the last hand-off forgotten.
    void activateDocTabs();
    // The query tab's hand-offs of the last showing ("returnWhole" -> number).
    QVariantMap handOff() const { return m_handOff; }

    // The form's frame: object name, the date box "dateCg", the size, the
    // font size, the title Label1 above the tabs.
    void layOutFrame(const char *objectName, int width, int height);
    // The entry tab's lines grid `cxGridView` on `lines`: the kind's entry
    // columns and visibility, or the form's own. With `apply` the in-place
    // edits write through it (its text a refusal shown, "" written); after
    // each the lines are read again, the line edited current, then `after`.
    using LineEditFn = std::function<QString(qint64 id, const QString &key, const QString &typed)>;
    DataGrid *makeEntryGrid(Dataset &lines, LineEditFn apply = {}, std::function<void()> after = {});
    DataGrid *makeEntryGrid(Dataset &lines, const LineColumn *cols, int n, const LineVisibility &vis, LineEditFn apply = {},
                            std::function<void()> after = {});
    // The grid makeEntryGrid made (nullptr before).
    DataGrid *entryGrid() const { return m_entryGrid; }
    // The entry document's payable (docs::payable of the kind) in the
    // header; the paid amount follows it where the operator does not type
    // it (purchase kinds cs_cgje, sales kinds cs_xsje "0").
    void showPayable();

    // The entry grid's current line of `lines` for the kind's line editor:
    // the entry document's number, date, warehouse, partner and handler;
    // nothing on an empty grid.
    std::optional<LineTarget> entryLineTarget(const Dataset &lines) const;
    // After the editor: the entry lines read again, the line edited current.
    void reloadEntryAt(Dataset &lines, qint64 lineId);

    // "老商品添加": nothing when the form refuses (pickRefused()), else the
    // kind's picker on the entry document (number, date, warehouse, the
    // supplier or customer and the handler), the number the lines went
    // under taken, then goodsPicked().
    void btnAddOldClick();
    // "新商品添加": a product added through "TF_Spxxgl_Add" (argument
    // `source`), then `edit(target)`, the kind's line editor on it as a new
    // line of the entry document, giving the number its line went under
    // ("" nothing written); that number taken and the lines reloaded.
    void addNewProductLine(const QString &source, const std::function<QString(const LineTarget &)> &edit);
    // The pending tab's "新增商品": the kind's picker on pending document
    // `d` (its number, date, warehouse and partner); true when lines were
    // added.
    bool addPendingGoods(const PendingDoc &d);
    // The kind's goods picker made by makePicker(), kept with the form.
    DocGoodsPicker &picker();
    template <class P> P &pickerAs() { return static_cast<P &>(picker()); }

    // Runs the save as F5 does: the button disabled while it runs and
    // enabled again afterwards whatever happened.
    void runSave();
    // The entry tab's bottom row: "保存(F5)" (btnOK, runs the save) and
    // "退出(Esc)" (closes the form), which it returns.
    QPushButton *addSaveRow(QBoxLayout *entryLayout);
    // The entry tab's commands (ui/doc_form/entry_bar.h) on the entry grid
    // and its lines, made as `entry`: "修改" runs btnModiClick(), a delete
    // or an import reads the lines again, the print is printEntry(). With
    // `entryLayout` the buttons, the grid (stretched) and the barcode panel
    // stack in it.
    DocEntryBar *makeEntryBar(DataGrid *grid, Dataset &lines, const EntryBarSpec &spec, QBoxLayout *entryLayout = nullptr);
    // "修改": the kind's line editor on the entry grid's current line.
    virtual void btnModiClick() {}

    // Prepares the kind's report for document `no`: flag "1" the entry
    // tab's document, "2" a stored document; both take the kind's header
    // variables by the same rules (printing/print_vars.h), the entry's from
    // the header fields and partner as the save writes them, then
    // formPrintVars. The style picker first where
    // the kind has one, not while a batch prints. False when the template
    // cannot be loaded (shown).
    bool preparePrint(Report &rep, const QString &no, const QString &flag);
    // The entry tab's print: the preview, or the printer question and the
    // print; nothing without lines.
    void printEntry(bool preview);
    // A stored document previewed ("查看单据").
    void previewStored(const QString &no);
    // Stored documents printed one after the other without preview; the
    // form's activation is held meanwhile (batchPrinting()).
    void printStored(const QStringList &numbers);
    bool batchPrinting() const { return m_batchPrinting; }

    QTabWidget *cxPage;
    QWidget *cxTab1, *cxTab2, *cxTab3;
    QLabel *Label1, *jsn;
    QDateEdit *dateEdit;  // named by the form ("dateCg")
    QPushButton *btnOK;   // made by the form on its entry tab
    // The kind's partner (ui/doc_form/partner_panel.h); nullptr for a kind
    // without one. The form places its box and button on the entry tab.
    DocPartner *partner = nullptr;
    // The entry tab's commands and barcode panel (ui/doc_form/entry_bar.h),
    // built by the form.
    DocEntryBar *entry = nullptr;
    // The entry tab's header fields (ui/doc_form/header_fields.h), built by
    // the form with the kind's spec.
    DocHeaderFields *header = nullptr;

    // The date for which the current number was drawn.
    QString docDateText;

protected:
    // Hooks of the form.
    virtual int operatorLineCount() const = 0;       // lines the entry grid shows
    virtual void openGridViewData(const QString &no) = 0;
    // The save (F5); default: the save frame over the hooks below.
    virtual void saveDocument();
    // The first refusal of a save in the kind's order ("" to go on).
    virtual QString saveRefusal() { return QString(); }
    // True when a save audits at once; default cs_shdj.
    virtual bool auditOnSave() const;
    // The kind's questions before the save's own (the stock of the goods
    // that leave, a customer's prepayment ...), asked through `ask` before
    // anything is written, `audit` as the save will: false when one was
    // answered No (nothing is written); a Refusal raised is shown. The write
    // and the audit check again what they must inside their transactions.
    virtual bool askBeforeSave(bool audit, Prompter &ask) { return true; }
    // The save's question in the kind's words.
    virtual QString saveQuestion(bool audit) const { return QString(); }
    // Writes the document as pending; its number and header row. A Refusal
    // raised is shown and the entry stays as it is; no number: nothing was
    // written. A kind whose write audits by itself (`audited`) skips the
    // frame's audit and gives its refusal back as `notice`, shown.
    struct Written {
        QString no;
        qint64 headerId = 0;
        bool audited = false;
        QString notice;
    };
    virtual Written writeDocument() { return {}; }
    // True when a save prints the stored document at once; default cs_cs016.
    virtual bool printOnSave() const;
    // A new document on the entry tab (after a save, at activation).
    virtual void newDocument() {}
    // A fresh entry tab: saving enabled, the entry tab shown, the header
    // and the partner at their defaults, the date newEntryDate() gives, a
    // provisional number of the kind for that date, the operator's lines
    // under it read, the line buttons by those lines, then entryOpened().
    void initTab();
    // The date a fresh entry takes; an invalid date keeps the shown one.
    // Default: today with cs_djrq "0" or before any date was drawn, else
    // the date the entry shows.
    virtual QDate newEntryDate() const;
    // After initTab: what the form adds to a fresh entry.
    virtual void entryOpened() {}
    // What a print with flag "1" adds to the kind's header variables.
    virtual void formPrintVars(Report &rep) {}
    // After setKind: captions, grids and lists of the new kind.
    virtual void kindChanged() {}
    // A tab shown; default: the entry tab's lines reloaded.
    virtual void tabShown(int index);
    // Default: "老商品添加" while its button is enabled and the operator
    // holds the entry right.
    virtual void f2OnEntryTab();
    // The kind's goods picker, new; keepsPicker() false: one for each pick
    // (a picker bound to a kind the form may change).
    virtual DocGoodsPicker *makePicker() { return nullptr; }
    virtual bool keepsPicker() const { return true; }
    // True (its message shown) when "老商品添加" may not pick now; default:
    // refused without warehouses ("请添加仓库信息！", warehouseMissing()).
    virtual bool pickRefused() { return warehouseMissing(); }
    bool warehouseMissing() const;
    // The entry document as the picker's target; default: number, date,
    // the header's warehouse and handler, the partner of a supplier or
    // customer kind.
    virtual PickTarget pickTarget() const;
    // Pending document `d` as the target: its number, date, warehouse and
    // partner, saved (no refit), the entry tab's handler.
    PickTarget pendingPickTarget(const PendingDoc &d) const;
    // Runs the picker on the target; the number the lines went under ("" none).
    virtual QString runPicker(DocGoodsPicker &p, const PickTarget &t);
    // After "老商品添加" (the number already taken); default: the lines
    // reloaded.
    virtual void goodsPicked(const QString &no);
    virtual void f2OnPendingTab();
    virtual void f2OnQueryTab();
    virtual void f2OnFormTab(int index) {}
    // The operator's lines of the number go (No on closing).
    virtual void discardOperatorLines(const QString &no);

    void done(int r) override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void dateChanged(const QDate &d);
    void activateShownTab(int index);

    const DocKind *m_kind;
    bool m_batchPrinting = false;
    bool m_settingDate = false;
    bool m_closingAsked = false;
    DocTabSet *m_tabs;
    DocPendingTab *m_pendingTab = nullptr;
    DocQueryTab *m_queryTab = nullptr;
    DocOrderQueryTab *m_orderQueryTab = nullptr;
    QVariantMap m_handOff;
    DocGoodsPicker *m_picker = nullptr;
    DataGrid *m_entryGrid = nullptr;
    // The picker of one pick: the kept one, or one made for it.
    QString pickWith(const PickTarget &t);
};

// The future-date question of a document date; true when the date may stay.
bool confirmDocDate(const QDate &d);
// The print-style picker's key of a kind whose style is chosen before each
// print ("cgjh" receipts with cs_cs011, "spxs" sales with cs_cs010), ""
// for none.
QString printStyleOf(const DocKind &kind);
