/*
 * Edits one bundle component line whose batch comes from the batch page of the stock-out
 * warehouse. FormActivate loads the batches and fills from a costed new line, a jxc_tempspxf cart
 * row or a jxc_kbsp line. takeBatch copies a batch into the read-only batch fields and resets the
 * stock ceiling. btnOKClick refuses a quantity above m_stock and writes the batch values kept in
 * members, together with djh2 and idck, through writeLine.
 */
#include "stock/tf_cfkb_sele2.h"
#include "base/numbers.h"
#include "books/doc_lines.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/stock_rows.h"
#include "stock/tf_cfkb_sele.h"
#include "ui/doc_form/batch_page.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace splitdocs;

TF_Cfkb_Sele2::TF_Cfkb_Sele2(const ComponentLineArgs &args, QWidget *parent) : HvForm(parent), m_args(args)
{
    setObjectName(QStringLiteral("F_Cfkb_Sele2"));
    setWindowTitle(QStringLiteral("商品信息(商品捆绑)"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    labels = new GoodsLabels(this, grid, row);
    // Puts a caption in column col and its widget next to it on the current grid row; the caller
    // advances the row.
    const auto pair = [&](const char *caption, QWidget *w, int col) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
        grid->addWidget(w, row, col + 1);
    };
    pair("捆绑成本：", tgpjjj = lineEdit(this, "tgpjjj"), 0);
    pair("捆绑数量：", tsl = lineEdit(this, "tsl"), 2);
    ++row;
    for (QLineEdit *e : {tgpjjj, tsl}) e->setValidator(new QDoubleValidator(e));
    pair("产品批号：", tph = lineEdit(this, "tph"), 0);
    // Sterilisation batch, production date and expiry are labels, so they change only through
    // takeBatch or a loaded row.
    pair("灭菌批号：", tmjph = labelNamed(this, "tmjph"), 2);
    ++row;
    pair("生产日期：", tscrq = labelNamed(this, "tscrq"), 0);
    pair("有效期至：", tyxq = labelNamed(this, "tyxq"), 2);
    // The batch number is disabled too, so a typed batch cannot differ from a taken one.
    tph->setEnabled(false);
    lay->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    auto *tabs = new QTabWidget(this);
    batches = new DocBatchPage;
    tabs->addTab(batches, QStringLiteral("商品批次信息"));
    lay->addWidget(tabs, 1);
    connect(btnOK, &QPushButton::clicked, this, &TF_Cfkb_Sele2::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(batches, &DocBatchPage::taken, this, &TF_Cfkb_Sele2::takeBatch);
    resize(640, 480);
}

void TF_Cfkb_Sele2::FormActivate()
{
    const QString stock = getKcsl(m_args.ckSn, m_args.gSn);
    labels->showGoods(m_args.gSn, stock);
    // The warehouse stock is the ceiling until a batch is taken.
    m_stock = stock.toDouble();
    // This product cost is the fallback; each mode below may replace it.
    tgpjjj->setText(queryScalar(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {m_args.gSn}));
    // Cleared so a new line carries no djh2 or idck left from earlier.
    m_djh2.clear();
    m_idck = 0;
    // Loads the product's batches in the line's warehouse.
    batches->load(m_args.gSn, m_args.ckSn, true);
    const auto fromRow = [this](const ResultSet &r, const QString &p) {
        tgpjjj->setText(r.text(0, p + QStringLiteral("_dj")));
        tsl->setText(r.text(0, p + QStringLiteral("_sl")));
        tph->setText(r.text(0, "t_ph"));
        tmjph->setText(r.text(0, "t_mjph"));
        tyxq->setText(m_yxq = r.text(0, "t_yxq"));
        tscrq->setText(m_scrq = r.text(0, "t_scrq"));
        m_djh2 = r.text(0, "gl_djh2");
        m_idck = r.value(0, "idck").toLongLong();
    };
    switch (m_args.mode) {
    case LineMode::CartAdd:
        // Costed at the warehouse and date passed in, rounded to csXsws.
        tgpjjj->setText(roundText(costPrice(m_args.gSn, m_args.ckSn, m_args.date), csXsws));
        tsl->setText(QStringLiteral("1"));
        // With no batches, an empty StockBatch clears the batch fields and sets the ceiling to 0.
        takeBatch(batches->isEmpty() ? StockBatch{} : batches->current());
        break;
    case LineMode::CartModi: {
        const ResultSet r = lineRowValues(QStringLiteral("jxc_tempspxf"), QStringLiteral("*"), m_args.rowId, true, QString());
        // A stored row keeps its batch and the warehouse stock as ceiling; no batch is taken.
        if (!r.isEmpty()) fromRow(r, QStringLiteral("ts"));
        break;
    }
    default: {
        const ResultSet r = lineRowValues(QStringLiteral("jxc_kbsp"), QStringLiteral("*"), m_args.rowId, false,
                                          m_args.mode == LineMode::Line ? m_args.docNo : QString());
        if (!r.isEmpty()) fromRow(r, QStringLiteral("kb"));
        break;
    }
    }
    tgpjjj->setVisible(showJj);
    tsl->setFocus();
}

void TF_Cfkb_Sele2::takeBatch(const StockBatch &b)
{
    tph->setText(b.ph);
    tmjph->setText(b.mjph);
    tyxq->setText(m_yxq = b.yxq);
    tscrq->setText(m_scrq = b.scrq);
    // An empty page gives 0, so every positive quantity is then refused; otherwise the ceiling is
    // the batch's quantity.
    m_stock = batches->isEmpty() ? 0 : b.sl;
    labels->gkc->setText(numText(m_stock));
    // Each taken batch resets the quantity to 1 when batches exist.
    if (!batches->isEmpty()) tsl->setText(QStringLiteral("1"));
}

void TF_Cfkb_Sele2::btnOKClick()
{
    bool ok = false, okCost = false;
    const double q = tsl->text().trimmed().toDouble(&ok);
    const double dj = tgpjjj->text().trimmed().toDouble(&okCost);
    if (!ok || !(q > 0)) {
        Msg::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        tsl->setFocus();
        return;
    }
    // For example, with m_stock 3, a quantity of 4 is refused; 3 passes.
    if (q > m_stock) {
        Msg::info(QStringLiteral("被捆绑商品的数量不能大于库存数量！"));
        tsl->setFocus();
        return;
    }
    if (!okCost) {
        Msg::info(QStringLiteral("捆绑成本必须是数字，重新输入！"));
        tgpjjj->setFocus();
        return;
    }
    Line l;
    l.entryNo = m_args.docNo;
    l.gSn = m_args.gSn;
    // The warehouse is fixed by the arguments; the dialog has no warehouse field.
    l.ckSn = m_args.ckSn;
    l.sl = q;
    l.dj = dj;
    l.ph = tph->text();
    l.mjph = tmjph->text();
    l.yxq = m_yxq;
    l.scrq = m_scrq;
    // djh2 and idck come from a loaded row and are cleared on activation; takeBatch does not
    // change them.
    l.djh2 = m_djh2;
    l.idck = m_idck;
    // On a refusal the message is shown and the dialog stays open.
    const QString refusal = writeLine(bundleKind(), m_args.mode, m_args.rowId, l);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    accept();
}
