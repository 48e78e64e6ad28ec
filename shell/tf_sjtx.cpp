/*
 * Builds a four-page reminder window: stock below its minimum, goods near expiry, outstanding
 * receivables, and supplier licences near expiry. Each page has its own named dataset. Each page's
 * search builds a ReminderQuery and opens its dataset with that SQL and those parameters. The
 * receivables page also holds a floating customer picker backed by the form's own m_kh dataset.
 * m_filling stops the warehouse-combo and tab-change handlers from querying while FormActivate or
 * fillWarehouses set the controls. F2, F5 and Escape are unbound in the constructor and handled in
 * FormKeyDown.
 */
#include "shell/tf_sjtx.h"
#include "base/clock.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "printing/report.h"
#include "shell/reminders.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/typed_chars.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Dataset &qStock() { return dmSet(QStringLiteral("Q_Sjtx2")); }
Dataset &qExpiry() { return dmSet(QStringLiteral("Q_Spbzq")); }
Dataset &qReceivables() { return dmSet(QStringLiteral("Q_Sjtx1")); }
Dataset &qSuppliers() { return dmSet(QStringLiteral("Q_Zmhz")); }

struct Col {
    const char *field, *caption;
    int width;
};

const Col kStockCols[] = {{"g_sn", "商品编号", 100}, {"g_name", "商品名称", 180}, {"dw_name", "单位", 50},
                          {"gg_name", "规格型号", 100}, {"color_name", "注册证号", 120}, {"kc", "当前库存", 80},
                          {"g_zdkc", "最低库存", 80}};
const Col kExpiryCols[] = {{"g_sn", "商品编号", 100}, {"g_name", "商品名称", 160}, {"dw_name", "单位", 50},
                           {"gg_name", "商品规格", 90}, {"t_ph", "产品批号", 90}, {"t_scrq", "生产日期", 90},
                           {"t_yxq", "有效期至", 90}, {"t_mjph", "灭菌批号", 90}, {"t_sl", "库存数量", 80},
                           {"g_sccs", "生产厂商", 140}, {"ck_name", "所在仓库", 90}};
const Col kReceivableCols[] = {{"kh_name", "客户名称", 160}, {"gl_djh", "单据号", 120}, {"k_rq", "开单日期", 120},
                               {"k_ljje", "欠款金额", 100}, {"k_fkfs", "收款方式", 80}, {"u_name", "经办人", 70},
                               {"k_djtxt", "单据类型", 90}, {"k_note", "备注", 140}};
const Col kSupplierCols[] = {{"ghs_name", "供货商名称", 160}, {"ghs_lxr", "联系人", 70}, {"ghs_tele", "联系电话", 100},
                             {"ghs_yyzzh", "营业执照", 110}, {"ghs_yyrq", "营业执照有效期", 100},
                             {"ghs_xkzh", "许可证号", 110}, {"ghs_xkrq", "许可证有效期", 100},
                             {"ghs_gsp", "GSP证号", 110}, {"ghs_gsprq", "GSP证书有效期", 100},
                             {"ghs_gmp", "GMP证号", 110}, {"ghs_gmprq", "GMP证书有效期", 100},
                             {"ghs_wtsh", "委托书号", 110}, {"ghs_wtrq", "委托书有效期", 100},
                             {"ghs_zlbzxy", "质量保证协议号", 110}, {"ghs_zlrq", "质量保证协议有效期", 110},
                             {"ghs_zlrzqk", "质量认证情况", 110}, {"ghs_zlrzrq", "质量认证有效期", 100}};
const Col kCustomerCols[] = {{"kh_sn", "编号", 80}, {"kh_name", "客户名称", 160}, {"kh_lxr", "联系人", 70},
                             {"kh_tele", "联系电话", 100}, {"kh_address", "联系地址", 180}};

// N is deduced from the array, so the columns are added in array order with no separate count.
// Each caller then sets footers and formats and calls columnsChanged itself.
template <size_t N>
DataGrid *makeGrid(QWidget *parent, const char *name, Dataset *ds, const Col (&cols)[N])
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setDataset(ds);
    for (const Col &c : cols) g->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
    return g;
}

// A width of 0 leaves the edit's width to the layout.
QLineEdit *lineEdit(QWidget *parent, const char *name, int width = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (width) e->setFixedWidth(width);
    return e;
}

} // namespace

TF_Sjtx::TF_Sjtx(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Sjtx"));
    setWindowTitle(QStringLiteral("今日事件提醒"));
    resize(960, 600);
    auto *lay = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("库存提醒："), this));
    kctx = new QLabel(this);
    kctx->setObjectName(QStringLiteral("kctx"));
    kctx->setMinimumWidth(80);
    head->addWidget(kctx);
    head->addSpacing(30);
    lQktx = new QLabel(QStringLiteral("欠款提醒："), this);
    lQktx->setObjectName(QStringLiteral("lQktx"));
    head->addWidget(lQktx);
    qktx = new QLabel(this);
    qktx->setObjectName(QStringLiteral("qktx"));
    qktx->setMinimumWidth(80);
    head->addWidget(qktx);
    head->addStretch();
    lay->addLayout(head);

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    lay->addWidget(cxPage, 1);
    // Adds a page to cxPage in call order and returns its vertical layout. tab is written through
    // the reference so that the member pointer gets set.
    auto page = [this](QWidget *&tab, const char *name, const QString &caption) {
        tab = new QWidget(cxPage);
        tab->setObjectName(QLatin1String(name));
        cxPage->addTab(tab, caption);
        return new QVBoxLayout(tab);
    };
    // Every page gets its own exit button, and each one closes the dialog as rejected.
    auto exitButton = [this](QWidget *tab, QHBoxLayout *row, const char *name) {
        connect(addButton(tab, row, name, QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    };

    // stock below minimum
    {
        QVBoxLayout *v = page(cxTab3, "cxTab3", QStringLiteral("商品库存量报警"));
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("当前仓库："), cxTab3));
        comCk = new KeyedCombo(cxTab3);
        comCk->setObjectName(QStringLiteral("comCk"));
        row->addWidget(comCk);
        row->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询："), cxTab3));
        tkey = lineEdit(cxTab3, "tkey", 160);
        dropTypedChars(tkey);
        row->addWidget(tkey);
        connect(addButton(cxTab3, row, "btnSearch3", QStringLiteral("查询(F2)")), &QPushButton::clicked, this, &TF_Sjtx::queryStock);
        connect(addButton(cxTab3, row, "btnPrin3", QStringLiteral("打印")), &QPushButton::clicked, this, &TF_Sjtx::printStock);
        connect(addButton(cxTab3, row, "btnExport3", QStringLiteral("导出")), &QPushButton::clicked, this, &TF_Sjtx::exportActive);
        exitButton(cxTab3, row, "btnExit3");
        row->addStretch();
        v->addLayout(row);
        grid3 = makeGrid(cxTab3, "grid3", &qStock(), kStockCols);
        // Current and minimum stock are shown with two decimals and a leading minus for negatives.
        for (const char *f : {"kc", "g_zdkc"}) grid3->column(QLatin1String(f))->displayFormat = QStringLiteral("0.00;-0.00");
        grid3->column(QStringLiteral("g_name"))->footer = GridColumn::Summary::Count;
        grid3->column(QStringLiteral("g_name"))->footerPrefix = QStringLiteral("商品合计：");
        grid3->column(QStringLiteral("kc"))->footer = GridColumn::Summary::Sum;
        grid3->columnsChanged();
        // The context menu offers the same export and print as the page's buttons.
        grid3->popupMenu()->addAction(QStringLiteral("导出到Excel(&E)"), this, &TF_Sjtx::exportActive);
        grid3->popupMenu()->addAction(QStringLiteral("打印(&Z)"), this, &TF_Sjtx::printStock);
        v->addWidget(grid3, 1);
        // Changing the warehouse queries at once, except while m_filling is set. This keeps a
        // refill of the list from starting one query per added item.
        connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling) queryStock();
        });
    }
    // expiry
    {
        QVBoxLayout *v = page(cxTab4, "cxTab4", QStringLiteral("商品过期提醒"));
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("商品名称/编号："), cxTab4));
        tKey4 = lineEdit(cxTab4, "tKey4", 140);
        dropTypedChars(tKey4);
        row->addWidget(tKey4);
        row->addWidget(new QLabel(QStringLiteral("仓库："), cxTab4));
        comCk4 = new KeyedCombo(cxTab4);
        comCk4->setObjectName(QStringLiteral("comCk4"));
        row->addWidget(comCk4);
        row->addWidget(new QLabel(QStringLiteral("查询还有"), cxTab4));
        tts = lineEdit(cxTab4, "tts", 50);
        // Accepts up to five digits, including none. The text is then converted by reminderDays.
        tts->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), tts));
        row->addWidget(tts);
        row->addWidget(new QLabel(QStringLiteral("天后过期的商品"), cxTab4));
        connect(addButton(cxTab4, row, "btnSearch4", QStringLiteral("查询(F2)")), &QPushButton::clicked, this, &TF_Sjtx::queryExpiry);
        connect(addButton(cxTab4, row, "btnExport4", QStringLiteral("导出")), &QPushButton::clicked, this, &TF_Sjtx::exportActive);
        exitButton(cxTab4, row, "btnExit4");
        row->addStretch();
        v->addLayout(row);
        grid4 = makeGrid(cxTab4, "grid4", &qExpiry(), kExpiryCols);
        grid4->column(QStringLiteral("g_name"))->footer = GridColumn::Summary::Count;
        grid4->column(QStringLiteral("g_name"))->footerPrefix = QStringLiteral("记录数：");
        grid4->column(QStringLiteral("t_sl"))->footer = GridColumn::Summary::Sum;
        grid4->columnsChanged();
        v->addWidget(grid4, 1);
    }
    // receivables
    {
        QVBoxLayout *v = page(cxTab1, "cxTab1", QStringLiteral("我方收款提醒"));
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("客户名称："), cxTab1));
        tKhName = lineEdit(cxTab1, "tKhName", 180);
        // Read-only, so the customer can only be set through the picker panel or cleared by the
        // form itself.
        tKhName->setReadOnly(true);
        row->addWidget(tKhName);
        btnKh = new QPushButton(QStringLiteral("..."), cxTab1);
        btnKh->setObjectName(QStringLiteral("btnKh"));
        btnKh->setFixedWidth(30);
        row->addWidget(btnKh);
        connect(btnKh, &QPushButton::clicked, this, &TF_Sjtx::showCustomerPicker);
        connect(addButton(cxTab1, row, "btnSearch1", QStringLiteral("查询(F2)")), &QPushButton::clicked, this, &TF_Sjtx::queryReceivables);
        connect(addButton(cxTab1, row, "btnExport1", QStringLiteral("导出")), &QPushButton::clicked, this, &TF_Sjtx::exportActive);
        exitButton(cxTab1, row, "btnExit1");
        row->addStretch();
        v->addLayout(row);
        grid1 = makeGrid(cxTab1, "grid1", &qReceivables(), kReceivableCols);
        // Amounts are shown with a currency sign, thousands separators and two decimals, and
        // summed in the footer.
        grid1->column(QStringLiteral("k_ljje"))->displayFormat = QStringLiteral("￥,0.00;-￥,0.00");
        grid1->column(QStringLiteral("k_ljje"))->footer = GridColumn::Summary::Sum;
        grid1->column(QStringLiteral("kh_name"))->footer = GridColumn::Summary::Count;
        grid1->column(QStringLiteral("kh_name"))->footerPrefix = QStringLiteral("记录数：");
        grid1->columnsChanged();
        v->addWidget(grid1, 1);

        // The picker is a child of the receivables page but is not in any layout. setGeometry
        // therefore fixes where it sits over the grid, and it stays hidden until
        // showCustomerPicker raises it.
        pnlKh = new QWidget(cxTab1);
        pnlKh->setObjectName(QStringLiteral("pnlKh"));
        pnlKh->setAutoFillBackground(true);
        auto *pv = new QVBoxLayout(pnlKh);
        gridKh = makeGrid(pnlKh, "gridKh", &m_kh, kCustomerCols);
        gridKh->columnsChanged();
        pv->addWidget(gridKh, 1);
        auto *prow = new QHBoxLayout;
        chkAllKh = new QCheckBox(QStringLiteral("查询全部客户"), pnlKh);
        chkAllKh->setObjectName(QStringLiteral("chkAllKh"));
        prow->addWidget(chkAllKh);
        prow->addStretch();
        btnKhOK = addButton(pnlKh, prow, "btnKhOK", QStringLiteral("确定(F5)"));
        btnKhExit = addButton(pnlKh, prow, "btnKhExit", QStringLiteral("退出(Esc)"));
        pv->addLayout(prow);
        pnlKh->setGeometry(20, 40, 620, 320);
        pnlKh->hide();
        connect(btnKhOK, &QPushButton::clicked, this, &TF_Sjtx::pickCustomer);
        connect(btnKhExit, &QPushButton::clicked, pnlKh, &QWidget::hide);
        connect(gridKh, &DataGrid::rowDoubleClicked, this, [this](int) { pickCustomer(); });
        // Only ticking the box picks all customers; clearing it does nothing.
        connect(chkAllKh, &QCheckBox::clicked, this, [this](bool on) {
            if (on) pickAllCustomers();
        });
    }
    // supplier licences
    {
        QVBoxLayout *v = page(cxTab5, "cxTab5", QStringLiteral("供货商证件过期提醒"));
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("供货商名称/编号："), cxTab5));
        tKey5 = lineEdit(cxTab5, "tKey5", 140);
        row->addWidget(tKey5);
        row->addWidget(new QLabel(QStringLiteral("查询还有"), cxTab5));
        tts5 = lineEdit(cxTab5, "tts5", 50);
        tts5->setMaxLength(5);
        tts5->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), tts5));
        row->addWidget(tts5);
        row->addWidget(new QLabel(QStringLiteral("天后过期的供货商证件"), cxTab5));
        connect(addButton(cxTab5, row, "btnSearch5", QStringLiteral("查询(F2)")), &QPushButton::clicked, this, &TF_Sjtx::querySuppliers);
        connect(addButton(cxTab5, row, "btnExport5", QStringLiteral("导出")), &QPushButton::clicked, this, &TF_Sjtx::exportActive);
        exitButton(cxTab5, row, "btnExit5");
        row->addStretch();
        v->addLayout(row);
        grid5 = makeGrid(cxTab5, "grid5", &qSuppliers(), kSupplierCols);
        grid5->column(QStringLiteral("ghs_name"))->footer = GridColumn::Summary::Count;
        grid5->column(QStringLiteral("ghs_name"))->footerPrefix = QStringLiteral("记录数：");
        grid5->columnsChanged();
        v->addWidget(grid5, 1);
    }
    // Taken off the form's own key bindings so that FormKeyDown alone decides what these keys do,
    // by page and by whether the picker is open.
    for (int k : {Qt::Key_F2, Qt::Key_F5, Qt::Key_Escape}) unbindKey(k);
    // Tab switches made while m_filling is set, such as those in FormActivate, run no query.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (!m_filling) pageChanged();
    });
}

TF_Sjtx::~TF_Sjtx() = default;

// Saves and restores m_filling rather than clearing it. A call made while FormActivate holds the
// flag therefore does not end the suppression early. The first warehouse is selected when the list
// has any entries; otherwise there is no selection (-1).
void TF_Sjtx::fillWarehouses(KeyedCombo *combo)
{
    const bool was = m_filling;
    m_filling = true;
    combo->clear();
    for (const auto &w : reminderWarehouses()) combo->addKeyed(w.first, w.second);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    m_filling = was;
}

void TF_Sjtx::FormActivate()
{
    // Held through all of the setup below so that filling combos, hiding a tab and switching pages
    // start no query. It is released just before the first deliberate query.
    m_filling = true;
    fillWarehouses(comCk);
    fillWarehouses(comCk4);
    tkey->clear();
    tKey4->clear();
    tKey5->clear();
    tts->setText(QStringLiteral("60"));
    tts5->setText(QStringLiteral("30"));
    queryKhxx(QStringLiteral("0"));
    tKhName->clear();
    m_curKhSn.clear();
    // Whether the receivables page and its count are shown depends on hasRight for wlzk with 3.
    const bool receivables = hasRight(QStringLiteral("wlzk"), 3);
    cxPage->setTabVisible(cxPage->indexOf(cxTab1), receivables);
    // This switch emits currentChanged, but pageChanged does not run because m_filling is still
    // set.
    cxPage->setCurrentWidget(cxTab3);
    m_filling = false;
    queryStock();
    // Starts at zero and is overwritten below when the stock query returned rows; for example, 12
    // rows show "12 条".
    kctx->setText(QStringLiteral("0 条"));
    // The receivables are counted as the window shows, whichever page it
    // opens on; without the right their count is not shown at all.
    qktx->clear();
    lQktx->setVisible(receivables);
    qktx->setVisible(receivables);
    // The name box was just cleared, so this counts receivables for all customers and fills qktx.
    if (receivables) queryReceivables();
    if (grid3->rowCount() > 0) {
        kctx->setText(QStringLiteral("%1 条").arg(grid3->rowCount()));
        cxPage->setCurrentWidget(cxTab3);
    }
}

void TF_Sjtx::FormClose()
{
    // Closes the picker's dataset and all four page datasets, so the next activation starts from
    // fresh queries.
    m_kh.close();
    for (Dataset *d : {&qStock(), &qExpiry(), &qReceivables(), &qSuppliers()}) d->close();
}

void TF_Sjtx::queryStock()
{
    // With no warehouse listed or selected nothing is queried, and the grid keeps its previous
    // rows.
    if (comCk->count() == 0 || comCk->currentIndex() < 0) return;
    const ReminderQuery q = stockAlarmQuery(comCk->currentKey(), reminderKey(tkey->text()));
    qStock().open(q.sql, q.params);
}

void TF_Sjtx::queryExpiry()
{
    if (comCk4->count() == 0 || comCk4->currentIndex() < 0) return;
    const ReminderQuery q =
        expiryQuery(comCk4->currentKey(), reminderKey(tKey4->text()), reminderDays(tts->text()), sysNow().date());
    qExpiry().open(q.sql, q.params);
}

void TF_Sjtx::queryReceivables()
{
    QString name = tKhName->text().trimmed();
    // An empty box or the text "全部客户" means all customers, so an empty key is passed. Otherwise
    // the filter is m_curKhSn set by pickCustomer, not the name shown.
    if (name == QStringLiteral("全部客户")) name.clear();
    const ReminderQuery q = receivablesQuery(name.isEmpty() ? QString() : m_curKhSn);
    qReceivables().open(q.sql, q.params);
    // Every receivables query updates the header count, so searching this page changes it as well.
    qktx->setText(QStringLiteral("%1 条").arg(qReceivables().recordCount()));
}

void TF_Sjtx::querySuppliers()
{
    // Unlike the stock and expiry pages, this query takes no warehouse.
    const ReminderQuery q = supplierLicenceQuery(reminderKey(tKey5->text()), reminderDays(tts5->text()), sysNow().date());
    qSuppliers().open(q.sql, q.params);
}

void TF_Sjtx::queryActivePage()
{
    QWidget *w = cxPage->currentWidget();
    if (w == cxTab3) queryStock();
    else if (w == cxTab4) queryExpiry();
    else if (w == cxTab1) queryReceivables();
    else if (w == cxTab5) querySuppliers();
}

void TF_Sjtx::pageChanged()
{
    QWidget *w = cxPage->currentWidget();
    // Entering the receivables page drops any chosen customer, so its query covers all customers.
    // Entering the stock page refills the warehouses, selecting the first one, and clears the
    // search key.
    if (w == cxTab1) {
        tKhName->clear();
        m_curKhSn.clear();
    } else if (w == cxTab3) {
        fillWarehouses(comCk);
        tkey->clear();
    }
    // Each page switch, once pageChanged runs, queries the page just shown.
    queryActivePage();
}

DataGrid *TF_Sjtx::activeGrid() const
{
    QWidget *w = cxPage->currentWidget();
    if (w == cxTab4) return grid4;
    if (w == cxTab1) return grid1;
    if (w == cxTab5) return grid5;
    // Any other page, including the stock page, exports or prints grid3.
    return grid3;
}

void TF_Sjtx::exportActive()
{
    DataGrid *g = activeGrid();
    // An empty grid is never exported, so no save dialog is shown for it.
    if (g->rowCount() == 0) return;
    const QString path = Modal::askSaveFile(QStringLiteral("导出"), {}, QStringLiteral("Excel (*.xlsx);;Excel 97-2003 (*.xls)"));
    if (path.isEmpty()) return;
    // A path ending in neither .xls nor .xlsx, in any letter case, gets .xlsx appended. For
    // example, "stock" becomes "stock.xlsx", while "stock.XLS" stays as chosen.
    g->exportTo(path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                    ? path
                    : path + QStringLiteral(".xlsx"));
}

void TF_Sjtx::printStock()
{
    if (grid3->rowCount() == 0) return;
    Report rep;
    rep.load(QStringLiteral("sjtxkc.fr3"));
    // The report reads the rows last loaded into the stock dataset, titled with the warehouse
    // currently selected in comCk.
    rep.setDataset(QStringLiteral("sjtxkc"), qStock().result());
    rep.setVariable(QStringLiteral("ckName"), comCk->currentText());
    rep.setVariable(QStringLiteral("comName"), companyName);
    rep.setVariable(QStringLiteral("comTele"), companyTele);
    rep.setVariable(QStringLiteral("comLxr"), companyLxr);
    rep.setVariable(QStringLiteral("comNote"), companyNote);
    rep.setVariable(QStringLiteral("comAddress"), companyAddress);
    rep.preview(this);
}

void TF_Sjtx::showCustomerPicker()
{
    // Cleared on each opening so that the next tick fires its handler with on true. If the box
    // were left ticked, the next click would clear it and do nothing.
    chkAllKh->setChecked(false);
    const Query &kh = dataModule()->Q_Khxx;
    // The picker runs the SQL and parameters currently held by the data module's Q_Khxx.
    m_kh.open(kh.sql(), kh.params());
    pnlKh->raise();
    pnlKh->show();
    gridKh->setFocus();
}

void TF_Sjtx::pickCustomer()
{
    // With no row selected the panel stays open.
    if (m_kh.currentRow() < 0) return;
    tKhName->setText(m_kh.text(QStringLiteral("kh_name")));
    m_curKhSn = m_kh.text(QStringLiteral("kh_sn"));
    // The key is copied to the shared curKhSn as well as to the form's own m_curKhSn.
    curKhSn = m_curKhSn;
    pnlKh->hide();
    queryReceivables();
}

void TF_Sjtx::pickAllCustomers()
{
    tKhName->clear();
    // Both copies of the key are cleared so that neither one filters later queries.
    m_curKhSn.clear();
    curKhSn.clear();
    pnlKh->hide();
    queryReceivables();
}

// key is set to 0 for each key handled here. F2 searches the current page. Escape closes the
// picker if it is open and otherwise closes the window. F5 picks a customer only while the picker
// is showing; at other times it is left untouched.
void TF_Sjtx::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F2) {
        key = 0;
        queryActivePage();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        if (pnlKh->isVisible()) pnlKh->hide();
        else reject();
    } else if (key == Qt::Key_F5 && pnlKh->isVisible()) {
        key = 0;
        pickCustomer();
    }
}
