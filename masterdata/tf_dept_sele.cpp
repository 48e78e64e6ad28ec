/*
 * Adds a department, or renames the current row of Q_Dept, in the mode fixed when the dialog is
 * built. Both modes require a name that is not blank, but pass the text to addDept or renameDept
 * untrimmed.
 */
#include "masterdata/tf_dept_sele.h"
#include "base/refusal.h"
#include "masterdata/depts.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Dept_Sele::TF_Dept_Sele(Mode mode, QWidget *parent) : HvForm(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("F_Dept_Sele"));
    setWindowTitle(QStringLiteral("部门信息"));
    auto *lay = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("部门名称："), this));
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(32);
    row->addWidget(tname);
    lay->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = addButton(this, buttons, "btnSave", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TF_Dept_Sele::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Dept_Sele::FormShow()
{
    Dataset &q = dmSet(QStringLiteral("Q_Dept"));
    // Only Modi with a current row prefills the old name; Add, or no current row, starts with an
    // empty field.
    tname->setText(m_mode == Mode::Modi && q.currentRow() >= 0 ? q.text(QStringLiteral("de_name")) : QString());
    tname->setFocus();
}

void TF_Dept_Sele::btnSaveClick()
{
    // A name of spaces only counts as missing.
    if (tname->text().trimmed().isEmpty()) {
        Msg::info(kDeptNameRequired);
        return;
    }
    Dataset &q = dmSet(QStringLiteral("Q_Dept"));
    if (m_mode == Mode::Add) {
        addDept(q, tname->text());
    } else {
        // When no row is current any longer, nothing is saved and the dialog stays open.
        if (q.currentRow() < 0) return;
        try {
            // A Refusal thrown by renameDept is shown through Msg::refused and the dialog is
            // closed instead of accepted.
            renameDept(q, tname->text());
        } catch (const Refusal &r) {
            Msg::refused(r);
            reject(); // to be opened again on the stored row
            return;
        }
    }
    accept();
}
