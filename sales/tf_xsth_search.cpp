#include "sales/tf_xsth_search.h"
#include "base/clock.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "masterdata/class_tree.h"
#include "masterdata/tf_khgl_modi.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/query_columns.h"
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
const QString kAllOperators = QStringLiteral("所有操作员");

const QueryColumn kKhCols[] = {
    {"kh_sn", "客户编号", 80, ColFormat::Text, ColFooter::Count, "记录数："},
    {"kh_name", "客户名称", 180},
    {"kh_lxr", "联系人", 80},
    {"kh_tele", "联系电话", 100},
    {"kh_address", "联系地址", 180},
};
} // namespace

TF_Xsth_Search::TF_Xsth_Search(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Xsth_Search"));
    setWindowTitle(QStringLiteral("高级查询"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tkh = lineEdit(this, "tkh");
    dropTypedChars(tkh);
    auto *kh = new QHBoxLayout;
    kh->addWidget(tkh);
    btnGhs = addButton(this, kh, "btnGhs", QStringLiteral("..."));
    form->addRow(QStringLiteral("客户名称："), kh);
    tdate1 = dateEdit(this, "tdate1", sysToday());
    tdate2 = dateEdit(this, "tdate2", sysToday());
    auto *dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至："), this));
    dates->addWidget(tdate2);
    form->addRow(QStringLiteral("开单日期："), dates);
    comCk = keyedCombo(this, "comCk");
    form->addRow(QStringLiteral("仓库名称："), comCk);
    comAdmin = keyedCombo(this, "comAdmin");
    form->addRow(QStringLiteral("操  作  员："), comAdmin);
    tsplb = lineEdit(this, "tsplb");
    tsplb->setReadOnly(true);
    dropTypedChars(tsplb);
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
    connect(btnOK, &QPushButton::clicked, this, &TF_Xsth_Search::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnGhs, &QPushButton::clicked, this, &TF_Xsth_Search::btnGhsClick);
    connect(btnOk2, &QPushButton::clicked, this, &TF_Xsth_Search::chooseClass);
    connect(btnExit2, &QPushButton::clicked, RzPanel_GClass, &QWidget::hide);
    connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { chooseClass(); });
}

bool TF_Xsth_Search::eventFilter(QObject *o, QEvent *e)
{
    if (o == tsplb && e->type() == QEvent::MouseButtonPress) RzPanel_GClass->show();
    return HvForm::eventFilter(o, e);
}

void TF_Xsth_Search::FormShow()
{
    const QDate today = sysToday();
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    tdate2->setDate(today);
    QueryForm::fillWarehouses(*comCk, QueryForm::AllWarehouses::UnlessBound);
    if (comCk->count()) comCk->setCurrentIndex(0);
    fillCombo(*comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"), QStringLiteral("id"),
              kAllOperators);
    if (comAdmin->count()) comAdmin->setCurrentIndex(0);
    DBTreeView->reload();
    tsplb->clear();
    tkh->clear();
    m_classSn.clear();
    tkh->setFocus();
}

void TF_Xsth_Search::btnGhsClick()
{
    if (const auto name = TF_Xsth_Search_KhSele::pick(this)) tkh->setText(*name);
}

void TF_Xsth_Search::chooseClass()
{
    const GoodsClass c = DBTreeView->selected();
    tsplb->setText(c.name);
    m_classSn = c.isRoot() ? QString() : c.sn;
    RzPanel_GClass->hide();
}

void TF_Xsth_Search::btnOKClick()
{
    SalesSearch s;
    s.from = tdate1->date();
    s.to = tdate2->date();
    s.customer = tkh->text().trimmed();
    const QString ck = comCk->currentKey();
    s.ckSn = ck == QLatin1String("-1") ? QString() : ck;
    s.operatorName = comAdmin->currentText() == kAllOperators ? QString() : comAdmin->currentText();
    s.classSn = m_classSn;
    m_result = s;
    accept();
}

std::optional<SalesSearch> TF_Xsth_Search::ask(QWidget *parent)
{
    TF_Xsth_Search dlg(parent);
    dlg.showModal();
    return dlg.result();
}

// ---------------------------------------------------------------- customer picker

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Xsth_Search_KhSele"));
    setWindowTitle(QStringLiteral("选择客户"));
    resize(640, 420);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找客户(F2)："), this));
    tkey = lineEdit(this, "tkey");
    dropTypedChars(tkey);
    top->addWidget(tkey, 1);
    lay->addLayout(top);
    cxGridKhView = new DataGrid(this);
    cxGridKhView->setObjectName(QStringLiteral("cxGridKhView"));
    cxGridKhView->setDataset(&qKhxx);
    addQueryColumns(cxGridKhView, kKhCols);
    lay->addWidget(cxGridKhView, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnModi = addButton(this, bar, "btnModi", QStringLiteral("修改(F9)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString &key) {
        cxGridKhView->setFilter(key.isEmpty() ? RowFilter()
                                              : RowFilter::containsAny({QStringLiteral("kh_name"), QStringLiteral("kh_jm"),
                                                                        QStringLiteral("kh_sn"), QStringLiteral("kh_tele"),
                                                                        QStringLiteral("kh_lxr"), QStringLiteral("kh_address")},
                                                                       key));
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Xsth_Search_KhSele::btnOKClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Xsth_Search_KhSele::btnModiClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGridKhView, &DataGrid::rowDoubleClicked, this, [this](int) { btnOKClick(); });
}

void TF_Xsth_Search_KhSele::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_F2) return;
    key = 0;
    tkey->setFocus();
}

void TF_Xsth_Search_KhSele::reload()
{
    QString sql = QStringLiteral("select kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address from jxc_khxx where kh_forbid=0");
    Params ps;
    if (warehouseRestricted()) {
        sql += QStringLiteral(" and ") + warehouseClause(QStringLiteral("ck_sn"));
        ps << warehouseClauseParam();
    }
    qKhxx.open(sql + QStringLiteral(" order by id"), ps);
}

void TF_Xsth_Search_KhSele::FormActivate()
{
    reload();
    tkey->setFocus();
}

void TF_Xsth_Search_KhSele::FormClose() { qKhxx.close(); }

void TF_Xsth_Search_KhSele::btnOKClick()
{
    if (qKhxx.isEmpty() || qKhxx.currentRow() < 0) return;
    m_chosen = qKhxx.text(QStringLiteral("kh_name"));
    accept();
}

void TF_Xsth_Search_KhSele::btnModiClick()
{
    if (qKhxx.isEmpty() || qKhxx.currentRow() < 0) return;
    const QString code = qKhxx.text(QStringLiteral("kh_sn"));
    TF_Khgl_Modi dlg(code, this);
    dlg.showModal();
    reload();
    qKhxx.locate(QStringLiteral("kh_sn"), code);
}

std::optional<QString> TF_Xsth_Search_KhSele::pick(QWidget *parent)
{
    TF_Xsth_Search_KhSele dlg(parent);
    dlg.showModal();
    return dlg.m_chosen;
}
