/*
 * The "修改商品类别" dialog: it shows how many products were selected and lets the user pick one class
 * from a read-only tree. The tree's classChosen signal fills the label and a pending choice. OK
 * turns that choice into the result read through chosen(). Esc leaves the result empty.
 */
#include "masterdata/tf_spxxgl_class.h"
#include "masterdata/class_tree.h"
#include "ui/msg_box.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The count is only displayed.
TF_Spxxgl_Class::TF_Spxxgl_Class(int count, QWidget *parent) : HvForm(parent), m_count(count)
{
    setObjectName(QStringLiteral("F_Spxxgl_Class"));
    setWindowTitle(QStringLiteral("修改商品类别"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(420, 480);
    auto *lay = new QVBoxLayout(this);
    auto *g1 = new QGroupBox(QStringLiteral("选择商品类别"), this);
    auto *v1 = new QVBoxLayout(g1);
    tree = new ClassTree(ClassTree::Place::ReadOnly, g1);
    v1->addWidget(tree);
    lay->addWidget(g1, 1);
    auto *g2 = new QGroupBox(QStringLiteral("确认信息"), this);
    auto *v2 = new QVBoxLayout(g2);
    lblCount = new QLabel(g2);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblClass = new QLabel(g2);
    lblClass->setObjectName(QStringLiteral("lblClass"));
    auto *r1 = new QHBoxLayout;
    r1->addWidget(new QLabel(QStringLiteral("选择商品个数："), g2));
    r1->addWidget(lblCount, 1);
    auto *r2 = new QHBoxLayout;
    r2->addWidget(new QLabel(QStringLiteral("选择商品类别："), g2));
    r2->addWidget(lblClass, 1);
    v2->addLayout(r1);
    v2->addLayout(r2);
    lay->addWidget(g2);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Class::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(tree, &ClassTree::classChosen, this, [this](const GoodsClass &c) {
        lblClass->setText(c.name);
        m_choice = c.sn;
    });
}

void TF_Spxxgl_Class::FormShow()
{
    lblCount->setText(QString::number(m_count));
    // Signals are blocked while the tree reloads, so a selection made by the reload does not count
    // as a choice.
    tree->blockSignals(true);
    tree->reload();
    tree->blockSignals(false);
    lblClass->clear();
    m_choice.clear();
    // Also cleared on every showing, so a reused dialog closed with Esc reports "".
    m_chosen.clear();
}

void TF_Spxxgl_Class::btnOKClick()
{
    // Without a pick, OK only warns and the dialog stays open.
    if (m_choice.isEmpty()) {
        Msg::info(QStringLiteral("请选择商品类别！"));
        return;
    }
    m_chosen = m_choice;
    accept();
}
