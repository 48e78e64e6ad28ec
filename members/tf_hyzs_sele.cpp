/*
 * Edits one top-up bonus plan. An id of -1 starts a new plan with zero amounts; any other id loads
 * that row and its stamp. The mode combo's index is the stored hs_zsfs, and the per-time amount
 * row is shown only for modes other than 0. OK passes the three amounts and the mode to
 * members::savePlan, with the id and the stamp. A non-empty return is a refusal.
 */
#include "members/tf_hyzs_sele.h"
#include "books/row_stamp.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "members/card_settings.h"
#include "ui/msg_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include "ui/money_box.h"

TF_Hyzs_Sele::TF_Hyzs_Sele(qint64 id, QWidget *parent) : HvForm(parent), m_id(id)
{
    setObjectName(QStringLiteral("F_Hyzs_Sele"));
    setWindowTitle(QStringLiteral("充值赠送设置"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    auto amount = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        takeCents(e, true);
        return e;
    };
    tczje = amount("tczje");
    tzsje = amount("tzsje");
    tmyje = amount("tmyje");
    comFs = new QComboBox(this);
    comFs->setObjectName(QStringLiteral("comFs"));
    for (int m = 0; m <= 4; ++m) comFs->addItem(members::planModeText(m));
    lmyje = new QLabel(QStringLiteral("每次赠送金额："), this);
    lmyje2 = new QLabel(QStringLiteral("元"), this);
    g->addWidget(new QLabel(QStringLiteral("充值金额："), this), 0, 0);
    g->addWidget(tczje, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("赠送金额："), this), 1, 0);
    g->addWidget(tzsje, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("赠送方式："), this), 2, 0);
    g->addWidget(comFs, 2, 1);
    g->addWidget(lmyje, 3, 0);
    g->addWidget(tmyje, 3, 1);
    g->addWidget(lmyje2, 3, 2);
    lay->addLayout(g);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(comFs, &QComboBox::currentIndexChanged, this, &TF_Hyzs_Sele::modeChosen);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hyzs_Sele::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // Zero defaults for a new plan; they stay in place when an id has no stored row.
    tczje->setText(QStringLiteral("0"));
    tzsje->setText(QStringLiteral("0"));
    tmyje->setText(QStringLiteral("0"));
    // A non-negative id means editing; the stamp is read before the row, so a change made in
    // between is caught by savePlan.
    if (id >= 0) {
        m_seen = members::planStamp(id);
        const ResultSet rs = db().select(QStringLiteral("select * from jxc_hyczzs where id=?"), {id});
        if (!rs.isEmpty()) {
            tczje->setText(numText(rs.num(0, "hs_czje")));
            tzsje->setText(numText(rs.num(0, "hs_zsje")));
            tmyje->setText(numText(rs.num(0, "hs_myje")));
            // Clamped to the five modes, so a stored 7 shows mode 4. The signal is already
            // connected, so a changed index runs modeChosen here.
            comFs->setCurrentIndex(qBound(0, intOfText(rs.text(0, "hs_zsfs")), 4));
        }
    }
    // Covers the case where the index did not change, a new plan or a stored mode 0, so the
    // per-time row is still hidden correctly.
    modeChosen(comFs->currentIndex());
}

void TF_Hyzs_Sele::modeChosen(int mode)
{
    // Mode 0 hides the label, the field and the unit of the per-time amount together.
    for (QWidget *w : {static_cast<QWidget *>(lmyje), static_cast<QWidget *>(tmyje), static_cast<QWidget *>(lmyje2)})
        w->setVisible(mode != 0);
}

void TF_Hyzs_Sele::FormActivate()
{
    // In the form's font (applied when it shows): wide enough for the longest way of giving.
    comFs->setMinimumWidth(comFs->sizeHint().width());
}

void TF_Hyzs_Sele::btnOKClick()
{
    members::PlanInput in;
    in.czje = strToFloatDef(tczje->text().trimmed(), 0);
    in.zsje = strToFloatDef(tzsje->text().trimmed(), 0);
    // The per-time amount is sent even when mode 0 hides it.
    in.myje = strToFloatDef(tmyje->text().trimmed(), 0);
    in.mode = comFs->currentIndex();
    const QString refusal = members::savePlan(m_id, in, m_seen);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        if (refusal == kRowChangedElsewhere) reject(); // to be opened again on the stored row
        return;
    }
    accept();
}
