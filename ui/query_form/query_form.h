#pragma once
// The query-window skeleton: the one base of every query and statistics
// window (current stock, document query, summaries, statistics, till
// reports). A window is a kept QueryForm configured from static tables; the
// skeleton owns what they all do alike:
//  - pages: a tab per page (or a single page without tabs), each a DataGrid
//    over the window's own Dataset from a column table (query_columns.h), its
//    stored layout and the column rights applied at activation, a filter row
//    above and a button row below, and room for a side pane (a chart);
//  - filters: the period with the preset menu (a preset runs the query;
//    statements compare half-open bounds), key boxes (dropped characters,
//    "%key%" over the window's columns, bound), warehouse lists with the
//    "所有仓库" rule and the binding condition, a class box and a partner box
//    whose pickers a feature plugs in (the box always shows what the search
//    uses);
//  - activation runs the search of the shown page once (the re-queries of
//    controls the form itself sets are held back), F2 searches the shown
//    page, Esc closes;
//  - export of a grid's shown columns and rows, the list print through our
//    own template, copy of a field to the clipboard; every command does
//    nothing on an empty grid.
#include "base/sql_conn.h"
#include "ui/date_ranges.h"
#include "ui/form.h"
#include "ui/query_form/query_columns.h"

#include <QList>
#include <QPair>
#include <functional>
#include <optional>

class DataGrid;
class Dataset;
class KeyedCombo;
class QBoxLayout;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

// A class chosen in a class tree: its code (gc_sn; "" for the root, which
// filters nothing) and its name.
struct QueryClass {
    QString sn;
    QString name;
};

// The class tree a feature puts into the window's class panel (masterdata's
// read-only ClassTree through queryClassSource()): the widget, the class it
// shows selected, how to put it back on a class, and a signal-like hook the
// skeleton sets to learn of a double click.
struct QueryClassSource {
    QWidget *tree = nullptr;
    std::function<QueryClass()> selected;
    std::function<void(const QString &sn)> select;
    std::function<void(std::function<void()>)> onChosen; // double click on a node
    std::function<void()> reload;                        // read the classes again, root selected
};

// A partner chosen in a picker: code and name (a department "d" + de_sn).
struct QueryPartner {
    QString sn;
    QString name;
};
using QueryPartnerPicker = std::function<std::optional<QueryPartner>(QWidget *parent)>;

class QueryForm : public HvForm {
    Q_OBJECT
public:
    explicit QueryForm(QWidget *parent = nullptr);

    // ---------------------------------------------------------------- pages
    struct Page {
        QWidget *widget = nullptr;
        QHBoxLayout *filters = nullptr; // the filter row above the grid
        QHBoxLayout *buttons = nullptr; // the button row below it
        QSplitter *split = nullptr;     // the grid, and a side pane when set
        DataGrid *grid = nullptr;
        Dataset *dataset = nullptr;
        const QueryColumn *cols = nullptr;
        int colCount = 0;
        QString layoutName;             // stored layout ("kccx"); "" none
        std::function<void()> search;   // the page's query
    };
    // A page named `name` (the tab's object name) with the caption `title`
    // (shown on its tab once there are two pages), a grid named `gridName`
    // over `ds` with the column table. The search is set afterwards.
    Page &addPage(const char *name, const QString &title, const char *gridName, Dataset &ds, const QueryColumn *cols,
                  int colCount, const QString &layoutName = QString());
    template <int N>
    Page &addPage(const char *name, const QString &title, const char *gridName, Dataset &ds,
                  const QueryColumn (&cols)[N], const QString &layoutName = QString())
    {
        return addPage(name, title, gridName, ds, cols, N, layoutName);
    }
    int pageCount() const { return int(m_pages.size()); }
    Page &page(int i) { return *m_pages[i]; }
    int currentPageIndex() const;
    Page &currentPage() { return page(currentPageIndex()); }
    void showPage(int i);
    // The tab widget (object name "cxPage" unless the window renames it).
    QTabWidget *tabs() const { return m_tabs; }
    // Puts a pane (a chart) beside the page's grid.
    void setSidePane(Page &p, QWidget *pane);

    // ---------------------------------------------------------------- searching
    // Runs the page's search unless the form holds searches back; F2 runs the
    // shown page's.
    void search(int page);
    void searchShown() { search(currentPageIndex()); }
    // While a Hold lives the form's own control changes run no query.
    class Hold {
    public:
        explicit Hold(QueryForm *f) : m_f(f) { ++m_f->m_hold; }
        ~Hold() { --m_f->m_hold; }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QueryForm *m_f;
    };
    bool held() const { return m_hold > 0; }
    // A control change that runs a page's query unless held.
    std::function<void()> searchOnChange(int page);

    // ---------------------------------------------------------------- filters
    struct Period {
        QDateEdit *from = nullptr;
        QDateEdit *to = nullptr;
        QToolButton *presets = nullptr;
        DateRange range() const; // the dates as "yyyy-MM-dd", half-open by endExclusive()
        // from and to as "yyyy-MM-dd HH:mm:ss" bounds: [from 00:00:00, day after to 00:00:00)
        QString fromBound() const;
        QString toBoundExclusive() const;
        // Back to the first of this month .. today (a window's activation).
        void resetToThisMonth() const;
    };
    // Two date editors with "至" between and the preset button ("..."), in
    // the row; a preset sets both and runs the page's search. The dates start
    // on the first of this month and today (the window may set others).
    Period addPeriod(Page &p, const char *fromName, const char *toName, const char *presetName,
                     const QString &label = QString());
    // A key box: the dropped characters go as typed; Enter runs the page's search.
    QLineEdit *addKeyBox(Page &p, const char *name, const QString &label = QString());
    // " and (c1 like ? or c2 like ? ...)" with "%key%" bound once per column, the
    // key trimmed and through sqlSafe; nothing for an empty key.
    static void keyCondition(const QString &key, const QStringList &columns, QString &sql, Params &params);

    // Warehouse lists: jxc_ckxx by id, ck_name shown, ck_sn the key.
    enum class AllWarehouses {
        Always,      // "所有仓库" (key "-1") first, whatever the binding
        UnlessBound, // first unless the operator is bound to his warehouses
        Never,
    };
    // True when warehouse binding (cs_cgyh) holds the operator to the
    // warehouses whose ck_asn names him (every role but the administrator's).
    static bool warehouseBound();
    static void fillWarehouses(KeyedCombo &list, AllWarehouses all);
    KeyedCombo *addWarehouseList(Page &p, const char *name, AllWarehouses all, const QString &label = QString());
    // The condition of a chosen warehouse key on `column`: " and col=?" for a
    // warehouse, the binding clause for "-1" or "" when bound, nothing else.
    static void warehouseCondition(const QString &key, const QString &column, QString &sql, Params &params);

    // The class box of a page: shows "所有类别" (or `rootText`) at the root;
    // a click opens the class panel, whose "确定" or double click chooses the
    // class, hides the panel and runs the page's search; "退出" hides it and
    // puts the tree back on the class the box shows. Without a class source
    // the box stays on the root.
    struct ClassBox {
        QLineEdit *box = nullptr;
        QueryClass chosen; // what the search uses
        QString rootText;
        int page = 0;
    };
    ClassBox &addClassBox(Page &p, const char *name, const QString &label = QString(),
                          const QString &rootText = QStringLiteral("所有类别"));
    void setClassSource(const QueryClassSource &source);
    // Puts every class box back on the root (activation).
    void resetClasses();
    // " and <col> like 'sn%'" bound, for a class below the root.
    static void classCondition(const QueryClass &c, const QString &column, QString &sql, Params &params);
    // The class panel and its buttons (object names "classPanel", "btnClassOK", "btnClassExit").
    QWidget *classPanel() const { return m_classPanel; }
    void openClassPanel(ClassBox &box);
    void chooseClass();   // "确定"
    void closeClassPanel(); // "退出"

    // The partner box of a page: read-only, shows the chosen partner's name;
    // its button asks the picker; the clear button drops the partner.
    struct PartnerBox {
        QLineEdit *box = nullptr;
        QToolButton *pick = nullptr;
        QueryPartner chosen;
    };
    PartnerBox &addPartnerBox(Page &p, const char *name, const char *pickName, const QString &label = QString());
    void setPartnerPicker(QueryPartnerPicker picker) { m_partnerPicker = std::move(picker); }
    void setPartner(PartnerBox &b, const QueryPartner &partner);
    void pickPartner(PartnerBox &b);

    // ---------------------------------------------------------------- commands
    // Asks for a file and writes the grid's shown columns and rows (.xlsx and
    // .xls, or .xls only); nothing on an empty grid.
    void exportGrid(DataGrid *grid, bool xlsOnly);
    // The list printout: `templateFile` from the report folder, the grids'
    // shown rows under the report's dataset names, the variables date1/date2
    // (from the period, when given), title, ckName and the company's, plain
    // texts. A missing template is named in a box and nothing previews;
    // nothing happens when the first grid is empty. True when previewed.
    struct ListPrint {
        QString templateFile;
        QList<QPair<QString, DataGrid *>> datasets;
        const Period *period = nullptr;
        QString title;
        QString ckName;
        QList<QPair<QString, QString>> vars; // further variables
    };
    bool printList(const ListPrint &print);
    // Copies the current row's field to the clipboard; nothing on an empty grid.
    static void copyField(DataGrid *grid, const QString &field);
    // A button of the page's button row.
    QPushButton *addPageButton(Page &p, const char *name, const QString &caption, std::function<void()> run);

protected:
    // What a window resets on every activation before the search (lists,
    // dates, boxes), run while searches are held back.
    virtual void activate() {}
    // The window's own visibility rules, after the stored layouts and the
    // column rights (a parameter that hides 帐面库存).
    virtual void applyRules() {}
    // After the activation's search (a hint, a focus).
    virtual void activated() {}
    void FormActivate() final;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void FormClose() override;

    QVBoxLayout *m_lay = nullptr;

private:
    void placeClassPanel();
    // The page's filter lists keep the width of their longest entry.
    void fitFilterLists(Page &p);
    QList<Page *> m_pages;
    QList<ClassBox *> m_classBoxes;
    QList<PartnerBox *> m_partnerBoxes;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_classPanel = nullptr;
    QueryClassSource m_classSource;
    ClassBox *m_openClass = nullptr;
    QueryPartnerPicker m_partnerPicker;
    int m_hold = 0;
};
