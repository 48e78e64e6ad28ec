/*
 * Runs the dialog that enters one new opening batch of a product in a warehouse, or changes a
 * stored one. The constructor lays out read-only product labels, the quantity and cost boxes, the
 * two batch numbers and the two dates. FormActivate then fills them from the goods row and the
 * OpeningEntry: the stored batch when batchId is nonzero, otherwise mostly blanks. A change of the
 * production date recomputes the expiry from the shelf months that FormActivate reads, which stay
 * 0 until it runs. saveValue parses the boxes and saves through openingstock::changeBatch or
 * addBatch, closing only when the returned refusal text is empty.
 */
#include "stock/tf_qcjzxc_add.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/doc_lines.h"
#include "books/login_state.h"
#include "stock/opening_stock.h"
#include "stock/split_docs.h"
#include "ui/doc_form/line_editor.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_QcjzXc_Add::TF_QcjzXc_Add(const OpeningEntry &entry, QWidget *parent) : HvForm(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("F_QcjzXc_Add"));
    // A nonzero batchId means an existing row, so the title reads as a change; 0 gives the add
    // title.
    setWindowTitle(entry.batchId ? QStringLiteral("修改期初建账信息") : QStringLiteral("增加期初建账信息"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    // The row counter is captured by reference, so each ++row below moves the next pairs down.
    // Calls at column 0 and column 2 put two caption/widget pairs side by side on one grid row.
    const auto pair = [&](const char *caption, QWidget *w, int col) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
        grid->addWidget(w, row, col + 1);
    };
    pair("商品编号：", lgsn = labelNamed(this, "lgsn"), 0);
    pair("商品名称：", lgname = labelNamed(this, "lgname"), 2);
    ++row;
    pair("单位：", ldw = labelNamed(this, "ldw"), 0);
    pair("规格：", lgg = labelNamed(this, "lgg"), 2);
    ++row;
    pair("生产厂商：", lsccs = labelNamed(this, "lsccs"), 0);
    pair("仓库：", lck = labelNamed(this, "lck"), 2);
    ++row;
    pair("数量：", tsl = lineEdit(this, "tsl"), 0);
    pair("成本价：", tcbj = lineEdit(this, "tcbj"), 2);
    ++row;
    // The validators limit typing to numbers, but an empty or half-typed box can still remain, so
    // saveValue checks the parse again.
    for (QLineEdit *e : {tsl, tcbj}) e->setValidator(new QDoubleValidator(e));
    pair("产品批号：", tph = lineEdit(this, "tph"), 0);
    pair("灭菌批号：", tmjph = lineEdit(this, "tmjph"), 2);
    ++row;
    for (QLineEdit *e : {tph, tmjph}) e->setMaxLength(32);
    pair("生产日期：", tdate1 = dateEdit(this, "tdate1", sysToday()), 0);
    // The expiry date and its "空" box share one grid cell through a margin-less container. A
    // ticked box stores no expiry.
    auto *yx = new QWidget(this);
    auto *yl = new QHBoxLayout(yx);
    yl->setContentsMargins(0, 0, 0, 0);
    tyxq = dateEdit(yx, "tyxq", sysToday());
    chkYxq = new QCheckBox(QStringLiteral("空"), yx);
    chkYxq->setObjectName(QStringLiteral("chkYxq"));
    yl->addWidget(tyxq, 1);
    yl->addWidget(chkYxq);
    pair("有效期至：", yx, 2);
    lay->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_QcjzXc_Add::saveValue);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Whenever the production date changes, the expiry is re-derived from the shelf months and
    // csPosrq. This also fires from FormActivate's own setDate when the date differs, which is why
    // the stored expiry is set after the production date there.
    connect(tdate1, &QDateEdit::dateChanged, this, [this] {
        tyxq->setDate(expiryFrom(tdate1->date(), m_shelfMonths, isTrue(csPosrq)));
    });
}

void TF_QcjzXc_Add::FormActivate()
{
    // With csPosrq the expiry shows the full day; otherwise it shows only year and month.
    tyxq->setDisplayFormat(isTrue(csPosrq) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    // The goods row is looked up by g_sn. If no row comes back, the labels and the shelf months
    // keep their previous values.
    const ResultSet g = openSelect(QStringLiteral("select g_sn,g_name,dw_name,gg_name,g_sccs,g_bzq from jxc_goods where g_sn=?"),
                                   {m_entry.gSn});
    if (!g.isEmpty()) {
        lgsn->setText(g.text(0, 0));
        lgname->setText(g.text(0, 1));
        ldw->setText(g.text(0, 2));
        lgg->setText(g.text(0, 3));
        lsccs->setText(g.text(0, 4));
        // g_bzq, the shelf life in months, feeds the expiry recalculation on each later
        // production-date change.
        m_shelfMonths = g.value(0, 5).toInt();
    }
    lck->setText(m_entry.ckName);
    // The cost is shown rounded to csXsws decimals, for both new and existing batches.
    tcbj->setText(roundText(m_entry.cbj, csXsws));
    if (m_entry.batchId) {
        tsl->setText(numText(m_entry.sl));
        tph->setText(m_entry.ph);
        tmjph->setText(m_entry.mjph);
        // This must come before the expiry is set. The dateChanged handler may overwrite the
        // expiry, and the stored value set next has to win.
        tdate1->setDate(storedDateOrToday(m_entry.scrq));
        const QDate y = splitdocs::storedExpiry(m_entry.yxq);
        // An unreadable or empty stored expiry shows today's date with "空" ticked. Saving
        // unchanged then writes no expiry again.
        tyxq->setDate(y.isValid() ? y : sysToday());
        chkYxq->setChecked(!y.isValid());
    } else {
        // A new batch starts with an empty quantity and today's production date. Setting the date
        // may trigger the derived expiry.
        tsl->clear();
        tdate1->setDate(sysToday());
        chkYxq->setChecked(false);
    }
    tsl->setFocus();
}

void TF_QcjzXc_Add::saveValue()
{
    bool okSl = false, okCbj = false;
    openingstock::Batch b;
    b.sl = tsl->text().trimmed().toDouble(&okSl);
    b.cbj = tcbj->text().trimmed().toDouble(&okCbj);
    if (!okSl || !okCbj) {
        Msg::info(QStringLiteral("数量和成本价必须是数字，重新输入！"));
        (okSl ? tcbj : tsl)->setFocus();
        return;
    }
    b.ph = tph->text();
    b.mjph = tmjph->text();
    b.scrq = tdate1->date().toString(QStringLiteral("yyyy-MM-dd"));
    // A ticked "空" produces the text for no expiry, whatever date the editor shows.
    b.yxq = splitdocs::expiryText(tyxq->date(), chkYxq->isChecked());
    // Either call returns a refusal message, and an empty one means the row was written.
    const QString refusal = m_entry.batchId ? openingstock::changeBatch(m_entry.gSn, m_entry.ckSn, m_entry.batchId, b)
                                            : openingstock::addBatch(m_entry.gSn, m_entry.ckSn, b);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // The dialog is accepted only after a successful save. A refusal above returns early and
    // leaves it open for correction.
    accept();
}
