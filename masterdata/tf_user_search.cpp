/*
 * Collects four search texts and hands them to the staff list that opened the dialog. OK trims
 * each text, writes it into that TF_User's filter strings and calls its filterData().
 */
#include "masterdata/tf_user_search.h"
#include "masterdata/tf_user.h"
#include "ui/modal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_User_Search::TF_User_Search(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_User_Search"));
    setWindowTitle(QStringLiteral("员工查询"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lay->addLayout(form);
    auto mk = [this](const char *name, int len) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(len);
        return e;
    };
    tname = mk("tname", 64);
    tduty = mk("tduty", 16);
    ttele = mk("ttele", 32);
    taddress = mk("taddress", 64);
    form->addRow(QStringLiteral("员工姓名："), tname);
    form->addRow(QStringLiteral("所任职务："), tduty);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_User_Search::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_User_Search::FormShow()
{
    for (QLineEdit *e : {tname, tduty, ttele, taddress}) e->clear();
    tname->setFocus();
}

void TF_User_Search::btnOKClick()
{
    // Only a TF_User opener gets the texts. With any other opener the dialog still closes as
    // accepted and nothing is filtered.
    if (auto *list = qobject_cast<TF_User *>(Modal::openerOf(this))) {
        list->strname = tname->text().trimmed();
        // The duty text goes into strlxr.
        list->strlxr = tduty->text().trimmed();
        list->strtele = ttele->text().trimmed();
        list->straddress = taddress->text().trimmed();
        // Runs after all four strings are set, so the filter uses the new values together.
        list->filterData();
    }
    accept();
}
