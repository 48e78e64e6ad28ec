/*
 * Tops up one member's stored value. FormActivate reloads the member and its offer scheme on each
 * activation and resets the inputs. Typing an amount shows the credited figure, which is the
 * amount times the scheme's factor. Saving refuses the walk-in member, non-positive amounts and a
 * member already deleted. It then asks the fee window for the payment and books through
 * members::bookTopUp. Only after a successful booking does it send the SMS and print the receipt.
 * booked() lets the caller tell a booked top-up from a cancelled one.
 */
#include "members/tf_hyxf.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "members/member_prints.h"
#include "members/member_records.h"
#include "members/number_edits.h"
#include "members/sms_send.h"
#include "members/tf_hygl_sf.h"
#include "printing/report_template.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Hyxf::TF_Hyxf(const QString &hySn, QWidget *parent) : HvForm(parent), m_hySn(hySn)
{
    setObjectName(QStringLiteral("F_Hyxf"));
    setWindowTitle(QStringLiteral("储值续费"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto label = [this](QLabel *&l, const char *name) {
        l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
    };
    label(lhybh, "lhybh");
    label(lhyname, "lhyname");
    label(lhhname, "lhhname");
    label(lye, "lye");
    form->addRow(QStringLiteral("会员卡号："), lhybh);
    form->addRow(QStringLiteral("会员姓名："), lhyname);
    form->addRow(QStringLiteral("优惠方式："), lhhname);
    form->addRow(QStringLiteral("卡内余额："), lye);
    tje = new QLineEdit(this);
    tje->setObjectName(QStringLiteral("tje"));
    members::takeAmounts(tje);
    tsjje = new QLineEdit(this);
    tsjje->setObjectName(QStringLiteral("tsjje"));
    // Display only: its text comes from the textChanged handler on tje.
    tsjje->setReadOnly(true);
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    form->addRow(QStringLiteral("续费金额："), tje);
    form->addRow(QStringLiteral("实际续费："), tsjje);
    form->addRow(QStringLiteral("备注："), tnote);
    lay->addLayout(form);
    cbPrint = new QCheckBox(QStringLiteral("保存后打印小票(F4)"), this);
    cbPrint->setObjectName(QStringLiteral("cbPrint"));
    lay->addWidget(cbPrint);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton *save = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    QPushButton *exit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(save, &QPushButton::clicked, this, &TF_Hyxf::btnSaveClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Unparseable input counts as 0. With a factor of 1.1, typing 100 shows 110; the product is
    // passed through roundN with 8 before formatting.
    connect(tje, &QLineEdit::textChanged, this, [this] {
        tsjje->setText(numText(roundN(strToFloatDef(tje->text().trimmed(), 0) * m_factor, 8)));
    });
}

void TF_Hyxf::FormActivate()
{
    // Joins the member to its scheme on hh_sn, so a member without a matching scheme row yields no
    // row, and the labels keep whatever they showed before.
    const ResultSet m = db().select(QStringLiteral("select a.*,b.hh_name,b.hh_yh1,b.hh_zl from jxc_hyxx a,jxc_hyyh b "
                                                   "where a.hh_sn=b.hh_sn and a.hy_sn=?"),
                                    {m_hySn});
    if (!m.isEmpty()) {
        lhybh->setText(m.text(0, "hy_bh"));
        lhyname->setText(m.text(0, "hy_name"));
        lhhname->setText(m.text(0, "hh_name"));
        lye->setText(formatFloat(QStringLiteral("0.00"), m.num(0, "hy_zhje")));
        // An empty hh_yh1 means a factor of 1, so the credited amount equals the typed one. When
        // no row is found, m_factor keeps its earlier value, which starts at 1.
        m_factor = m.text(0, "hh_yh1").isEmpty() ? 1 : m.num(0, "hh_yh1");
    }
    // Setting tje fires textChanged, which also recomputes tsjje.
    tje->setText(QStringLiteral("0"));
    tsjje->setText(QStringLiteral("0"));
    tnote->clear();
    tje->setFocus();
    tje->selectAll();
}

void TF_Hyxf::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F4) {
        cbPrint->setChecked(true);
        // Zeroing the key marks F4 as consumed by this form.
        key = 0;
    }
}

void TF_Hyxf::btnSaveClick()
{
    const double amount = strToFloatDef(tje->text().trimmed(), 0);
    // Tested before the amount, so the walk-in member always gets this message, whatever amount
    // was typed.
    if (m_hySn == members::kWalkIn) {
        Msg::info(QStringLiteral("默认会员不能续费！"));
        return;
    }
    if (amount <= 0) {
        Msg::info(QStringLiteral("储值金额不能为零或负数！"));
        tje->setFocus();
        return;
    }
    if (db().scalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_sn=? limit 1"), {m_hySn}).isEmpty()) {
        Msg::info(QStringLiteral("该会员已被删除！")); // at another workstation, before any payment is taken
        return;
    }
    // An empty optional means the fee window was cancelled; nothing has been booked, and the
    // dialog stays open.
    const std::optional<members::Payment> pay = TF_Hygl_Sf::ask(this, amount, false);
    if (!pay) return;
    members::TopUpRequest req;
    req.hySn = m_hySn;
    req.amount = amount;
    req.pay = *pay;
    req.note = sqlSafeName(tnote->text().trimmed());
    members::TopUpBooked done;
    // On success done carries the points earned and the receipt number (djh) used below. On
    // refusal nothing after this runs.
    const QString refusal = members::bookTopUp(req, &done);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // Set before the SMS and the printing, so booked() is true even if either of them fails.
    m_booked = true;
    // The SMS goes out only when the csSms setting is true and the member's mobile, read fresh
    // here, is not blank. The message includes the points from the booking.
    if (isTrue(csSms)) {
        const QString mobile = db().scalar(QStringLiteral("select hy_mobile from jxc_hyxx where hy_sn=?"), {m_hySn});
        if (!mobile.trimmed().isEmpty())
            sms::sendMemberSmsLater(m_hySn, mobile, members::topUpMessage(m_hySn, amount, done.points));
    }
    if (cbPrint->isChecked()) {
        // A report error is shown but not rethrown, so a booked top-up still closes the dialog
        // with accept.
        try {
            members::printTopUpReceipt(done.djh, 1);
        } catch (const ReportError &e) {
            Msg::info(e.message());
        }
    }
    accept();
}
