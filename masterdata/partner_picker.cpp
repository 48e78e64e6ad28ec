#include "masterdata/partner_picker.h"
#include "ui/data_grid.h"
#include "ui/typed_chars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_PartnerPick::TF_PartnerPick(PartnerKind kind, bool departments, QWidget *parent)
    : HvForm(parent), rows(QStringLiteral("Q_PartnerPick")), m_kind(kind), m_departments(departments)
{
    const bool kh = kind == PartnerKind::Customer;
    setObjectName(kh ? QStringLiteral("RzPanelKh") : QStringLiteral("RzPanel_Ghs"));
    setWindowTitle(kh ? (departments ? QStringLiteral("选择客户/部门") : QStringLiteral("选择客户"))
                      : QStringLiteral("选择供货商/部门"));
    resize(640, 420);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找："), this));
    tFind = new QLineEdit(this);
    tFind->setObjectName(QStringLiteral("tFind"));
    dropTypedChars(tFind);
    top->addWidget(tFind, 1);
    lay->addLayout(top);
    grid = new DataGrid(this);
    grid->setObjectName(kh ? QStringLiteral("cxGridKh1") : QStringLiteral("cxGridGhs"));
    grid->setDataset(&rows);
    grid->addColumn(QStringLiteral("sn"), QStringLiteral("编号"), 80);
    grid->addColumn(QStringLiteral("name"), kh ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 180);
    grid->addColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), 80);
    grid->addColumn(QStringLiteral("tele"), QStringLiteral("联系电话"), 100);
    grid->addColumn(QStringLiteral("address"), QStringLiteral("联系地址"), 180);
    lay->addWidget(grid, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, kh ? "btnKhOK" : "btnGhs2OK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, kh ? "btnKhExit" : "btnGhs2Exit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_PartnerPick::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::rowDoubleClicked, this, &TF_PartnerPick::btnOKClick);
    connect(tFind, &QLineEdit::textChanged, this, &TF_PartnerPick::filter);
}

void TF_PartnerPick::FormActivate()
{
    const PartnerSide &s = partnerSide(m_kind);
    QString sql = QStringLiteral("select %1 as sn,%2 as name,%3 as tele,%4 as address,%5 as lxr,%6 as jm from %7 where %8=0")
                      .arg(s.col("sn"), s.col("name"), s.col("tele"), s.col("address"), s.col("lxr"), s.col("jm"),
                           s.table, s.col("forbid"));
    if (m_departments)
        sql += QStringLiteral(" union all select 'd'||de_sn,de_name,'','','','' from jxc_dept");
    rows.open(sql + QStringLiteral(" order by sn"));
    filter();
    tFind->setFocus();
}

void TF_PartnerPick::filter()
{
    QStringList fields = {QStringLiteral("name"), QStringLiteral("jm")};
    if (m_kind == PartnerKind::Supplier) fields << QStringLiteral("sn");
    grid->setFilter(RowFilter::containsAny(fields, tFind->text().trimmed()));
}

void TF_PartnerPick::btnOKClick()
{
    if (grid->rowCount() == 0 || rows.currentRow() < 0) return;
    m_chosen = {rows.text(QStringLiteral("sn")), rows.text(QStringLiteral("name"))};
    accept();
}

QueryPartnerPicker statsPartnerPicker(PartnerKind kind, bool departments)
{
    return [kind, departments](QWidget *parent) -> std::optional<QueryPartner> {
        TF_PartnerPick pick(kind, departments, parent);
        if (pick.showModal() != QDialog::Accepted) return std::nullopt;
        return pick.chosen();
    };
}
