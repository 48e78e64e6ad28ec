/*
 * Runs the stock cost repair for a summary's difference rows. The constructor copies the rows
 * once. FormActivate fills the current product's message, the start date, the warehouses and the
 * defaults. btnOKClick asks for confirmation, builds the product list and the warehouse list, and
 * runs repairCostDifferences through runRepair with the progress bar. While that runs, reject
 * cancels the work instead of closing. m_ran, read through ran(), tells the caller whether a run
 * was started.
 */
#include "stock/tf_jxctj_cehd.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "engine/stock_repair.h"
#include "stock/repair_run.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/query_form/query_form.h"
#include "ui/widget_kit.h"
#include "ui/work_progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TF_Jxctj_Cehd::TF_Jxctj_Cehd(const CostDifferenceRows &rows, QWidget *parent) : HvForm(parent), m_rows(rows)
{
    setObjectName(QStringLiteral("F_Jxctj_Cehd"));
    setWindowTitle(QStringLiteral("进销存差额核对"));
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    tmsg = lineEdit(this, "tmsg");
    tmsg->setReadOnly(true);
    lay->addWidget(tmsg);
    auto *g = new QGridLayout;
    tdate = dateEdit(this, "tdate", sysToday());
    comCk = keyedCombo(this, "comCk");
    comFw = new QComboBox(this);
    comFw->setObjectName(QStringLiteral("comFw"));
    comFw->addItems({QStringLiteral("当前选中的商品"), QStringLiteral("所有商品")});
    g->addWidget(new QLabel(QStringLiteral("开始核对日期："), this), 0, 0);
    g->addWidget(tdate, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("当前仓库："), this), 1, 0);
    g->addWidget(comCk, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("核对范围："), this), 2, 0);
    g->addWidget(comFw, 2, 1);
    lay->addLayout(g);
    chkXg = new QCheckBox(QStringLiteral("修改原始单据的价格"), this);
    chkXg->setObjectName(QStringLiteral("chkXg"));
    chkZero = new QCheckBox(QStringLiteral("差额为0也要核对"), this);
    chkZero->setObjectName(QStringLiteral("chkZero"));
    lay->addWidget(chkXg);
    lay->addWidget(chkZero);
    auto *box = new QGroupBox(QStringLiteral("出库成本价同步说明"), this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto *bl = new QVBoxLayout(box);
    auto *note = new QLabel(QStringLiteral("先录入了销售、后补录了日期更早的进货时，出库成本与移动平均成本不符，"
                                           "汇总表中会出现差额。核对将从开始核对日期起重新计算出库成本。\n"
                                           "只核对差额大于1或小于-1的商品。"),
                            box);
    note->setWordWrap(true);
    bl->addWidget(note);
    lay->addWidget(box);
    progress = new WorkProgress(this);
    lay->addWidget(progress);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Jxctj_Cehd::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Jxctj_Cehd::reject);
    // As tall as the wrapped note needs at this width.
    resize(460, qMax(340, lay->totalHeightForWidth(460)));
}

void TF_Jxctj_Cehd::FormActivate()
{
    // A running repair keeps its settings.
    if (progress->running()) return;
    // current may be out of range; then no product is shown.
    const bool has = m_rows.current >= 0 && m_rows.current < m_rows.rows.size();
    if (has) {
        const CostDifferenceRows::Row &r = m_rows.rows.at(m_rows.current);
        tmsg->setText(QStringLiteral("当前商品：") + r.gSn + QStringLiteral("  ") + r.gName + QStringLiteral("，差额：") +
                      amountText(r.difference));
    } else {
        tmsg->clear();
    }
    // Only the first 10 characters are read as yyyy-MM-dd. For example, "2019-03-05 00:00:00"
    // gives that day, and an unreadable value gives today.
    const QDate from = QDate::fromString(m_rows.from.left(10), QStringLiteral("yyyy-MM-dd"));
    tdate->setDate(from.isValid() ? from : sysToday());
    QueryForm::fillWarehouses(*comCk, QueryForm::AllWarehouses::UnlessBound);
    comFw->setCurrentIndex(0);
    chkXg->setChecked(false);
    chkZero->setChecked(false);
}

// Esc or Exit during a run cancels the run and leaves the dialog open.
void TF_Jxctj_Cehd::reject()
{
    if (progress->running()) {
        progress->cancel();
        return;
    }
    HvForm::reject();
}

void TF_Jxctj_Cehd::btnOKClick()
{
    // With no rows at all, the button does nothing.
    if (progress->running() || m_rows.rows.isEmpty()) return;
    // Declining closes the dialog without setting m_ran.
    if (!Msg::yesNo(QStringLiteral("金额核对会修改数据，\r\n\r\n并且不可恢复。现在是否核对？"))) {
        HvForm::reject();
        return;
    }
    QList<CostRepairRow> rows;
    // Index 0 takes only the current row. If current is out of range, the list is empty and the
    // run still goes ahead.
    if (comFw->currentIndex() == 0) {
        if (m_rows.current >= 0 && m_rows.current < m_rows.rows.size()) {
            const auto &r = m_rows.rows.at(m_rows.current);
            rows.append({r.gSn, r.difference});
        }
    } else {
        for (const auto &r : std::as_const(m_rows.rows)) rows.append({r.gSn, r.difference});
    }
    QStringList ckSns;
    const QString ck = comCk->currentKey();
    // Key "-1" means every warehouse, read from jxc_ckxx in id order.
    if (ck == QLatin1String("-1")) {
        const ResultSet all = openSelect(QStringLiteral("select ck_sn from jxc_ckxx order by id"));
        for (int i = 0; i < all.rowCount(); ++i) ckSns << all.text(i, 0);
    } else {
        ckSns << ck;
    }
    const QString from = tdate->date().toString(QStringLiteral("yyyy-MM-dd"));
    const bool evenZero = chkZero->isChecked(), updateDocs = chkXg->isChecked();
    // The lambda captures the lists, the date and the flags by reference.
    runRepair(this, progress, QStringLiteral("单价同步完成！"), [&](const RepairProgressFn &fn) {
        return repairCostDifferences(rows, ckSns, from, evenZero, updateDocs, fn);
    });
    // m_ran is set whenever runRepair returns, including after a cancel.
    m_ran = true;
    accept();
}
