/*
 * Lets the statistics windows choose a trading partner, and optionally a department, in a modal
 * dialog. reload() loads the partners that are not disabled into the dialog's own Q_PartnerPick
 * dataset, aliasing the columns to common names; the find box then only filters those loaded rows
 * in the grid. Choosing stores the row's sn and name in m_chosen and accepts the dialog, and
 * statsPartnerPicker wraps all of this as a picker callable. addModify needs the button bar from
 * the constructor. setOwnWarehousesOnly only takes effect if it is called before FormActivate,
 * because reload() reads the flag there.
 */
#include "masterdata/partner_picker.h"
#include "books/combos.h"
#include "ui/data_grid.h"
#include "ui/form_registry.h"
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
    lFind = new QLabel(QStringLiteral("查找："), this);
    top->addWidget(lFind);
    tFind = new QLineEdit(this);
    tFind->setObjectName(QStringLiteral("tFind"));
    dropTypedChars(tFind);
    top->addWidget(tFind, 1);
    lay->addLayout(top);
    grid = new DataGrid(this);
    grid->setObjectName(kh ? QStringLiteral("cxGridKh1") : QStringLiteral("cxGridGhs"));
    grid->setDataset(&rows);
    // The column keys are the aliases from reload()'s select, so the same columns serve customers
    // and suppliers.
    grid->addColumn(QStringLiteral("sn"), QStringLiteral("编号"), 80);
    grid->addColumn(QStringLiteral("name"), kh ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 180);
    grid->addColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), 80);
    grid->addColumn(QStringLiteral("tele"), QStringLiteral("联系电话"), 100);
    grid->addColumn(QStringLiteral("address"), QStringLiteral("联系地址"), 180);
    lay->addWidget(grid, 1);
    // The bar is kept in m_bar so that addModify can insert its button later.
    auto *bar = m_bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, kh ? "btnKhOK" : "btnGhs2OK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, kh ? "btnKhExit" : "btnGhs2Exit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_PartnerPick::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::rowDoubleClicked, this, &TF_PartnerPick::btnOKClick);
    // Each keystroke filters the rows already loaded; it does not query the database.
    connect(tFind, &QLineEdit::textChanged, this, &TF_PartnerPick::filter);
    m_findFields = {QStringLiteral("name"), QStringLiteral("jm")};
    // Suppliers can also be found by their code.
    if (kind == PartnerKind::Supplier) m_findFields << QStringLiteral("sn");
}

void TF_PartnerPick::addModify(const char *objectName, const QString &modiForm)
{
    m_modiForm = modiForm;
    btnModi = new QPushButton(QStringLiteral("修改(F9)"), this);
    btnModi->setObjectName(QLatin1String(objectName));
    // Places the modify button just before the OK button.
    m_bar->insertWidget(m_bar->indexOf(btnOK), btnModi);
    connect(btnModi, &QPushButton::clicked, this, [this] {
        // Does nothing without a row, without a current row, or when no form is registered under
        // the stored name.
        if (grid->rowCount() == 0 || rows.currentRow() < 0 || !formRegistered(m_modiForm)) return;
        const QString sn = rows.text(QStringLiteral("sn"));
        openForm(m_modiForm, this, sn);
        // After the edit form closes, the list is read again and the cursor goes back to the same
        // code, so changes made in that form are visible.
        reload();
        rows.locate(QStringLiteral("sn"), sn);
    });
}

void TF_PartnerPick::FormActivate()
{
    reload();
    tFind->setFocus();
}

void TF_PartnerPick::reload()
{
    const PartnerSide &s = partnerSide(m_kind);
    // Every column is aliased to sn, name, tele, address, lxr and jm whatever the table calls it.
    // The forbid column must be 0, which leaves out disabled partners.
    QString sql = QStringLiteral("select %1 as sn,%2 as name,%3 as tele,%4 as address,%5 as lxr,%6 as jm from %7 where %8=0")
                      .arg(s.col("sn"), s.col("name"), s.col("tele"), s.col("address"), s.col("lxr"), s.col("jm"),
                           s.table, s.col("forbid"));
    Params ps;
    // The warehouse condition is added only when this picker asked for it and the login is
    // warehouse-restricted.
    if (m_ownWarehouses && warehouseRestricted()) {
        sql += QStringLiteral(" and ") + warehouseClause();
        ps << warehouseClauseParam();
    }
    if (m_departments)
        sql += QStringLiteral(" union all select 'd'||de_sn,de_name,'','','','' from jxc_dept");
    // The order applies to the whole union, so department rows sort among the partner codes as
    // text.
    rows.open(sql + QStringLiteral(" order by sn"), ps);
    filter();
}

// The find box matches rows where any of m_findFields contains the trimmed text.
void TF_PartnerPick::filter() { grid->setFilter(RowFilter::containsAny(m_findFields, tFind->text().trimmed())); }

void TF_PartnerPick::btnOKClick()
{
    // Without a visible current row nothing is chosen and the dialog stays open.
    if (grid->rowCount() == 0 || rows.currentRow() < 0) return;
    // For a department the code keeps its "d" prefix.
    m_chosen = {rows.text(QStringLiteral("sn")), rows.text(QStringLiteral("name"))};
    accept();
}

QueryPartnerPicker statsPartnerPicker(PartnerKind kind, bool departments)
{
    // Each call of the returned callable builds a fresh modal picker; cancelling it gives nullopt.
    return [kind, departments](QWidget *parent) -> std::optional<QueryPartner> {
        TF_PartnerPick pick(kind, departments, parent);
        if (pick.showModal() != QDialog::Accepted) return std::nullopt;
        return pick.chosen();
    };
}
