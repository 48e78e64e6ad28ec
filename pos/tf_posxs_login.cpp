/*
 * Supervisor authorisation dialog. FormActivate lists the operators allowed at the till and resets
 * the password and the result. btnOKClick checks the chosen operator's password. On success it
 * keeps that operator's name and role and accepts; otherwise it clears the password for another
 * try. Pressing Enter in the password field submits.
 */
#include "pos/tf_posxs_login.h"
#include "books/data_module.h"
#include "books/operators.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Posxs_Login::TF_Posxs_Login(const QString &caption, QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Login"));
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    comAdmin = new KeyedCombo(this);
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    tpwd = new QLineEdit(this);
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("柜长："), comAdmin);
    form->addRow(QStringLiteral("密码："), tpwd);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton *ok = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton *cancel = addButton(this, bar, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, &TF_Posxs_Login::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tpwd, &QLineEdit::returnPressed, this, &TF_Posxs_Login::btnOKClick);
}

void TF_Posxs_Login::FormActivate()
{
    comAdmin->clear();
    // Only operators with a nonzero a_pos are offered.
    const ResultSet rs = openSelect(QStringLiteral("select a_name from jxc_admin where a_pos<>0 order by id"));
    for (int r = 0; r < rs.rowCount(); ++r) comAdmin->addText(rs.text(r, 0));
    if (comAdmin->count() > 0) comAdmin->setCurrentIndex(0);
    tpwd->clear();
    tpwd->setFocus();
    // The result is cleared on each activation, so an earlier authorisation does not carry over.
    m_name.clear();
    m_role.clear();
}

void TF_Posxs_Login::btnOKClick()
{
    const OperatorRow op = checkOperatorPassword(comAdmin->currentText(), tpwd->text());
    // On failure m_name stays empty, which is what authName() reports when no authorisation was
    // given.
    if (!op.found()) {
        Msg::info(QStringLiteral("用户密码不正确，请重新输入！"));
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    m_name = op.name;
    m_role = op.role;
    accept();
}
