/*
 * Builds the partner picker panel and the filter row that the current-accounts windows share. The
 * panel keeps its own Dataset of partners: reload() fills it and closeData() releases it.
 * showFiltered narrows the grid and brings the panel up, and choose reads the current row, hides
 * the panel and emits chosen. attach connects a window's partner box and button to that path, so a
 * choice writes the name into the box and hands the code to the caller's callback. windowKey lets
 * the host window check the panel's visibility before it acts on F2 or Esc.
 */
#include "accounts/partner_panel.h"
#include "books/combos.h"
#include "ui/data_grid.h"
#include "ui/form.h"
#include "ui/date_ranges.h"
#include "ui/widget_kit.h"

#include <QHBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

PartnerPanel::PartnerPanel(LedgerSide side, QWidget *parent)
    : QFrame(parent), m_side(side), m_rows(side == LedgerSide::Receivable ? QStringLiteral("Q_Khxx") : QStringLiteral("Q_Ghsxx"))
{
    const bool kh = side == LedgerSide::Receivable;
    setObjectName(kh ? QStringLiteral("RzPanel_Kh") : QStringLiteral("RzPanel_Ghs1"));
    setFrameShape(QFrame::StyledPanel);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(kh ? QStringLiteral("gridKh") : QStringLiteral("gridGhs1"));
    grid->setDataset(&m_rows);
    const QString p = kh ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    // Each field name is the side's prefix plus a suffix: kh_ plus name gives kh_name for
    // customers, and ghs_ plus name gives ghs_name for suppliers. columnsChanged follows the last
    // addColumn.
    grid->addColumn(p + QStringLiteral("sn"), QStringLiteral("编号"), 70);
    grid->addColumn(p + QStringLiteral("name"), kh ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 160);
    grid->addColumn(p + QStringLiteral("lxr"), QStringLiteral("联系人"), 70);
    grid->addColumn(p + QStringLiteral("tele"), QStringLiteral("联系电话"), 90);
    grid->addColumn(p + QStringLiteral("address"), QStringLiteral("联系地址"), 160);
    grid->columnsChanged();
    lay->addWidget(grid);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnOK = addButton(this, row, kh ? "btnKhOK" : "btnGhs1OK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, row, kh ? "btnKhExit" : "btnGhs1Exit", QStringLiteral("退出(Esc)"));
    lay->addLayout(row);
    setMinimumHeight(200);
    // The panel starts hidden, and in this file showFiltered is what shows it.
    hide();
    connect(btnOK, &QPushButton::clicked, this, &PartnerPanel::choose);
    // The row index is ignored because choose works on m_rows' current row.
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { choose(); });
    // Exit only hides the panel: the dataset stays open and the window's box keeps whatever was
    // typed.
    connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
}

// The grid goes before the dataset it shows.
PartnerPanel::~PartnerPanel() { delete grid; }

void PartnerPanel::reload()
{
    const bool kh = m_side == LedgerSide::Receivable;
    QString sql = kh ? QStringLiteral("select * from jxc_khxx where kh_forbid=0")
                     : QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0");
    Params p;
    // The warehouse clause and its bound parameter are appended together, so the parameter list
    // stays aligned with the placeholders.
    if (warehouseRestricted()) {
        sql += QStringLiteral(" and ") + warehouseClause();
        p << warehouseClauseParam();
    }
    m_rows.open(sql + QStringLiteral(" order by id"), p);
    // The typed-text filter is reset, so rows reloaded here are not narrowed by an earlier search.
    grid->setFilter(RowFilter());
}

void PartnerPanel::closeData() { m_rows.close(); }

void PartnerPanel::showFiltered(const QString &text)
{
    const QStringList fields = m_side == LedgerSide::Receivable
                                   ? QStringList{QStringLiteral("kh_name"), QStringLiteral("kh_jm")}
                                   : QStringList{QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")};
    // The filter acts on the grid over m_rows as last loaded, and nothing is queried here. A
    // supplier also matches on ghs_sn.
    grid->setFilter(RowFilter::containsAny(fields, text.trimmed()));
    show();
    raise();
}

void PartnerPanel::choose()
{
    // On an empty filtered grid, or with no current row, nothing happens and chosen is not
    // emitted.
    if (grid->rowCount() == 0 || m_rows.currentRow() < 0) return;
    const QString p = m_side == LedgerSide::Receivable ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    const QString code = m_rows.text(p + QStringLiteral("sn")), name = m_rows.text(p + QStringLiteral("name"));
    // The panel is hidden before chosen is emitted, so windowKey already treats keys as the
    // window's while the handlers run.
    hide();
    emit chosen(code, name);
}

void PartnerPanel::attach(QLineEdit *box, QPushButton *button, const std::function<void(const QString &)> &chosenCode)
{
    connect(button, &QPushButton::clicked, this, [this] { showFiltered(QString()); });
    connect(box, &QLineEdit::textEdited, this, [this](const QString &t) { showFiltered(t); });
    // box is the context object, so the connection ends when the box is destroyed. chosenCode is
    // captured by value.
    connect(this, &PartnerPanel::chosen, box, [box, chosenCode](const QString &code, const QString &name) {
        box->setText(name);
        chosenCode(code);
    });
}

void PartnerPanel::windowKey(HvForm *window, int &key, const std::function<void()> &query)
{
    if (isVisible()) {
        // While the panel is shown, every other key is swallowed by setting it to 0. F5 and Esc
        // pass on unchanged.
        if (key != Qt::Key_F5 && key != Qt::Key_Escape) key = 0;
        return;
    }
    // The key is cleared before running the query, so the window does nothing further with F2.
    if (key == Qt::Key_F2) {
        key = 0;
        query();
    } else if (key == Qt::Key_Escape) {
        // The hidden panel's exit button names Esc too: the window closes.
        key = 0;
        window->reject();
    }
}

PartnerFilterRow partnerFilterRow(QWidget *form, QBoxLayout *row, LedgerSide side)
{
    const bool kh = side == LedgerSide::Receivable;
    PartnerFilterRow r;
    row->addWidget(new QLabel(QStringLiteral("开单日期："), form));
    // The period controls come first, so the row reads dates, then partner, then number or note.
    // The struct only holds pointers to widgets parented to form.
    const PeriodControls period = addPeriodControls(form, row, "tdate11", "tdate12", "btnMenu1", QStringLiteral("..."), {});
    r.from = period.from;
    r.to = period.to;
    r.presets = period.presets;
    row->addWidget(new QLabel(kh ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), form));
    r.partnerBox = lineEdit(form, kh ? "tKhName1" : "tkey");
    row->addWidget(r.partnerBox);
    r.panelButton = addButton(form, row, "btnGhsSele", QStringLiteral("..."));
    row->addWidget(new QLabel(QStringLiteral("单号/备注："), form));
    r.keyBox = lineEdit(form, kh ? "tkey" : "tkey2");
    row->addWidget(r.keyBox);
    return r;
}
