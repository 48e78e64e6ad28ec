/*
 * Edits one type. With typeId 0 it adds a type for the side; otherwise it loads the name and note
 * and saves them against the stamp read on activation. On success the dialog accepts. When the
 * save is refused because the row changed elsewhere, it rejects so the caller can open it again.
 * On any other failure it stays open with the user's input.
 */
#include "accounts/tf_fylx_sele.h"
#include "base/refusal.h"
#include "books/row_stamp.h"
#include "accounts/form_kit.h"
#include "books/data_module.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Fylx_Sele::TF_Fylx_Sele(RecordSide side, qlonglong typeId, QWidget *parent)
    : HvForm(parent), m_side(side), m_id(typeId)
{
    setObjectName(QStringLiteral("F_Fylx_Sele"));
    setWindowTitle(QStringLiteral("类型设置"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    // Limits of 32 and 100 characters for the name and note.
    tname->setMaxLength(32);
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(100);
    form->addRow(QStringLiteral("类型名称："), tname);
    form->addRow(QStringLiteral("附加说明："), tnote);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Fylx_Sele::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Fylx_Sele::FormActivate()
{
    // A new type has nothing to load.
    if (!m_id) return;
    // The stamp is read before the values. A change made after loading therefore leaves m_seen
    // stale, and modifyType can detect it at save.
    m_seen = typeStamp(m_id);
    const ResultSet r = openSelect(QStringLiteral("select fy_lx,fy_note from jxc_fylx where id=?"), {m_id});
    // If the row no longer exists, the fields stay empty.
    if (r.isEmpty()) return;
    tname->setText(r.text(0, 0));
    tnote->setText(r.text(0, 1));
}

void TF_Fylx_Sele::btnOKClick()
{
    // An empty name saves nothing and says nothing.
    if (tname->text().trimmed().isEmpty()) return;
    bool changedElsewhere = false;
    const bool ok = guarded([&] {
        // The inner catch only records whether the refusal is kRowChangedElsewhere. It rethrows so
        // guarded still reports the refusal and returns false.
        try {
            if (m_id)
                modifyType(m_id, tname->text(), tnote->text(), m_seen);
            else
                addType(m_side == RecordSide::Expense ? 0 : 1, tname->text(), tnote->text());
        } catch (const Refusal &r) {
            // Only this exact refusal text closes the dialog; any other refusal leaves it open.
            changedElsewhere = r.text() == kRowChangedElsewhere;
            throw;
        }
    });
    // On success the dialog accepts and the caller's list shows the saved type.
    if (ok) accept();
    else if (changedElsewhere) reject(); // to be opened again on the stored row
}
