#pragma once
// SMS settings ("短信参数定义"): signature, gateway account and password,
// gateway address and character set, and the two message templates, kept in
// the one row of jxc_smscs.
#include "ui/form.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

inline const QString kSmsCzDefault = QStringLiteral(
    "尊敬的{hyname} 您好：您已成功充值{czje}，您的储值卡当前余额为{czkje}。感谢您的支持，祝您生活愉快！");
inline const QString kSmsXfDefault = QStringLiteral(
    "尊敬的{hyname} 您好：您的会员卡{hybh}，消费{xfje}元，本次消费积分{bcjf}，当前总积分{zjf}，"
    "您的储值卡当前余额为{czkje}。感谢您的支持，祝您生活愉快！");

class TF_Sms_Cs : public HvForm {
    Q_OBJECT
public:
    explicit TF_Sms_Cs(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLineEdit *tsign, *tuser, *tpwd, *thost;
    QComboBox *comCharset;
    QPlainTextEdit *tcznote, *txfnote;
};
