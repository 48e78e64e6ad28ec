/*
 * Confirms and runs a recalculation of running balances for one partner, or for all partners when
 * the code is empty, starting from a given date. The constructor only lays out the partner label,
 * the date and a hint. btnOKClick asks for confirmation, then runs recalcPartners inside guarded
 * and records success in m_done. Callers read that result through recalculated(), because the
 * dialog always closes with accept().
 */
#include "accounts/tf_yskgl_js.h"
#include "accounts/form_kit.h"
#include "accounts/partner_ledger.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Yskgl_Js::TF_Yskgl_Js(LedgerSide side, const QString &partner, const QString &partnerName, const QString &from,
                         QWidget *parent)
    : HvForm(parent), m_side(side), m_partner(partner), m_from(from)
{
    const bool kh = side == LedgerSide::Receivable;
    setObjectName(kh ? QStringLiteral("F_Yskgl_Js") : QStringLiteral("F_Yfkgl_Js"));
    setWindowTitle(kh ? QStringLiteral("重新计算应收款") : QStringLiteral("重新计算应付款"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The label is chosen by whether the code is empty, not the name.
    khName = new QLabel(partner.isEmpty() ? (kh ? QStringLiteral("所有客户") : QStringLiteral("所有供货商")) : partnerName, this);
    khName->setObjectName(QStringLiteral("khName"));
    startDate = new QLabel(from, this);
    startDate->setObjectName(QStringLiteral("startDate"));
    form->addRow(kh ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), khName);
    form->addRow(QStringLiteral("开始计算日期："), startDate);
    lay->addLayout(form);
    auto *hint = new QLabel(kh ? QStringLiteral("说明：只有当期末应收与期初应收、本期应收、本期已收不符时，才需要重新计算。")
                               : QStringLiteral("说明：只有当期末应付与期初应付、本期应付、本期已付不符时，才需要重新计算。"),
                            this);
    hint->setWordWrap(true);
    lay->addWidget(hint);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Yskgl_Js::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    applyFontSize();
}

void TF_Yskgl_Js::btnOKClick()
{
    const QString due = m_side == LedgerSide::Receivable ? QStringLiteral("期末应收") : QStringLiteral("期末应付");
    // The && short-circuits, so declining the question skips the recalculation entirely.
    if (Msg::yesNo(QStringLiteral("重新计算可能会修改") + due + QStringLiteral("金额，\r\n\r\n并且不可恢复。现在是否重新计算？")) &&
        guarded([&] { recalcPartners(m_side, m_partner, m_from); })) {
        // m_done is set only when guarded reports success.
        m_done = true;
        Msg::info(QStringLiteral("重新计算完成！"));
    }
    // The dialog accepts on every path (declined, failed or done), so the dialog result does not
    // tell what happened.
    accept();
}
