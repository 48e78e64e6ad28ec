/*
 * Builds a document form's partner picker: a box and button on the entry tab, a floating panel
 * that searches and orders the partner table, and a PartnerList that picks for other tabs' filter
 * boxes. kStyles gives each partner kind its table, field, control and form names. Both panels
 * show one Dataset, `list`, which open() fills using the style and the panel's key and order.
 * Taking on the entry panel sets the form's code and name, while taking on the picker only writes
 * the active filter box. keyDown routes F2, F5, F8, F9 and Esc to these actions.
 */
#include "ui/doc_form/partner_panel.h"
#include "books/combos.h"
#include "books/doc_kinds.h"
#include "books/rights.h"
#include "ui/data_grid.h"
#include "ui/form.h"
#include "ui/form_registry.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// An empty string marks what a kind lacks: departments have no forbid field, modify button, modify
// form or type column, and their partnerRight of 0 lets anyone add. Suppliers alone do not take a
// just-added partner, and departments alone are not restricted by warehouse.
const PartnerStyle kStyles[] = {
    {PartnerKind::Supplier, "jxc_ghsxx", "ghs_sn", "ghs_name", "ghs_forbid", "Q_Ghsxx", "tghs", "RzPanelGhs",
     "cxGridGhsView", "供货商名称或编号：", "btnGhsOK", "btnGhsAdd", "btnGhsModi", "btnGhsClose", "添加(F8)",
     "RzPanel_Ghs2", "chkGhsAll", "cxGrid4View", "btnGhs2OK", "btnGhs2Close", "查询全部供货商", "TF_Ghsgl_Add",
     "TF_Ghsgl_Modi", 2, false, true, "ghs_name,ghs_jm,ghs_sn,ghs_tele,ghs_address", "供货商名称", "gt_name",
     "供货商类型"},
    {PartnerKind::Customer, "jxc_khxx", "kh_sn", "kh_name", "kh_forbid", "Q_Khxx", "tkh", "RzPanelKh", "cxGridKhView",
     "客户名称或编号：", "btnKhOK", "btnKhAdd", "btnKhModi", "btnKhExit", "添加客户(F8)", "RzPanel_Kh2", "chkKhAll",
     "cxGrid4View", "btnKh2OK", "btnKh2Exit", "查询全部客户", "TF_Khgl_Add", "TF_Khgl_Modi", 3, true, true,
     "kh_name,kh_jm,kh_sn,kh_tele,kh_lxr,kh_address", "客户名称", "kt_name", "客户类型"},
    {PartnerKind::Department, "jxc_dept", "de_sn", "de_name", "", "Q_Dept", "tdept", "RzPanelDept", "cxGridDeptView",
     "部门名称或编号：", "btnDeptOK", "btnBmAdd", "", "btnDeptClose", "添加(F8)", "RzPanel_Dept2", "chkDeptAll", "cxGrid4View",
     "btnDept2OK", "btnDept2Close", "查询全部部门", "TF_Dept_Pick", "", 0, true, false, "de_name,de_sn", "部门名称", "", ""},
};

// An empty name gives nullptr, so btnAdd and btnModi are tested before use.
QPushButton *namedButton(QWidget *parent, QBoxLayout *row, const char *name, const QString &caption)
{
    if (!*name) return nullptr;
    return addButton(parent, row, name, caption);
}
} // namespace

// A kind without a row yields nullptr.
const PartnerStyle *partnerStyle(PartnerKind kind)
{
    for (const PartnerStyle &s : kStyles)
        if (s.kind == kind) return &s;
    return nullptr;
}

// The kind must have a style row, since both `list` and m_style read it. The box and button exist
// before buildPanel connects them, and when the form has a cxPage tab widget, changing its tab
// hides the picker.
DocPartner::DocPartner(HvForm *form, QWidget *entryTab, const DocKind &kind)
    : QObject(form), list(QString::fromLatin1(partnerStyle(kind.partnerKind)->dataset)), m_form(form),
      m_style(partnerStyle(kind.partnerKind))
{
    // showFilter treats either text as no key, and chkAll writes the all text into the first
    // filter box.
    const PartnerTable t = partnerTable(kind);
    m_allText = t.all;
    m_currentText = t.current;
    box = lineEdit(entryTab, m_style->box);
    dropTypedChars(box);
    button = new QPushButton(QStringLiteral("..."), entryTab);
    button->setObjectName(QStringLiteral("btnSeleGhs"));
    buildPanel(entryTab);
    buildFilterPanel();
    if (auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("cxPage")))
        connect(tabs, &QTabWidget::currentChanged, this, [this] { filterPanel->hide(); });
}

void DocPartner::buildPanel(QWidget *entryTab)
{
    panel = new QFrame(entryTab);
    panel->setObjectName(QString::fromLatin1(m_style->panel));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto *gl = new QVBoxLayout(panel);
    auto *gk = new QHBoxLayout;
    gk->addWidget(new QLabel(QString::fromUtf8(m_style->keyLabel), panel));
    tkey = lineEdit(panel, "tkey");
    dropTypedChars(tkey);
    gk->addWidget(tkey);
    comSx = new QComboBox(panel);
    comSx->setObjectName(QStringLiteral("comSx"));
    comSx->addItems({QStringLiteral("编号顺序"), QStringLiteral("编号倒序")});
    gk->addWidget(comSx);
    gl->addLayout(gk);
    grid = new DataGrid(panel);
    grid->setObjectName(QString::fromLatin1(m_style->grid));
    grid->setDataset(&list);
    // Code prefix up to the first underscore: "kh_sn" gives "kh_", which names "kh_lxr", "kh_tele"
    // and "kh_address".
    const QString pre = QString::fromLatin1(m_style->code).section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
    grid->addColumn(QString::fromLatin1(m_style->code), QStringLiteral("编号"), 70);
    GridColumn &nameCol = grid->addColumn(QString::fromLatin1(m_style->name), QString::fromUtf8(m_style->nameCaption), 200);
    nameCol.footer = GridColumn::Summary::Count;
    nameCol.footerPrefix = QStringLiteral("记录数：");
    if (m_style->kind != PartnerKind::Department) {
        grid->addColumn(pre + QStringLiteral("lxr"), QStringLiteral("联系人"), 70);
        grid->addColumn(pre + QStringLiteral("tele"), QStringLiteral("联系电话"), 100);
        grid->addColumn(pre + QStringLiteral("address"), QStringLiteral("联系地址"), 160);
    }
    if (*m_style->typeField) grid->addColumn(QString::fromLatin1(m_style->typeField), QString::fromUtf8(m_style->typeCaption), 90);
    grid->columnsChanged();
    gl->addWidget(grid);
    auto *gb = new QHBoxLayout;
    // OK and close are named for every kind and are connected below without a test; departments
    // get no modify button.
    btnAdd = namedButton(panel, gb, m_style->add, QString::fromUtf8(m_style->addCaption));
    btnModi = namedButton(panel, gb, m_style->modi, QStringLiteral("修改(F9)"));
    btnOK = namedButton(panel, gb, m_style->ok, QStringLiteral("确定(F5)"));
    btnClose = namedButton(panel, gb, m_style->close, QStringLiteral("退出(Esc)"));
    gl->addLayout(gb);
    panel->setGeometry(120, 70, 560, 320);
    panel->hide();

    connect(button, &QPushButton::clicked, this, &DocPartner::showPanel);
    // The kind's default name, which resetToDefault puts in the box, searches for all. Writing
    // tkey starts the search through its textChanged connection.
    connect(box, &QLineEdit::returnPressed, this, [this] {
        const QString t = box->text().trimmed();
        tkey->setText(t == defaultName() ? QString() : t);
        panel->show();
        panel->raise();
    });
    // Typing in the partner box searches the panel with what is typed.
    connect(box, &QLineEdit::textEdited, this, [this](const QString &t) {
        tkey->setText(t.trimmed());
        panel->show();
        panel->raise();
    });
    // So any setText on tkey also rereads the list.
    connect(tkey, &QLineEdit::textChanged, this, &DocPartner::search);
    connect(comSx, &QComboBox::currentIndexChanged, this, &DocPartner::search);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { take(); });
    connect(btnOK, &QPushButton::clicked, this, &DocPartner::take);
    connect(btnClose, &QPushButton::clicked, panel, &QWidget::hide);
    if (btnAdd) connect(btnAdd, &QPushButton::clicked, this, &DocPartner::add);
    if (btnModi) connect(btnModi, &QPushButton::clicked, this, &DocPartner::modify);
}

// Keeps the dataset by reference, so it must outlive the frame. Unlike the entry panel's grid, it
// has no count footer or type column.
PartnerList::PartnerList(QWidget *parent, PartnerKind kind, Dataset &rows, const Names &names)
    : QFrame(parent), m_style(partnerStyle(kind)), m_rows(rows)
{
    setObjectName(QString::fromLatin1(names.panel));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto *l = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QString::fromLatin1(names.grid));
    grid->setDataset(&rows);
    const QString pre = QString::fromLatin1(m_style->code).section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
    grid->addColumn(QString::fromLatin1(m_style->code), QStringLiteral("编号"), 70);
    grid->addColumn(QString::fromLatin1(m_style->name), QString::fromUtf8(m_style->nameCaption), 200);
    if (m_style->kind != PartnerKind::Department) {
        grid->addColumn(pre + QStringLiteral("lxr"), QStringLiteral("联系人"), 70);
        grid->addColumn(pre + QStringLiteral("tele"), QStringLiteral("联系电话"), 100);
        grid->addColumn(pre + QStringLiteral("address"), QStringLiteral("联系地址"), 160);
    }
    grid->columnsChanged();
    l->addWidget(grid);
    auto *b = new QHBoxLayout;
    b->addStretch();
    btnOK = addButton(this, b, names.ok, names.okCaption);
    btnClose = addButton(this, b, names.close, names.closeCaption);
    l->addLayout(b);
    hide();
    connect(btnOK, &QPushButton::clicked, this, &PartnerList::choose);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { choose(); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
}

void PartnerList::loadAll()
{
    QString sql = QStringLiteral("select * from ") + L(m_style->table);
    // ifnull counts a null flag as allowed; kinds without a forbid field list every row.
    if (*m_style->forbid) sql += QStringLiteral(" where ifnull(") + L(m_style->forbid) + QStringLiteral(",0)=0");
    m_rows.open(sql + QStringLiteral(" order by id"));
    // Clears any earlier filter so every loaded row shows.
    grid->setFilter(RowFilter());
}

void PartnerList::filter(const QString &text)
{
    // Narrows in the grid over the rows already loaded, without a new query.
    grid->setFilter(RowFilter::containsAny(QString::fromLatin1(m_style->searchFields).split(QLatin1Char(',')), text));
}

void PartnerList::choose()
{
    // The grid may show no row while the dataset still has rows, when the filter hides them all.
    if (grid->rowCount() == 0 || m_rows.isEmpty() || m_rows.currentRow() < 0) return;
    const QString code = m_rows.text(QString::fromLatin1(m_style->code)), name = m_rows.text(QString::fromLatin1(m_style->name));
    // Receivers of chosen find the frame already hidden.
    hide();
    emit chosen(code, name);
}

void DocPartner::buildFilterPanel()
{
    // Parented to the form rather than the entry tab, so it is not confined to that tab. It shares
    // `list`, so either panel's search replaces the rows the other shows.
    filterPanel = new PartnerList(m_form, m_style->kind, list,
                                  {m_style->filterPanel, m_style->filterGrid, m_style->filterOk, QStringLiteral("确定(F5)"),
                                   m_style->filterClose, QStringLiteral("退出(Esc)")});
    chkAll = new QCheckBox(QString::fromUtf8(m_style->allCaption), filterPanel);
    chkAll->setObjectName(QString::fromLatin1(m_style->filterAll));
    static_cast<QVBoxLayout *>(filterPanel->layout())->insertWidget(0, chkAll);
    filterGrid = filterPanel->grid;
    btnFilterOK = filterPanel->btnOK;
    btnFilterClose = filterPanel->btnClose;
    filterPanel->setGeometry(120, 90, 560, 300);

    // Only a checking click acts, and only with a filter attached. An active filter's own onAll
    // runs after the picker hides. Otherwise the first attached box gets the all text and its
    // search runs, whichever filter was shown.
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        if (!on || m_filters.empty()) return;
        if (m_activeFilter < int(m_filters.size()) && m_filters[size_t(m_activeFilter)].onAll) {
            filterPanel->hide();
            m_filters[size_t(m_activeFilter)].onAll();
            return;
        }
        m_filters.front().box->setText(m_allText);
        filterPanel->hide();
        m_filters.front().runSearch();
    });
    connect(filterPanel, &PartnerList::chosen, this, [this](const QString &, const QString &name) {
        // Also covers a pick with no filter attached, when index 0 equals size 0. Only the name is
        // written; the entry partner is untouched.
        if (m_activeFilter >= int(m_filters.size())) return;
        const Filter &f = m_filters[size_t(m_activeFilter)];
        f.box->setText(name);
        f.runSearch();
    });
}

QString DocPartner::defaultName() const
{
    switch (m_style->kind) {
    case PartnerKind::Supplier: return defaultGhsName();
    case PartnerKind::Customer: return defaultKhName();
    default: return QString();
    }
}

// Read back from the box, so typing changes name() but not code().
QString DocPartner::name() const { return box->text(); }

void DocPartner::setPartner(const QString &code, const QString &name)
{
    m_code = code;
    box->setText(name);
}

void DocPartner::resetToDefault()
{
    switch (m_style->kind) {
    case PartnerKind::Supplier: setPartner(defaultGhsSn(), defaultGhsName()); break;
    case PartnerKind::Customer: setPartner(defaultKhSn(), defaultKhName()); break;
    default: setPartner(QString(), QString()); break;
    }
    hidePanels();
}

void DocPartner::hidePanels()
{
    panel->hide();
    filterPanel->hide();
}

void DocPartner::applyRights()
{
    // A kind whose partners need no right (departments) offers add to everyone.
    const bool may = m_style->partnerRight <= 0 || hasRight(QStringLiteral("qtcz"), m_style->partnerRight);
    // Shown by the right but enabled only when its form is registered, so a permitted button can
    // still be disabled.
    if (btnAdd) {
        btnAdd->setVisible(may);
        btnAdd->setEnabled(formRegistered(QString::fromLatin1(m_style->addForm)));
    }
    if (btnModi) {
        btnModi->setVisible(may);
        btnModi->setEnabled(formRegistered(QString::fromLatin1(m_style->modiForm)));
    }
}

void DocPartner::search() { open(tkey->text().trimmed()); }

// Parameters are appended in placeholder order. The warehouse parameter comes first, when both the
// kind and the operator are restricted, then one like per search field joined by or. Key "ab" on
// "de_name,de_sn" adds "and (de_name like ? or de_sn like ?)" with "%ab%" bound twice. The picker
// uses comSx's order too.
void DocPartner::open(const QString &k)
{
    QString sql = QStringLiteral("select * from ") + L(m_style->table) + QStringLiteral(" where 1=1");
    Params p;
    if (*m_style->forbid) sql += QStringLiteral(" and ") + L(m_style->forbid) + QStringLiteral("=0");
    if (m_style->restrictedByWarehouse && warehouseRestricted()) {
        sql += QStringLiteral(" and ") + warehouseClause();
        p << warehouseClauseParam();
    }
    if (!k.isEmpty()) {
        const QString like = QLatin1Char('%') + k + QLatin1Char('%');
        QStringList conds;
        for (const QString &f : QString::fromLatin1(m_style->searchFields).split(QLatin1Char(','))) {
            conds << f + QStringLiteral(" like ?");
            p << like;
        }
        sql += QStringLiteral(" and (") + conds.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    sql += comSx->currentIndex() == 1 ? QStringLiteral(" order by id desc") : QStringLiteral(" order by id");
    list.open(sql, p);
}

void DocPartner::showPanel()
{
    // Always opens on the full list, whatever was searched before.
    tkey->clear();
    search();
    panel->show();
    panel->raise();
    tkey->setFocus();
}

void DocPartner::take()
{
    // Without a current row nothing changes and taken does not run.
    if (list.isEmpty() || list.currentRow() < 0) return;
    setPartner(list.text(QString::fromLatin1(m_style->code)), list.text(QString::fromLatin1(m_style->name)));
    panel->hide();
    if (taken) taken();
}

void DocPartner::add()
{
    // Checked again because keyDown calls add on F8 whatever the button's state.
    if (!btnAdd || !btnAdd->isVisible() || !btnAdd->isEnabled()) return;
    // The form's result is taken as the new partner's code. Setting index 1 rereads through
    // comSx's signal, so search is called directly only when the index already is 1. Then, for
    // kinds with takeAdded, the located row is taken.
    const QVariant code = openForm(QString::fromLatin1(m_style->addForm), m_form);
    // Newest first, so that the new partner heads the list.
    if (comSx->currentIndex() == 1)
        search();
    else
        comSx->setCurrentIndex(1);
    if (code.isValid() && !code.toString().isEmpty() && list.locate(QString::fromLatin1(m_style->code), code.toString()) &&
        m_style->takeAdded)
        take();
}

void DocPartner::modify()
{
    if (!btnModi || !btnModi->isVisible() || !btnModi->isEnabled() || list.currentRow() < 0) return;
    // Afterwards the list is reread with the same key and order, and the row is found again by
    // code.
    const QString code = list.text(QString::fromLatin1(m_style->code));
    openForm(QString::fromLatin1(m_style->modiForm), m_form, code);
    search();
    list.locate(QString::fromLatin1(m_style->code), code);
}

void DocPartner::attachFilter(QLineEdit *filterBox, QAbstractButton *filterButton, std::function<void()> runSearch,
                              std::function<void()> onAll)
{
    // The lambdas capture this position, which stays valid because filters are only appended.
    // Enter in the box only hides the picker.
    const int index = int(m_filters.size());
    m_filters.push_back({filterBox, std::move(runSearch), std::move(onAll)});
    if (filterButton) connect(filterButton, &QAbstractButton::clicked, this, [this, index] { showFilter(index, QString()); });
    connect(filterBox, &QLineEdit::textEdited, this, [this, index](const QString &t) { showFilter(index, t); });
    connect(filterBox, &QLineEdit::returnPressed, filterPanel, &QWidget::hide);
}

void DocPartner::showFilter(int index, const QString &text)
{
    // Unchecking chkAll makes a later check a fresh checking click. A box holding the all or
    // current text lists every partner.
    m_activeFilter = index;
    chkAll->setChecked(false);
    const QString t = text.trimmed();
    open(t == m_allText || t == m_currentText ? QString() : t);
    filterPanel->show();
    filterPanel->raise();
}

void DocPartner::filterTake()
{
    // choose then emits chosen, which fills that box.
    if (m_activeFilter < int(m_filters.size())) filterPanel->choose();
}

bool DocPartner::keyDown(int &key)
{
    // The picker takes F5 and Esc first. Used keys become 0 and return true; F8 with no panel
    // shown is swallowed without action.
    if (filterPanel->isVisible() && (key == Qt::Key_F5 || key == Qt::Key_Escape)) {
        if (key == Qt::Key_F5)
            filterTake();
        else
            filterPanel->hide();
        key = 0;
        return true;
    }
    if (panel->isVisible()) {
        switch (key) {
        case Qt::Key_F8: add(); break;
        case Qt::Key_F9: modify(); break;
        case Qt::Key_F5: take(); break;
        case Qt::Key_Escape: panel->hide(); break;
        case Qt::Key_F2: tkey->setFocus(); break;
        default: return false;
        }
        key = 0;
        return true;
    }
    if (key == Qt::Key_F8) {
        key = 0;
        return true;
    }
    return false;
}
