/*
 * Builds the shared customer form: fields, a type combo with its list dialog, a region box with
 * ZonePanel, a warehouse combo shown only under csShtc, and a staff tree. Subclasses call prepare
 * to fill the lists and entry to collect the values. While the region panel is visible,
 * FormKeyDown hands F8, F5 and Esc to it. When a combo holds no keyed choice, entry falls back to
 * the kept stored values. followRefusal refreshes the warehouse list or the staff tree after a
 * refused save names something deleted meanwhile.
 */
#include "masterdata/customer_dialog.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "masterdata/partner_widgets.h"
#include "masterdata/tf_khgl_type.h"
#include "masterdata/zone_panel.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A maxLength of 0 or less keeps QLineEdit's default length.
QLineEdit *edit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}
} // namespace

CustomerDialog::CustomerDialog(const QString &caption, QWidget *parent) : HvForm(parent)
{
    setWindowTitle(caption);
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *cols = new QHBoxLayout;
    lay->addLayout(cols);
    auto *form = new QFormLayout;
    cols->addLayout(form, 3);
    kh_name = edit(this, "kh_name", 128);
    form->addRow(QStringLiteral("客户名称："), kh_name);
    comType = new KeyedCombo(this);
    comType->setObjectName(QStringLiteral("comType"));
    btnType = new QPushButton(QStringLiteral("..."), this);
    btnType->setObjectName(QStringLiteral("btnType"));
    btnType->setFixedWidth(32);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(comType, 1);
    typeRow->addWidget(btnType);
    form->addRow(QStringLiteral("客户类型："), typeRow);
    tZone = edit(this, "tZone", 32);
    tZone->setPlaceholderText(QStringLiteral("不存在的地区保存后会自动加入"));
    tZone->setToolTip(QStringLiteral("不存在的地区保存后会自动加入"));
    btnZone = new QPushButton(QStringLiteral("..."), this);
    btnZone->setObjectName(QStringLiteral("btnZone"));
    btnZone->setFixedWidth(32);
    auto *zoneRow = new QHBoxLayout;
    zoneRow->addWidget(tZone, 1);
    zoneRow->addWidget(btnZone);
    form->addRow(QStringLiteral("所属地区："), zoneRow);
    kh_tele = edit(this, "kh_tele", 32);
    form->addRow(QStringLiteral("联系电话："), kh_tele);
    kh_lxr = edit(this, "kh_lxr", 32);
    form->addRow(QStringLiteral("联系人："), kh_lxr);
    kh_address = edit(this, "kh_address", 128);
    form->addRow(QStringLiteral("联系地址："), kh_address);
    kh_note = edit(this, "kh_note", 200);
    form->addRow(QStringLiteral("备注："), kh_note);
    kh_lwje = edit(this, "kh_lwje", 10);
    makeAmountBox(kh_lwje);
    form->addRow(QStringLiteral("期初应收："), kh_lwje);
    kh_xkzh = edit(this, "kh_xkzh", 32);
    form->addRow(QStringLiteral("经营许可证号："), kh_xkzh);
    kh_zczh = edit(this, "kh_zczh", 32);
    form->addRow(QStringLiteral("注册证号："), kh_zczh);
    Lck = new QLabel(QStringLiteral("绑定仓库："), this);
    Lck->setObjectName(QStringLiteral("Lck"));
    comCk = new KeyedCombo(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    form->addRow(Lck, comCk);
    auto *checks = new QHBoxLayout;
    chkDefault = new QCheckBox(QStringLiteral("默认客户"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkForbid = new QCheckBox(QStringLiteral("禁用"), this);
    chkForbid->setObjectName(QStringLiteral("chkForbid"));
    checks->addWidget(chkDefault);
    checks->addWidget(chkForbid);
    form->addRow(QString(), checks);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("所属业务员："), this));
    chkTree = new QTreeWidget(this);
    chkTree->setObjectName(QStringLiteral("chkTree"));
    right->addWidget(chkTree);
    cols->addLayout(right, 2);
    auto *note = new QLabel(QStringLiteral("(新增此客户时,如果此客户目前欠我方的货款金额,可以在往来帐款\r中的应收款功能输入期初金额.)"), this);
    // The source text holds a carriage return; it is turned into a newline so the label breaks the
    // line.
    note->setText(note->text().replace(QLatin1Char('\r'), QLatin1Char('\n'))); // the note's line break
    note->setStyleSheet(QStringLiteral("color: blue"));
    lay->addWidget(note);
    cxPanelZone = new ZonePanel(tZone, this);
    lay->addWidget(cxPanelZone);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnType, &QPushButton::clicked, this, &CustomerDialog::btnTypeClick);
    connect(btnZone, &QPushButton::clicked, cxPanelZone, &ZonePanel::showPanel);
    // The warehouse row is shown only when the csShtc setting is true.
    const bool shtc = isTrue(csShtc);
    Lck->setVisible(shtc);
    comCk->setVisible(shtc);
}

void CustomerDialog::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // While the region panel shows, F8, F5 and Esc are its keys.
    if (cxPanelZone->isVisible()) {
        // Other keys return unchanged to the default handling; setting key to 0 marks the three
        // panel keys as used.
        if (key == Qt::Key_F8) cxPanelZone->btnAddClick();
        else if (key == Qt::Key_F5) cxPanelZone->btnOKClick();
        else if (key == Qt::Key_Escape) cxPanelZone->btnExitClick();
        else return;
        key = 0;
    } else if (key == Qt::Key_F5) {
        btnOK->click();
        key = 0;
    } else if (key == Qt::Key_F8) {
        // F8 is swallowed while the panel is hidden.
        key = 0;
    } else if (key == Qt::Key_Escape) {
        reject();
        key = 0;
    }
}

// Closing the form closes the Q_Zone dataset that the region panel uses.
void CustomerDialog::FormClose() { dmSet(QStringLiteral("Q_Zone")).close(); }

void CustomerDialog::fillLevels()
{
    // The type list comes from jxc_khtype's kt_name and kt_sn columns.
    fillCombo(*comType, QStringLiteral("jxc_khtype"), QStringLiteral("kt_name"), QStringLiteral("kt_sn"),
              QStringLiteral("id"), QString());
}

void CustomerDialog::prepare()
{
    fillLevels();
    fillPartnerWarehouses(*comCk);
    cxPanelZone->reset();
    buildStaffTree(chkTree);
}

void CustomerDialog::followRefusal(const QString &text)
{
    if (text == kPartnerWarehouseGone) {
        fillPartnerWarehouses(*comCk);
    } else if (text == kPartnerStaffGone) {
        // The ticked names are saved, the tree is rebuilt from the current staff, then the names
        // still present are ticked again.
        const QStringList staff = tickedStaff(chkTree);
        buildStaffTree(chkTree);
        tickStaff(chkTree, staff);
    }
}

void CustomerDialog::btnTypeClick()
{
    TF_Khgl_Type list(this);
    list.showModal();
    // If nothing was chosen, or the level is locked, the combo is left as it was.
    if (list.chosen.isEmpty() || levelLocked()) return;
    fillLevels();
    comType->selectKey(list.chosen);
}

CustomerEntry CustomerDialog::entry() const
{
    CustomerEntry e;
    e.name = kh_name->text();
    e.lxr = kh_lxr->text();
    e.tele = kh_tele->text();
    e.address = kh_address->text();
    e.xkzh = kh_xkzh->text();
    e.zczh = kh_zczh->text();
    e.note = kh_note->text();
    e.zone = tZone->text();
    e.lwje = amountBoxValue(kh_lwje);
    e.isDefault = chkDefault->isChecked();
    e.forbid = chkForbid->isChecked();
    // With no keyed choice, the kept level is used, or "1000" when none was kept.
    if (comType->currentIndex() >= 0 && comType->hasKey(comType->currentIndex())) {
        e.ktSn = comType->currentKey();
        e.ktName = comType->currentText();
    } else {
        e.ktSn = m_keptKtSn.isEmpty() ? QStringLiteral("1000") : m_keptKtSn;
        e.ktName = m_keptKtName;
    }
    e.staff = tickedStaff(chkTree);
    // Unlike the level, the warehouse stays empty when neither the combo nor a kept value has one.
    if (comCk->currentIndex() >= 0 && comCk->hasKey(comCk->currentIndex())) {
        e.ckSn = comCk->currentKey();
        e.ckName = comCk->currentText();
    } else if (!m_keptCkSn.isEmpty()) {
        e.ckSn = m_keptCkSn;
        e.ckName = m_keptCkName;
    }
    return e;
}
