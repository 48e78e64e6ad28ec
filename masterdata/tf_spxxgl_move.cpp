/*
 * Moves one goods class next to or under a class chosen in a read-only tree. The source is fixed
 * by id at construction, the target follows the tree's classChosen signal, and comLb picks the
 * place. FormShow resets the place to 下级类别, reloads the tree and takes its current selection as
 * target, so 确定移动 without a click uses that class. btnOKClick passes source, target and place to
 * moveClass; a refusal is shown and the form stays open, otherwise kMoveDone is shown and it
 * closes.
 */
#include "masterdata/tf_spxxgl_move.h"
#include "masterdata/class_tree.h"
#include "ui/msg_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_Move::TF_Spxxgl_Move(qint64 sourceId, QWidget *parent) : HvForm(parent), m_sourceId(sourceId)
{
    setObjectName(QStringLiteral("F_Spxxgl_Move"));
    setWindowTitle(QStringLiteral("商品类别移动"));
    resize(420, 480);
    auto *lay = new QVBoxLayout(this);
    auto *row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("将商品类别："), this));
    lblSource = new QLabel(this);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    row1->addWidget(lblSource, 1);
    lay->addLayout(row1);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(QStringLiteral("移动到下面选中类别的："), this));
    comLb = new QComboBox(this);
    comLb->setObjectName(QStringLiteral("comLb"));
    comLb->addItems({QStringLiteral("下级类别"), QStringLiteral("同级下一行"), QStringLiteral("同级上一行")});
    row2->addWidget(comLb, 1);
    lay->addLayout(row2);
    tree = new ClassTree(ClassTree::Place::ReadOnly, this);
    lay->addWidget(tree, 1);
    auto *row3 = new QHBoxLayout;
    row3->addWidget(new QLabel(QStringLiteral("所选类别："), this));
    lblTarget = new QLabel(this);
    lblTarget->setObjectName(QStringLiteral("lblTarget"));
    row3->addWidget(lblTarget, 1);
    lay->addLayout(row3);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定移动"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("取消"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Move::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tree, &ClassTree::classChosen, this, [this](const GoodsClass &c) {
        m_target = c;
        lblTarget->setText(c.name);
    });
}

void TF_Spxxgl_Move::FormShow()
{
    lblSource->setText(classById(m_sourceId).name);
    comLb->setCurrentIndex(0);
    tree->reload();
    // Without a click on the tree, the target is whatever the reloaded tree has selected.
    m_target = tree->selected();
    lblTarget->setText(m_target.name);
}

void TF_Spxxgl_Move::btnOKClick()
{
    // The combo's order gives the place: 0 is a child, 1 the next row on the same level, 2 the row
    // before.
    const MovePlace place = comLb->currentIndex() == 0   ? MovePlace::Child
                            : comLb->currentIndex() == 1 ? MovePlace::After
                                                         : MovePlace::Before;
    const QString refusal = moveClass(m_sourceId, m_target.id, place);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    Msg::info(kMoveDone);
    accept();
}
