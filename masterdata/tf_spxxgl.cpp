/*
 * A goods list in which a class tree on the left narrows a goods grid on the right, with a search
 * box, a stock total line, an optional picture and a context menu of single and batch operations.
 * The csHcj setting chooses between two search modes. In enter mode only Enter or a class click
 * rerun the query through requery. Otherwise the grid's row filter narrows the loaded rows as the
 * user types or clicks a class. m_key and m_classSn hold the active key and class so requery can
 * reapply the filter, and updateFooter recomputes the stock total from them. Most dialogs end with
 * a refresh of Q_Goods so their writes show.
 */
#include "masterdata/tf_spxxgl.h"
#include "base/workbook/workbook.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "masterdata/class_tree.h"
#include "masterdata/photos.h"
#include "masterdata/tf_spxxgl_add.h"
#include "masterdata/tf_spxxgl_modi.h"
#include "masterdata/tf_spxxgl_class.h"
#include "masterdata/tf_spxxgl_dele.h"
#include "masterdata/tf_spxxgl_jmmodi.h"
#include "masterdata/tf_spxxgl_move.h"
#include "masterdata/tf_spxxgl_pfj.h"
#include "masterdata/tf_spxxgl_zdkc.h"
#include "masterdata/products.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/form_registry.h"
#include "ui/grid_layouts.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// The shared named dataset behind the grid; FormClose closes it.
Dataset &qGoods() { return dmSet(QStringLiteral("Q_Goods")); }

// The grid's columns: field, caption, width.
const struct {
    const char *field, *caption;
    int width;
} kColumns[] = {
    {"g_sn", "商品编号", 90},        {"g_name", "商品名称", 160},     {"gc_name", "商品类别", 80},
    {"dw_name", "单位", 40},         {"gg_name", "产品规格", 80},     {"color_name", "注册证号", 100},
    {"g_zczhyxq", "注册证号有效期", 90}, {"gg_jm", "生产许可证号", 100}, {"color_jm", "储藏条件", 80},
    {"g_yjlx", "器械类型", 60},      {"g_tym", "通用名", 80},         {"g_bzq", "有效期(月)", 60},
    {"g_zdkc", "最低库存", 60},      {"g_kc", "当前库存", 70},        {"dw_name2", "单位2", 50},
    {"fzkc", "单位2库存", 70},       {"g_zhxs", "转换系数", 60},      {"g_jy", "禁用", 40},
    {"g_iszp", "赠品", 40},          {"g_tjsp", "特价商品", 50},      {"g_jj", "预设进价", 70},
    {"g_sj", "预设售价", 70},        {"g_lsj", "零售价", 70},         {"g_sj1", "一级价格", 70},
    {"g_sj2", "二级价格", 70},       {"g_sj3", "三级价格", 70},       {"g_sj4", "四级价格", 70},
    {"g_sj5", "五级价格", 70},       {"g_gdcbj", "销售成本价", 60},   {"g_tc", "提成", 60},
    {"hj_name", "所在库位", 80},     {"g_jm", "名称简码", 80},        {"g_sptm", "商品条码", 100},
    {"g_clxs", "拆零系数", 60},      {"g_dzll", "打折率", 60},        {"g_zczh5", "注册人/备案", 90},
    {"g_spm", "商品码", 80},         {"g_ybbh", "医保编码", 80},      {"g_sccs", "生产厂商", 120},
    {"g_bz", "备注", 120},
};
// Added as hidden columns, with the field name as caption.
const char *const kHidden[] = {"id", "g_scjj", "g_cbj", "g_zczh1", "g_zczh2", "g_pjjj", "gc_cid", "gc_sn", "ghs_sn",
                               "g_zbq", "g_tj", "g_tjqx", "g_ks", "g_updatepos", "g_zpjf"};
// Save-dialog filter that offers xlsx first, then xls.
const QString kFileFilter = QStringLiteral("(*.xlsx) (*.xlsx);;(*.xls) (*.xls)");
} // namespace

TF_Spxxgl *F_Spxxgl = nullptr;

TF_Spxxgl::TF_Spxxgl(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Spxxgl"));
    setWindowTitle(QStringLiteral("商品信息管理"));
    resize(1000, 620);
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Takes the member pointer by reference, so each call fills that member with the new button.
    auto button = [this, bar](QPushButton *&b, const char *name, const QString &text) { b = addButton(this, bar, name, text); };
    button(btnAdd, "btnAdd", QStringLiteral("增加"));
    button(btnModi, "btnModi", QStringLiteral("修改"));
    button(btnDele, "btnDele", QStringLiteral("删除"));
    button(btnExport, "btnExport", QStringLiteral("导出"));
    button(btnImport, "btnImport", QStringLiteral("导入"));
    button(btnOther, "btnOther", QStringLiteral("其他导入操作"));
    button(btnPrin, "btnPrin", QStringLiteral("打印"));
    button(btnExit, "btnExit", QStringLiteral("退出"));
    bar->addStretch();
    lay->addLayout(bar);
    auto *other = new QMenu(btnOther);
    actImportFzdw = other->addAction(QStringLiteral("导入辅助单位(&X)"));
    actImportDj = other->addAction(QStringLiteral("导入商品单价(&Y)"));
    actImportKw = other->addAction(QStringLiteral("导入商品库位(&Z)"));
    btnOther->setMenu(other);

    auto *searchRow = new QHBoxLayout;
    lblSearch = new QLabel(this);
    searchRow->addWidget(lblSearch);
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    dropTypedChars(tkey);
    searchRow->addWidget(tkey, 1);
    btnSearch = addButton(this, searchRow, "btnSearch", QStringLiteral("查询"));
    chkJy = new QCheckBox(QStringLiteral("显示禁用商品"), this);
    chkJy->setObjectName(QStringLiteral("chkJy"));
    searchRow->addWidget(chkJy);
    chkPic = new QCheckBox(QStringLiteral("单击显示图片"), this);
    chkPic->setObjectName(QStringLiteral("chkPic"));
    searchRow->addWidget(chkPic);
    lay->addLayout(searchRow);

    auto *split = new QSplitter(this);
    auto *left = new QWidget(split);
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    auto *classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("类别名称："), left));
    tname = new QLineEdit(left);
    tname->setObjectName(QStringLiteral("tname"));
    classRow->addWidget(tname, 1);
    btnClassSearch = addButton(left, classRow, "btnClassSearch", QStringLiteral("查找"));
    lv->addLayout(classRow);
    tree = new ClassTree(ClassTree::Place::List, left);
    lv->addWidget(tree, 1);
    auto *right = new QWidget(split);
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    grid = new DataGrid(right);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qGoods());
    grid->setMultiSelect(true);
    grid->setToolTip(QStringLiteral("在右键菜单中禁用商品信息，打印商品信息"));
    for (const auto &c : kColumns) grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
    for (const char *h : kHidden) grid->addColumn(QLatin1String(h), QLatin1String(h)).visible = false;
    // These fields show as check boxes.
    for (const char *b : {"g_jy", "g_iszp", "g_tjsp", "g_gdcbj"}) grid->column(QLatin1String(b))->check = true;
    // A fixed footer text: a count whose format holds no digit shows the text alone.
    grid->column(QStringLiteral("g_sn"))->footer = GridColumn::Summary::Count;
    grid->column(QStringLiteral("g_sn"))->footerFormat = QStringLiteral("商品合计:");
    grid->column(QStringLiteral("g_name"))->footer = GridColumn::Summary::Count;
    grid->column(QStringLiteral("g_tc"))->displayFormat = QStringLiteral("0.0000;-0.0000");
    grid->column(QStringLiteral("g_clxs"))->displayFormat = QStringLiteral("0.00;-0.00");
    grid->column(QStringLiteral("g_dzll"))->displayFormat = QStringLiteral("0.00;0.00");
    grid->columnsChanged();
    rv->addWidget(grid, 1);
    lblKc = new QLabel(right);
    lblKc->setObjectName(QStringLiteral("lblKc"));
    lblKc->setStyleSheet(QStringLiteral("color: red"));
    rv->addWidget(lblKc);
    image = new QLabel(right);
    image->setObjectName(QStringLiteral("image"));
    image->setFixedSize(220, 180);
    image->setScaledContents(true);
    image->hide();
    rv->addWidget(image);
    split->setStretchFactor(1, 1);
    lay->addWidget(split, 1);

    QMenu *menu = grid->popupMenu();
    // Adds an entry to the grid's popup menu, connects it to a member slot or a lambda, and
    // returns it so it can be stored.
    auto action = [this, menu](const QString &text, auto slot) {
        QAction *a = menu->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actAdd = action(QStringLiteral("增加(&L)"), &TF_Spxxgl::btnAddClick);
    actModi = action(QStringLiteral("修改(&M)"), &TF_Spxxgl::btnModiClick);
    actDele = action(QStringLiteral("删除(&N)"), &TF_Spxxgl::btnDeleClick);
    menu->addSeparator();
    actCopy = action(QStringLiteral("复制(&O)"), [this] {
        // Copy only records the current row's id; paste uses it.
        if (grid->rowCount() > 0 && qGoods().currentRow() >= 0) m_copyId = qGoods().idAt(qGoods().currentRow());
    });
    actPaste = action(QStringLiteral("粘贴(&P)"), [this] {
        if (m_copyId < 0) return;
        if (queryScalar(QStringLiteral("select ck_sn from jxc_ckxx limit 1")).isEmpty()) { // as 增加
            Msg::info(kNeedWarehouse);
            return;
        }
        TF_Spxxgl_Add dlg(QStringLiteral("spxxgl"), m_copyId, this);
        // Cleared before the dialog shows, so one copy gives exactly one paste; the add dialog
        // gets the copied id.
        m_copyId = -1;
        dlg.showModal();
        reloadTree();
        qGoods().refresh();
    });
    menu->addSeparator();
    actClass = action(QStringLiteral("修改类别(&Q)"), [this] {
        const QList<qlonglong> ids = selectedIds();
        if (ids.isEmpty()) return;
        // The class dialog is told only how many rows are selected. It returns a class code, which
        // is empty when nothing was chosen.
        TF_Spxxgl_Class dlg(int(ids.size()), this);
        dlg.showModal();
        if (dlg.chosen().isEmpty()) return;
        // changeGoodsClass returns refusal text, empty on success, and the list is refreshed
        // either way.
        const QString refusal = changeGoodsClass(ids, dlg.chosen());
        if (!refusal.isEmpty()) Msg::info(refusal);
        qGoods().refresh();
    });
    actBatchDele = action(QStringLiteral("批量删除(&R)"), [this] {
        const QList<qlonglong> ids = selectedIds();
        if (ids.isEmpty()) return;
        TF_Spxxgl_Dele dlg(ids, this);
        dlg.showModal();
    });
    actZdkc = action(QStringLiteral("修改最低库存(&I)"), [this] {
        const QList<qlonglong> ids = selectedIds();
        if (ids.isEmpty()) return;
        TF_Spxxgl_Zdkc dlg(ids, this);
        dlg.showModal();
    });
    menu->addSeparator();
    actJy = action(QStringLiteral("禁用(&S)"), &TF_Spxxgl::actJyClick);
    // Checkable so it can show the current row's disabled flag, which is set each time the popup
    // opens.
    actJy->setCheckable(true);
    actBatchJy = action(QStringLiteral("批量禁用(&T)"), &TF_Spxxgl::actBatchJyClick);
    menu->addSeparator();
    actJm = action(QStringLiteral("修改简码(&U)"), [this] {
        if (grid->rowCount() == 0 || qGoods().currentRow() < 0) return;
        TF_Spxxgl_JmModi dlg(qGoods().idAt(qGoods().currentRow()), this);
        dlg.showModal();
    });
    actSameClass = action(QStringLiteral("显示该类别商品(&V)"), &TF_Spxxgl::actSameClassClick);
    actPfj = action(QStringLiteral("批量定义批发价(&W)"), [this] {
        if (grid->rowCount() == 0 || qGoods().currentRow() < 0) return;
        TF_Spxxgl_Pfj dlg(qGoods().text(QStringLiteral("gc_sn")), qGoods().text(QStringLiteral("gc_name")), this);
        dlg.showModal();
    });
    actGdcbj = action(QStringLiteral("预设进价作为销售成本价(&G)"), [this] { fixedCost(true); });
    actNoGdcbj = action(QStringLiteral("取消预设进价作为销售成本价(&H)"), [this] { fixedCost(false); });
    menu->addSeparator();
    // Selected tags come from the selected ids. All tags follow the current key, class and
    // disabled-goods box, not the rows the grid shows.
    actTagSel = action(QStringLiteral("打印被选择商品的标价签(&X)"), [this] { printTags(priceTagRows(selectedIds())); });
    actTagAll = action(QStringLiteral("打印所有商品的标价签(&Y)"), [this] {
        printTags(allPriceTagRows(tkey->text(), tree->selected().sn, chkJy->isChecked()));
    });
    actPrin = action(QStringLiteral("打印商品信息(&Z)"), &TF_Spxxgl::btnPrinClick);
    actPic = action(QStringLiteral("查看图片(&D)"), &TF_Spxxgl::actPicClick);
    addGridLayoutCommand(grid, QStringLiteral("spxxgl"));
    connect(grid, &DataGrid::popupAboutToShow, this, [this] {
        actJy->setChecked(qGoods().currentRow() >= 0 && qGoods().flag(QStringLiteral("g_jy")));
        // Paste is enabled only while a copied id is waiting.
        actPaste->setEnabled(m_copyId >= 0);
    });

    connect(btnAdd, &QPushButton::clicked, this, &TF_Spxxgl::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Spxxgl::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Spxxgl::btnDeleClick);
    connect(btnExport, &QPushButton::clicked, this, &TF_Spxxgl::btnExportClick);
    connect(btnImport, &QPushButton::clicked, this, &TF_Spxxgl::btnImportClick);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Spxxgl::btnPrinClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(actImportFzdw, &QAction::triggered, this, [this] { openImport(QStringLiteral("TF_Spxxgl_ImportFzdw")); });
    connect(actImportDj, &QAction::triggered, this, [this] { openImport(QStringLiteral("TF_Spxxgl_ImportDj")); });
    connect(actImportKw, &QAction::triggered, this, [this] { openImport(QStringLiteral("TF_Spxxgl_ImportKw")); });
    // Outside enter mode, typing filters live; in enter mode only Enter acts.
    connect(tkey, &QLineEdit::textChanged, this, [this] {
        if (!enterMode()) filterByKey();
    });
    connect(tkey, &QLineEdit::returnPressed, this, [this] {
        if (enterMode()) requery();
        else filterByKey();
    });
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        if (!enterMode()) filterByKey();
    });
    // Shown or hidden disabled goods change the query itself, so the list is reread.
    connect(chkJy, &QCheckBox::toggled, this, [this] { requery(); });
    // Any toggle hides the picture; the next row change shows it again while the box is ticked.
    connect(chkPic, &QCheckBox::toggled, image, &QWidget::hide);
    connect(tree, &ClassTree::classChosen, this, [this] { classClicked(); });
    connect(tree, &ClassTree::renamed, this, [this] { qGoods().refresh(); });
    connect(tree, &ClassTree::moveRequested, this, [this] {
        const GoodsClass source = tree->selected();
        if (source.id < 0) {
            Msg::info(kClassChoose);
            return;
        }
        // The root has an empty code and is never moved.
        if (source.sn.isEmpty()) return; // the root
        TF_Spxxgl_Move dlg(source.id, this);
        if (dlg.showModal() != QDialog::Accepted) return;
        tree->reload();
        // After a move, both the tree and the list are reloaded.
        requery();
    });
    connect(btnClassSearch, &QPushButton::clicked, this, [this] { tree->searchClass(tname->text()); });
    connect(tname, &QLineEdit::textEdited, this, [this] { tree->searchClass(tname->text()); });
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    connect(grid, &DataGrid::currentRowChanged, this, [this](int) {
        if (!chkPic->isChecked() || qGoods().currentRow() < 0) return;
        // The picture file is the goods code plus ".jpg" under the picture path; a missing file
        // hides the picture.
        const QString path = picturePath(qGoods().text(QStringLiteral("g_sn")) + QStringLiteral(".jpg"));
        if (QFile::exists(path)) {
            image->setPixmap(QPixmap(path));
            image->show();
        } else {
            image->hide();
        }
    });
    // Every reset of Q_Goods recomputes the stock total line.
    connect(&qGoods(), &Dataset::reset, this, &TF_Spxxgl::updateFooter);
}

QList<qlonglong> TF_Spxxgl::selectedIds() const
{
    QList<qlonglong> ids;
    // An empty grid gives an empty list.
    if (grid->rowCount() == 0) return ids;
    for (int row : grid->selectedRows()) ids << qGoods().idAt(row);
    return ids;
}

bool TF_Spxxgl::enterMode() const { return isTrue(csHcj); }

void TF_Spxxgl::FormActivate()
{
    m_key.clear();
    m_copyId = -1;
    // Cleared with signals blocked so textChanged does not filter before the data is loaded.
    tkey->blockSignals(true);
    tkey->clear();
    tkey->blockSignals(false);
    image->hide();
    chkPic->setChecked(false);
    // The visibility rules below are applied after the saved layout is loaded.
    loadGridLayout(QStringLiteral("spxxgl"), grid);
    lblSearch->setText(enterMode() ? QStringLiteral("输入商品相关信息,回车查询(F6)：") : QStringLiteral("输入商品相关信息查询商品(F6)："));
    actImportFzdw->setVisible(isTrue(csFzdw));
    actImportKw->setVisible(sysParams.shelves);
    grid->clearFilter();
    m_classSn.clear();
    // Reloaded with signals blocked so classChosen does not fire classClicked; m_classSn was just
    // cleared.
    tree->blockSignals(true);
    tree->reload();
    tree->blockSignals(false);
    // With m_key and m_classSn both empty, no grid filter is reapplied.
    requery();
    const bool auxUnits = sysParams.auxUnitStock;
    for (const char *f : {"dw_name2", "fzkc", "g_zhxs"}) grid->setColumnVisible(QLatin1String(f), auxUnits);
    grid->setColumnVisible(QStringLiteral("g_jj"), showJj);
    grid->setColumnVisible(QStringLiteral("g_sj"), showSj);
    grid->setColumnVisible(QStringLiteral("g_lsj"), isTrue(csLsj));
    for (int i = 1; i <= 5; ++i) grid->setColumnVisible(QStringLiteral("g_sj%1").arg(i), sysParams.levelPrices);
    // The fixed-cost column shows only when both the purchase and sale price columns may be seen.
    grid->setColumnVisible(QStringLiteral("g_gdcbj"), showJj && showSj);
    grid->setColumnVisible(QStringLiteral("hj_name"), sysParams.shelves);
    // The stock column is hidden when csCgyh is "1" and the role is not kAdminRole.
    grid->setColumnVisible(QStringLiteral("g_kc"), !(csCgyh == QLatin1String("1") && roleSn != kAdminRole));
    NumberFormat je, sl, slFoot;
    setJeColumnFormat(je);
    setSlColumnFormat(sl);
    // The money format goes on every price column and the quantity format on both stock columns.
    for (const char *f : {"g_jj", "g_sj", "g_lsj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5"}) applyColumnFormat(*grid->column(QLatin1String(f)), je);
    applyColumnFormat(*grid->column(QStringLiteral("g_kc")), sl);
    applyColumnFormat(*grid->column(QStringLiteral("fzkc")), sl);
    grid->columnsChanged();
}

void TF_Spxxgl::FormClose() { qGoods().close(); }

void TF_Spxxgl::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_F6) return;
    tkey->setFocus(); // the label names the key
    key = 0;
}

void TF_Spxxgl::requery(const QString &classSn)
{
    // The current row's id is kept so the cursor can return to the same goods after the reopen.
    const qlonglong id = qGoods().currentRow() >= 0 ? qGoods().idAt(qGoods().currentRow()) : -1;
    openGoodsList(qGoods(), tkey->text(), chkJy->isChecked(), classSn);
    if (id >= 0) qGoods().locateId(id);
    // Outside enter mode, an active key filter is reapplied first; only when no key is set is the
    // class filter reapplied. For example, with m_key "AB" and m_classSn "01", only the key filter
    // is set.
    if (!enterMode()) {
        if (!m_key.isEmpty()) filterByKey();
        else if (!m_classSn.isEmpty()) classFilter();
    }
    updateFooter();
}

void TF_Spxxgl::classFilter()
{
    // StartsWith matches goods whose class code begins with the chosen one, so "01" also matches
    // "0102".
    if (m_classSn.isEmpty()) grid->clearFilter();
    else grid->setFilter(RowFilter{RowFilter::And, {{QStringLiteral("gc_sn"), FilterCond::StartsWith, m_classSn}}, {}});
}

void TF_Spxxgl::filterByKey()
{
    // The key is trimmed and upper-cased, so " ab " becomes "AB", and it is matched against seven
    // fields.
    m_key = tkey->text().trimmed().toUpper();
    grid->setFilter(RowFilter::containsAny({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"), QStringLiteral("gg_name"),
                                            QStringLiteral("g_sptm"), QStringLiteral("color_name"), QStringLiteral("g_tym")},
                                           m_key));
    updateFooter();
}

void TF_Spxxgl::classClicked()
{
    m_classSn = tree->selected().sn;
    // A class click clears the search key without firing the textChanged filter.
    tkey->blockSignals(true);
    tkey->clear();
    tkey->blockSignals(false);
    m_key.clear();
    // In enter mode the grid filter is dropped and the query is reread limited to the class.
    if (enterMode()) {
        grid->clearFilter();
        requery(m_classSn);
        return;
    }
    classFilter();
    updateFooter();
}

void TF_Spxxgl::updateFooter()
{
    // The key counts toward the total only outside enter mode, where it is also the grid filter.
    lblKc->setText(QStringLiteral("当前库存合计：") + goodsStockTotal(enterMode() ? QString() : m_key, m_classSn));
}

void TF_Spxxgl::btnAddClick()
{
    // Goods cannot be added until at least one warehouse exists.
    if (queryScalar(QStringLiteral("select ck_sn from jxc_ckxx limit 1")).isEmpty()) {
        Msg::info(kNeedWarehouse);
        return;
    }
    openForm(QStringLiteral("TF_Spxxgl_Add"), this, QStringLiteral("spxxgl"));
    reloadTree();
    qGoods().refresh();
}

void TF_Spxxgl::reloadTree()
{
    // Classes created in a dialog's class panel show here too; the filter stays.
    const QSignalBlocker quiet(tree);
    // Reloaded on the selected class's key, with signals blocked so classChosen does not refilter
    // the grid.
    tree->reload(tree->selected().key);
}

void TF_Spxxgl::btnModiClick()
{
    if (grid->rowCount() == 0 || qGoods().currentRow() < 0) return;
    const QString code = qGoods().text(QStringLiteral("g_sn"));
    openForm(QStringLiteral("TF_Spxxgl_Modi"), this, code);
    reloadTree();
    qGoods().refresh();
    // The cursor returns to the edited goods by its code after the refresh.
    qGoods().locate(QStringLiteral("g_sn"), code);
}

void TF_Spxxgl::btnDeleClick()
{
    if (grid->rowCount() == 0 || qGoods().currentRow() < 0) return;
    const QString code = qGoods().text(QStringLiteral("g_sn"));
    // The refusal check runs before the question; deleteGoods may still refuse afterwards, and its
    // text is shown too.
    const QString refusal = goodsDeleteRefusal(code);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(kGoodsDeleteQuestion)) return;
    const QString late = deleteGoods(code);
    if (!late.isEmpty()) Msg::info(late);
    qGoods().refresh();
}

void TF_Spxxgl::actJyClick()
{
    if (qGoods().currentRow() < 0) return;
    // Uses the action's checked state, which triggering has already toggled from the value set
    // when the popup opened.
    setGoodsDisabled(qGoods().integer(QStringLiteral("id")), actJy->isChecked());
    // If disabled goods are already shown, the list is reread. Otherwise ticking chkJy fires its
    // own reread, so a just-disabled goods stays visible.
    if (chkJy->isChecked()) requery(enterMode() ? m_classSn : QString());
    else chkJy->setChecked(true);
}

void TF_Spxxgl::actBatchJyClick()
{
    if (grid->rowCount() == 0) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将禁用选中的所有商品，\r\n\r\n已禁用的商品将会解除禁用。\r\n\r\n确认吗？"))) return;
    QList<qlonglong> ids;
    for (int row : grid->selectedRows()) ids << qGoods().idAt(row);
    // The question says so: each selected goods has its disabled flag flipped, so disabled ones
    // become enabled.
    toggleGoodsDisabled(ids);
    if (chkJy->isChecked()) requery(enterMode() ? m_classSn : QString());
    else chkJy->setChecked(true);
}

void TF_Spxxgl::fixedCost(bool on)
{
    if (!Msg::yesNo(on ? QStringLiteral("您的操作将选中的商品预设进价作为销售成本价，确定修改吗？")
                       : QStringLiteral("您的操作将取消选中的商品预设进价作为销售成本价，确定修改吗？")))
        return;
    QList<qlonglong> ids;
    for (int row : grid->selectedRows()) ids << qGoods().idAt(row);
    // setFixedCost returns how many goods it changed, and that count goes into the message.
    const int n = setFixedCost(ids, on);
    qGoods().refresh();
    Msg::info((on ? QStringLiteral("成功设置：") : QStringLiteral("成功取消：")) + QString::number(n) +
              QStringLiteral("  个商品预设进价作为销售成本价。"));
}

void TF_Spxxgl::actSameClassClick()
{
    if (qGoods().currentRow() < 0) return;
    // Uses Contains on the current row's class code. The filter is not kept in m_classSn, so the
    // next requery does not restore it.
    grid->setFilter(RowFilter{RowFilter::And, {{QStringLiteral("gc_sn"), FilterCond::Contains, qGoods().text(QStringLiteral("gc_sn"))}}, {}});
}

void TF_Spxxgl::actPicClick()
{
    if (qGoods().currentRow() < 0) return;
    openForm(QStringLiteral("TF_Spxxgl_Pic2"), this, qGoods().text(QStringLiteral("g_sn")) + QStringLiteral(".jpg"));
}

void TF_Spxxgl::btnExportClick()
{
    if (grid->rowCount() == 0) return;
    QString path = Modal::askSaveFile(QStringLiteral("导出"), QString(), kFileFilter);
    if (path.isEmpty()) return;
    // The kind of workbook follows the extension: a name typed without one gets .xlsx.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // "goods" becomes "goods.xlsx", while "a.XLS" is kept because the suffix check ignores case.
    if (suffix != QLatin1String("xls") && suffix != QLatin1String("xlsx")) path += QStringLiteral(".xlsx");
    try {
        grid->exportTo(path);
    } catch (const Workbook::Error &e) { // a file open elsewhere, a full disk: said, nothing half-written
        Msg::info(e.message());
    }
}

void TF_Spxxgl::btnImportClick()
{
    openForm(QStringLiteral("TF_Spxxgl_Import"), this);
    qGoods().refresh();
}

void TF_Spxxgl::openImport(const QString &form)
{
    // These imports open only when the list has rows.
    if (grid->rowCount() == 0) return;
    openForm(form, this);
    qGoods().refresh();
}

void TF_Spxxgl::printTags(const ResultSet &rows)
{
    Report rep;
    rep.load(QStringLiteral("goodsprice.fr3"));
    // Price tags print from the given result set, not from the grid.
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows);
    setCompanyVars(rep);
    rep.preview();
}

void TF_Spxxgl::btnPrinClick()
{
    if (grid->rowCount() == 0) return;
    Report rep;
    rep.load(QStringLiteral("spxxgl.fr3"));
    rep.setDataset(QStringLiteral("frxDBDataset1"), grid->rows()->result()); // the rows the list shows
    setCompanyVars(rep);
    // The report's goodsclass variable carries the name of the class selected in the tree.
    rep.setVariable(QStringLiteral("goodsclass"), tree->selected().name);
    rep.preview();
}
