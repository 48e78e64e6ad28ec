/*
 * A modal goods picker that fills a cart of lines for a document and copies them into it on OK.
 * The left side lists goods in two tabs: every product, or one class chosen in a tree that the
 * form places. Either list can be narrowed by the search text and, via SQL, by the current
 * partner's audited documents or by the warehouse. Selected goods go into the cart table (qCart),
 * where they can be edited in place or through the line editor. btnOKClick checks and copies the
 * cart in one transaction and records the result that pick returns; done asks before discarding a
 * cart that was not confirmed.
 */
#include "ui/doc_form/goods_picker.h"
#include "books/doc_rules.h"
#include "ui/doc_form/line_editor.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/rights.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A customer's kinds list the preset sale price, the others the reference
// purchase price.
bool listsSalePrice(const DocKind &k) { return k.partnerKind == PartnerKind::Customer; }
// Picks which stored price column the list shows, g_sj for customer kinds and g_jj for the rest;
// FormActivate shows or hides that column by showSj or showJj.
QString listPriceField(const DocKind &k) { return listsSalePrice(k) ? QStringLiteral("g_sj") : QStringLiteral("g_jj"); }

// Both goods lists are built here with the same columns, multi-select and a record-count footer on
// the name column.
void setupGoodsGrid(DataGrid *g, const DocKind &k)
{
    g->setMultiSelect(true);
    NumberFormat je, sl;
    setJeColumnFormat(je);
    setSlColumnFormat(sl);
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).footer = GridColumn::Summary::Count;
    g->column(QStringLiteral("g_name"))->footerPrefix = QStringLiteral("记录数：");
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("注册证号"), 100);
    applyColumnFormat(g->addColumn(listPriceField(k), listsSalePrice(k) ? QStringLiteral("预设售价") : QStringLiteral("参考进价"), 70),
                      je);
    applyColumnFormat(g->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数"), 60), sl);
    // The code and barcode columns are hidden, but they stay in the grid because searchFields
    // filters on them.
    g->addColumn(QStringLiteral("g_jm"), QStringLiteral("g_jm")).visible = false;
    g->addColumn(QStringLiteral("g_sptm"), QStringLiteral("g_sptm")).visible = false;
    g->columnsChanged();
}

// The columns hcjSx matches the typed text against; a row passes when any one of them contains it.
QStringList searchFields()
{
    return {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("g_sptm"),
            QStringLiteral("gg_name"), QStringLiteral("color_name")};
}
} // namespace

DocGoodsPicker::DocGoodsPicker(const DocKind &kind, const PickerStyle &style, QWidget *parent)
    : HvForm(parent), m_kind(&kind), m_style(style)
{
    setObjectName(QString::fromLatin1(style.objectName));
    setWindowTitle(QString::fromUtf8(style.caption));
    resize(1100, 600);
    auto *lay = new QHBoxLayout(this);
    auto *split = new QSplitter(this);
    lay->addWidget(split);

    auto *left = new QGroupBox(QStringLiteral("查询商品列表"), split);
    auto *ll = new QVBoxLayout(left);
    ll->addWidget(new QLabel(QStringLiteral("步骤一：请输入商品编号或名称查询商品,双击列表或按回车键可以选择商品"), left));
    auto *lStep2 = new QLabel(QStringLiteral("步骤二：可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选"), left);
    lStep2->setObjectName(QStringLiteral("lStep2"));
    ll->addWidget(lStep2);
    auto *keyRow = new QHBoxLayout;
    auto *lKey = new QLabel(QStringLiteral("输入商品编号或名称查询商品："), left);
    lKey->setObjectName(QStringLiteral("lKey"));
    keyRow->addWidget(lKey);
    tkey = new QLineEdit(left);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    dropTypedChars(tkey);
    keyRow->addWidget(tkey);
    ll->addLayout(keyRow);
    auto *optRow = new QHBoxLayout;
    chkGhs = new QCheckBox(QStringLiteral("只显示当前供货商的商品信息"), left);
    chkGhs->setObjectName(QStringLiteral("chkGhs"));
    chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), left);
    chkCk->setObjectName(QStringLiteral("chkCk"));
    optRow->addWidget(chkGhs);
    optRow->addWidget(chkCk);
    // The default quantity serves the add of several rows at once.
    auto *lSl = new QLabel(QStringLiteral("默认添加数量："), left);
    lSl->setObjectName(QStringLiteral("lSl"));
    optRow->addWidget(lSl);
    tsl = new QDoubleSpinBox(left);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setRange(-1e9, 1e9);
    optRow->addWidget(tsl);
    showsWith(lSl, tsl); // a picker without the box says nothing of it

    ll->addLayout(optRow);
    cxPage = new QTabWidget(left);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGridView = new DataGrid;
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    // The first tab lists qGoods, and the second lists qGoods2 beside a class tree inserted later
    // by setClassPanel.
    cxGridView->setDataset(&qGoods);
    setupGoodsGrid(cxGridView, kind);
    cxPage->addTab(cxGridView, QStringLiteral("商品清单"));
    cxTab2 = new QWidget;
    cxTab2->setObjectName(QStringLiteral("cxTab2"));
    auto *t2 = new QHBoxLayout(cxTab2);
    t2->setContentsMargins(0, 0, 0, 0);
    cxGridGoods2View = new DataGrid(cxTab2);
    cxGridGoods2View->setObjectName(QStringLiteral("cxGridGoods2View"));
    cxGridGoods2View->setDataset(&qGoods2);
    setupGoodsGrid(cxGridGoods2View, kind);
    t2->addWidget(cxGridGoods2View, 1);
    cxPage->addTab(cxTab2, QStringLiteral("商品列表"));
    ll->addWidget(cxPage);
    auto *lb = new QHBoxLayout;
    btnSele = addButton(left, lb, "btnSele", QStringLiteral("加入所选商品"));
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的%1上!--快捷键 F8")
                            .arg(kind.priceRight == PriceRight::Purchase ? QStringLiteral("采购单据") : kind.nameText()));
    // The hint breaks into lines where the list is narrow, never cut.
    auto *lStep3 = new QLabel(QStringLiteral("步骤三：如果是新的商品,即商品名称不在列表中,请点"), left);
    lStep3->setObjectName(QStringLiteral("lStep3"));
    lStep3->setWordWrap(true);
    lb->addWidget(lStep3, 1);
    btnAdd = addButton(left, lb, "btnAdd", QStringLiteral("添加新商品"));
    showsWith(lStep3, btnAdd); // the step is offered only with its button
    ll->addLayout(lb);

    auto *right = new QGroupBox(QStringLiteral("所选商品"), split);
    auto *rl = new QVBoxLayout(right);
    cxGrid1View = new DataGrid(right);
    cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
    cxGrid1View->setDataset(&qCart);
    // The cart grid uses the kind's line columns and visibility, and its cells are edited in place
    // through cartChange.
    setupLineGrid(cxGrid1View, cartColumns(kind), kindLineVisibility(kind));
    cxGrid1View->column(QStringLiteral("g_name"))->footer = GridColumn::Summary::Count;
    cxGrid1View->column(QStringLiteral("g_name"))->footerPrefix = QStringLiteral("记录数：");
    if (GridColumn *dzl = cxGrid1View->column(QStringLiteral("ts_dzl"))) dzl->displayFormat = QStringLiteral("0.0000");
    cxGrid1View->columnsChanged();
    bindLineEdits(
        cxGrid1View, cartColumns(kind),
        [this](qint64 id, const QString &key, const QString &typed) { return cartChange(id, key, typed); },
        [this](qint64 id) { openCart(id); });
    rl->addWidget(cxGrid1View);
    auto *rb = new QHBoxLayout;
    btnModi = addButton(right, rb, "btnModi", QStringLiteral("修改(F9)"));
    btnDel = addButton(right, rb, "btnDel", QStringLiteral("删除(Del)"));
    btnOK = addButton(right, rb, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(right, rb, "btnCancel", QStringLiteral("取消(Esc)"));
    rl->addLayout(rb);

    // Unless csHcj is set, the filter follows each keystroke; with csHcj the filter waits for
    // Enter, and Enter always moves focus to the open list.
    connect(tkey, &QLineEdit::textChanged, this, [this] {
        if (!isTrue(csHcj)) hcjSx();
    });
    connect(tkey, &QLineEdit::returnPressed, this, [this] {
        if (isTrue(csHcj)) hcjSx();
        openList()->setFocus();
    });
    // Switching tabs reloads the goods because the two tabs run different queries, but only while
    // the picker is visible; FormActivate blocks this signal while it resets the tab.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (isVisible()) loadGoods();
    });
    connect(chkGhs, &QCheckBox::clicked, this, &DocGoodsPicker::loadGoods);
    connect(chkCk, &QCheckBox::clicked, this, &DocGoodsPicker::loadGoods);
    connect(btnSele, &QPushButton::clicked, this, &DocGoodsPicker::btnSeleClick);
    connect(btnAdd, &QPushButton::clicked, this, &DocGoodsPicker::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &DocGoodsPicker::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &DocGoodsPicker::btnDelClick);
    connect(btnOK, &QPushButton::clicked, this, &DocGoodsPicker::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click adds through the line editor, or straight into the cart
    // with the default quantity when the parameter asks for a quick add.
    for (DataGrid *list : {cxGridView, cxGridGoods2View}) {
        connect(list, &DataGrid::rowDoubleClicked, this, [this](int) {
            if (isTrue(csTmzdsc))
                autoSelect();
            else
                btnSeleClick();
        });
        connect(list->popupMenu()->addAction(QStringLiteral("加入选中商品(&Z)")), &QAction::triggered, this,
                &DocGoodsPicker::btnSeleClick);
    }
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    connect(cxGrid1View->popupMenu()->addAction(QStringLiteral("修改(&X)")), &QAction::triggered, this, &DocGoodsPicker::btnModiClick);
    connect(cxGrid1View->popupMenu()->addAction(QStringLiteral("删除(&Y)")), &QAction::triggered, this, &DocGoodsPicker::btnDelClick);
    auto *delAll = cxGrid1View->popupMenu()->addAction(QStringLiteral("删除全部(&Z)"));
    connect(delAll, &QAction::triggered, this, &DocGoodsPicker::btnRDelAllClick);
}

// Stores the target, shows the picker modally and returns what btnOKClick recorded; the result
// stays empty when the picker is closed without OK.
QString DocGoodsPicker::pick(const PickTarget &target)
{
    m_target = target;
    m_confirmed.clear();
    showModal();
    return m_confirmed;
}

void DocGoodsPicker::FormActivate()
{
    tkey->clear();
    tkey->setFocus();
    findChild<QLabel *>(QStringLiteral("lKey"))
        ->setText(isTrue(csHcj) ? QStringLiteral("输入商品编号或名称,回车查询：") : QStringLiteral("输入商品编号或名称查询商品："));
    {
        // Blocked so that resetting to the first tab does not load the goods before the check
        // boxes below are set; loadGoods then runs once with the final state.
        const QSignalBlocker quiet(cxPage);
        cxPage->setCurrentIndex(0);
    }
    reloadClasses();
    const bool bound = warehouseBound();
    chkCk->setChecked(bound);
    // When warehouseBound holds, the warehouse filter is forced on and cannot be unchecked.
    chkCk->setEnabled(!bound);
    chkGhs->setChecked(false);
    tsl->setDecimals(cbjsNum);
    tsl->setValue(1);
    loadGoods();
    // Each opening starts with an empty cart.
    cart::clear();
    openCart();
    // The new-product button needs canAddProduct and right 1 of module qtcz.
    btnAdd->setVisible(canAddProduct() && hasRight(QStringLiteral("qtcz"), 1));
    applyLineVisibility(cxGrid1View, cartColumns(*m_kind), kindLineVisibility(*m_kind));
    for (DataGrid *list : {cxGridView, cxGridGoods2View})
        list->setColumnVisible(listPriceField(*m_kind), listsSalePrice(*m_kind) ? showSj : showJj);
}

void DocGoodsPicker::setClassPanel(QWidget *tree)
{
    // Puts the tree left of the second grid; the cast relies on cxTab2's layout being the
    // QHBoxLayout built in the constructor.
    static_cast<QHBoxLayout *>(cxTab2->layout())->insertWidget(0, tree);
}

void DocGoodsPicker::placeClassTree(QTreeWidget *tree)
{
    tree->setObjectName(QStringLiteral("DBTreeView"));
    tree->setMinimumWidth(160);
    tree->setMaximumWidth(220);
    setClassPanel(tree);
}

LineTarget DocGoodsPicker::cartLineTarget(LineEditMode mode, const QString &gSn, qint64 rowId) const
{
    LineTarget t;
    t.mode = mode;
    t.gSn = gSn;
    t.rowId = rowId;
    t.docNo = m_target.docNo;
    t.date = m_target.date;
    t.ckSn = m_target.ckSn;
    t.ghsSn = m_target.ghsSn;
    // The editor's handler is the target's inspector.
    t.handler = m_target.inspector;
    return t;
}

void DocGoodsPicker::classChosen()
{
    // Only the class tab's query depends on the class, so the first tab is not reloaded.
    if (cxPage->currentIndex() == 1) loadGoods();
}

void DocGoodsPicker::selectFirstLeaf(QTreeWidget *tree, bool expand)
{
    if (expand) tree->expandAll();
    // Walks the items in tree order and selects the first one without children.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0) {
            tree->setCurrentItem(*it);
            break;
        }
}

// Tab index 1 means the class tab, which pairs with qGoods2 in openGoods.
DataGrid *DocGoodsPicker::openList() const { return cxPage->currentIndex() == 1 ? cxGridGoods2View : cxGridView; }

Dataset &DocGoodsPicker::openGoods() { return cxPage->currentIndex() == 1 ? qGoods2 : qGoods; }

bool DocGoodsPicker::warehouseBound() const { return isTrue(csCgyh); }

double DocGoodsPicker::cartPrice(const QString &gSn) { return purchasePrice(gSn); }

QString DocGoodsPicker::goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps)
{
    // The filter kind comes from the style's partnerFilter; its header and lines tables are where
    // "supplied by this partner" is looked up.
    const QString W = m_target.ckSn, S = m_target.ghsSn;
    const DocKind &f = *docKind(QString::fromLatin1(m_style.partnerFilter));
    const QString lines = L(f.lines), heads = L(f.header);
    const QString cls = byClass ? QStringLiteral("and a.gc_sn=? ") : QString();
    // The partner's audited documents of the filter's kind.
    const QString audited = QStringLiteral("a.g_sn=c.g_sn and c.%1=d.%1 and d.%2=1 and d.%3=?").arg(L(f.number), L(f.status), L(f.partner));
    // Only what the lists show and search: a product row holds some sixty columns.
    const QString a = QStringLiteral("a.id,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_sj,a.g_sptm");
    // Partner and warehouse together bind the warehouse first and then the partner, matching the
    // order of the placeholders; distinct collapses the repeats that the join over document lines
    // produces.
    if (byPartner && byWarehouse) {
        ps = {W, S};
        return QStringLiteral("select distinct %6,b.kc_sl from jxc_goods a,jxc_kcsp b,%1 c,%2 d where a.g_sn=b.g_sn and a.g_jy=0 "
                              "and a.g_sn<>'00000000' and b.ck_sn=d.%3 and b.ck_sn=? and %4 %5order by a.g_cgpl desc,a.g_sn")
            .arg(lines, heads, L(f.warehouse), audited, cls, a);
    }
    // Partner only takes stock from the product's own g_kc column rather than a warehouse.
    if (byPartner) {
        ps = {S};
        return QStringLiteral("select distinct %5,a.g_kc as kc_sl from jxc_goods a,%1 c,%2 d where a.g_jy=0 and a.g_sn<>'00000000' "
                              "and %3 %4order by a.g_cgpl desc,a.g_sn")
            .arg(lines, heads, audited, cls, a);
    }
    // With a bound warehouse the left outer join keeps goods that have no stock row there (kc_sl
    // is then null); the unbound branch below is an inner join and lists only goods stocked in
    // that warehouse.
    if (byWarehouse && warehouseBound()) {
        ps = {W};
        return QStringLiteral("select %2,b.kc_sl from jxc_goods a left outer join (select g_sn,kc_sl from jxc_kcsp where ck_sn=?) b "
                              "on a.g_sn=b.g_sn where a.g_jy=0 and a.g_sn<>'00000000' %1order by a.g_cgpl desc,a.g_sn")
            .arg(cls, a);
    }
    if (byWarehouse) {
        ps = {W};
        return QStringLiteral("select %2,b.kc_sl from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 and "
                              "a.g_sn<>'00000000' and b.ck_sn=? %1order by a.g_cgpl desc,a.g_sn")
            .arg(cls, a);
    }
    // With no restriction there are no parameters except the class, which loadGoods appends.
    ps.clear();
    return QStringLiteral("select %2,a.g_kc as kc_sl from jxc_goods a where a.g_jy=0 and a.g_sn<>'00000000' %1order by a.g_cgpl desc,a.g_sn")
        .arg(byClass ? QStringLiteral("and a.gc_sn=? ") : QString(), a);
}

void DocGoodsPicker::loadGoods()
{
    // The second tab lists one class: its condition goes before the order clause.
    const bool byClass = cxPage->currentIndex() == 1;
    Params ps;
    const QString sql = goodsSql(chkGhs->isChecked(), chkCk->isChecked(), byClass, ps);
    // The class placeholder is always the last one in every branch, so its value is appended after
    // the parameters goodsSql set.
    if (byClass) ps << selectedClassSn();
    openGoods().open(sql, ps);
    // The search text is applied again to the freshly loaded list.
    hcjSx();
}

void DocGoodsPicker::hcjSx()
{
    // The text is trimmed and upper-cased before matching.
    openList()->setFilter(RowFilter::containsAny(searchFields(), tkey->text().trimmed().toUpper()));
}

bool DocGoodsPicker::admitDuplicate(const QString &gSn)
{
    // m_dup carries the answer through one add action: once the user says Add, every later
    // duplicate is let through without asking; styles with no duplicateQuestion never check.
    if (m_dup == DupAnswer::Add || !m_style.duplicateQuestion) return true;
    if (!isDuplicate(gSn)) return true;
    // With a refusal text, the first duplicate shows it and switches to LeaveOut, so later
    // duplicates in the same action are skipped silently.
    if (!duplicateRefusal().isEmpty()) {
        // Refused once per add action, the duplicates left out.
        if (m_dup == DupAnswer::Ask) Msg::info(duplicateRefusal());
        m_dup = DupAnswer::LeaveOut;
        return false;
    }
    if (m_dup == DupAnswer::LeaveOut) return false;
    // For example, choosing No on the first duplicate of three selected rows sets LeaveOut, and
    // the other two duplicates are dropped without another question.
    const bool yes = Msg::yesNo(QStringLiteral("该商品已添加，需要重复添加吗？"));
    m_dup = yes ? DupAnswer::Add : DupAnswer::LeaveOut;
    return yes;
}

bool DocGoodsPicker::isDuplicate(const QString &gSn) const
{
    // With a batch key, a duplicate means the same product with the same batch value taken from
    // the list row (m_rowBatch); otherwise the product alone decides.
    if (m_style.batchKey)
        return cart::isDuplicateBatch(*m_kind, m_target.docNo, gSn, m_style.batchKey, m_rowBatch, cartTable());
    return cart::isDuplicate(*m_kind, m_target.docNo, gSn, cartTable());
}

void DocGoodsPicker::editNewLine(const QString &gSn) { addToCart(gSn); }

qint64 DocGoodsPicker::addToCart(const QString &gSn)
{
    // The cart line takes the default quantity from tsl and its price from cartPrice.
    return cart::add(gSn, tsl->value(), m_style.acceptance, m_target.inspector, [this](const QString &g) { return cartPrice(g); });
}

void DocGoodsPicker::btnSeleClick()
{
    // Resets the duplicate answer so each add action asks afresh.
    m_dup = DupAnswer::Ask;
    beginAddAction();
    DataGrid *list = openList();
    Dataset &goods = openGoods();
    if (list->rowCount() == 0) return;
    QList<int> rows = list->selectedRows();
    // For example, with a limit of 300, selecting 301 rows adds nothing.
    if (bulkLimit() > 0 && rows.size() > bulkLimit()) {
        Msg::info(QStringLiteral("批量添加不能超过300行！"));
        return;
    }
    // Two or more selected rows are added directly with the default quantity, which must be
    // positive, and all in one transaction; the cart is reloaded once at the end.
    if (rows.size() >= 2) {
        if (tsl->value() <= 0) {
            Msg::info(QStringLiteral("默认添加数量必须大于0！"));
            return;
        }
        Transaction tx(db());
        for (int r : rows) {
            const QString gSn = goods.textAt(r, QStringLiteral("g_sn"));
            m_rowBatch = m_style.batchKey ? goods.textAt(r, QString::fromLatin1(m_style.batchKey.list)) : QString();
            m_row = r;
            if (admit(gSn)) addToCart(gSn);
        }
        tx.commit();
        openCart();
        return;
    }
    // One row uses the current row rather than the selection, asks about a duplicate directly, and
    // can check stock before adding.
    const int row = goods.currentRow();
    if (row < 0) return;
    const QString gSn = goods.textAt(row, QStringLiteral("g_sn"));
    m_rowBatch = m_style.batchKey ? goods.textAt(row, QString::fromLatin1(m_style.batchKey.list)) : QString();
    m_row = row;
    if (isDuplicate(gSn)) {
        if (!duplicateRefusal().isEmpty()) {
            Msg::info(duplicateRefusal());
            return;
        }
        if (m_style.duplicateQuestion && !Msg::yesNo(QStringLiteral("该商品已添加，需要重复添加吗？"))) return;
    }
    if (m_style.stockOnSingleAdd && !admitStock(gSn)) return;
    editNewLine(gSn);
    openCart();
    tkey->setFocus();
}

void DocGoodsPicker::autoSelect()
{
    m_dup = DupAnswer::Ask;
    beginAddAction();
    // The quick add checks the default quantity before it looks at the list.
    if (tsl->value() <= 0) {
        Msg::info(QStringLiteral("默认添加数量必须大于0！"));
        return;
    }
    Dataset &goods = openGoods();
    if (openList()->rowCount() == 0 || goods.currentRow() < 0) return;
    const QString gSn = goods.textAt(goods.currentRow(), QStringLiteral("g_sn"));
    m_rowBatch = m_style.batchKey ? goods.textAt(goods.currentRow(), QString::fromLatin1(m_style.batchKey.list)) : QString();
    m_row = goods.currentRow();
    if (admit(gSn)) addToCart(gSn);
    openCart();
}

void DocGoodsPicker::openCart(qint64 keepId)
{
    // The cart query is limited by cart::ownParams; a non-zero keepId makes that line current
    // again after the reload.
    qCart.open(cart::selectSql(cartTable()), cart::ownParams());
    if (keepId) qCart.locateId(keepId);
}

QString DocGoodsPicker::cartChange(qint64 id, const QString &field, const QString &typed)
{
    // Called by the cart grid's in-place edit; the style's rounding is applied, and the returned
    // text is what the grid reports.
    return cart::setChange(id, field, typed, m_style.rounding, cartTable());
}

void DocGoodsPicker::btnModiClick()
{
    if (qCart.isEmpty() || qCart.currentRow() < 0) return;
    const qint64 id = qCart.integer(QStringLiteral("id"));
    // Opens the line editor for the current cart line, then reloads the cart positioned on it.
    editCartLine(id, qCart.text(QStringLiteral("g_sn")));
    openCart(id);
    tkey->setFocus();
}

void DocGoodsPicker::btnDelClick()
{
    if (qCart.isEmpty() || qCart.currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    // The delete is limited by both the line id and the cart's own condition.
    execSql(QStringLiteral("delete from %1 where id=? and %2").arg(cartTable(), cart::own()),
            Params{qCart.integer(QStringLiteral("id"))} + cart::ownParams());
    openCart();
}

void DocGoodsPicker::btnRDelAllClick()
{
    if (qCart.isEmpty()) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
    cart::clear();
    openCart();
}

void DocGoodsPicker::btnAddClick()
{
    const QString gSn = newProduct();
    if (gSn.isEmpty()) return;
    // A new product goes straight into the cart, and the goods are reloaded so it also appears in
    // the lists.
    editNewLine(gSn);
    loadGoods();
    openCart();
}

void DocGoodsPicker::btnOKClick()
{
    // A cell still being edited in the cart is committed first, so its value is part of the copy.
    commitOpenCellEdit(this);
    QString refusal;
    {
        // The refusal check and the copy share one transaction, which is committed only when there
        // is no refusal.
        Transaction tx(db());
        refusal = copyRefusal();
        if (refusal.isEmpty()) {
            m_confirmed = copyCart();
            tx.commit();
        }
    }
    if (!refusal.isEmpty()) {
        // The lines have nowhere to go: the cart is emptied and the picker closes.
        Msg::info(refusal);
        // After a refusal the cart is emptied, m_confirmed stays empty, and the picker still
        // closes.
        cart::clear();
    }
    openCart();
    // Marks the close as already handled, so done does not ask about the cart.
    m_asked = true;
    accept();
}

QString DocGoodsPicker::copyRefusal() const
{
    // Only a document that is already saved can refuse; for a new one the copy always goes ahead.
    return m_target.saved ? docs::pendingRefusal(*m_kind, m_target.docNo, m_target.headerId) : QString();
}

QString DocGoodsPicker::copyCart()
{
    // An unsaved target passes true for the fourth argument; the receivedAll style applies only
    // while csSprk is not set.
    return cart::copyTo(*m_kind, m_target.docNo, m_target.date, !m_target.saved, m_style.receivedAll && !isTrue(csSprk),
                        m_style.acceptance, cartTable());
}

void DocGoodsPicker::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // Enter on a goods list adds the selected goods (the Enter that moved
    // the focus there from the search box is the box's own).
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && openList()->isAncestorOf(focusWidget())) {
        key = 0;
        btnSeleClick();
        return;
    }
    switch (key) {
    case Qt::Key_F8: btnSeleClick(); break;
    case Qt::Key_F9: btnModiClick(); break;
    case Qt::Key_Delete: btnDelClick(); break;
    default: return;
    }
    // Setting key to 0 marks the key as handled.
    key = 0;
}

void DocGoodsPicker::done(int r)
{
    // Closing without OK while the cart has lines asks first: Cancel keeps the picker open, Yes
    // runs btnOKClick (whose accept comes back here with m_asked set), and No empties the cart.
    if (!m_asked && isVisible() && cart::count(cartTable()) > 0) {
        const Msg::Answer a = Msg::yesNoCancel(m_style.closeQuestion ? QString::fromUtf8(m_style.closeQuestion)
                                                                     : QStringLiteral("当前单据还未保存，是否保存？"));
        if (a == Msg::Answer::Cancel) return;
        if (a == Msg::Answer::Yes) {
            btnOKClick();
            return;
        }
        cart::clear();
    }
    // Reset for the next pick; the datasets are closed on every way the dialog can close.
    m_asked = false;
    qGoods.close();
    qGoods2.close();
    qCart.close();
    HvForm::done(r);
}
