/*
 * Shows the source member read by hySn and lets the user find a target card in a filterable list
 * of other members. It then asks for the whole stored value or part of it. FormShow loads the
 * source and opens the candidate list, and takeTarget copies the current list row into the target
 * labels. btnSaveClick hands the source, the typed and taken card numbers and the amount to
 * members::transferStoredValue, which either books the transfer or returns a refusal.
 */
#include "members/tf_hygl_zz2.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "members/card_services.h"
#include "members/number_edits.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TF_Hygl_Zz2::TF_Hygl_Zz2(const QString &hySn, QWidget *parent)
    : HvForm(parent), m_hySn(hySn), m_targets(new Dataset({}, this))
{
    setObjectName(QStringLiteral("F_Hygl_Zz2"));
    setWindowTitle(QStringLiteral("会员转账"));
    auto *lay = new QVBoxLayout(this);
    // Builds one group of four value labels; suffix tells the object names apart, so the target
    // group's card label is named lbh2.
    auto group = [&](const QString &title, QLabel *&bh, QLabel *&name, QLabel *&ye, QLabel *&zje, const char *suffix) {
        auto *box = new QGroupBox(title, this);
        auto *g = new QGridLayout(box);
        // Each caption sits at column col*2 with its value label right after it, so col 1 uses
        // grid columns 2 and 3.
        auto label = [&](QLabel *&l, const char *base, const QString &caption, int row, int col) {
            l = labelNamed(box, (QByteArray(base) + suffix).constData());
            g->addWidget(new QLabel(caption, box), row, col * 2);
            g->addWidget(l, row, col * 2 + 1);
        };
        label(bh, "lbh", QStringLiteral("会员卡号："), 0, 0);
        label(name, "lname", QStringLiteral("会员姓名："), 0, 1);
        label(ye, "lye", QStringLiteral("卡内余额："), 1, 0);
        label(zje, "lzje", QStringLiteral("累计消费："), 1, 1);
        lay->addWidget(box);
    };
    group(QStringLiteral("转出卡信息"), lbh, lname, lye, lzje, "");
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("转入会员卡号："), this));
    tzrbh = lineEdit(this, "tzrbh");
    tzrbh->setMaxLength(32);
    dropTypedChars(tzrbh);
    find->addWidget(tzrbh, 1);
    btnQuery = addButton(this, find, "btnQuery", QStringLiteral("查询"));
    lay->addLayout(find);
    listPanel = new QWidget(this);
    listPanel->setObjectName(QStringLiteral("listPanel"));
    auto *pl = new QVBoxLayout(listPanel);
    grid = new DataGrid(listPanel);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(m_targets);
    const std::pair<const char *, const char *> cols[] = {
        {"hy_bh", "会员卡号"}, {"hy_name", "会员姓名"}, {"hh_name", "优惠方式"}, {"hl_name", "会员等级"}, {"hy_zhje", "卡内余额"}};
    for (const auto &c : cols) grid->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 90);
    grid->column(QStringLiteral("hy_bh"))->footer = GridColumn::Summary::Count;
    grid->column(QStringLiteral("hy_bh"))->footerPrefix = QStringLiteral("记录数：");
    GridColumn *ye = grid->column(QStringLiteral("hy_zhje"));
    ye->footer = GridColumn::Summary::Sum;
    // The balance column and its sum footer take the shared amount formats.
    NumberFormat je, foot;
    setJeColumnFormat(je);
    setJeFooterFormat(foot);
    applyColumnFormat(*ye, je);
    applyFooterFormat(*ye, foot);
    grid->columnsChanged();
    pl->addWidget(grid, 1);
    auto *pb = new QHBoxLayout;
    pb->addStretch();
    QPushButton *take = addButton(this, pb, "btnListOK", QStringLiteral("确定"));
    QPushButton *hide = addButton(this, pb, "btnListExit", QStringLiteral("退出"));
    pl->addLayout(pb);
    lay->addWidget(listPanel, 1);
    group(QStringLiteral("转入卡信息"), lbh2, lname2, lye2, lzje2, "2");
    auto *amount = new QHBoxLayout;
    amount->addWidget(new QLabel(QStringLiteral("转入金额："), this));
    rbAll = new QRadioButton(QStringLiteral("全部金额"), this);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbPart = new QRadioButton(QStringLiteral("部分金额"), this);
    rbPart->setObjectName(QStringLiteral("rbPart"));
    tje = lineEdit(this, "tje");
    members::takeAmounts(tje);
    amount->addWidget(rbAll);
    amount->addWidget(rbPart);
    amount->addWidget(tje);
    lay->addLayout(amount);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);

    // Query only reveals the list; filtering already follows the typed text.
    connect(btnQuery, &QPushButton::clicked, listPanel, &QWidget::show);
    connect(take, &QPushButton::clicked, this, &TF_Hygl_Zz2::takeTarget);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { takeTarget(); });
    connect(hide, &QPushButton::clicked, listPanel, &QWidget::hide);
    connect(tzrbh, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Another card typed: the target taken before is no longer the one asked for.
        for (QLabel *l : {lbh2, lname2, lye2, lzje2}) l->clear();
        // The list keeps the rows whose card number, name or hy_sn contain the trimmed text.
        grid->setFilter(RowFilter::containsAny({QStringLiteral("hy_bh"), QStringLiteral("hy_name"), QStringLiteral("hy_sn")},
                                               t.trimmed()));
    });
    // Enter takes the list's current row, the same as the list's OK button or a double-click.
    connect(tzrbh, &QLineEdit::returnPressed, this, &TF_Hygl_Zz2::takeTarget);
    // Whole amount locks the amount field to the source balance; part unlocks it and keeps its
    // text.
    connect(rbAll, &QRadioButton::toggled, this, [this](bool all) {
        tje->setEnabled(!all);
        if (all) tje->setText(numText(m_stored));
    });
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Zz2::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hygl_Zz2::FormShow()
{
    const ResultSet m = db().select(QStringLiteral("select hy_bh,hy_name,hy_zhje,hy_zje from jxc_hyxx where hy_sn=?"), {m_hySn});
    // An unknown hySn leaves the source labels blank and the balance at 0.
    const QString bh = m.isEmpty() ? QString() : m.text(0, "hy_bh");
    m_stored = m.isEmpty() ? 0 : m.num(0, "hy_zhje");
    lbh->setText(bh);
    lname->setText(m.isEmpty() ? QString() : m.text(0, "hy_name"));
    lye->setText(amountText(m_stored));
    lzje->setText(amountText(m.isEmpty() ? 0 : m.num(0, "hy_zje")));
    // The amount field is also set and locked explicitly, because setChecked emits no toggled
    // signal when rbAll is already checked.
    rbAll->setChecked(true);
    tje->setText(numText(m_stored));
    tje->setEnabled(false);
    tzrbh->clear();
    for (QLabel *l : {lbh2, lname2, lye2, lzje2}) l->clear();
    // Candidates leave out the row with hy_sn '100001' and any row with the source card number,
    // newest id first.
    m_targets->open(QStringLiteral("select a.id,a.hy_sn,a.hy_bh,a.hy_name,a.hy_jf,a.hy_zje,a.hy_zhje,b.hl_name,c.hh_name,"
                                   "a.hy_mobile from jxc_hyxx a,jxc_hyfl b,jxc_hyyh c where a.hl_sn=b.hl_sn and "
                                   "a.hh_sn=c.hh_sn and a.hy_sn<>'100001' and a.hy_bh<>? order by a.id desc"),
                    {bh});
    // The list starts hidden each time; Query shows it.
    listPanel->hide();
}

void TF_Hygl_Zz2::FormClose() { m_targets->close(); }

void TF_Hygl_Zz2::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // Esc closes the list first; setting key to 0 stops further handling of it.
    if (key == Qt::Key_Escape && listPanel->isVisible()) {
        listPanel->hide();
        key = 0;
    }
}

void TF_Hygl_Zz2::takeTarget()
{
    // There is nothing to take when the filter leaves no rows or no row is current.
    if (grid->rowCount() == 0 || m_targets->currentRow() < 0) return;
    // Signals are blocked so the textChanged handler neither clears the labels filled below nor
    // refilters the list.
    tzrbh->blockSignals(true);
    tzrbh->setText(m_targets->text(QStringLiteral("hy_bh")));
    tzrbh->blockSignals(false);
    lbh2->setText(m_targets->text(QStringLiteral("hy_bh")));
    lname2->setText(m_targets->text(QStringLiteral("hy_name")));
    lye2->setText(amountText(m_targets->num(QStringLiteral("hy_zhje"))));
    lzje2->setText(amountText(m_targets->num(QStringLiteral("hy_zje"))));
    listPanel->hide();
}

void TF_Hygl_Zz2::btnSaveClick()
{
    // Both the typed card number and the taken one go into the request. This method does no check
    // of its own and only shows the refusal text that comes back.
    members::TransferRequest req;
    req.sourceSn = m_hySn;
    req.typedBh = tzrbh->text();
    req.takenBh = lbh2->text();
    // A blank or unparsable amount is sent as 0.
    req.amount = strToFloatDef(tje->text().trimmed(), 0);
    const QString refusal = members::transferStoredValue(req);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    Msg::info(QStringLiteral("转账成功"));
    accept();
}
