/*
 * The "批量删除商品" dialog confirms and runs a batch delete of the given product ids. btnOKClick asks
 * once more and then calls batchDeleteGoods. It shows the returned lines in the read-only box,
 * refreshes Q_Goods when open and reports how many were deleted. The dialog stays open afterwards.
 */
#include "masterdata/tf_spxxgl_dele.h"
#include "masterdata/products.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TF_Spxxgl_Dele::TF_Spxxgl_Dele(const QList<qlonglong> &ids, QWidget *parent) : HvForm(parent), m_ids(ids)
{
    setObjectName(QStringLiteral("F_Spxxgl_Dele"));
    setWindowTitle(QStringLiteral("批量删除商品"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(480, 400);
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGroupBox(QStringLiteral("确认信息"), this);
    auto *v = new QVBoxLayout(g);
    auto *r = new QHBoxLayout;
    r->addWidget(new QLabel(QStringLiteral("选择商品个数："), g));
    // The count is fixed from the ids given at construction.
    lblCount = new QLabel(QString::number(ids.size()), g);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    r->addWidget(lblCount, 1);
    v->addLayout(r);
    for (const char *note : {"已经发生业务的商品不会删除，", "商品删除之后无法恢复，", "请确认无误后点击“确认删除”按钮。"})
        v->addWidget(new QLabel(QString::fromUtf8(note), g));
    lay->addWidget(g);
    lay->addWidget(new QLabel(QStringLiteral("删除结果提示"), this));
    result = new QTextEdit(this);
    result->setObjectName(QStringLiteral("result"));
    result->setReadOnly(true);
    lay->addWidget(result, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确认删除(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Dele::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Dele::btnOKClick()
{
    // A second confirmation; answering no changes nothing.
    if (!Msg::yesNo(QStringLiteral("您确定要删除选中商品信息吗！"))) return;
    result->clear();
    int deleted = 0;
    // The returned lines, one per line in the box, explain the products not deleted, and deleted
    // receives the number removed.
    result->setPlainText(batchDeleteGoods(m_ids, &deleted).join(QLatin1Char('\n')));
    Dataset &goods = dmSet(QStringLiteral("Q_Goods"));
    // Only an open list is refreshed.
    if (goods.isActive()) goods.refresh();
    Msg::info(QStringLiteral("成功删除：") + QString::number(deleted) + QStringLiteral("  个商品信息。"));
}
