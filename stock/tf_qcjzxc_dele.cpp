/*
 * Dialog that deletes chosen opening batch rows of one warehouse. The constructor shows how many
 * ids it was given. btnDeleClick asks once, passes all of them to openingstock::deleteBatches,
 * adds the deleted count to the total that deleted() reports, and lists the rows reported as in
 * use.
 */
#include "stock/tf_qcjzxc_dele.h"
#include "stock/opening_stock.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TF_QcjzXc_Dele::TF_QcjzXc_Dele(const QString &ckSn, const QVector<qint64> &batchIds, QWidget *parent)
    : HvForm(parent), m_ckSn(ckSn), m_ids(batchIds)
{
    setObjectName(QStringLiteral("F_QcjzXc_Dele"));
    setWindowTitle(QStringLiteral("删除期初建账商品"));
    auto *lay = new QVBoxLayout(this);
    lNum = labelNamed(this, "lNum");
    lNum->setText(QStringLiteral("选中商品数：%1").arg(batchIds.size()));
    lay->addWidget(lNum);
    tnote = new QTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setReadOnly(true);
    lay->addWidget(tnote, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnDele = addButton(this, row, "btnDele", QStringLiteral("确认删除(F5)"));
    btnExit = addButton(this, row, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(row);
    connect(btnDele, &QPushButton::clicked, this, &TF_QcjzXc_Dele::btnDeleClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 300);
}

void TF_QcjzXc_Dele::btnDeleClick()
{
    // Answering no leaves the ids and the total untouched.
    if (!Msg::yesNo(QStringLiteral("您确定要删除选中期初建账商品信息吗！"))) return;
    const openingstock::Deleted d = openingstock::deleteBatches(m_ckSn, m_ids);
    m_deleted += d.count;
    // Each in-use row reported goes on its own line, replacing any earlier text.
    tnote->setPlainText(d.inUse.join(QLatin1Char('\n')));
    // After one attempt the ids are dropped, so a second click passes an empty list rather than
    // the same rows again.
    m_ids.clear();
    Msg::info(QStringLiteral("成功删除：%1  个商品信息。").arg(d.count));
}
