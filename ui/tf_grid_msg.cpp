/*
 * Builds a fixed-size hint dialog saying that list columns can be resized and moved with the mouse
 * and that the right mouse button saves the layout, and reports the operator's answer through
 * gridMsgOk. FormActivate empties gridMsgOk, sizes the dialog and centres it on the primary
 * screen. Only btnOKClick sets gridMsgOk to "1" before accepting, so cancelling leaves it empty.
 * F_GridMsg holds the single instance.
 */
#include "ui/tf_grid_msg.h"
#include "books/login_state.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Starts null. Nothing in this file creates the instance.
TF_GridMsg *F_GridMsg = nullptr;

TF_GridMsg::TF_GridMsg(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_GridMsg"));
    setWindowTitle(QStringLiteral("列表信息界面布局调整操作提示"));
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("操作提示："), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lay->addWidget(title);
    lay->addWidget(new QLabel(QStringLiteral("您可以用鼠标调整当前列表中的列的宽度，"), this));
    lay->addWidget(new QLabel(QStringLiteral("可以使用鼠标移动列的位置。"), this));
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("调整结束后使用"), this));
    auto *mouse = new QLabel(QStringLiteral("鼠标右键"), this);
    mouse->setStyleSheet(QStringLiteral("color: red"));
    line->addWidget(mouse);
    line->addWidget(new QLabel(QStringLiteral("保存调整的结果。"), this));
    line->addStretch();
    lay->addLayout(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_GridMsg::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_GridMsg::btnCancelClick);
    // Fixed border (the size follows the texts in the global font), centred on the desktop.
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

void TF_GridMsg::FormActivate()
{
    // Cleared on every activation so that an earlier OK does not carry over into this showing.
    gridMsgOk.clear();
    // The dialog is sized before it is moved so that rect() has its final fixed size. A stale size
    // would place it off-centre.
    adjustSize();
    // For example, an available area of 1920x1040 at the origin has centre (959,519), and a
    // 400x150 dialog has rect centre (199,74), so the dialog moves to (760,445).
    if (QScreen *s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void TF_GridMsg::btnOKClick()
{
    gridMsgOk = QStringLiteral("1");
    accept();
}

void TF_GridMsg::btnCancelClick() { reject(); }
