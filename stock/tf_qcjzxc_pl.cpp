/*
 * Runs the batch fill dialog. FormActivate looks up the class of the product passed in and the
 * warehouse name, and sets the defaults: quantity 1, production date today, expiry 24 months
 * ahead. btnOKClick builds one Batch from the boxes and passes it to openingstock::fill with a
 * class scope: the product's class, or every class. The number of rows filled is kept for
 * filled().
 */
#include "stock/tf_qcjzxc_pl.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "stock/opening_stock.h"
#include "stock/split_docs.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_QcjzXc_Pl::TF_QcjzXc_Pl(const QString &gSn, const QString &ckSn, QWidget *parent) : HvForm(parent), m_gSn(gSn), m_ckSn(ckSn)
{
    setObjectName(QStringLiteral("F_QcjzXc_Pl"));
    setWindowTitle(QStringLiteral("批量建账"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    // Unlike the single-batch dialog, each pair takes a whole grid row, and row++ advances it
    // after each call.
    const auto pair = [&](const char *caption, QWidget *w) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        grid->addWidget(w, row++, 1);
    };
    pair("当前类别：", lbName = labelNamed(this, "lbName"));
    pair("仓库：", lck = labelNamed(this, "lck"));
    comFw = new QComboBox(this);
    comFw->setObjectName(QStringLiteral("comFw"));
    // Index 0 limits the fill to the current product's class; index 1 covers all classes.
    comFw->addItems({QStringLiteral("当前类别"), QStringLiteral("全部类别")});
    pair("建账范围：", comFw);
    pair("数量：", tsl = lineEdit(this, "tsl"));
    tsl->setValidator(new QDoubleValidator(tsl));
    pair("产品批号：", tph = lineEdit(this, "tph"));
    pair("灭菌批号：", tmjph = lineEdit(this, "tmjph"));
    pair("生产日期：", tdate1 = dateEdit(this, "tdate1", sysToday()));
    auto *yx = new QWidget(this);
    auto *yl = new QHBoxLayout(yx);
    yl->setContentsMargins(0, 0, 0, 0);
    tyxq = dateEdit(yx, "tyxq", sysToday());
    chkYxq = new QCheckBox(QStringLiteral("空"), yx);
    chkYxq->setObjectName(QStringLiteral("chkYxq"));
    yl->addWidget(tyxq, 1);
    yl->addWidget(chkYxq);
    pair("有效期至：", yx);
    lay->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_QcjzXc_Pl::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_QcjzXc_Pl::FormActivate()
{
    // The product is joined to its class to get both the class sn and its name. With no matching
    // row, both stay empty.
    const ResultSet c = openSelect(QStringLiteral("select a.gc_sn,b.gc_name from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn "
                                                  "and a.g_sn=?"),
                                   {m_gSn});
    m_classSn = c.isEmpty() ? QString() : c.text(0, 0);
    lbName->setText(c.isEmpty() ? QString() : c.text(0, 1));
    lck->setText(queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {m_ckSn}));
    tsl->setText(QStringLiteral("1"));
    tdate1->setDate(sysToday());
    tyxq->setDisplayFormat(isTrue(csPosrq) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    // Default expiry example: opened on 2026-06-15, it shows 2028-06-15, or 2028-06 when csPosrq
    // is off.
    tyxq->setDate(sysToday().addMonths(24));
    comFw->setCurrentIndex(0);
}

void TF_QcjzXc_Pl::btnOKClick()
{
    openingstock::Batch b;
    // With no ok flag, an empty or unparsable quantity becomes 0 instead of being refused.
    b.sl = tsl->text().trimmed().toDouble();
    b.ph = tph->text();
    b.mjph = tmjph->text();
    b.scrq = tdate1->date().toString(QStringLiteral("yyyy-MM-dd"));
    b.yxq = splitdocs::expiryText(tyxq->date(), chkYxq->isChecked());
    // The whole fill is one transaction.
    m_filled = openingstock::fill(m_ckSn, comFw->currentIndex() == 0 ? (m_classSn.isEmpty() ? QStringLiteral("-") : m_classSn) : QString(), b);
    // There is no refusal path here, so the dialog always closes as accepted once fill returns.
    accept();
}
