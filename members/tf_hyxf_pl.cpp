/*
 * Tops up many members at once. On show, members::fillBatchTicks fills this connection's tick
 * table and the grid opens it. The user ticks rows in the check column, which is the only editable
 * cell. The check box or F2 toggles every tick in the table and reopens the grid. OK collects the
 * ticked member ids in list order and passes them, with the amount and the note, to
 * members::batchTopUp. A non-empty return is a refusal; otherwise the number of cards topped up is
 * reported. The destructor pairs fillBatchTicks with dropBatchTicks.
 */
#include "members/tf_hyxf_pl.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "members/card_services.h"
#include "members/number_edits.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Hyxf_pl::TF_Hyxf_pl(QWidget *parent) : HvForm(parent), m_list(new Dataset({}, this))
{
    setObjectName(QStringLiteral("F_Hyxf_pl"));
    setWindowTitle(QStringLiteral("批量续费"));
    setEnterMovesFocus(true);
    resize(900, 560);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(m_list);
    // The tick column comes first, is drawn as a check box and is edited with a check editor.
    GridColumn &chk = grid->addColumn(QStringLiteral("hy_chk"), QString(), 30);
    chk.check = true;
    chk.editor = GridColumn::Editor::Check;
    const std::pair<const char *, const char *> cols[] = {
        {"hy_bh", "会员卡号"}, {"hy_name", "会员姓名"}, {"hh_name", "优惠方式"}, {"hl_name", "会员等级"},
        {"hy_jf", "会员积分"}, {"hy_zje", "累计消费"}, {"hy_zhje", "卡内余额"}};
    for (const auto &c : cols) grid->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 90);
    // The card-number footer counts the rows; the three money columns below get summed footers in
    // the amount formats.
    grid->column(QStringLiteral("hy_bh"))->footer = GridColumn::Summary::Count;
    grid->column(QStringLiteral("hy_bh"))->footerPrefix = QStringLiteral("记录数：");
    NumberFormat je, foot;
    setJeColumnFormat(je);
    setJeFooterFormat(foot);
    for (const char *f : {"hy_jf", "hy_zje", "hy_zhje"}) {
        GridColumn *c = grid->column(QLatin1String(f));
        c->footer = GridColumn::Summary::Sum;
        applyColumnFormat(*c, je);
        applyFooterFormat(*c, foot);
    }
    // Called once, after every column and format is set, so the grid picks them all up together.
    grid->columnsChanged();
    grid->setEditable(true);
    // The validator accepts an edit only in hy_chk, which keeps every other column read-only even
    // though the grid is editable.
    grid->setCellValidator([](int, const GridColumn &col, QVariant &) { return col.field == QLatin1String("hy_chk"); });
    lay->addWidget(grid, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("续费金额："), this));
    tje = lineEdit(this, "tje");
    members::takeAmounts(tje);
    row->addWidget(tje);
    row->addWidget(new QLabel(QStringLiteral("备注："), this));
    tnote = lineEdit(this, "tnote");
    tnote->setMaxLength(100);
    row->addWidget(tnote, 1);
    chkAll = new QCheckBox(QStringLiteral("全选(F2)"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    row->addWidget(chkAll);
    btnOK = addButton(this, row, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, row, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(row);
    connect(chkAll, &QCheckBox::clicked, this, &TF_Hyxf_pl::chkAllClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hyxf_pl::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Hyxf_pl::~TF_Hyxf_pl() { members::dropBatchTicks(); }

void TF_Hyxf_pl::FormShow()
{
    // The tick table must be filled before reopen reads it.
    members::fillBatchTicks();
    reopen();
    tje->setText(QStringLiteral("0"));
    tnote->clear();
    tje->setFocus();
    tje->selectAll();
    // setChecked does not emit clicked, so clearing the box here leaves the freshly filled ticks
    // unchanged.
    chkAll->setChecked(false);
}

void TF_Hyxf_pl::FormClose() { m_list->close(); }

void TF_Hyxf_pl::reopen()
{
    // The table is named before each open. chkAllClick also comes through here after it changes
    // the ticks in the table.
    m_list->setTable(members::kBatchTicksTable);
    m_list->open(members::batchTicksSql());
}

void TF_Hyxf_pl::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F2) {
        // The box is toggled by code, which emits no clicked, so chkAllClick is called directly.
        chkAll->setChecked(!chkAll->isChecked());
        chkAllClick();
        key = 0;
    }
}

void TF_Hyxf_pl::chkAllClick()
{
    // The ticks are changed in the table itself; reopening then shows the new state.
    members::tickAllBatch(chkAll->isChecked());
    reopen();
}

QStringList TF_Hyxf_pl::ticked() const
{
    QStringList out;
    const ResultSet &rs = m_list->result();
    for (int r = 0; r < rs.rowCount(); ++r)
        if (rs.text(r, "hy_chk") == QLatin1String("True") || rs.num(r, "hy_chk") != 0) out << rs.text(r, "hy_sn");
    return out;
}

void TF_Hyxf_pl::btnOKClick()
{
    members::BatchTopUp done;
    // Checks on the amount and on an empty selection are left to batchTopUp; unparseable amount
    // text is passed as 0.
    const QString refusal = members::batchTopUp(ticked(), strToFloatDef(tje->text().trimmed(), 0),
                                                sqlSafeName(tnote->text().trimmed()), &done);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        tje->setFocus();
        return;
    }
    Msg::info(QStringLiteral("共有") + QString::number(done.count) + QStringLiteral("个会员卡续费成功！"));
    accept();
}
