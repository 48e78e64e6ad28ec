/*
 * Builds and runs the filter dialog of the salesman statistics: a customer field with a pop-up
 * customer list, a warehouse combo and a document-type combo. ask() shows the dialog modally and
 * returns m_result, which only btnOKClick sets, so leaving by Esc or 退出 returns nothing.
 * FormActivate resets the fields and opens Q_Khxx on the customers not forbidden. showCustomers
 * shows that list filtered by the typed text, and pickCustomer copies the current row into the
 * field and m_khSn.
 */
#include "reports/tf_ywyxstj_cx.h"
#include "books/combos.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/query_form.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TF_Ywyxstj_Cx::TF_Ywyxstj_Cx(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Ywyxstj_Cx"));
    setWindowTitle(QStringLiteral("查询"));
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    tKh = lineEdit(this, "tKh");
    dropTypedChars(tKh);
    btnKh = new QToolButton(this);
    btnKh->setObjectName(QStringLiteral("btnKh"));
    btnKh->setText(QStringLiteral("..."));
    comCk = keyedCombo(this, "comCk");
    comDj = new QComboBox(this);
    comDj->setObjectName(QStringLiteral("comDj"));
    comDj->addItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")});
    g->addWidget(new QLabel(QStringLiteral("客户名称："), this), 0, 0);
    g->addWidget(tKh, 0, 1);
    g->addWidget(btnKh, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 1, 0);
    g->addWidget(comCk, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("单据类型："), this), 2, 0);
    g->addWidget(comDj, 2, 1, 1, 2);
    lay->addLayout(g);

    RzPanel_Kh = new QWidget(this);
    RzPanel_Kh->setObjectName(QStringLiteral("RzPanel_Kh"));
    auto *pl = new QVBoxLayout(RzPanel_Kh);
    cxGridKh = new DataGrid(RzPanel_Kh);
    cxGridKh->setObjectName(QStringLiteral("cxGridKh"));
    cxGridKh->setDataset(&Q_Khxx);
    cxGridKh->addColumn(QStringLiteral("kh_sn"), QStringLiteral("客户编号"), 80);
    cxGridKh->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 200);
    cxGridKh->columnsChanged();
    pl->addWidget(cxGridKh);
    auto *pb = new QHBoxLayout;
    pb->addStretch();
    btnKhOK = addButton(RzPanel_Kh, pb, "btnKhOK", QStringLiteral("确定"));
    btnKhExit = addButton(RzPanel_Kh, pb, "btnKhExit", QStringLiteral("退出"));
    pl->addLayout(pb);
    // Stretch factor 1 lets the customer list take the spare height while it is shown.
    lay->addWidget(RzPanel_Kh, 1);
    lay->addStretch(); // the fields stay on top while the panel is hidden

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);

    // Typing or the "..." button both open the list and clear the picked customer, so a name
    // edited after a pick must be picked again.
    connect(tKh, &QLineEdit::textEdited, this, &TF_Ywyxstj_Cx::showCustomers);
    connect(btnKh, &QToolButton::clicked, this, &TF_Ywyxstj_Cx::showCustomers);
    connect(btnKhOK, &QPushButton::clicked, this, &TF_Ywyxstj_Cx::pickCustomer);
    // Hiding the list without a pick leaves m_khSn empty, so btnOKClick then sets no customer
    // filter whatever text the field holds.
    connect(btnKhExit, &QPushButton::clicked, RzPanel_Kh, &QWidget::hide);
    connect(cxGridKh, &DataGrid::rowDoubleClicked, this, [this](int) { pickCustomer(); });
    connect(btnOK, &QPushButton::clicked, this, &TF_Ywyxstj_Cx::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 380);
}

std::optional<SalesmanSalesChoice> TF_Ywyxstj_Cx::ask(QWidget *parent)
{
    // The dialog lives on the stack for this one call; its result is read before it is destroyed.
    TF_Ywyxstj_Cx dlg(parent);
    dlg.showModal();
    return dlg.m_result;
}

void TF_Ywyxstj_Cx::FormActivate()
{
    // Each activation forgets the previous pick, so the customer filter never carries over.
    m_khSn.clear();
    tKh->clear();
    tKh->setFocus();
    RzPanel_Kh->hide();
    QueryForm::fillWarehouses(*comCk, QueryForm::AllWarehouses::UnlessBound);
    comDj->setCurrentIndex(0);
    QString sql = QStringLiteral("select a.id,a.kh_sn,a.kh_name,a.kh_jm from jxc_khxx a where ifnull(a.kh_forbid,0)=0");
    Params p;
    // With a warehouse restriction, only customers whose ck_sn passes the warehouse clause are
    // listed, and the clause's parameter is bound with it.
    if (warehouseRestricted()) {
        sql += QStringLiteral(" and ") + warehouseClause(QStringLiteral("a.ck_sn"));
        p << warehouseClauseParam();
    }
    Q_Khxx.open(sql + QStringLiteral(" order by a.id"), p);
}

void TF_Ywyxstj_Cx::FormClose() { Q_Khxx.close(); }

void TF_Ywyxstj_Cx::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // F5 confirms like the 确定 button; setting key to 0 marks the key as handled.
    if (key == Qt::Key_F5) {
        btnOKClick();
        key = 0;
    }
}

void TF_Ywyxstj_Cx::showCustomers()
{
    // A typed name is no customer until one is picked from the list.
    m_khSn.clear();
    RzPanel_Kh->show();
    // A row stays when its name, short code or number contains the trimmed text; an empty text
    // matches every row.
    cxGridKh->setFilter(RowFilter::containsAny({QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn")},
                                               tKh->text().trimmed()));
}

void TF_Ywyxstj_Cx::pickCustomer()
{
    // Does nothing when the filter leaves no rows or no row is current.
    if (cxGridKh->rowCount() == 0 || Q_Khxx.currentRow() < 0) return;
    tKh->setText(Q_Khxx.text(QStringLiteral("kh_name")));
    m_khSn = Q_Khxx.text(QStringLiteral("kh_sn"));
    RzPanel_Kh->hide();
}

void TF_Ywyxstj_Cx::btnOKClick()
{
    SalesmanSalesChoice c;
    // A customer is set only when the field is not blank and a row was picked; a typed but
    // unpicked name gives every customer.
    if (!tKh->text().trimmed().isEmpty() && !m_khSn.isEmpty()) {
        c.customer = m_khSn;
        c.customerName = tKh->text().trimmed();
    }
    // The key "-1" stands for every warehouse and gives an empty name.
    c.warehouseName = comCk->currentKey() == QLatin1String("-1") ? QString() : comCk->currentText();
    // Index 0, "所有单据", gives an empty docType; index 1 gives "销售单".
    c.docType = comDj->currentIndex() > 0 ? comDj->currentText() : QString();
    m_result = c;
    accept();
}
