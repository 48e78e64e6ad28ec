#include "stock/tf_kcdb_sele.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "engine/stock_rows.h"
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

using namespace stockdocs;

TF_Kcdb_Sele::TF_Kcdb_Sele(const TransferLineArgs &args, QWidget *parent) : HvForm(parent), m_args(args)
{
    setObjectName(QStringLiteral("F_Kcdb_Sele"));
    setWindowTitle(QStringLiteral("商品信息(库存调拨)"));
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
    comDw = keyedCombo(info, "comDw");
    place(QStringLiteral("单位："), comDw, &lDw);
    place(QStringLiteral("单价："), tgpjjj = lineEdit(info, "tgpjjj"));
    tgpjjj->setMaxLength(9);
    tgsj = lineEdit(info, "tgsj");
    tgsj->hide();
    tgsj->setEnabled(false);
    place(QStringLiteral("数量："), tsl = lineEdit(info, "tsl"));
    place(QStringLiteral("产品批号："), tph = lineEdit(info, "tph"));
    place(QStringLiteral("灭菌批号："), tmjph = lineEdit(info, "tmjph"));
    place(QStringLiteral("有效期至："), tyxq = labelNamed(info, "tyxq"));
    place(QStringLiteral("生产日期："), tscrq = labelNamed(info, "tscrq"));
    for (QLineEdit *e : {tph, tmjph}) {
        e->setReadOnly(true);
        e->setMaxLength(32);
    }
    for (QLineEdit *e : {tgpjjj, tsl}) e->setValidator(new QDoubleValidator(e));
    cxPage->addTab(info, QStringLiteral("商品信息"));
    batches = new DocBatchPage;
    cxPage->addTab(batches, QStringLiteral("库存批次选择"));
    lay->addWidget(cxPage);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Kcdb_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(comDw, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) unitChanged();
    });
    connect(batches, &DocBatchPage::taken, this, [this] {
        if (!m_filling) takeBatch();
    });
    resize(620, 380);
}

void TF_Kcdb_Sele::FormActivate()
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
        tgpjjj->setText(g.text(0, "g_jj"));
        tgsj->setText(g.text(0, "g_sj"));
    }
    tsl->setText(QStringLiteral("1"));
    gkc->setText(getKcsl(m_args.ckSn, m_args.gSn));
    batches->load(m_args.gSn, m_args.ckSn);
    m_djh2.clear();
    m_idck = 0;
    const auto batchFields = [this](const ResultSet &r) {
        tph->setText(r.text(0, "t_ph"));
        tmjph->setText(r.text(0, "t_mjph"));
        tyxq->setText(r.text(0, "t_yxq"));
        tscrq->setText(r.text(0, "t_scrq"));
        m_djh2 = r.text(0, "gl_djh2");
        m_idck = r.value(0, "idck").toLongLong();
    };
    switch (m_args.mode) {
    case TransferLineMode::CartAdd:
        comDw->setCurrentIndex(0);
        tgpjjj->setText(roundText(transferPrice(m_args.gSn, QString(), m_args.ckSn, m_args.date), csXsws));
        takeBatch();
        break;
    case TransferLineMode::CartModi: {
        const ResultSet r = openSelect(QStringLiteral("select * from jxc_tempspxf2 where id=?"), {m_args.rowId});
        if (r.isEmpty()) break;
        tsl->setText(r.text(0, "ts_sl"));
        tgpjjj->setText(r.text(0, "ts_dj"));
        tgsj->setText(r.text(0, "ts_lsj"));
        comDw->selectText(r.text(0, "dw_name"));
        dwname->setText(r.text(0, "dw_name"));
        batchFields(r);
        break;
    }
    default: {
        const ResultSet r = openSelect(QStringLiteral("select * from jxc_dbsp where id=?"), {m_args.rowId});
        if (r.isEmpty()) break;
        tsl->setText(r.text(0, "db_sl"));
        tgpjjj->setText(r.text(0, "db_dj"));
        tgsj->setText(r.text(0, "db_sj"));
        comDw->selectText(r.text(0, "dw_name"));
        dwname->setText(r.text(0, "dw_name"));
        batchFields(r);
        break;
    }
    }
    tgpjjj->setVisible(showJj);
    m_filling = false;
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Kcdb_Sele::unitChanged()
{
    const QString unit = comDw->currentIndex() <= 0 ? QString() : comDw->currentText();
    tgsj->setText(unit.isEmpty()
                      ? queryScalar(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {m_args.gSn})
                      : queryScalar(QStringLiteral("select g_sj from jxc_goodsdw where g_sn=? and dw_name=?"), {m_args.gSn, unit}));
    tgpjjj->setText(roundText(transferPrice(m_args.gSn, unit, m_args.ckSn, m_args.date), csXsws));
}

void TF_Kcdb_Sele::takeBatch()
{
    tph->clear();
    tmjph->clear();
    tyxq->clear();
    tscrq->clear();
    gkc->setText(QStringLiteral("0"));
    if (batches->isEmpty()) return;
    const StockBatch b = batches->current();
    tph->setText(b.ph);
    tmjph->setText(b.mjph);
    tyxq->setText(b.yxq);
    tscrq->setText(b.scrq);
    tsl->setText(QStringLiteral("1"));
    gkc->setText(roundText(b.sl, 8));
}

void TF_Kcdb_Sele::btnOKClick()
{
    bool ok = false;
    const double q = tsl->text().trimmed().toDouble(&ok);
    if (!ok || !(q > 0)) {
        Msg::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        tsl->setFocus();
        return;
    }
    const QString unit = comDw->currentIndex() <= 0 ? QString() : comDw->currentText();
    TransferLine l;
    l.gSn = m_args.gSn;
    l.sl = q;
    l.dj = tgpjjj->text().trimmed().toDouble();
    l.sj = tgsj->text().trimmed().toDouble();
    l.dw = comDw->currentText().isEmpty() ? dwname->text() : comDw->currentText();
    l.factor = isTrue(csFzdw) && !unit.isEmpty() ? dwFactor(m_args.gSn, unit) : 1.0;
    l.djh2 = m_djh2;
    l.idck = m_idck;
    l.ph = tph->text();
    l.mjph = tmjph->text();
    l.yxq = tyxq->text();
    l.scrq = tscrq->text();
    const double stock = gkc->text().toDouble();
    if (q * l.factor > stock) {
        if (!isTrue(csKc)) {
            Msg::info(QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
            return;
        }
        if (!Msg::yesNo(QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?"))) return;
    }
    const QString refusal = writeTransferLine(m_args.mode, m_args.rowId, l);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    m_written = true;
    accept();
}
