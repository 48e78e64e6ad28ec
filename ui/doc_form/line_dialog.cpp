/*
 * GoodsLabels places eight caption and label pairs for a product in one of three orders and fills
 * them from the goods table. DocLineDialog puts a grid either on a "商品信息" tab of cxPage or
 * directly on the dialog. A derived dialog calls placeGoods, then place and placeNote for its own
 * inputs, optionally addBatchPage, and addButtons last, because only addButtons attaches the page
 * or grid to the main layout. Static helpers check typed quantities and costs and resolve units,
 * and the batch helpers show stock in gkc.
 */
#include "ui/doc_form/line_dialog.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/doc_lines.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/stock_lines.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

GoodsLabels::GoodsLabels(QWidget *parent, QGridLayout *grid, int &row, Order order)
{
    const struct {
        const char *caption, *name;
        QLabel **out;
    } items[] = {{"商品编号：", "gsn", &gsn},         {"商品名称：", "gname", &gname},   {"规格型号：", "ggname", &ggname},
                 {"单        位：", "dwname", &dwname}, {"生产厂商：", "gsccs", &gsccs},   {"注册证号：", "colorname", &colorname},
                 {"备        注：", "gbz", &gbz},     {"当前库存：", "gkc", &gkc}};
    // Each array maps a position to an index into items. Example: the transfer order {0,1,3,2,…}
    // places 单位 (item 3) before 规格型号 (item 2).
    static const int receipt[] = {0, 1, 2, 3, 4, 5, 6, 7}, transfer[] = {0, 1, 3, 2, 5, 4, 6, 7},
                     count[] = {0, 1, 2, 3, 5, 4, 7, 6};
    const int *at = order == Order::Receipt ? receipt : order == Order::Transfer ? transfer : count;
    // col wraps at 4, so two pairs share a row; starting at row r, the eight pairs fill rows r to
    // r+3 and leave row at r+4 for the caller.
    int col = 0;
    for (int k = 0; k < 8; ++k) {
        const auto &i = items[at[k]];
        grid->addWidget(new QLabel(QString::fromUtf8(i.caption), parent), row, col);
        *i.out = labelNamed(parent, i.name);
        grid->addWidget(*i.out, row, col + 1);
        col += 2;
        if (col == 4) {
            col = 0;
            ++row;
        }
    }
}

void GoodsLabels::showRow(const ResultSet &r)
{
    // An empty result leaves every label as it was, and gkc is never touched here.
    if (r.isEmpty()) return;
    gsn->setText(r.text(0, "g_sn"));
    gname->setText(r.text(0, "g_name"));
    ggname->setText(r.text(0, "gg_name"));
    dwname->setText(r.text(0, "dw_name"));
    gsccs->setText(r.text(0, "g_sccs"));
    colorname->setText(r.text(0, "color_name"));
    gbz->setText(r.text(0, "g_bz"));
}

int GoodsLabels::showGoods(const QString &gSn, const QString &stock)
{
    const ResultSet g = openSelect(QStringLiteral("select * from jxc_goods where g_sn=?"), {gSn});
    // The stock text is shown even when the product is unknown, and the caller then gets 0 for the
    // shelf life.
    gkc->setText(stock);
    if (g.isEmpty()) return 0;
    showRow(g);
    return g.value(0, "g_bzq").toInt();
}

DocLineDialog::DocLineDialog(const char *objectName, const QString &caption, bool paged, QWidget *parent) : HvForm(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setEnterMovesFocus(true);
    m_lay = new QVBoxLayout(this);
    // In paged mode the grid sits on its own page inside the tab widget; otherwise the dialog is
    // the page and the grid stays unattached until addButtons.
    if (paged) {
        cxPage = new QTabWidget(this);
        cxPage->setObjectName(QStringLiteral("cxPage"));
        m_page = new QWidget;
        m_grid = new QGridLayout(m_page);
        cxPage->addTab(m_page, QStringLiteral("商品信息"));
    } else {
        m_page = this;
        m_grid = new QGridLayout;
    }
}

void DocLineDialog::placeGoods(GoodsLabels::Order order)
{
    int row = m_row;
    // Builds a temporary GoodsLabels and copies its label pointers into this object's base part;
    // the labels themselves are parented to m_page.
    static_cast<GoodsLabels &>(*this) = GoodsLabels(m_page, m_grid, row, order);
    m_row = row;
    // After eight pairs the column is already 0; resetting it makes the first place() call start a
    // fresh row.
    m_col = 0;
}

QLabel *DocLineDialog::place(const QString &caption, QWidget *w)
{
    auto *l = new QLabel(caption, m_page);
    m_grid->addWidget(l, m_row, m_col);
    m_grid->addWidget(w, m_row, m_col + 1);
    m_col += 2;
    // The same two-pairs-a-row rule as the product labels, so the inputs continue the same grid.
    if (m_col >= 4) {
        m_col = 0;
        ++m_row;
    }
    return l;
}

void DocLineDialog::placeNote(const QString &text)
{
    // The note goes one row below the current row and spans all four columns; m_row and m_col are
    // left unchanged.
    m_grid->addWidget(new QLabel(text, m_page), m_row + 1, 0, 1, 4);
}

void DocLineDialog::addBatchPage(bool shown)
{
    // The page is created without a parent: it is added as a tab when shown and cxPage exists, and
    // is otherwise only hidden.
    batches = new DocBatchPage;
    if (shown && cxPage) cxPage->addTab(batches, QStringLiteral("库存批次选择"));
    else batches->hide();
    connect(batches, &DocBatchPage::taken, this, [this] {
        // m_filling keeps rows selected while the dialog fills itself from turning into takeBatch
        // calls.
        if (!m_filling) takeBatch();
    });
}

void DocLineDialog::addButtons(QPushButton *leading)
{
    // This must be the last layout call: the product page or grid only joins the dialog here, so
    // anything placed later ends up below the buttons.
    if (cxPage) m_lay->addWidget(cxPage);
    else m_lay->addLayout(m_grid);
    auto *buttons = new QHBoxLayout;
    if (leading) buttons->addWidget(leading);
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    m_lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {
// A typed figure no line can hold (1e15, 1e300, Inf): told, the box focused.
bool refusedAsImpossible(QLineEdit *e, const QString &what)
{
    // An empty text from impossibleNumberText means the figure is acceptable; otherwise it is
    // shown with a prompt to re-enter.
    const QString bad = impossibleNumberText(e->text(), what);
    if (bad.isEmpty()) return false;
    Msg::info(bad + QStringLiteral("，请重新输入！"));
    e->setFocus();
    return true;
}
} // namespace

bool DocLineDialog::readQuantity(QLineEdit *e, double &q)
{
    // As the line keeps it: rounded to the quantity decimals.
    if (const QString refusal = typedQtyRefusal(e->text(), &q); !refusal.isEmpty()) {
        Msg::info(refusal);
        e->setFocus();
        return false;
    }
    return true;
}

bool DocLineDialog::readCost(QLineEdit *e, double &price)
{
    // The impossible-figure check comes first, so a text like 1e300 gets that message rather than
    // the general one.
    if (refusedAsImpossible(e, QStringLiteral("成本价"))) return false;
    bool ok = false;
    price = e->text().trimmed().toDouble(&ok);
    if (ok && price >= 0) return true;
    Msg::info(QStringLiteral("成本价必须是不小于0的数值，重新输入！"));
    e->setFocus();
    return false;
}

// Index 0 is the base unit and -1 is no choice; both give empty text, which unitFactor treats as
// factor 1.
QString DocLineDialog::chosenUnit(const KeyedCombo *c) { return c->currentIndex() <= 0 ? QString() : c->currentText(); }

double DocLineDialog::unitFactor(const QString &gSn, const QString &unit)
{
    // Example: with auxiliary units off, any unit gives 1.0 and dwFactor is not consulted.
    return isTrue(csFzdw) && !unit.isEmpty() ? dwFactor(gSn, unit) : 1.0;
}

void DocLineDialog::fillUnits(KeyedCombo *c, QLabel *caption, const QString &gSn)
{
    const bool fzdw = isTrue(csFzdw);
    c->clear();
    fillDwCombo(*c, gSn);
    // The combo is filled even when hidden, so a chosen unit can still be read.
    c->setVisible(fzdw);
    caption->setVisible(fzdw);
}

bool DocLineDialog::currentBatch(StockBatch &b)
{
    // Set to 0 first so that an empty or missing batch page leaves 0 shown.
    gkc->setText(QStringLiteral("0"));
    if (!batches || batches->isEmpty()) return false;
    b = batches->current();
    // The batch quantity is shown with up to 8 decimals.
    gkc->setText(roundText(b.sl, 8));
    return true;
}

double DocLineDialog::showBatchStock(const QString &gSn, const QString &ckSn, const QString &ph, const QString &yxq,
                                     const QString &scrq, const QString &mjph)
{
    const double sl = stocklines::batchStock(gSn, ckSn, ph, yxq, scrq, mjph);
    gkc->setText(roundText(sl, 8));
    return sl;
}

void DocLineDialog::keepOrigin(const ResultSet &r)
{
    // Each column is read only when the row carries it, so a table without gl_djh2 or idck gives
    // empty text or 0.
    m_djh2 = r.col(QStringLiteral("gl_djh2")) >= 0 ? r.text(0, "gl_djh2") : QString();
    m_idck = r.col(QStringLiteral("idck")) >= 0 ? r.value(0, "idck").toLongLong() : 0;
}
