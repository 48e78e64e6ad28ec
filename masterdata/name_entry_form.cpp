/*
 * Builds the one-field name dialog and its save step. The field is capped at the kind's maxLength;
 * the subclass's store() does the writing, and Esc or 退出 closes the dialog rejected.
 */
#include "masterdata/name_entry_form.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NameEntryForm::NameEntryForm(const Texts &texts, QWidget *parent) : HvForm(parent), m_emptyMessage(texts.emptyMessage)
{
    setObjectName(QLatin1String(texts.objectName));
    setWindowTitle(texts.title);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(texts.maxLength);
    form->addRow(texts.caption, tname);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &NameEntryForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void NameEntryForm::btnOKClick()
{
    // Only a name that is blank after trimming is refused; store() gets the text untrimmed, and
    // the name it returns is not used here.
    if (tname->text().trimmed().isEmpty()) {
        Msg::info(m_emptyMessage);
        return;
    }
    store(tname->text());
    accept();
}
