/*
 * Builds the shared record-entry frame. The left side holds a search box and two batch tabs: every
 * batch, and the batches of the class picked in the tree. The right panel holds the cart grid, the
 * line buttons, an empty grid layout for the derived form's fields, and the save and exit buttons.
 * Batches reach the cart only through addBatch, and every cart change ends in cartChanged, which
 * reopens Q_Tempspxf from the cart and locks the context while lines exist. FormActivate resets
 * the tab, tree, context and cart before use, and done asks about unsaved lines before letting the
 * form close.
 */
#include "care/record_form.h"
#include "books/login_state.h"
#include "masterdata/class_tree.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// One grid column: the dataset field, its caption and the width passed to addColumn.
struct Col {
    const char *field, *caption;
    int width;
};
// Columns of both batch grids. The kc_sl caption here is replaced by the caption given to
// addBatchColumns, and g_jm is added but hidden while searchChanged still matches on that field.
const Col kBatchColumns[] = {
    {"g_sn", "商品编号", 90},    {"g_name", "商品名称", 150}, {"g_jm", "g_jm", 0},        {"dw_name", "单位", 45},
    {"gg_name", "商品规格", 90}, {"kc_sl", "库存数量", 70},   {"t_ph", "生产批号", 90},   {"t_scrq", "生产日期", 80},
    {"t_yxq", "有效期至", 80},   {"t_mjph", "灭菌批号", 90},  {"g_sccs", "生产厂商", 150},
};
// Cart columns; ts_sl holds the cart quantity, and setQtyCaption can rename it after construction.
const Col kCartColumns[] = {
    {"g_sn", "商品编号", 90}, {"g_name", "商品名称", 130}, {"dw_name", "单位", 45},      {"ts_sl", "养护数量", 70},
    {"t_ph", "生产批号", 90}, {"t_scrq", "生产日期", 80}, {"t_yxq", "有效期至", 80}, {"t_mjph", "灭菌批号", 90},
};

// Both batch grids are built through this, each with the caption "库存数量", so kc_sl ends up with the
// same caption as in the table.
void addBatchColumns(DataGrid *grid, const QString &qtyCaption)
{
    for (const Col &c : kBatchColumns) {
        const QString field = QString::fromLatin1(c.field);
        auto &col = grid->addColumn(field, field == QLatin1String("kc_sl") ? qtyCaption : QString::fromUtf8(c.caption), c.width);
        if (field == QLatin1String("g_jm")) col.visible = false;
        if (field == QLatin1String("kc_sl")) col.displayFormat = QStringLiteral("0.00;-0.00");
        if (field == QLatin1String("g_sn")) {
            // The batch number column's footer counts rows behind the prefix "记录数：".
            col.footer = GridColumn::Summary::Count;
            col.footerPrefix = QStringLiteral("记录数：");
        }
    }
    grid->columnsChanged();
}
} // namespace

// Only lays out the shared controls and wires them; no hook is called here, so a derived form can
// fill contextLayout, leftTopLayout and fieldsLayout after this constructor returns.
CareRecordForm::CareRecordForm(QWidget *parent) : HvForm(parent)
{
    resize(1100, 620);
    auto *main = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    leftTopLayout = new QVBoxLayout;
    left->addLayout(leftTopLayout);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("名称、简码、编号或规格："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    search->addWidget(tkey);
    btnSele = addButton(this, search, "btnSele", QStringLiteral("加入所选商品(F8)"));
    left->addLayout(search);

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    gridJh = new DataGrid(this);
    gridJh->setObjectName(QStringLiteral("gridJh"));
    // Each grid points at a dataset member of this form, so the dataset must outlive its grid; the
    // destructor deletes the grids first for that reason.
    gridJh->setDataset(&Q_GoodsJh);
    addBatchColumns(gridJh, QStringLiteral("库存数量"));
    cxPage->addTab(gridJh, QStringLiteral("商品清单"));
    auto *tab2 = new QSplitter(this);
    tab2->setObjectName(QStringLiteral("cxTabSheet2"));
    // The tree's current class decides what reloadBatches loads into the second tab.
    tree = new ClassTree(ClassTree::Place::ReadOnly, tab2);
    tree->setObjectName(QStringLiteral("tree"));
    gridGoods2 = new DataGrid(tab2);
    gridGoods2->setObjectName(QStringLiteral("gridGoods2"));
    gridGoods2->setDataset(&Q_Goods2);
    addBatchColumns(gridGoods2, QStringLiteral("库存数量"));
    tab2->addWidget(tree);
    tab2->addWidget(gridGoods2);
    // Only the grid gets a stretch factor, so extra width goes to it rather than to the tree.
    tab2->setStretchFactor(1, 3);
    cxPage->addTab(tab2, QStringLiteral("商品列表"));
    left->addWidget(cxPage);
    main->addLayout(left, 1);

    rightPanel = new QWidget(this);
    rightPanel->setObjectName(QStringLiteral("rightPanel"));
    // 476 is the narrow-window width; resizeEvent widens the panel on wide windows.
    rightPanel->setFixedWidth(476);
    auto *right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    contextLayout = new QVBoxLayout;
    right->addLayout(contextLayout);
    gridCart = new DataGrid(rightPanel);
    gridCart->setObjectName(QStringLiteral("gridCart"));
    gridCart->setDataset(&Q_Tempspxf);
    for (const Col &c : kCartColumns) {
        auto &col = gridCart->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
        if (QLatin1String(c.field) == QLatin1String("ts_sl")) {
            col.displayFormat = QStringLiteral("0.00;-0.00");
            // The footer totals the quantities of all cart lines.
            col.footer = GridColumn::Summary::Sum;
        }
        if (QLatin1String(c.field) == QLatin1String("g_sn")) {
            col.footer = GridColumn::Summary::Count;
            col.footerPrefix = QStringLiteral("记录数：");
        }
    }
    gridCart->columnsChanged();
    right->addWidget(gridCart, 1);
    auto *lineButtons = new QHBoxLayout;
    lineButtons->addStretch();
    btnModi = addButton(rightPanel, lineButtons, "btnModi", QStringLiteral("修改(F9)"));
    btnDel = addButton(rightPanel, lineButtons, "btnDel", QStringLiteral("删除(Del)"));
    right->addLayout(lineButtons);
    fieldsLayout = new QGridLayout;
    right->addLayout(fieldsLayout);
    auto *saveButtons = new QHBoxLayout;
    saveButtons->addStretch();
    btnOK = addButton(rightPanel, saveButtons, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(rightPanel, saveButtons, "btnCancel", QStringLiteral("退出(Esc)"));
    right->addLayout(saveButtons);
    main->addWidget(rightPanel);

    connect(btnSele, &QPushButton::clicked, this, &CareRecordForm::btnSeleClick);
    connect(btnModi, &QPushButton::clicked, this, &CareRecordForm::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &CareRecordForm::btnDelClick);
    // runSave's result is ignored here; only done uses it to decide whether to close.
    connect(btnOK, &QPushButton::clicked, this, [this] { runSave(); });
    // reject runs through done, so Esc or this button still gets the unsaved-cart question.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridJh, &DataGrid::rowDoubleClicked, this, [this](int) { batchDoubleClicked(); });
    connect(gridGoods2, &DataGrid::rowDoubleClicked, this, [this](int) { batchDoubleClicked(); });
    connect(gridCart, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    // Each grid keeps its own filter, so a tab switch both reloads the newly visible list and
    // reapplies the current search text to its grid.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int) {
        reloadBatches();
        searchChanged();
    });
    // Each edit re-filters only the visible grid's rows; the batch list is not reloaded.
    connect(tkey, &QLineEdit::textChanged, this, &CareRecordForm::searchChanged);
}

// The grids go before the datasets they show.
CareRecordForm::~CareRecordForm()
{
    // Removing a tab page switches tabs: no reload from a form being destroyed.
    cxPage->blockSignals(true);
    tkey->blockSignals(true);
    delete gridJh;
    delete gridGoods2;
    delete gridCart;
}

// With no ts_sl column only columnsChanged runs.
void CareRecordForm::setQtyCaption(const QString &caption)
{
    if (GridColumn *c = gridCart->column(QStringLiteral("ts_sl"))) c->caption = caption;
    gridCart->columnsChanged();
}

// Index 1 is the class tab; any other index maps to the all-batches list, so both functions must
// follow the tab order built in the constructor.
Dataset &CareRecordForm::visibleBatches() { return cxPage->currentIndex() == 1 ? Q_Goods2 : Q_GoodsJh; }
DataGrid *CareRecordForm::visibleGrid() const { return cxPage->currentIndex() == 1 ? gridGoods2 : gridJh; }

void CareRecordForm::FormActivate()
{
    {
        // Blocking keeps currentChanged from loading and filtering here, before the tree and
        // context are reset; both run once at the end of activation.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    // The first class without subclasses, in the order the tree shows them.
    tree->reload();
    // The iterator walks the tree top-down in display order; the parent test skips top-level items
    // without children, and if no leaf exists the current item stays as reload left it.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0 && (*it)->parent()) {
            tree->setCurrentItem(*it);
            break;
        }
    // The context is set up before the cart is emptied, so the cartChanged below ends with it
    // unlocked.
    activateContext();
    // Lines left from an earlier visit are never shown again; those of
    // another program run under the same operator name are not touched.
    m_cart = CareCart::thisRun();
    m_cart.clear();
    // Reopens the now empty cart and unlocks the context.
    cartChanged();
    reloadBatches();
    searchChanged();
}

// Closes the three datasets this form owns; the grids keep pointing at them.
void CareRecordForm::FormClose()
{
    Q_GoodsJh.close();
    Q_Goods2.close();
    Q_Tempspxf.close();
}

void CareRecordForm::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Delete) return;
    // Del deletes a cart line unless it is typed into a text box.
    QWidget *f = QApplication::focusWidget();
    if (qobject_cast<QLineEdit *>(f) || qobject_cast<QTextEdit *>(f) || qobject_cast<QPlainTextEdit *>(f)) return;
    // Zeroing key marks the Del as taken by the cart.
    key = 0;
    btnDelClick();
}

// Tab 1 loads exactly the chosen class by its sn; tab 0 passes nullopt, which the hook takes as
// every class.
void CareRecordForm::reloadBatches()
{
    if (cxPage->currentIndex() == 1) {
        // Exactly the chosen class; with none chosen (or the root) the list is empty.
        const GoodsClass c = tree->currentItem() ? tree->selected() : GoodsClass{};
        if (c.id < 0 || c.isRoot())
            Q_Goods2.close();
        else
            loadBatches(Q_Goods2, c.sn);
    } else {
        loadBatches(Q_GoodsJh, std::nullopt);
    }
}

void CareRecordForm::searchChanged()
{
    // Trimmed and uppercased before matching, so " abc " searches for "ABC" in g_name, g_jm, g_sn
    // and gg_name.
    const QString key = tkey->text().trimmed().toUpper();
    visibleGrid()->setFilter(RowFilter::containsAny(
        {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")}, key));
}

void CareRecordForm::btnSeleClick() { addBatch(false); }

// The csTmzdsc setting decides between a direct add with quantity 1 and the quantity dialog.
void CareRecordForm::batchDoubleClicked() { addBatch(isTrue(csTmzdsc)); }

void CareRecordForm::addBatch(bool direct)
{
    Dataset &q = visibleBatches();
    // Does nothing when the visible grid shows no rows or the dataset has no current row.
    if (visibleGrid()->rowCount() == 0 || q.currentRow() < 0) return;
    const CareBatch b = batchAt(q);
    // A batch already in the cart is refused before any dialog opens.
    if (m_cart.has(b)) {
        Msg::info(kCareDuplicate);
        return;
    }
    if (direct) {
        m_cart.add(b, 1);
    } else {
        const std::optional<double> qty = askQty(b, false, 1);
        if (!qty) return;
        // add can still refuse after the dialog; the same duplicate message is then shown.
        if (!m_cart.add(b, *qty)) Msg::info(kCareDuplicate);
    }
    // Rebuilds Q_Tempspxf from the cart, so the new line shows and the first line locks the
    // context.
    cartChanged();
}

void CareRecordForm::btnModiClick()
{
    Dataset &c = Q_Tempspxf;
    if (c.isEmpty() || c.currentRow() < 0) return;
    const qlonglong id = qlonglong(c.num(QStringLiteral("id")));
    const CareBatch b = batchAt(c);
    // The dialog opens in modify mode starting from the line's present quantity; cancelling leaves
    // the line as it was.
    const std::optional<double> qty = askQty(b, true, c.num(QStringLiteral("ts_sl")));
    if (!qty) return;
    m_cart.setQty(id, *qty);
    cartChanged();
    // Reopening the cart moves the current row, so this returns to the edited line by its id.
    c.locateId(id);
}

void CareRecordForm::btnDelClick()
{
    Dataset &c = Q_Tempspxf;
    if (c.isEmpty() || c.currentRow() < 0) return;
    if (!Msg::yesNo(kCareDeleteLine)) return;
    // The line is found by its cart id; removing the last line unlocks the context in cartChanged.
    m_cart.remove(qlonglong(c.num(QStringLiteral("id"))));
    cartChanged();
}

void CareRecordForm::cartChanged()
{
    // Q_Tempspxf is always rebuilt from m_cart, never edited directly.
    m_cart.open(Q_Tempspxf);
    setContextLocked(!Q_Tempspxf.isEmpty());
}

bool CareRecordForm::runSave()
{
    // Order: a non-empty refusal stops before any question; then the user must agree; then the
    // records are stored and the derived form's fields cleared before the emptied cart is
    // reopened.
    const QString refusal = saveRefusal();
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return false;
    }
    if (!Msg::yesNo(saveQuestion())) return false;
    storeRecords();
    clearAfterSave();
    cartChanged();
    return true;
}

void CareRecordForm::done(int r)
{
    // The question comes only while the form is visible and holds lines; an empty cart closes
    // without asking.
    if (isVisible() && m_cart.count() > 0) {
        const Msg::Answer a = Msg::yesNoCancel(unsavedQuestion());
        if (a == Msg::Answer::Cancel) return;
        // A save refused or declined keeps the form open with its lines.
        if (a == Msg::Answer::Yes && !runSave()) return;
        // With No, the lines are dropped and the form closes; for example, a cart of two lines
        // answered No closes with an empty cart.
        if (a == Msg::Answer::No) m_cart.clear();
    }
    HvForm::done(r);
}

void CareRecordForm::resizeEvent(QResizeEvent *e)
{
    HvForm::resizeEvent(e);
    // At 1300 px or less the panel keeps 476; wider windows get half minus 100, so 1600 gives 700
    // and 1302 gives 551.
    rightPanel->setFixedWidth(width() <= 1300 ? 476 : width() / 2 - 100);
}
