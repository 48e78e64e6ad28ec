#include "production/tf_bmly_sele.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "engine/stock_rows.h"
#include "masterdata/tf_spxxgl_pic2.h"
#include "ui/doc_form/batch_page.h"
#include "ui/keyed_combo.h"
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

using namespace deptdocs;

TF_Bmly_Sele::TF_Bmly_Sele(const RequisitionLineArgs &args, QWidget *parent) : HvForm(parent), m_args(args)
{
    setObjectName(QStringLiteral("F_Bmly_Sele"));
    setWindowTitle(QStringLiteral("领用商品设置"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    auto *info = new QWidget;
    auto *grid = new QGridLayout(info);
    int row = 0, col = 0;
    auto place = [&](const QString &caption, QWidget *w, QLabel **captionOut = nullptr) {
        auto *l = new QLabel(caption, info);
        if (captionOut) *captionOut = l;
        grid->addWidget(l, row, col);
        grid->addWidget(w, row, col + 1);
        col += 2;
        if (col >= 4) {
            col = 0;
            ++row;
        }
    };
    place(QStringLiteral("商品编号："), gsn = labelNamed(info, "gsn"));
    place(QStringLiteral("商品名称："), gname = labelNamed(info, "gname"));
    place(QStringLiteral("单        位："), dwname = labelNamed(info, "dwname"));
    place(QStringLiteral("规格型号："), ggname = labelNamed(info, "ggname"));
    place(QStringLiteral("注册证号："), colorname = labelNamed(info, "colorname"));
    place(QStringLiteral("生产厂商："), gsccs = labelNamed(info, "gsccs"));
    place(QStringLiteral("备        注："), gbz = labelNamed(info, "gbz"));
    place(QStringLiteral("当前库存："), gkc = labelNamed(info, "gkc"));
    place(QStringLiteral("成本价："), tgpjjj = lineEdit(info, "tgpjjj"), &lCbj);
    place(QStringLiteral("数量："), tsl = lineEdit(info, "tsl"));
    comDw = keyedCombo(info, "comDw");
    place(QStringLiteral("单位："), comDw, &lDw);
    place(QStringLiteral("备　注："), tph = lineEdit(info, "tph"));
    tph->setMaxLength(32);
    place(QStringLiteral("产品批号："), tph2 = lineEdit(info, "tph2"));
    place(QStringLiteral("灭菌批号："), tmjph = lineEdit(info, "tmjph"));
    place(QStringLiteral("有效期至："), tyxq = labelNamed(info, "tyxq"));
    place(QStringLiteral("生产日期："), tscrq = labelNamed(info, "tscrq"));
    for (QLineEdit *e : {tph2, tmjph}) {
        e->setReadOnly(true);
        e->setMaxLength(64);
    }
    for (QLineEdit *e : {tgpjjj, tsl}) e->setValidator(new QDoubleValidator(e));
    cxPage->addTab(info, QStringLiteral("商品信息"));
    batches = new DocBatchPage;
    cxPage->addTab(batches, QStringLiteral("库存批次选择"));
    lay->addWidget(cxPage);
    auto *buttons = new QHBoxLayout;
    btnPic = addButton(this, buttons, "btnPic", QStringLiteral("查看图片(F4)"));
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Bmly_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPic, &QPushButton::clicked, this, &TF_Bmly_Sele::btnPicClick);
    connect(comDw, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) unitChanged();
    });
    connect(batches, &DocBatchPage::taken, this, [this] {
        if (!m_filling) takeBatch();
    });
    resize(640, 400);
}

void TF_Bmly_Sele::FormActivate()
{
    m_filling = true;
    const bool fzdw = isTrue(csFzdw);
    comDw->clear();
    fillDwCombo(*comDw, m_args.gSn);
    comDw->setVisible(fzdw);
    lDw->setVisible(fzdw);
    const ResultSet g = openSelect(QStringLiteral("select * from jxc_goods where g_sn=?"), {m_args.gSn});
    if (!g.isEmpty()) {
        gsn->setText(g.text(0, "g_sn"));
        gname->setText(g.text(0, "g_name"));
        ggname->setText(g.text(0, "gg_name"));
        dwname->setText(g.text(0, "dw_name"));
        gsccs->setText(g.text(0, "g_sccs"));
        colorname->setText(g.text(0, "color_name"));
        gbz->setText(g.text(0, "g_bz"));
    }
    tsl->setText(QStringLiteral("1"));
    tph->clear();
    gkc->setText(getKcsl(m_args.ckSn, m_args.gSn));
    tgpjjj->setText(roundText(costPrice(m_args.gSn, m_args.ckSn, m_args.date), csXsws));
    batches->load(m_args.gSn, m_args.ckSn);
    m_djh2.clear();
    m_idck = 0;
    const auto load = [this](const ResultSet &r, const char *sl, const char *dj, const char *note, const char *ph) {
        if (r.isEmpty()) return;
        tsl->setText(r.text(0, sl));
        tgpjjj->setText(r.text(0, dj));
        tph->setText(r.text(0, note));
        comDw->selectText(r.text(0, "dw_name"));
        dwname->setText(r.text(0, "dw_name"));
        tph2->setText(r.text(0, ph));
        tmjph->setText(r.text(0, "t_mjph"));
        tyxq->setText(r.text(0, "t_yxq"));
        tscrq->setText(r.text(0, "t_scrq"));
        m_djh2 = r.text(0, "gl_djh2");
        m_idck = r.value(0, "idck").toLongLong();
    };
    switch (m_args.mode) {
    case LineMode::CartAdd:
        comDw->setCurrentIndex(0);
        takeBatch();
        break;
    case LineMode::CartModi:
        load(openSelect(QStringLiteral("select * from jxc_tempspxf2 where id=?"), {m_args.rowId}), "ts_sl", "ts_dj", "ts_note",
             "t_ph");
        break;
    default:
        load(openSelect(QStringLiteral("select * from jxc_bmlysp where id=?"), {m_args.rowId}), "ly_sl", "ly_dj", "t_ph", "t_ph2");
        break;
    }
    tgpjjj->setVisible(showJj);
    lCbj->setVisible(showJj);
    m_filling = false;
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Bmly_Sele::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F4) {
        key = 0;
        btnPicClick();
    }
}

void TF_Bmly_Sele::btnPicClick()
{
    TF_Spxxgl_Pic2 pic(m_args.gSn + QStringLiteral(".jpg"), this);
    pic.showModal();
}

void TF_Bmly_Sele::unitChanged()
{
    const QString unit = comDw->currentIndex() <= 0 ? QString() : comDw->currentText();
    const double factor = isTrue(csFzdw) && !unit.isEmpty() ? dwFactor(m_args.gSn, unit) : 1.0;
    tgpjjj->setText(roundText(costPrice(m_args.gSn, m_args.ckSn, m_args.date) * factor, csXsws));
}

void TF_Bmly_Sele::takeBatch()
{
    tph->clear();
    tph2->clear();
    tmjph->clear();
    tyxq->clear();
    tscrq->clear();
    gkc->setText(QStringLiteral("0"));
    if (batches->isEmpty()) {
        // No batch with stock: the warehouse's stock is what the quantity is compared with.
        gkc->setText(getKcsl(m_args.ckSn, m_args.gSn));
        return;
    }
    const StockBatch b = batches->current();
    tph2->setText(b.ph);
    tmjph->setText(b.mjph);
    tyxq->setText(b.yxq);
    tscrq->setText(b.scrq);
    tsl->setText(QStringLiteral("1"));
    gkc->setText(roundText(b.sl, 8));
}

void TF_Bmly_Sele::btnOKClick()
{
    bool ok = false;
    const double q = tsl->text().trimmed().toDouble(&ok);
    if (!ok || !(q > 0)) {
        Msg::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        tsl->setFocus();
        return;
    }
    bool priceOk = false;
    const double price = tgpjjj->text().trimmed().toDouble(&priceOk);
    if (!priceOk || price < 0) {
        Msg::info(QStringLiteral("成本价必须是不小于0的数值，重新输入！"));
        tgpjjj->setFocus();
        return;
    }
    const QString unit = comDw->currentIndex() <= 0 ? QString() : comDw->currentText();
    Line l;
    l.gSn = m_args.gSn;
    l.sl = q;
    l.dj = price;
    l.dw = comDw->currentText().isEmpty() ? dwname->text() : comDw->currentText();
    l.factor = isTrue(csFzdw) && !unit.isEmpty() ? dwFactor(m_args.gSn, unit) : 1.0;
    l.note = tph->text();
    l.djh2 = m_djh2;
    l.idck = m_idck;
    l.ph = tph2->text();
    l.mjph = tmjph->text();
    l.yxq = tyxq->text();
    l.scrq = tscrq->text();
    Msg::BoxPrompter ask;
    const QString stock = lineStockRefusal(q * l.factor, gkc->text().toDouble(), ask);
    if (stock == QLatin1String("-")) return;
    if (!stock.isEmpty()) {
        Msg::info(stock);
        return;
    }
    const QString refusal = writeRequisitionLine(m_args.mode, m_args.rowId, l);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    m_written = true;
    accept();
}
