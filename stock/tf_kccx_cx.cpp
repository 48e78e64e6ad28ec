/*
 * A modal search dialog for the stock page: a warehouse, a supplier picked from a filterable list
 * and a stock-quantity comparison. ask runs the dialog and returns m_result, which only btnOKClick
 * sets, so leaving by Esc or Exit yields an empty optional. Typing in the supplier box forgets any
 * picked supplier and shows the list panel filtered by the text. Picking a row writes the name
 * back and keeps the supplier number. FormActivate loads the suppliers into Q_Ghsxx, and FormClose
 * closes that dataset.
 */
#include "stock/tf_kccx_cx.h"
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
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TF_Kccx_Cx::TF_Kccx_Cx(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Kccx_Cx"));
    setWindowTitle(QStringLiteral("查找"));
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("查询此供货商所供商品的供货情况"), this));
    auto *g = new QGridLayout;
    comCk = keyedCombo(this, "comCk");
    tGhs = lineEdit(this, "tGhs");
    dropTypedChars(tGhs);
    comKc = new QComboBox(this);
    comKc->setObjectName(QStringLiteral("comKc"));
    // The empty first entry means no quantity condition, which StockSearch carries as an empty
    // qtyOp.
    comKc->addItems({QString(), QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                     QStringLiteral(">"), QStringLiteral("<")});
    tkc = lineEdit(this, "tkc");
    // a whole number, nothing else can be typed
    tkc->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,12}")), tkc));
    g->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 0, 0);
    g->addWidget(comCk, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("供货商："), this), 1, 0);
    g->addWidget(tGhs, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("库存量："), this), 2, 0);
    g->addWidget(comKc, 2, 1);
    g->addWidget(tkc, 2, 2);
    lay->addLayout(g);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pl = new QVBoxLayout(Panel1);
    cxGridGhs = new DataGrid(Panel1);
    cxGridGhs->setObjectName(QStringLiteral("cxGridGhs"));
    cxGridGhs->setDataset(&Q_Ghsxx);
    cxGridGhs->addColumn(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70);
    cxGridGhs->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 180);
    cxGridGhs->columnsChanged();
    pl->addWidget(cxGridGhs);
    auto *pb = new QHBoxLayout;
    pb->addStretch();
    btnGhsOK = addButton(this, pb, "btnGhsOK", QStringLiteral("确定"));
    pl->addLayout(pb);
    lay->addWidget(Panel1, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    // textEdited fires only for user typing, so setText in pickSupplier does not clear the
    // supplier number it has just stored.
    connect(tGhs, &QLineEdit::textEdited, this, &TF_Kccx_Cx::showSuppliers);
    connect(btnGhsOK, &QPushButton::clicked, this, &TF_Kccx_Cx::pickSupplier);
    connect(cxGridGhs, &DataGrid::rowDoubleClicked, this, [this](int) { pickSupplier(); });
    connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Cx::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 360);
}

std::optional<StockSearch> TF_Kccx_Cx::ask(QWidget *parent)
{
    TF_Kccx_Cx dlg(parent);
    dlg.showModal();
    return dlg.m_result;
}

void TF_Kccx_Cx::FormActivate()
{
    m_ghsSn.clear();
    tGhs->clear();
    tGhs->setFocus();
    Panel1->hide();
    QueryForm::fillWarehouses(*comCk, QueryForm::AllWarehouses::UnlessBound);
    // Suppliers with a null ghs_forbid count as not forbidden. ghs_jm is loaded only so that
    // showSuppliers can filter on it.
    Q_Ghsxx.open(QStringLiteral("select id,ghs_sn,ghs_name,ghs_jm from jxc_ghsxx where coalesce(ghs_forbid,0)=0 order by id"));
}

void TF_Kccx_Cx::FormClose() { Q_Ghsxx.close(); }

void TF_Kccx_Cx::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // F5 confirms from anywhere, also from the supplier panel.
    if (key == Qt::Key_F5) {
        btnOKClick();
        key = 0;
    }
}

void TF_Kccx_Cx::showSuppliers()
{
    // A typed name is no supplier until one is picked from the list.
    m_ghsSn.clear();
    Panel1->show();
    // A row stays visible when its name, ghs_jm or number contains the trimmed text.
    cxGridGhs->setFilter(RowFilter::containsAny({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")},
                                                tGhs->text().trimmed()));
}

void TF_Kccx_Cx::pickSupplier()
{
    // Without a current row there is nothing to pick, and the panel stays open.
    if (cxGridGhs->rowCount() == 0 || Q_Ghsxx.currentRow() < 0) return;
    tGhs->setText(Q_Ghsxx.text(QStringLiteral("ghs_name")));
    m_ghsSn = Q_Ghsxx.text(QStringLiteral("ghs_sn"));
    Panel1->hide();
}

void TF_Kccx_Cx::btnOKClick()
{
    StockSearch s;
    s.ckSn = comCk->currentKey();
    // A name typed but never picked leaves m_ghsSn empty, so no supplier condition is sent. A
    // cleared box also sends none, even after a pick.
    s.ghsSn = tGhs->text().trimmed().isEmpty() ? QString() : m_ghsSn;
    s.qtyOp = comKc->currentText();
    // Empty or "-" gives 0, so choosing an operator with no number compares against 0.
    s.qty = tkc->text().toLongLong();
    m_result = s;
    accept();
}
