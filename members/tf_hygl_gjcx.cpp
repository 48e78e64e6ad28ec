/*
 * Builds one row per optional condition: a check box in the first column, and beside it its
 * inputs, disabled until the box is ticked. On 确定 every input is read into an AdvancedCriteria,
 * ticked or not, and each by* flag carries its box's state. The dialog then accepts, and
 * criteria() returns that value.
 */
#include "members/tf_hygl_gjcx.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "members/number_edits.h"
#include "ui/keyed_combo.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TF_Hygl_Gjcx::TF_Hygl_Gjcx(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Hygl_Gjcx"));
    setWindowTitle(QStringLiteral("高级查询"));
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    int row = 0;
    // Each input starts disabled and follows its box through toggled, so an unticked row cannot be
    // edited. row advances once per call, which gives the rows their order from top to bottom.
    auto line = [&](QCheckBox *&box, const char *name, const QString &caption, std::initializer_list<QWidget *> inputs) {
        box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        g->addWidget(box, row, 0);
        auto *h = new QHBoxLayout;
        for (QWidget *w : inputs) {
            h->addWidget(w);
            w->setEnabled(false);
            connect(box, &QCheckBox::toggled, w, &QWidget::setEnabled);
        }
        h->addStretch();
        g->addLayout(h, row++, 1);
    };
    // btnOKClick casts the current index straight to C::Op, so the order of these three items must
    // match that enum.
    auto ops = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")});
        return c;
    };
    // Limits an amount by both length and pattern. tjf allows up to 4 digits and a sign, so
    // "-1234" fits in 5 characters. tzje and tzhje allow 6 digits and 2 decimals, but within 7
    // characters, so "1234.56" fits while "123456.78" is cut.
    auto figure = [this](const char *name, int len, const QString &pattern) {
        QLineEdit *e = lineEdit(this, name);
        e->setMaxLength(len);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        e->setText(QStringLiteral("0"));
        return e;
    };
    const QDate today = sysToday();
    comYh = keyedCombo(this, "comYh");
    // Only the offer schemes are listed, and their first entry is preselected.
    fillCombo(*comYh, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn"), QStringLiteral("id"), QString());
    comYh->setCurrentIndex(0);
    line(chkYh, "chkYh", QStringLiteral("优惠方式"), {comYh});
    comJf = ops("comJf");
    tjf = figure("tjf", 5, QStringLiteral("-?[0-9]{0,4}"));
    line(chkJf, "chkJf", QStringLiteral("会员积分"), {comJf, tjf});
    comZje = ops("comZje");
    tzje = figure("tzje", 7, QStringLiteral("-?[0-9]{0,6}(\\.[0-9]{0,2})?"));
    line(chkZje, "chkZje", QStringLiteral("累计消费"), {comZje, tzje});
    comZhje = ops("comZhje");
    tzhje = figure("tzhje", 7, QStringLiteral("-?[0-9]{0,6}(\\.[0-9]{0,2})?"));
    line(chkZhje, "chkZhje", QStringLiteral("卡内金额"), {comZhje, tzhje});
    auto range = [&](QCheckBox *&box, const char *name, const QString &caption, QDateEdit *&from, const char *fromName,
                     const QDate &a, QDateEdit *&to, const char *toName, const QDate &b) {
        from = dateEdit(this, fromName, a);
        to = dateEdit(this, toName, b);
        auto *between = new QLabel(QStringLiteral("至"), this);
        line(box, name, caption, {from, between, to});
    };
    // Default ranges: births from 360 months (thirty years) back to today, joins today only, and
    // expiries from today to three days ahead.
    range(chkSr, "chkSr", QStringLiteral("出生日期"), tsr1, "tsr1", today.addMonths(-360), tsr2, "tsr2", today);
    range(chkJrrq, "chkJrrq", QStringLiteral("加入日期"), tjrrq1, "tjrrq1", today, tjrrq2, "tjrrq2", today);
    range(chkDqrq, "chkDqrq", QStringLiteral("失效日期"), tdqrq1, "tdqrq1", today, tdqrq2, "tdqrq2", today.addDays(3));
    tzjhm = lineEdit(this, "tzjhm");
    dropTypedChars(tzjhm);
    line(chkZjhm, "chkZjhm", QStringLiteral("证件号码"), {tzjhm});
    taddress = lineEdit(this, "taddress");
    dropTypedChars(taddress);
    line(chkAddress, "chkAddress", QStringLiteral("联系地址"), {taddress});
    lay->addLayout(g);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("取消"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hygl_Gjcx::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hygl_Gjcx::btnOKClick()
{
    using C = members::AdvancedCriteria;
    C c;
    // qBound keeps the index in 0..2, so a combo with no selection (-1) reads as the first
    // operator.
    auto op = [](QComboBox *b) { return C::Op(qBound(0, b->currentIndex(), 2)); };
    c.byScheme = chkYh->isChecked();
    c.hhSn = comYh->currentKey();
    c.byPoints = chkJf->isChecked();
    c.pointsOp = op(comJf);
    // The validators let "" and "-" through while typing. strToFloatDef reads both as 0, so such a
    // field compares against 0.
    c.points = strToFloatDef(tjf->text().trimmed(), 0);
    c.bySpend = chkZje->isChecked();
    c.spendOp = op(comZje);
    c.spend = strToFloatDef(tzje->text().trimmed(), 0);
    c.byStored = chkZhje->isChecked();
    c.storedOp = op(comZhje);
    c.stored = strToFloatDef(tzhje->text().trimmed(), 0);
    c.byBirthday = chkSr->isChecked();
    c.birthday1 = members::dayText(tsr1);
    c.birthday2 = members::dayText(tsr2);
    c.byJoined = chkJrrq->isChecked();
    c.joined1 = members::dayText(tjrrq1);
    c.joined2 = members::dayText(tjrrq2);
    c.byExpiry = chkDqrq->isChecked();
    c.expiry1 = members::dayText(tdqrq1);
    c.expiry2 = members::dayText(tdqrq2);
    c.byIdNo = chkZjhm->isChecked();
    c.idNo = tzjhm->text();
    c.byAddress = chkAddress->isChecked();
    c.address = taddress->text();
    m_criteria = c;
    accept();
}
