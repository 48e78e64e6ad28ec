/*
 * Edits one worker in a modal dialog with four length-limited boxes, filled in FormShow and
 * written back in btnOKClick. In Modi mode with a current Q_Azg row, FormShow keeps the row's id
 * and the stamp from readWorker, and btnOKClick passes both to modifyWorker. In Add mode, or with
 * no current row, the boxes start empty and the id stays -1. A non-empty string from addWorker or
 * modifyWorker is a refusal shown to the user; only an empty one closes with accept.
 */
#include "care/tf_azg_sele.h"
#include "books/row_stamp.h"
#include "care/workers.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Azg_Sele::TF_Azg_Sele(Mode mode, QWidget *parent) : HvForm(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("F_Azg_Sele"));
    setWindowTitle(QStringLiteral("维护员设置"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Each box gets its object name, maximum length and labelled row, in the order called.
    auto edit = [this, form](const char *name, const QString &label, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        form->addRow(label, e);
        return e;
    };
    tname = edit("tname", QStringLiteral("维护员姓名："), 16);
    tduty = edit("tduty", QStringLiteral("所任职务："), 16);
    ttele = edit("ttele", QStringLiteral("联系电话："), 32);
    taddress = edit("taddress", QStringLiteral("联系地址："), 64);
    lay->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(buttons);
    setEnterMovesFocus(true);
    connect(btnOK, &QPushButton::clicked, this, &TF_Azg_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Azg_Sele::FormShow()
{
    Dataset &q = dmSet(QStringLiteral("Q_Azg"));
    // Without a current row even a Modi dialog fills like Add.
    const bool modi = m_mode == Mode::Modi && q.currentRow() >= 0;
    m_id = modi ? q.integer(QStringLiteral("id")) : -1;
    // The row as stored now, not as the list read it: the save refuses when
    // it moves again.
    WorkerFields f;
    // When not modifying, f stays default and all four boxes are cleared.
    m_seen = modi ? readWorker(m_id, &f) : QString();
    tname->setText(f.name);
    tduty->setText(f.duty);
    ttele->setText(f.tele);
    taddress->setText(f.address);
    tname->setFocus();
}

void TF_Azg_Sele::btnOKClick()
{
    // The texts go as typed; nothing is trimmed here.
    const WorkerFields f{tname->text(), tduty->text(), ttele->text(), taddress->text()};
    Dataset &q = dmSet(QStringLiteral("Q_Azg"));
    // Add ignores m_id and m_seen; modify sends the stamp read in FormShow.
    const QString refusal = m_mode == Mode::Add ? addWorker(q, f) : modifyWorker(q, m_id, f, m_seen);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        if (refusal == kRowChangedElsewhere) reject(); // to be opened again on the stored row
        return;
    }
    accept();
}
