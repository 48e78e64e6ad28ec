#include "purchase/tf_cgth_zdth_search.h"
#include "base/clock.h"
#include "books/combos.h"
#include "masterdata/class_tree.h"
#include "purchase/receipts.h"
#include "purchase/tf_cgth_zdth_search_ghssele.h"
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

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Cgth_Zdth_Search"));
    setWindowTitle(QStringLiteral("高级查询"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tdate1 = dateEdit(this, "tdate1", sysToday());
    tdate2 = dateEdit(this, "tdate2", sysToday());
    auto *dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至："), this));
    dates->addWidget(tdate2);
    form->addRow(QStringLiteral("开单日期："), dates);
    tghs = lineEdit(this, "tghs");
    dropTypedChars(tghs);
    auto *ghs = new QHBoxLayout;
    ghs->addWidget(tghs);
    btnGhs = addButton(this, ghs, "btnGhs", QStringLiteral("..."));
    form->addRow(QStringLiteral("供  货  商："), ghs);
    comCk = keyedCombo(this, "comCk");
    form->addRow(QStringLiteral("仓库名称："), comCk);
    comAdmin = keyedCombo(this, "comAdmin");
    form->addRow(QStringLiteral("操  作  员："), comAdmin);
    tsplb = lineEdit(this, "tsplb");
    tsplb->setReadOnly(true);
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
    RzPanel_GClass->hide();
    lay->addWidget(RzPanel_GClass);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("查询(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnGhs, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search::btnGhsClick);
    connect(btnOk2, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search::chooseClass);
    connect(btnExit2, &QPushButton::clicked, RzPanel_GClass, &QWidget::hide);
    connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { chooseClass(); });
}

bool TF_Cgth_Zdth_Search::eventFilter(QObject *o, QEvent *e)
{
    if (o == tsplb && e->type() == QEvent::MouseButtonPress) RzPanel_GClass->show();
    return HvForm::eventFilter(o, e);
}

void TF_Cgth_Zdth_Search::FormShow()
{
    const QDate today = sysToday();
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    tdate2->setDate(today);
    QueryForm::fillWarehouses(*comCk, receipt::ownWarehousesOnly() ? QueryForm::AllWarehouses::Never
                                                                     : QueryForm::AllWarehouses::Always);
    if (comCk->count()) comCk->setCurrentIndex(0);
    fillCombo(*comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"), QStringLiteral("id"),
              QStringLiteral("所有操作员"));
    if (comAdmin->count()) comAdmin->setCurrentIndex(0);
    DBTreeView->reload();
    tsplb->clear();
    tghs->clear();
    m_classSn.clear();
    tghs->setFocus();
}

void TF_Cgth_Zdth_Search::btnGhsClick()
{
    if (const auto name = TF_Cgth_Zdth_Search_GhsSele::pickName(this)) tghs->setText(*name);
}

void TF_Cgth_Zdth_Search::chooseClass()
{
    const GoodsClass c = DBTreeView->selected();
    tsplb->setText(c.name);
    m_classSn = c.isRoot() ? QString() : c.sn;
    RzPanel_GClass->hide();
}

void TF_Cgth_Zdth_Search::btnOKClick()
{
    PurchaseSearch s;
    s.from = tdate1->date();
    s.to = tdate2->date();
    s.supplier = tghs->text().trimmed();
    const QString ck = comCk->currentKey();
    s.ckSn = ck == QLatin1String("-1") ? QString() : ck;
    s.operatorName = comAdmin->currentText() == QStringLiteral("所有操作员") ? QString() : comAdmin->currentText();
    s.classSn = m_classSn;
    m_result = s;
    accept();
}

std::optional<PurchaseSearch> TF_Cgth_Zdth_Search::ask(QWidget *parent)
{
    TF_Cgth_Zdth_Search dlg(parent);
    dlg.showModal();
    return dlg.result();
}
