/*
 * Edits the SMS gateway settings: signature, account, password, gateway address, character set,
 * and the top-up and purchase message templates. FormActivate reads the first row of jxc_smscs and
 * falls back to defaults for empty values. btnOKClick requires a user and a password, saves every
 * field through saveSmsAccount, then reloads the account values the sending code reads before
 * closing with accept.
 */
#include "members/tf_sms_cs.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "members/sms_messages.h"
#include "ui/msg_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Sms_Cs::TF_Sms_Cs(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Sms_Cs"));
    setWindowTitle(QStringLiteral("短信参数定义"));
    // Enter moves focus to the next field instead of accepting the dialog.
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The pointer is taken by reference so each call sets the member it names.
    auto edit = [this](QLineEdit *&e, const char *name) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
    };
    edit(tsign, "tsign");
    edit(tuser, "tuser");
    edit(tpwd, "tpwd");
    tpwd->setEchoMode(QLineEdit::Password);
    edit(thost, "thost");
    comCharset = new QComboBox(this);
    comCharset->setObjectName(QStringLiteral("comCharset"));
    comCharset->addItems({QStringLiteral("UTF-8"), QStringLiteral("GBK")});
    tcznote = new QPlainTextEdit(this);
    tcznote->setObjectName(QStringLiteral("tcznote"));
    txfnote = new QPlainTextEdit(this);
    txfnote->setObjectName(QStringLiteral("txfnote"));
    form->addRow(QStringLiteral("短信签名："), tsign);
    form->addRow(QStringLiteral("短信账号："), tuser);
    form->addRow(QStringLiteral("短信密码："), tpwd);
    form->addRow(QStringLiteral("网关地址："), thost);
    form->addRow(QStringLiteral("字符集："), comCharset);
    form->addRow(QStringLiteral("充值短信内容："), tcznote);
    form->addRow(QStringLiteral("消费短信内容："), txfnote);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton *ok = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton *quit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, &TF_Sms_Cs::btnOKClick);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Sms_Cs::FormActivate()
{
    const ResultSet rs = db().select(QStringLiteral("select * from jxc_smscs limit 1"));
    // A missing row or a missing column both read as empty text, so a fresh database shows the
    // defaults.
    auto t = [&](const char *c) { return rs.isEmpty() || rs.col(QLatin1String(c)) < 0 ? QString() : rs.text(0, QLatin1String(c)); };
    // An empty stored signature falls back to companyJc.
    tsign->setText(t("sms_sign").isEmpty() ? companyJc : t("sms_sign"));
    tuser->setText(t("sms_user"));
    tpwd->setText(t("sms_pwd"));
    thost->setText(t("sms_host"));
    // For this non-editable combo box, a stored charset matching neither item leaves the current
    // choice unchanged.
    comCharset->setCurrentText(t("sms_charset").isEmpty() ? QStringLiteral("UTF-8") : t("sms_charset"));
    // Empty stored templates are replaced by kSmsCzDefault and kSmsXfDefault for editing.
    tcznote->setPlainText(t("sms_cznote").isEmpty() ? kSmsCzDefault : t("sms_cznote"));
    txfnote->setPlainText(t("sms_xfnote").isEmpty() ? kSmsXfDefault : t("sms_xfnote"));
    tsign->setFocus();
}

void TF_Sms_Cs::btnOKClick()
{
    // Both checks trim first, so a value of only spaces is refused.
    if (tuser->text().trimmed().isEmpty()) {
        Msg::info(QStringLiteral("用户名必须填写！"));
        return;
    }
    if (tpwd->text().trimmed().isEmpty()) {
        Msg::info(QStringLiteral("密码必须填写！"));
        return;
    }
    // The values go in as signature, user, password, top-up text, purchase text, host and charset.
    // All are trimmed except the charset.
    members::saveSmsAccount({tsign->text().trimmed(), tuser->text().trimmed(), tpwd->text().trimmed(),
                             tcznote->toPlainText().trimmed(), txfnote->toPlainText().trimmed(), thost->text().trimmed(),
                             comCharset->currentText()});
    // Reloads the account values so a send started right after this sees the new ones.
    loadSmsParams();
    accept();
}
