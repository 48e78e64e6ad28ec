/*
 * Base of the small member-card dialogs. The constructor reads the member's card number, name,
 * offer scheme and level once, by hy_sn, and shows them as labels at the top of a form layout.
 * Subclasses add their own rows below with addEdit and addPassword, followed by the OK and Exit
 * buttons. OK calls the subclass's btnOKClick and Exit rejects the dialog. field reads one column
 * fresh on each call, while the labels keep the values from opening.
 */
#include "members/card_dialog.h"
#include "base/sql_conn.h"
#include "books/data_module.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CardDialog::CardDialog(const QString &hySn, const char *objectName, const QString &caption, QWidget *parent)
    : HvForm(parent), m_hySn(hySn)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    form = new QFormLayout;
    lay->addLayout(form);
    // The left joins keep a member whose scheme or level row is missing, and those two labels are
    // then empty. When the member itself is gone, m is empty and t gives "" for every label.
    const ResultSet m = db().select(QStringLiteral("select a.hy_bh,a.hy_name,b.hh_name,c.hl_name from jxc_hyxx a left join "
                                                   "jxc_hyyh b on a.hh_sn=b.hh_sn left join jxc_hyfl c on a.hl_sn=c.hl_sn "
                                                   "where a.hy_sn=?"),
                                    {hySn});
    auto t = [&](const char *c) { return m.isEmpty() ? QString() : m.text(0, QLatin1String(c)); };
    lhybh = addShown("lhybh", QStringLiteral("会员卡号："), t("hy_bh"));
    lhyname = addShown("lhyname", QStringLiteral("会员姓名："), t("hy_name"));
    lhhname = addShown("lhhname", QStringLiteral("优惠类型："), t("hh_name"));
    lhlname = addShown("lhlname", QStringLiteral("会员等级："), t("hl_name"));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    // The lambda defers the pure virtual call to click time, when the subclass is fully built.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

QString CardDialog::field(const char *column) const
{
    // The column name is spliced into the statement text and only hy_sn is bound.
    return db().scalar(QStringLiteral("select %1 from jxc_hyxx where hy_sn=?").arg(QLatin1String(column)), {m_hySn});
}

QLabel *CardDialog::addShown(const char *name, const QString &caption, const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    form->addRow(caption, l);
    return l;
}

QLineEdit *CardDialog::addEdit(const char *name, const QString &caption, int maxLength)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    form->addRow(caption, e);
    return e;
}

QLineEdit *CardDialog::addPassword(const char *name, const QString &caption)
{
    QLineEdit *e = addEdit(name, caption, 16);
    e->setEchoMode(QLineEdit::Password);
    return e;
}
