/*
 * Lets the operator pick a kit product and a kit count. The upper grid lists products found as
 * kits in jxc_plxx; the lower grid lists the components of the current kit row and is reloaded on
 * every row change. choose() stores the mode, resets the result and runs the form modally; on
 * activation FormActivate sets the price columns, the count's precision and reopens the kits.
 * btnOKClick is reached from the button, from F5 or from a double-click on a kit. It fills the
 * choice and accepts only when a kit row is current and the count is positive.
 */
#include "ui/doc_form/tf_spxs_clsele.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "ui/data_grid.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TF_Spxs_Clsele::TF_Spxs_Clsele(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Spxs_Clsele"));
    setWindowTitle(QStringLiteral("商品套料选择"));
    resize(760, 520);
    auto *lay = new QVBoxLayout(this);
    NumberFormat je, sl;
    setJeColumnFormat(je);
    setSlColumnFormat(sl);

    gridKits = new DataGrid(this);
    gridKits->setObjectName(QStringLiteral("gridKits"));
    gridKits->setDataset(&qKits);
    gridKits->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    gridKits->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    gridKits->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    gridKits->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    gridKits->addColumn(QStringLiteral("color_name"), QStringLiteral("注册证号"), 100);
    applyColumnFormat(gridKits->addColumn(QStringLiteral("g_sj"), QStringLiteral("零售价"), 70), je);
    applyColumnFormat(gridKits->addColumn(QStringLiteral("g_jj"), QStringLiteral("参考进价"), 70), je);
    applyColumnFormat(gridKits->addColumn(QStringLiteral("g_pjjj"), QStringLiteral("平均进价"), 70), je);
    gridKits->columnsChanged();
    lay->addWidget(gridKits, 3);

    gridParts = new DataGrid(this);
    gridParts->setObjectName(QStringLiteral("gridParts"));
    gridParts->setDataset(&qParts);
    gridParts->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    gridParts->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    gridParts->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    gridParts->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    applyColumnFormat(gridParts->addColumn(QStringLiteral("pl_sl"), QStringLiteral("数量"), 60), sl);
    applyColumnFormat(gridParts->addColumn(QStringLiteral("g_jj"), QStringLiteral("参考进价"), 70), je);
    gridParts->columnsChanged();
    lay->addWidget(gridParts, 2);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("数量："), this));
    tsl = new QDoubleSpinBox(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setRange(0, 1e9);
    row->addWidget(tsl);
    row->addStretch();
    btnOK = addButton(this, row, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, row, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(row);

    connect(gridKits, &DataGrid::currentRowChanged, this, [this](int) { openComponents(); });
    connect(gridKits, &DataGrid::rowDoubleClicked, this, [this](int) { btnOKClick(); });
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxs_Clsele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF_Spxs_Clsele::choose(const QString &mode, KitChoice *choice)
{
    m_mode = mode;
    m_ok = false;
    showModal();
    // Cleared after the modal run, so an activation outside choose() shows no purchase prices.
    m_mode.clear();
    // The choice is copied out only when confirmed; with a null pointer the caller still gets the
    // true/false result.
    if (m_ok && choice) *choice = m_choice;
    return m_ok;
}

void TF_Spxs_Clsele::FormActivate()
{
    // Prices need both the login flag showJj and one of the two modes; any other mode hides all
    // three price columns.
    const bool prices = showJj && (m_mode == QLatin1String("bmly") || m_mode == QLatin1String("cgjh"));
    gridKits->setColumnVisible(QStringLiteral("g_jj"), prices);
    gridKits->setColumnVisible(QStringLiteral("g_pjjj"), prices);
    gridParts->setColumnVisible(QStringLiteral("g_jj"), prices);
    tsl->setDecimals(cbjsNum);
    // Example: cbjsNum 2 gives two decimals and a minimum of 0.01, so the box cannot hold zero.
    // The count is reset to 1 on each activation.
    tsl->setMinimum(std::pow(10.0, -cbjsNum));
    tsl->setValue(1);
    // Only products whose g_jy is 0 are listed; distinct removes the repeat a kit row would get
    // for each of its components.
    qKits.open(QStringLiteral("select distinct a.g_sn,b.g_name,b.gg_name,b.dw_name,b.color_name,b.g_sj,g_jj,g_pjjj "
                              "from jxc_plxx a,jxc_goods b where a.g_sn=b.g_sn and b.g_jy=0 order by a.g_sn"));
    openComponents();
}

void TF_Spxs_Clsele::openComponents()
{
    // With no active query or no current row, the components query still runs, bound to an empty
    // code.
    const QString kit = qKits.isActive() && qKits.currentRow() >= 0 ? qKits.text(QStringLiteral("g_sn")) : QString();
    qParts.open(QStringLiteral("select c.pl_gsn as g_sn,d.g_name,d.gg_name,d.dw_name,c.pl_sl,d.g_jj from jxc_plxx c,jxc_goods d "
                               "where c.pl_gsn=d.g_sn and c.g_sn=? order by c.id"),
                {kit});
}

void TF_Spxs_Clsele::btnOKClick()
{
    // An invalid confirm is ignored and leaves the form open, with nothing written to m_choice.
    if (!qKits.isActive() || qKits.currentRow() < 0 || tsl->value() <= 0) return;
    m_choice = {qKits.text(QStringLiteral("g_sn")), qKits.text(QStringLiteral("g_name")), tsl->value()};
    m_ok = true;
    accept();
}

void TF_Spxs_Clsele::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_F5) return;
    // Zeroing the key stops HvForm's caption binding from also clicking btnOK, which would confirm
    // a second time.
    key = 0;
    btnOKClick();
}
