/*
 * Sets up opening stock for one warehouse at a time. The left grid lists products and tints those
 * the warehouse already stocks. The right grid lists the warehouse's stock batches with quantity
 * and cost, and tints those whose product already has business there. Adding, bulk adding,
 * changing and deleting each run their own modal dialog, after which openGoods and seleGoods
 * reload the two datasets as needed. The warehouse combo drives both queries: m_loading stops its
 * refill from reloading halfway, and m_noWarehouse makes the form leave once when there is no
 * warehouse.
 */
#include "stock/tf_qcjzxc.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "books/settlement.h"
#include "stock/opening_stock.h"
#include "stock/split_docs.h"
#include "stock/tf_qcjzxc_add.h"
#include "stock/tf_qcjzxc_dele.h"
#include "stock/tf_qcjzxc_pl.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Both key boxes filter over these fields, using their text trimmed and upper-cased.
const QStringList kKeyFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("g_sptm"),
                                QStringLiteral("gg_name")};

// fmt 1 applies setJeColumnFormat, fmt 2 applies setSlColumnFormat, and 0 leaves the column
// unformatted.
void column(DataGrid *g, const char *field, const char *caption, int width, int fmt = 0)
{
    GridColumn &c = g->addColumn(QLatin1String(field), QString::fromUtf8(caption), width);
    NumberFormat f;
    if (fmt == 1) setJeColumnFormat(f);
    if (fmt == 2) setSlColumnFormat(f);
    if (fmt) applyColumnFormat(c, f);
}
} // namespace

TF_QcjzXc::TF_QcjzXc(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_QcjzXc"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    resize(1100, 600);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择仓库："), this));
    comCkxx = keyedCombo(this, "comCkxx");
    top->addWidget(comCkxx);
    top->addStretch();
    lay->addLayout(top);
    auto *body = new QHBoxLayout;
    auto *left = new QGroupBox(QStringLiteral("未建账商品信息"), this);
    auto *ll = new QVBoxLayout(left);
    auto *lk = new QHBoxLayout;
    lk->addWidget(new QLabel(QStringLiteral("商品编号或名称："), left));
    tKey = lineEdit(left, "tKey");
    dropTypedChars(tKey);
    lk->addWidget(tKey);
    ll->addLayout(lk);
    cxGridGoods1View = new DataGrid(left);
    cxGridGoods1View->setObjectName(QStringLiteral("cxGridGoods1View"));
    cxGridGoods1View->setDataset(&qGoods1);
    column(cxGridGoods1View, "g_sn", "商品编号", 90);
    column(cxGridGoods1View, "g_name", "商品名称", 160);
    column(cxGridGoods1View, "dw_name", "单位", 50);
    column(cxGridGoods1View, "gg_name", "产品规格", 90);
    column(cxGridGoods1View, "g_sccs", "生产厂商", 120);
    // Both footers count rows under the g_name column and put their caption in the g_sn column.
    cxGridGoods1View->column(QStringLiteral("g_name"))->footer = GridColumn::Summary::Count;
    cxGridGoods1View->column(QStringLiteral("g_sn"))->footerPrefix = QStringLiteral("商品合计：");
    cxGridGoods1View->columnsChanged();
    ll->addWidget(cxGridGoods1View);
    auto *lb = new QHBoxLayout;
    btnAdd = addButton(left, lb, "btnAdd", QStringLiteral("增加到仓库(F2)"));
    btnPlAdd = addButton(left, lb, "btnPlAdd", QStringLiteral("批量建账"));
    ll->addLayout(lb);
    body->addWidget(left, 1);

    auto *right = new QGroupBox(QStringLiteral("库存商品"), this);
    auto *rl = new QVBoxLayout(right);
    auto *rk = new QHBoxLayout;
    rk->addWidget(new QLabel(QStringLiteral("商品相关信息："), right));
    tkey2 = lineEdit(right, "tkey2");
    dropTypedChars(tkey2);
    rk->addWidget(tkey2);
    btnSearch = addButton(right, rk, "btnSearch", QStringLiteral("商品查询(F4)"));
    rl->addLayout(rk);
    cxGridView = new DataGrid(right);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setDataset(&qKcsp);
    // Multi-selection lets btnDeleClick act on several batches at once.
    cxGridView->setMultiSelect(true);
    column(cxGridView, "g_sn", "商品编号", 90);
    column(cxGridView, "g_name", "商品名称", 140);
    column(cxGridView, "gc_name", "类别", 80);
    column(cxGridView, "dw_name", "单位", 50);
    column(cxGridView, "gg_name", "产品规格", 80);
    column(cxGridView, "t_sl", "库存数量", 70, 2);
    column(cxGridView, "kc_cbj", "成本价", 70, 1);
    column(cxGridView, "t_ph", "生产批号", 80);
    column(cxGridView, "t_scrq", "生产日期", 80);
    column(cxGridView, "t_yxq", "有效期", 70);
    column(cxGridView, "t_mjph", "灭菌批号", 80);
    cxGridView->column(QStringLiteral("g_name"))->footer = GridColumn::Summary::Count;
    cxGridView->column(QStringLiteral("g_sn"))->footerPrefix = QStringLiteral("合计：");
    cxGridView->columnsChanged();
    rl->addWidget(cxGridView);
    rl->addWidget(new QLabel(QStringLiteral("文字为绿色的商品，表示已经发生过业务，不能修改和删除。"), right));
    auto *rb = new QHBoxLayout;
    btnModi = addButton(right, rb, "btnModi", QStringLiteral("修改数量或成本价(F3)"));
    btnExit = addButton(right, rb, "btnExit", QStringLiteral("退出(Esc)"));
    rl->addLayout(rb);
    body->addWidget(right, 1);
    lay->addLayout(body, 1);

    // Products stocked in the warehouse already, and batches of products with business there.
    cxGridGoods1View->setRowStyler([](const Dataset &d, int row) {
        return d.textAt(row, QStringLiteral("gsn")).isEmpty() ? RowStyle{} : RowStyle{QColor(245, 143, 152), {}, false};
    });
    // ggsn is non-empty when a jxc_goodslist row for the product in this warehouse meets
    // changeBlockingRow. btnModiClick refuses the same rows.
    cxGridView->setRowStyler([](const Dataset &d, int row) {
        return d.textAt(row, QStringLiteral("ggsn")).isEmpty() ? RowStyle{} : RowStyle{QColor(0, 174, 174), {}, false};
    });
    QMenu *menu = cxGridView->popupMenu();
    const auto action = [menu](const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    connect(action("btnRModi", QStringLiteral("修改数量或成本价(&W)")), &QAction::triggered, this, &TF_QcjzXc::btnModiClick);
    // Narrows the right grid to the current row's class. With no current row, the filter is left
    // as it is.
    connect(action("btnRDisp", QStringLiteral("显示该类别商品(&X)")), &QAction::triggered, this, [this] {
        if (qKcsp.currentRow() < 0) return;
        RowFilter f;
        f.join = RowFilter::And;
        const QString cls = qKcsp.text(QStringLiteral("gc_sn"));
        f.custom = [cls](const Dataset &d, int row) { return d.textAt(row, QStringLiteral("gc_sn")) == cls; };
        cxGridView->setFilter(f);
    });
    connect(action("btnDele", QStringLiteral("删除所选商品(&Y)")), &QAction::triggered, this, &TF_QcjzXc::btnDeleClick);
    // Clears both the key text and the filter, so the next search starts from the full list.
    connect(action("btnRAll", QStringLiteral("显示所有商品(&Z)")), &QAction::triggered, this, [this] {
        tkey2->clear();
        cxGridView->setFilter(RowFilter());
    });
    // The left grid refilters on every keystroke, while the right grid refilters only through
    // btnSearch.
    connect(tKey, &QLineEdit::textChanged, this, [this] {
        cxGridGoods1View->setFilter(RowFilter::containsAny(kKeyFields, tKey->text().trimmed().toUpper()));
    });
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        cxGridView->setFilter(RowFilter::containsAny(kKeyFields, tkey2->text().trimmed().toUpper()));
    });
    // FormActivate's clear and addKeyed fire this signal. The guard keeps those calls from
    // reloading both datasets against a half-filled list.
    connect(comCkxx, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading) return;
        openGoods();
        seleGoods();
    });
    connect(btnAdd, &QPushButton::clicked, this, &TF_QcjzXc::btnAddClick);
    connect(btnPlAdd, &QPushButton::clicked, this, &TF_QcjzXc::btnPlAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_QcjzXc::btnModiClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGridGoods1View, &DataGrid::rowDoubleClicked, this, [this](int) { btnAddClick(); });
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

QString TF_QcjzXc::warehouse() const { return comCkxx->currentKey(); }

void TF_QcjzXc::FormActivate()
{
    // Once no warehouse was found, later activations neither reload nor repeat the message.
    if (m_noWarehouse) return;
    m_loading = true;
    comCkxx->clear();
    const ResultSet rs = openSelect(QStringLiteral("select ck_name,ck_sn from jxc_ckxx order by id"));
    for (int r = 0; r < rs.rowCount(); ++r) comCkxx->addKeyed(rs.text(r, 0), rs.text(r, 1));
    if (comCkxx->count() > 0) comCkxx->setCurrentIndex(0);
    m_loading = false;
    if (comCkxx->count() == 0) {
        Msg::info(QStringLiteral("没有仓库信息，需要先添加仓库信息！"));
        m_noWarehouse = true;
        reject();
        return;
    }
    // The reload is explicit here because the guard suppressed the index change made while
    // filling.
    openGoods();
    seleGoods();
}

void TF_QcjzXc::FormClose()
{
    // Both datasets are closed whenever the form closes.
    qGoods1.close();
    qKcsp.close();
}

void TF_QcjzXc::openGoods()
{
    // The current product is remembered and relocated after the reopen, so the cursor stays on it
    // instead of moving to the first row.
    const QString keep = qGoods1.currentRow() >= 0 ? qGoods1.text(QStringLiteral("g_sn")) : QString();
    // Every product row comes back; the join only fills gsn for products stocked in this
    // warehouse.
    qGoods1.open(QStringLiteral("select a.*,b.g_sn as gsn from (select * from jxc_goods where g_jy=0 and g_sn<>'00000000') a "
                                "left outer join (select g_sn from jxc_kcsp where ck_sn=?) b on a.g_sn=b.g_sn order by a.g_sn"),
                 {warehouse()});
    if (!keep.isEmpty()) qGoods1.locate(QStringLiteral("g_sn"), keep);
}

void TF_QcjzXc::seleGoods()
{
    const QString ck = warehouse();
    // One row per jxc_tkc batch of products that have a jxc_kcsp record in the warehouse. The four
    // parameters follow the placeholder order, which puts kCarryForward at the placeholder inside
    // the changeBlockingRow text.
    qKcsp.open(QStringLiteral("select q.id,m.gc_sn,m.g_sn,m.g_name,n.gc_name,m.dw_name,m.gg_name,m.color_name,p.kc_sl,p.kc_cbj,"
                              "m.g_jm,m.g_bzq,m.g_sccs,m.g_jj,q.t_scrq,q.t_yxq,q.t_ph,q.t_mjph,q.t_sl,m.g_sptm,"
                              "(select g.g_sn from jxc_goodslist g where g.g_sn=m.g_sn and g.ck_sn=? and %1 "
                              "limit 1) as ggsn from jxc_goods m left join jxc_goodsclass n on m.gc_sn=n.gc_sn "
                              "join jxc_kcsp p on p.g_sn=m.g_sn and p.ck_sn=? join jxc_tkc q on q.g_sn=m.g_sn and q.ck_sn=? "
                              "where m.g_sn<>'00000000' order by m.g_sn,q.id")
                   .arg(openingstock::changeBlockingRow(QStringLiteral("g."))),
               {ck, kCarryForward, ck, ck});
}

void TF_QcjzXc::btnAddClick()
{
    // Nothing happens without a current product.
    if (cxGridGoods1View->rowCount() == 0 || qGoods1.currentRow() < 0) return;
    const QString gSn = qGoods1.text(QStringLiteral("g_sn"));
    // A refusal from openingstock::addRefusal is shown instead of opening the dialog.
    const QString refusal = openingstock::addRefusal(gSn, warehouse());
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    OpeningEntry e;
    e.gSn = gSn;
    e.ckSn = warehouse();
    e.ckName = comCkxx->currentText();
    // A new entry has no batch id or batch fields. Its cost starts from the product's g_jj.
    e.cbj = qGoods1.num(QStringLiteral("g_jj"));
    TF_QcjzXc_Add dlg(e, this);
    if (dlg.showModal() == QDialog::Accepted) {
        openGoods();
        seleGoods();
    }
}

void TF_QcjzXc::btnModiClick()
{
    if (cxGridView->rowCount() == 0 || qKcsp.currentRow() < 0) return;
    // This is the same ggsn test that drives the row tint.
    if (!qKcsp.text(QStringLiteral("ggsn")).isEmpty()) {
        Msg::info(QStringLiteral("该商品发生过业务，不能修改建账信息！"));
        return;
    }
    OpeningEntry e;
    e.gSn = qKcsp.text(QStringLiteral("g_sn"));
    e.ckSn = warehouse();
    e.ckName = comCkxx->currentText();
    // The batch id selects the jxc_tkc row that the dialog changes. The other fields prefill it
    // with the current values.
    e.batchId = qKcsp.integer(QStringLiteral("id"));
    e.sl = qKcsp.num(QStringLiteral("t_sl"));
    e.cbj = qKcsp.num(QStringLiteral("kc_cbj"));
    e.ph = qKcsp.text(QStringLiteral("t_ph"));
    e.mjph = qKcsp.text(QStringLiteral("t_mjph"));
    e.scrq = qKcsp.text(QStringLiteral("t_scrq"));
    e.yxq = qKcsp.text(QStringLiteral("t_yxq"));
    TF_QcjzXc_Add dlg(e, this);
    // After a change, only the batch list is reloaded.
    if (dlg.showModal() == QDialog::Accepted) seleGoods();
}

void TF_QcjzXc::btnDeleClick()
{
    if (cxGridView->rowCount() == 0) return;
    QVector<qint64> ids;
    // Selected rows are used if there are any, otherwise the current row. Each id is read from the
    // id column text.
    QList<int> rows = cxGridView->selectedRows();
    if (rows.isEmpty() && qKcsp.currentRow() >= 0) rows << qKcsp.currentRow();
    for (int r : rows) ids << qKcsp.textAt(r, QStringLiteral("id")).toLongLong();
    TF_QcjzXc_Dele dlg(warehouse(), ids, this);
    // Both lists reload however the dialog was closed.
    dlg.showModal();
    openGoods();
    seleGoods();
}

void TF_QcjzXc::btnPlAddClick()
{
    if (cxGridGoods1View->rowCount() == 0 || qGoods1.currentRow() < 0) return;
    TF_QcjzXc_Pl dlg(qGoods1.text(QStringLiteral("g_sn")), warehouse(), this);
    dlg.showModal();
    // Both lists are reloaded only when the dialog reports at least one product filled.
    if (dlg.filled() > 0) {
        openGoods();
        seleGoods();
    }
}
