#include "production/tf_bmth_sele.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/stock_rows.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace deptdocs;

TF_Bmth_Sele::TF_Bmth_Sele(const ReturnLineArgs &args, QWidget *parent) : HvForm(parent), m_args(args)
{
    setObjectName(QStringLiteral("F_Bmth_Sele"));
    setWindowTitle(QStringLiteral("退回商品设置"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0, col = 0;
    auto place = [&](const QString &caption, QWidget *w, QLabel **captionOut = nullptr) {
        auto *l = new QLabel(caption, this);
        if (captionOut) *captionOut = l;
        grid->addWidget(l, row, col);
        grid->addWidget(w, row, col + 1);
        col += 2;
        if (col >= 4) {
            col = 0;
            ++row;
        }
    };
    place(QStringLiteral("商品编号："), gsn = labelNamed(this, "gsn"));
    place(QStringLiteral("商品名称："), gname = labelNamed(this, "gname"));
    place(QStringLiteral("规格型号："), ggname = labelNamed(this, "ggname"));
    place(QStringLiteral("单        位："), dwname = labelNamed(this, "dwname"));
    place(QStringLiteral("生产厂商："), gsccs = labelNamed(this, "gsccs"));
    place(QStringLiteral("注册证号："), colorname = labelNamed(this, "colorname"));
    place(QStringLiteral("备        注："), gbz = labelNamed(this, "gbz"));
    place(QStringLiteral("当前库存："), gkc = labelNamed(this, "gkc"));
    place(QStringLiteral("领用单号："), lydjh = labelNamed(this, "lydjh"));
    place(QStringLiteral("领用数量："), lysl = labelNamed(this, "lysl"));
    place(QStringLiteral("已退回数："), hhsl = labelNamed(this, "hhsl"));
    place(QStringLiteral("产品批号："), tph = labelNamed(this, "tph"));
    place(QStringLiteral("灭菌批号："), tmjph = labelNamed(this, "tmjph"));
    place(QStringLiteral("有效期至："), tyxq = labelNamed(this, "tyxq"));
    place(QStringLiteral("生产日期："), tscrq = labelNamed(this, "tscrq"));
    place(QStringLiteral("退回数量："), tsl = lineEdit(this, "tsl"));
    place(QStringLiteral("成本价："), tgpjjj = lineEdit(this, "tgpjjj"), &lCbj);
    place(QStringLiteral("备　注："), tnote = lineEdit(this, "tnote"));
    tnote->setMaxLength(60);
    for (QLineEdit *e : {tsl, tgpjjj}) e->setValidator(new QDoubleValidator(e));
    lay->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Bmth_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 320);
}

void TF_Bmth_Sele::FormActivate()
{
    const ResultSet r = openSelect(QStringLiteral("select a.g_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.* from jxc_goods a,"
                                                  "jxc_bmlysp b where a.g_jy=0 and a.g_sn<>'00000000' and a.g_sn=b.g_sn "
                                                  "and b.id=?"),
                                   {m_args.lyLineId});
    if (!r.isEmpty()) {
        gsn->setText(r.text(0, "g_sn"));
        gname->setText(r.text(0, "g_name"));
        ggname->setText(r.text(0, "gg_name"));
        dwname->setText(r.text(0, "dw_name"));
        gsccs->setText(r.text(0, "g_sccs"));
        colorname->setText(r.text(0, "color_name"));
        gbz->setText(r.text(0, "g_bz"));
        lydjh->setText(r.text(0, "gl_djh"));
        lysl->setText(r.text(0, "ly_sl"));
        hhsl->setText(QString::number(r.num(0, "ly_hhsl") + r.num(0, "ly_qxsl"), 'g', 15));
        tph->setText(r.text(0, "t_ph2"));
        tmjph->setText(r.text(0, "t_mjph"));
        tyxq->setText(r.text(0, "t_yxq"));
        tscrq->setText(r.text(0, "t_scrq"));
        gkc->setText(getKcsl(m_args.ckSn, r.text(0, "g_sn")));
    }
    const double factor = !r.isEmpty() && r.num(0, "g_zhxs") > 0 ? r.num(0, "g_zhxs") : 1.0;
    switch (m_args.mode) {
    case LineMode::CartAdd:
        tsl->setText(QString::number(openQuantity(m_args.lyLineId), 'g', 15));
        tgpjjj->setText(r.isEmpty() ? QString()
                                    : roundText(costPrice(r.text(0, "g_sn"), m_args.ckSn, m_args.date) * factor, csXsws));
        tnote->clear();
        break;
    case LineMode::CartModi: {
        const ResultSet c = openSelect(QStringLiteral("select ts_sl,ts_dj,ts_note from jxc_tempspxf2 where id=?"), {m_args.rowId});
        if (!c.isEmpty()) {
            tsl->setText(c.text(0, 0));
            tgpjjj->setText(c.text(0, 1));
            tnote->setText(c.text(0, 2));
        }
        break;
    }
    default: {
        const ResultSet l = openSelect(QStringLiteral("select ly_sl,ly_dj,t_ph from jxc_bmlysp where id=?"), {m_args.rowId});
        if (!l.isEmpty()) {
            tsl->setText(l.text(0, 0));
            tgpjjj->setText(l.text(0, 1));
            tnote->setText(l.text(0, 2));
        }
        break;
    }
    }
    tgpjjj->setVisible(showJj);
    lCbj->setVisible(showJj);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Bmth_Sele::btnOKClick()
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
    ReturnLine l;
    l.lyLineId = m_args.lyLineId;
    l.sl = q;
    l.dj = price;
    l.note = tnote->text();
    const QString refusal = writeReturnLine(m_args.mode, m_args.rowId, m_args.djh, l);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        tsl->setFocus();
        return;
    }
    accept();
}
