/*
 * A dialog for one jxc_tkc batch row, given by its id. FormActivate reads the batch joined to its
 * product, fills the read-only labels and the editable quantity, batch numbers and dates, and
 * disables OK when the id finds no row. The expiry can be a day, a month or nothing (chkNull), and
 * its stored form sets which format the date edit shows. btnOKClick checks the quantity, gathers a
 * BatchEdit and passes it to checkSingleBatch with the expiry as loaded and the quantity as typed,
 * then closes with Accepted.
 */
#include "stock/tf_kccx_dphd.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/stock_repair.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The same formats are used to parse stored dates and to write edited ones, so both follow one
// layout.
const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kMonth = QStringLiteral("yyyy-MM");
} // namespace

TF_Kccx_Dphd::TF_Kccx_Dphd(qint64 batchId, QWidget *parent) : HvForm(parent), m_id(batchId)
{
    setObjectName(QStringLiteral("F_Kccx_Dphd"));
    setWindowTitle(QStringLiteral("库存核对-单品核对"));
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    int row = 0;
    // Both lambdas append a caption and widget on the shared row counter, so the order of calls is
    // the order of rows.
    auto info = [&](const QString &caption, const char *name) {
        g->addWidget(new QLabel(caption, this), row, 0);
        QLabel *l = labelNamed(this, name);
        g->addWidget(l, row++, 1, 1, 2);
        return l;
    };
    lsn = info(QStringLiteral("商品编号："), "lsn");
    lname = info(QStringLiteral("商品名称："), "lname");
    lgg = info(QStringLiteral("规格型号："), "lgg");
    ldw = info(QStringLiteral("单位："), "ldw");
    lsccs = info(QStringLiteral("生产厂商："), "lsccs");
    lzcz = info(QStringLiteral("注册证号："), "lzcz");
    tsl = lineEdit(this, "tsl");
    tsl->setMaxLength(9);
    tsl->setToolTip(QStringLiteral("本批次库存变化将使当前库存发生变化"));
    tph = lineEdit(this, "tph");
    tph->setMaxLength(32);
    tmjph = lineEdit(this, "tmjph");
    tmjph->setMaxLength(32);
    tscrq = dateEdit(this, "tscrq");
    tyxq = dateEdit(this, "tyxq");
    chkNull = new QCheckBox(QStringLiteral("空"), this);
    chkNull->setObjectName(QStringLiteral("chkNull"));
    auto edit = [&](const QString &caption, QWidget *w, QWidget *beside = nullptr) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(w, row, 1);
        if (beside) g->addWidget(beside, row, 2);
        ++row;
    };
    edit(QStringLiteral("本批次库存："), tsl);
    edit(QStringLiteral("产品批号："), tph);
    edit(QStringLiteral("灭菌批号："), tmjph);
    edit(QStringLiteral("生产日期："), tscrq);
    edit(QStringLiteral("有效期至："), tyxq, chkNull);
    lay->addLayout(g);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Dphd::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 360);
}

void TF_Kccx_Dphd::FormActivate()
{
    const ResultSet r = openSelect(QStringLiteral("select a.g_sn,a.g_name,a.gg_name,a.dw_name,a.g_sccs,a.color_name,"
                                                  "t.t_sl,t.t_ph,t.t_mjph,t.t_scrq,t.t_yxq "
                                                  "from jxc_tkc t join jxc_goods a on a.g_sn=t.g_sn where t.id=?"),
                                   {m_id});
    const bool has = !r.isEmpty();
    // When the id finds no row, every field is filled with empty text instead of failing.
    auto at = [&](int c) { return has ? r.text(0, c) : QString(); };
    lsn->setText(at(0));
    lname->setText(at(1));
    lgg->setText(at(2));
    ldw->setText(at(3));
    lsccs->setText(at(4));
    lzcz->setText(at(5));
    // The quantity is shown with two decimals, so 12 appears as "12.00".
    tsl->setText(has ? QString::number(r.num(0, 6), 'f', 2) : QString());
    tph->setText(at(7));
    tmjph->setText(at(8));
    // Only the first ten characters are parsed. An empty or unparseable production date shows
    // today.
    const QDate scrq = QDate::fromString(at(9).left(10), kDay);
    tscrq->setDate(scrq.isValid() ? scrq : sysToday());
    chkNull->setChecked(false);
    // The default format comes from csPosrq, and a stored expiry below overrides it by its length.
    tyxq->setDisplayFormat(isTrue(csPosrq) ? kDay : kMonth);
    tyxq->setDate(sysToday());
    m_oldYxq = at(10);
    // An empty expiry ticks 空. "0000-00" leaves the box unticked, with today and the default
    // format.
    if (m_oldYxq.isEmpty()) {
        chkNull->setChecked(true);
    } else if (m_oldYxq != QLatin1String("0000-00")) {
        // A ten-character value is a day. Anything shorter is taken as a month, and "YYYY-MM"
        // becomes "YYYY-MM-01" so it parses as a day.
        if (m_oldYxq.size() == 10) {
            tyxq->setDisplayFormat(kDay);
        } else {
            tyxq->setDisplayFormat(kMonth);
            m_oldYxq += QStringLiteral("-01");
        }
        const QDate d = QDate::fromString(m_oldYxq.left(10), kDay);
        tyxq->setDate(d.isValid() ? d : sysToday());
    }
    btnOK->setEnabled(has);
}

void TF_Kccx_Dphd::btnOKClick()
{
    bool ok = false;
    const QString qtyText = tsl->text().trimmed();
    const double qty = qtyText.toDouble(&ok);
    if (!ok) {
        Msg::info(QStringLiteral("本批次库存必须是数字！"));
        tsl->setFocus();
        return;
    }
    BatchEdit e;
    e.qty = qty;
    e.ph = tph->text().trimmed();
    e.mjph = tmjph->text().trimmed();
    e.scrq = tscrq->date().toString(kDay);
    // The written expiry follows the shown format: a full day when days are shown, otherwise only
    // year and month, and empty when 空 is ticked.
    const bool days = tyxq->displayFormat() == kDay;
    e.yxq = chkNull->isChecked() ? QString() : tyxq->date().toString(days ? kDay : kMonth);
    // Both the parsed quantity and the raw quantity text go in, together with the expiry as it was
    // loaded (with "-01" added for a month).
    checkSingleBatch(m_id, e, m_oldYxq, qtyText);
    accept();
}
