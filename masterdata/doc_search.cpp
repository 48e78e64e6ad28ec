/*
 * Builds the advanced search dialog of document queries for customers or suppliers, and its
 * partner picker. The constructor lays out the fields and a hidden class-tree panel. FormShow
 * resets the period to the first day of last month through today and reloads the warehouse,
 * operator and class lists. btnOKClick packs the fields into a DocSearch kept as the result,
 * turning the all-warehouse and all-operator choices into empty strings. The class panel opens on
 * a press in the read-only class field and closes by choosing a class or by its exit button.
 */
#include "masterdata/doc_search.h"
#include "base/clock.h"
#include "books/combos.h"
#include "masterdata/class_tree.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/query_form.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The operator list's first entry; btnOKClick compares the current text with it to decide on no
// operator filter.
const QString kAllOperators = QStringLiteral("所有操作员");
}

TF_DocSearch::TF_DocSearch(PartnerKind kind, QWidget *parent) : HvForm(parent), m_kind(kind)
{
    const bool kh = kind == PartnerKind::Customer;
    setWindowTitle(QStringLiteral("高级查询"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tdate1 = dateEdit(this, "tdate1", sysToday());
    tdate2 = dateEdit(this, "tdate2", sysToday());
    auto *dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至："), this));
    dates->addWidget(tdate2);
    tPartner = lineEdit(this, kh ? "tkh" : "tghs");
    // The partner field only receives text filtered by dropTypedChars, whether typed or picked.
    dropTypedChars(tPartner);
    auto *partner = new QHBoxLayout;
    partner->addWidget(tPartner);
    btnGhs = addButton(this, partner, "btnGhs", QStringLiteral("..."));
    // A customer search asks the customer first, a supplier search the period.
    if (kh) form->addRow(QStringLiteral("客户名称："), partner);
    form->addRow(QStringLiteral("开单日期："), dates);
    if (!kh) form->addRow(QStringLiteral("供  货  商："), partner);
    comCk = keyedCombo(this, "comCk");
    form->addRow(QStringLiteral("仓库名称："), comCk);
    comAdmin = keyedCombo(this, "comAdmin");
    form->addRow(QStringLiteral("操  作  员："), comAdmin);
    tsplb = lineEdit(this, "tsplb");
    tsplb->setReadOnly(true);
    dropTypedChars(tsplb);
    // The class field is read-only; the event filter opens the class panel on a mouse press
    // instead.
    tsplb->installEventFilter(this);
    form->addRow(QStringLiteral("商品类别："), tsplb);
    lay->addLayout(form);
    RzPanel_GClass = new QWidget(this);
    RzPanel_GClass->setObjectName(QStringLiteral("RzPanel_GClass"));
    auto *cl = new QVBoxLayout(RzPanel_GClass);
    DBTreeView = new ClassTree(ClassTree::Place::ReadOnly, RzPanel_GClass);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    cl->addWidget(DBTreeView);
    auto *cb = new QHBoxLayout;
    btnOk2 = addButton(RzPanel_GClass, cb, "btnOk2", QStringLiteral("确定"));
    btnExit2 = addButton(RzPanel_GClass, cb, "btnExit2", QStringLiteral("退出"));
    cl->addLayout(cb);
    // Hidden until the class field is pressed.
    RzPanel_GClass->hide();
    lay->addWidget(RzPanel_GClass);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("查询(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_DocSearch::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnGhs, &QPushButton::clicked, this, &TF_DocSearch::btnGhsClick);
    connect(btnOk2, &QPushButton::clicked, this, &TF_DocSearch::chooseClass);
    connect(btnExit2, &QPushButton::clicked, RzPanel_GClass, &QWidget::hide);
    // A double click chooses the class just as the panel's confirm button does.
    connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { chooseClass(); });
}

bool TF_DocSearch::eventFilter(QObject *o, QEvent *e)
{
    if (o == tsplb && e->type() == QEvent::MouseButtonPress) RzPanel_GClass->show();
    // The press is still passed to the base filter, so opening the panel does not swallow it.
    return HvForm::eventFilter(o, e);
}

void TF_DocSearch::FormShow()
{
    const QDate today = sysToday();
    // Example: on 15 March the period runs from 1 February, the first of this month moved back one
    // month, to 15 March.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    tdate2->setDate(today);
    QueryForm::fillWarehouses(*comCk, QueryForm::AllWarehouses::UnlessBound);
    // Index 0 is set only when the list has entries.
    if (comCk->count()) comCk->setCurrentIndex(0);
    fillCombo(*comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"), QStringLiteral("id"),
              kAllOperators);
    if (comAdmin->count()) comAdmin->setCurrentIndex(0);
    DBTreeView->reload();
    tsplb->clear();
    tPartner->clear();
    // The class code is cleared along with its text, so a reopened dialog filters on no class.
    m_classSn.clear();
    tPartner->setFocus();
}

std::optional<QString> TF_DocSearch::pickPartner()
{
    // The picker lives only for this call; the method is virtual so a subclass can supply another.
    TF_DocSearchPartnerPick pick(m_kind, this);
    return pick.pickName();
}

void TF_DocSearch::btnGhsClick()
{
    if (const auto name = pickPartner()) tPartner->setText(*name);
}

void TF_DocSearch::chooseClass()
{
    const GoodsClass c = DBTreeView->selected();
    tsplb->setText(c.name);
    // Choosing the tree's root gives no class filter, although its name still shows in the field.
    m_classSn = c.isRoot() ? QString() : c.sn;
    RzPanel_GClass->hide();
}

void TF_DocSearch::btnOKClick()
{
    DocSearch s;
    s.from = tdate1->date();
    s.to = tdate2->date();
    s.partner = tPartner->text().trimmed();
    const QString ck = comCk->currentKey();
    // The -1 key, the all-warehouse entry, becomes an empty filter.
    s.ckSn = ck == QLatin1String("-1") ? QString() : ck;
    // The operator is passed by its shown name, not by its key.
    s.operatorName = comAdmin->currentText() == kAllOperators ? QString() : comAdmin->currentText();
    s.classSn = m_classSn;
    // Only an accepted search sets the result; leaving by the exit button leaves it as it was.
    m_result = s;
    accept();
}

// ---------------------------------------------------------------- partner picker

TF_DocSearchPartnerPick::TF_DocSearchPartnerPick(PartnerKind kind, QWidget *parent) : TF_PartnerPick(kind, false, parent)
{
    const bool kh = kind == PartnerKind::Customer;
    setWindowTitle(kh ? QStringLiteral("选择客户") : QStringLiteral("选择供货商"));
    lFind->setText(kh ? QStringLiteral("查找客户(F2)：") : QStringLiteral("查找供货商(F2)："));
    tFind->setObjectName(QStringLiteral("tkey"));
    if (!kh) tFind->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    grid->setObjectName(kh ? QStringLiteral("cxGridKhView") : QStringLiteral("cxGridGhsView"));
    QStringList find{QStringLiteral("name"), QStringLiteral("jm"), QStringLiteral("sn"), QStringLiteral("tele"),
                     QStringLiteral("address")};
    // A customer search also matches on the contact field.
    if (kh) find << QStringLiteral("lxr");
    setFindFields(find);
    setOwnWarehousesOnly(true);
    // The edit button opens the partner's modify form by its registered name.
    addModify("btnModi", kh ? QStringLiteral("TF_Khgl_Modi") : QStringLiteral("TF_Ghsgl_Modi"));
}

void TF_DocSearchPartnerPick::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F2) {
        // Zeroing the key marks F2 as handled.
        key = 0;
        tFind->setFocus();
    }
}

std::optional<QString> TF_DocSearchPartnerPick::pickName()
{
    // Accepting without a chosen name counts as leaving.
    if (showModal() != QDialog::Accepted || chosen().name.isEmpty()) return std::nullopt;
    return chosen().name;
}
