/*
 * Builds the staff add and modify dialog and reads it back into a StaffEntry. The constructor lays
 * out the name, duty, commission, contact and note boxes, the commission-method combo, the right
 * check boxes and the warehouse combo, and wires Cancel and the method combo. fillWarehouses fills
 * the warehouse list by the operator's binding. entry() collects the typed values and falls back
 * to the kept warehouse (m_keptCkSn and m_keptCkName) when the combo shows no keyed item.
 */
#include "masterdata/staff_dialog.h"
#include "books/rights.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "base/text_safe.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Creates a line edit owned by parent and named for lookup. A maxLength of 0 or less keeps
// QLineEdit's default limit; ttc and tzdlr take 0 because their validators bound them instead.
QLineEdit *edit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}
QCheckBox *box(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QCheckBox(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

StaffDialog::StaffDialog(const QString &caption, QWidget *parent) : HvForm(parent)
{
    setWindowTitle(caption);
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lay->addLayout(form);
    tname = edit(this, "tname", 16);
    tduty = edit(this, "tduty", 16);
    ttc = edit(this, "ttc", 0);
    // Accepts 0 to 100 with at most two decimals in plain notation. The C locale makes the decimal
    // separator a dot whatever the system locale, so 5.5 is accepted and 5,5 is not.
    auto *v = new QDoubleValidator(0, 100, 2, ttc);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    ttc->setValidator(v);
    comTcfs = new QComboBox(this);
    comTcfs->setObjectName(QStringLiteral("comTcfs"));
    comTcfs->addItems({QStringLiteral("按销售额提成"), QStringLiteral("按毛利提成")});
    tzdlr = edit(this, "tzdlr", 0);
    // Whole numbers 0 to 999999999, which fit StaffEntry::zdlr as an int. entry() converts with
    // toInt, so an empty box gives 0.
    tzdlr->setValidator(new QIntValidator(0, 999999999, tzdlr));
    ttele = edit(this, "ttele", 32);
    taddress = edit(this, "taddress", 64);
    tnote = edit(this, "tnote", 100);
    form->addRow(QStringLiteral("员工姓名："), tname);
    form->addRow(QStringLiteral("所任职务："), tduty);
    auto *tcRow = new QHBoxLayout;
    tcRow->addWidget(ttc);
    tcRow->addWidget(new QLabel(QStringLiteral("%"), this));
    tcRow->addWidget(new QLabel(QStringLiteral("(例如,输入5表示提成5%)"), this));
    form->addRow(QStringLiteral("提成比例："), tcRow);
    form->addRow(QStringLiteral("提成方式："), comTcfs);
    auto *zdRow = new QHBoxLayout;
    zdRow->addWidget(tzdlr);
    zdRow->addWidget(new QLabel(QStringLiteral("元开始提成"), this));
    form->addRow(QStringLiteral("单个商品毛利超过："), zdRow);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    form->addRow(QStringLiteral("备        注："), tnote);
    auto *rights = new QHBoxLayout;
    chkCg = box(this, "chkCg", QStringLiteral("进货管理"));
    chkXs = box(this, "chkXs", QStringLiteral("销售管理"));
    chkKc = box(this, "chkKc", QStringLiteral("库存管理"));
    rights->addWidget(chkCg);
    rights->addWidget(chkXs);
    rights->addWidget(chkKc);
    form->addRow(QStringLiteral("业务权限："), rights);
    chkJy = box(this, "chkJy", QStringLiteral("禁用"));
    // An empty label puts the disable box under the rights row without a caption.
    form->addRow(QString(), chkJy);
    lblCk = new QLabel(QStringLiteral("绑定仓库："), this);
    lblCk->setObjectName(QStringLiteral("lblCk"));
    comCk = new KeyedCombo(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    form->addRow(lblCk, comCk);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after addItems, so filling the list does not fire it. The threshold box keeps its
    // initial enabled state until the index changes or comTcfsChange is called.
    connect(comTcfs, &QComboBox::currentIndexChanged, this, [this] { comTcfsChange(); });

    // The warehouse row is shown only when csShtc is true. entry() reads comCk whether or not it
    // is visible.
    const bool shtc = isTrue(csShtc);
    lblCk->setVisible(shtc);
    comCk->setVisible(shtc);
}

// Index 1 is the margin method (StaffEntry::tcfs 1). It is the only method that uses the margin
// threshold, so only it enables the box.
void StaffDialog::comTcfsChange() { tzdlr->setEnabled(comTcfs->currentIndex() == 1); }

void StaffDialog::fillWarehouses()
{
    // Under cs_cgyh "1", roles other than kAdminRole see only the warehouses whose operator list
    // names this operator. The condition is passed as text, not as a bound parameter, so each '?'
    // in operatorListedIn() is replaced by adminSn, trimmed, sqlSafe'd and quoted.
    if (csCgyh == QLatin1String("1") && roleSn != kAdminRole) {
        fillComboWhere(*comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), QStringLiteral("where ") + operatorListedIn().replace(QLatin1Char('?'), QLatin1Char('\'') + sqlSafe(adminSn.trimmed()) + QLatin1Char('\'')),
                       QStringLiteral("所有仓库"));
    } else {
        fillCombo(*comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    }
    // Starts on the first item, or on none when the list is empty; entry() treats none as no
    // choice.
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
}

StaffEntry StaffDialog::entry() const
{
    StaffEntry e;
    e.name = tname->text();
    e.duty = tduty->text();
    e.tc = ttc->text();
    e.tele = ttele->text();
    e.address = taddress->text();
    e.note = tnote->text();
    // qMax keeps tcfs at 0 when the combo has no current item (-1).
    e.tcfs = qMax(0, comTcfs->currentIndex());
    e.tctxt = comTcfs->currentText();
    e.zdlr = tzdlr->text().toInt();
    e.cg = chkCg->isChecked();
    e.xs = chkXs->isChecked();
    e.kc = chkKc->isChecked();
    e.jy = chkJy->isChecked();
    // Only a keyed item counts as a chosen warehouse. Otherwise the kept stored warehouse is
    // written back, or -1 with 所有仓库 when none was kept. A member bound to a warehouse the filtered
    // list lacks therefore keeps that binding on save.
    if (comCk->currentIndex() >= 0 && comCk->hasKey(comCk->currentIndex())) {
        e.ckSn = comCk->currentKey();
        e.ckName = comCk->currentText();
    } else {
        e.ckSn = m_keptCkSn.isEmpty() ? QStringLiteral("-1") : m_keptCkSn;
        e.ckName = m_keptCkSn.isEmpty() ? QStringLiteral("所有仓库") : m_keptCkName;
    }
    return e;
}
