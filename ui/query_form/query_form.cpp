/*
 * Builds the skeleton of the query windows: tabbed pages, each with a row of filter controls, a
 * grid in a splitter that can take a side pane, and a row of buttons. Filter helpers add period,
 * key, warehouse, class and partner controls, each wired to search its own page. Condition helpers
 * append " and ..." clauses with ? parameters to a caller's SQL. Activation runs under a Hold so
 * that resetting controls starts no search; it then loads stored layouts, applies column rights
 * and the window's rules, and searches once. One class panel is shared by every class box and is
 * filled from the QueryClassSource the window supplies.
 */
#include "ui/query_form/query_form.h"
#include "base/clock.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "printing/report_template.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/grid_layouts.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Date format of the period bounds handed to SQL and to report variables.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// Opens the class panel when the class box is clicked (the box takes no typing).
class ClickFilter : public QObject {
public:
    ClickFilter(QObject *parent, std::function<void()> onClick) : QObject(parent), m_run(std::move(onClick)) {}

protected:
    // Runs the callback on a left-button release and still passes the event on, so the read-only
    // box keeps its normal mouse handling.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            m_run();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_run;
};

void addLabel(QHBoxLayout *row, QWidget *parent, const QString &text)
{
    // An empty label adds nothing, so a filter can be placed without a caption.
    if (!text.isEmpty()) row->addWidget(new QLabel(text, parent));
}
} // namespace

QueryForm::QueryForm(QWidget *parent) : HvForm(parent)
{
    applyFontSize();
    m_lay = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("cxPage"));
    m_lay->addWidget(m_tabs, 1);
    // Changing tabs closes an open class panel, since the panel serves a box on one page.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_classPanel) closeClassPanel();
    });
}

// ---------------------------------------------------------------- pages

QueryForm::Page &QueryForm::addPage(const char *name, const QString &title, const char *gridName, Dataset &ds,
                                    const QueryColumn *cols, int colCount, const QString &layoutName)
{
    // Each page is allocated on its own, so the reference returned stays valid as m_pages grows.
    auto *p = new Page;
    p->widget = new QWidget(m_tabs);
    p->widget->setObjectName(QString::fromLatin1(name));
    auto *lay = new QVBoxLayout(p->widget);
    p->filters = new QHBoxLayout;
    lay->addLayout(p->filters);
    p->split = new QSplitter(Qt::Horizontal, p->widget);
    p->grid = new DataGrid(p->split);
    p->grid->setObjectName(QString::fromLatin1(gridName));
    p->grid->setDataset(&ds);
    p->split->addWidget(p->grid);
    lay->addWidget(p->split, 1);
    p->buttons = new QHBoxLayout;
    p->buttons->addStretch();
    lay->addLayout(p->buttons);
    p->dataset = &ds;
    p->cols = cols;
    p->colCount = colCount;
    p->layoutName = layoutName;
    // Columns are added once here; rights are applied again at every activation.
    addQueryColumns(p->grid, cols, colCount);
    m_pages << p;
    m_tabs->addTab(p->widget, title);
    // The tab bar appears only from the second page on, so a one-page window looks like a plain
    // form.
    m_tabs->tabBar()->setVisible(m_tabs->count() > 1);
    return *p;
}

// currentIndex is -1 when there are no tabs; qMax turns that into 0.
int QueryForm::currentPageIndex() const { return qMax(0, m_tabs->currentIndex()); }

void QueryForm::showPage(int i) { m_tabs->setCurrentIndex(i); }

void QueryForm::setSidePane(Page &p, QWidget *pane)
{
    pane->setParent(p.split);
    p.split->addWidget(pane);
}

// ---------------------------------------------------------------- searching

void QueryForm::search(int page)
{
    // Nothing runs while a Hold is active, for an index outside the pages, or for a page without a
    // search function.
    if (held() || page < 0 || page >= m_pages.size() || !m_pages[page]->search) return;
    Hold hold(this); // a search that sets controls does not search again
    m_pages[page]->search();
}

std::function<void()> QueryForm::searchOnChange(int page)
{
    // The lambda captures the page index, so each filter searches only the page it sits on.
    return [this, page] { search(page); };
}

namespace {
// A list as wide as its longest entry, never squeezed by a full row.
void keepLongestEntry(QComboBox *c)
{
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A Minimum horizontal policy lets the list grow but never shrink below its size hint.
    c->setSizePolicy(QSizePolicy::Minimum, c->sizePolicy().verticalPolicy());
}
} // namespace

void QueryForm::FormActivate()
{
    {
        // Every control change inside this block happens under the Hold, so none of them starts a
        // search.
        Hold hold(this);
        if (m_classPanel) closeClassPanel();
        // Partners are emptied at each activation; setPartner blocks the box's signals while doing
        // it.
        for (PartnerBox *b : std::as_const(m_partnerBoxes)) setPartner(*b, {});
        resetClasses();
        activate();
        // Every list of the window, in its own rows as in the pages' filters
        // ("所有经办人" filled after the window was laid out), keeps the width
        // its longest entry needs.
        for (QComboBox *c : findChildren<QComboBox *>())
            if (!c->isEditable()) keepLongestEntry(c);
        // Order matters: the stored layout first, then the rights so they override it, then
        // applyRules so the window's own rules win.
        for (Page *p : std::as_const(m_pages)) {
            fitFilterLists(*p);
            if (!p->layoutName.isEmpty()) loadGridLayout(p->layoutName, p->grid);
            applyColumnRights(p->grid, p->cols, p->colCount);
        }
        applyRules();
    }
    // The search is run only after the block above has ended the Hold.
    searchShown();
    activated();
}

void QueryForm::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // F2 searches again; key is set to 0 so the caller sees the key as taken.
    if (key == Qt::Key_F2) {
        searchShown();
        key = 0;
    }
}

void QueryForm::FormClose()
{
    // Each page's dataset is closed when the window closes.
    for (Page *p : std::as_const(m_pages)) p->dataset->close();
}

// ---------------------------------------------------------------- filters

void QueryForm::fitFilterLists(Page &p)
{
    // The lists are filled at each activation ("所有收银员", the staff, the
    // warehouses): each keeps the width its longest entry needs in its font.
    for (int i = 0; i < p.filters->count(); ++i)
        if (auto *c = qobject_cast<QComboBox *>(p.filters->itemAt(i)->widget()))
            keepLongestEntry(c);
}

// Both ends come from the two date edits, formatted as yyyy-MM-dd strings.
DateRange QueryForm::Period::range() const { return {from->date().toString(kDay), to->date().toString(kDay)}; }

QString QueryForm::Period::fromBound() const { return range().from + QStringLiteral(" 00:00:00"); }

// The upper bound comes from endExclusive with a midnight time appended, for a comparison that
// excludes it; fromBound likewise appends midnight to the first day.
QString QueryForm::Period::toBoundExclusive() const { return range().endExclusive() + QStringLiteral(" 00:00:00"); }

void QueryForm::Period::resetToThisMonth() const
{
    const QDate today = sysToday();
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
}

QueryForm::Period QueryForm::addPeriod(Page &p, const char *fromName, const char *toName, const char *presetName,
                                       const QString &label)
{
    addLabel(p.filters, p.widget, label);
    const QDate today = sysToday();
    // The controls start on this month and search their own page when changed; the page index is
    // found by the page's address.
    const PeriodControls c = addPeriodControls(p.widget, p.filters, fromName, toName, presetName, QStringLiteral("..."),
                                               searchOnChange(m_pages.indexOf(&p)), QDate(today.year(), today.month(), 1), today);
    Period d;
    d.from = c.from;
    d.to = c.to;
    d.presets = c.presets;
    return d;
}

QLineEdit *QueryForm::addKeyBox(Page &p, const char *name, const QString &label)
{
    addLabel(p.filters, p.widget, label);
    QLineEdit *e = lineEdit(p.widget, name);
    dropTypedChars(e);
    // Enter in the box searches the page.
    connect(e, &QLineEdit::returnPressed, this, searchOnChange(m_pages.indexOf(&p)));
    p.filters->addWidget(e);
    return e;
}

void QueryForm::keyCondition(const QString &key, const QStringList &columns, QString &sql, Params &params)
{
    // The key is trimmed and passed through sqlSafe; an empty key or an empty column list adds
    // nothing.
    const QString k = sqlSafe(key.trimmed());
    if (k.isEmpty() || columns.isEmpty()) return;
    QStringList parts;
    for (const QString &c : columns) {
        // Each column gets its own parameter: key ab over columns a and b appends " and (a like ?
        // or b like ?)" with %ab% bound twice.
        parts << c + QStringLiteral(" like ?");
        params << QVariant(QLatin1Char('%') + k + QLatin1Char('%'));
    }
    sql += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

bool QueryForm::warehouseBound() { return ::warehouseBound(); }

void QueryForm::fillWarehouses(KeyedCombo &list, AllWarehouses all)
{
    const bool bound = warehouseBound();
    list.clear();
    // 所有仓库, with key -1, heads the list when asked for Always, or for UnlessBound when the
    // operator is not bound to warehouses.
    if (all == AllWarehouses::Always || (all == AllWarehouses::UnlessBound && !bound))
        list.addKeyed(QStringLiteral("所有仓库"), QStringLiteral("-1"));
    QString sql = QStringLiteral("select ck_name,ck_sn from jxc_ckxx");
    Params params;
    // A bound operator sees only the warehouses listed for them.
    if (bound) {
        sql += QStringLiteral(" where ") + operatorListedIn();
        params << warehouseClauseParam();
    }
    const ResultSet rs = openSelect(sql + QStringLiteral(" order by id"), params);
    for (int r = 0; r < rs.rowCount(); ++r) list.addKeyed(rs.text(r, 0), rs.text(r, 1));
    // The first entry is chosen, or none when the list is empty.
    list.setCurrentIndex(list.count() > 0 ? 0 : -1);
}

KeyedCombo *QueryForm::addWarehouseList(Page &p, const char *name, AllWarehouses all, const QString &label)
{
    addLabel(p.filters, p.widget, label);
    KeyedCombo *c = keyedCombo(p.widget, name);
    {
        // Filling runs under a Hold, and the change signal is connected only afterwards, so
        // filling never searches.
        Hold hold(this);
        fillWarehouses(*c, all);
    }
    connect(c, &QComboBox::currentIndexChanged, this, searchOnChange(m_pages.indexOf(&p)));
    p.filters->addWidget(c);
    return c;
}

void QueryForm::warehouseCondition(const QString &key, const QString &column, QString &sql, Params &params)
{
    appendWarehouseCondition(key, column, sql, params);
}

// ---------------------------------------------------------------- class box

QueryForm::ClassBox &QueryForm::addClassBox(Page &p, const char *name, const QString &label, const QString &rootText)
{
    addLabel(p.filters, p.widget, label);
    auto *b = new ClassBox;
    b->box = lineEdit(p.widget, name);
    // Read-only: the box changes only through the class panel.
    b->box->setReadOnly(true);
    b->rootText = rootText;
    // The root has an empty sn, so classCondition adds nothing until a class is chosen.
    b->chosen = {QString(), rootText};
    b->box->setText(rootText);
    b->page = m_pages.indexOf(&p);
    // The filter is parented to the box; a click opens the shared panel for this box.
    b->box->installEventFilter(new ClickFilter(b->box, [this, b] { openClassPanel(*b); }));
    p.filters->addWidget(b->box);
    m_classBoxes << b;
    return *b;
}

void QueryForm::placeClassPanel()
{
    // The panel is built once and reused; the source's tree is moved into it.
    if (m_classPanel) return;
    m_classPanel = new QWidget(this);
    m_classPanel->setObjectName(QStringLiteral("classPanel"));
    m_classPanel->setAutoFillBackground(true);
    auto *v = new QVBoxLayout(m_classPanel);
    if (m_classSource.tree) v->addWidget(m_classSource.tree, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *ok = addButton(m_classPanel, row, "btnClassOK", QStringLiteral("确定"));
    QPushButton *quit = addButton(m_classPanel, row, "btnClassExit", QStringLiteral("退出"));
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QueryForm::chooseClass);
    connect(quit, &QPushButton::clicked, this, &QueryForm::closeClassPanel);
    // The panel stays hidden until openClassPanel places it under a box.
    m_classPanel->hide();
}

void QueryForm::setClassSource(const QueryClassSource &source)
{
    m_classSource = source;
    placeClassPanel();
    // The source may be handed a callback that chooses the current class, the same as pressing 确定.
    if (m_classSource.onChosen) m_classSource.onChosen([this] { chooseClass(); });
}

void QueryForm::resetClasses()
{
    for (ClassBox *b : std::as_const(m_classBoxes)) {
        b->chosen = {QString(), b->rootText};
        b->box->setText(b->rootText);
    }
    // The source's reload runs after the boxes return to their root text.
    if (m_classSource.reload) m_classSource.reload();
}

void QueryForm::classCondition(const QueryClass &c, const QString &column, QString &sql, Params &params)
{
    // A prefix match: sn 01 matches 01 and 0105. An empty sn (the root) adds no condition.
    if (c.sn.isEmpty()) return;
    sql += QStringLiteral(" and ") + column + QStringLiteral(" like ?");
    params << QVariant(c.sn + QLatin1Char('%'));
}

void QueryForm::openClassPanel(ClassBox &box)
{
    if (!m_classSource.tree) return;
    placeClassPanel();
    m_openClass = &box;
    // The tree is set to the box's current class before it shows.
    if (m_classSource.select) m_classSource.select(box.chosen.sn);
    const QPoint at = box.box->mapTo(this, QPoint(0, box.box->height()));
    // The panel sits under the box, at least 260 wide, and at most 360 tall or the room left below
    // the box, whichever is less.
    m_classPanel->setGeometry(at.x(), at.y(), qMax(260, box.box->width()), qMin(360, height() - at.y()));
    m_classPanel->raise();
    m_classPanel->show();
}

void QueryForm::chooseClass()
{
    if (!m_openClass || !m_classSource.selected) return;
    ClassBox &b = *m_openClass;
    QueryClass c = m_classSource.selected();
    if (c.sn.isEmpty()) c.name = b.rootText; // the root reads as the box's root text
    b.chosen = c;
    b.box->setText(c.name);
    m_classPanel->hide();
    m_openClass = nullptr;
    // Only the box's own page searches with the new class.
    search(b.page);
}

void QueryForm::closeClassPanel()
{
    // Leaving without a choice puts the tree back on the box's current class.
    if (m_openClass && m_classSource.select) m_classSource.select(m_openClass->chosen.sn);
    m_openClass = nullptr;
    if (m_classPanel) m_classPanel->hide();
}

// ---------------------------------------------------------------- partner box

QueryForm::PartnerBox &QueryForm::addPartnerBox(Page &p, const char *name, const char *pickName, const QString &label)
{
    addLabel(p.filters, p.widget, label);
    auto *b = new PartnerBox;
    b->box = lineEdit(p.widget, name);
    b->box->setReadOnly(true);
    b->box->setClearButtonEnabled(true);
    b->pick = new QToolButton(p.widget);
    b->pick->setObjectName(QString::fromLatin1(pickName));
    b->pick->setText(QStringLiteral("..."));
    connect(b->pick, &QToolButton::clicked, this, [this, b] { pickPartner(*b); });
    // The clear button empties the box: the partner goes with it.
    connect(b->box, &QLineEdit::textChanged, this, [b](const QString &t) {
        // An emptied box means no partner, so chosen is reset.
        if (t.isEmpty()) b->chosen = {};
    });
    p.filters->addWidget(b->box);
    p.filters->addWidget(b->pick);
    m_partnerBoxes << b;
    return *b;
}

void QueryForm::setPartner(PartnerBox &b, const QueryPartner &partner)
{
    b.chosen = partner;
    // Signals are blocked so setting the text does not reach the textChanged handler; chosen is
    // set directly above instead.
    const QSignalBlocker block(b.box);
    // An empty sn shows an empty box.
    b.box->setText(partner.sn.isEmpty() ? QString() : partner.name);
}

void QueryForm::pickPartner(PartnerBox &b)
{
    if (!m_partnerPicker) return;
    // With no picker, or a picker that returns nothing, the partner stays as it was.
    if (const std::optional<QueryPartner> p = m_partnerPicker(this)) setPartner(b, *p);
}

// ---------------------------------------------------------------- commands

void QueryForm::exportGrid(DataGrid *grid, bool xlsOnly)
{
    // An empty grid exports nothing.
    if (grid->rowCount() == 0) return;
    exportGridAs(grid, xlsOnly);
}

bool QueryForm::printList(const ListPrint &print)
{
    // Prints nothing when there is no dataset or the first one has no rows; false tells the caller
    // nothing was shown.
    if (print.datasets.isEmpty() || print.datasets.first().second->rowCount() == 0) return false;
    Report rep;
    try {
        rep.load(print.templateFile);
    } catch (const ReportError &e) {
        // A template that fails to load is reported in a notice box, and nothing prints.
        Msg::info(e.message());
        return false;
    }
    for (const auto &d : print.datasets) rep.setDataset(d.first, d.second->rows()->result());
    // date1 and date2 carry the period as yyyy-MM-dd.
    if (print.period) {
        const DateRange r = print.period->range();
        rep.setVariable(QStringLiteral("date1"), r.from);
        rep.setVariable(QStringLiteral("date2"), r.to);
    }
    // A null title or ckName sets no variable; an empty but non-null string still does.
    if (!print.title.isNull()) rep.setVariable(QStringLiteral("title"), print.title);
    if (!print.ckName.isNull()) rep.setVariable(QStringLiteral("ckName"), print.ckName);
    setCompanyVars(rep);
    // The caller's variables are set last, so they replace any of the same name set above.
    for (const auto &v : print.vars) rep.setVariable(v.first, v.second);
    rep.preview(this);
    return true;
}

void QueryForm::copyField(DataGrid *grid, const QString &field)
{
    Dataset *ds = grid->dataset();
    // Nothing is copied without a dataset, rows, or a current row.
    if (!ds || grid->rowCount() == 0 || ds->currentRow() < 0) return;
    QApplication::clipboard()->setText(ds->text(field));
}

QPushButton *QueryForm::addPageButton(Page &p, const char *name, const QString &caption, std::function<void()> run)
{
    QPushButton *b = addButton(this, p.buttons, name, caption);
    // The function is moved into the lambda, which lives as long as the connection.
    connect(b, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
    return b;
}
