/*
 * Label printing window built on two shared datasets: Q_Tm is the print queue shown in grid, and
 * Q_Goods8 is the product list shown in the hidden panel. Editing tgsn or pressing Enter in it
 * opens the panel filtered by the typed text. 确定 queues the panel's selected rows, while 增加 queues
 * the code typed in tgsn, each with the count from tsl. Every successful change reloads the queue
 * and returns focus to tgsn. Focusing tsl or the queue hides the panel, and while it shows, F2–F4
 * are swallowed. Queue rows can be recounted in TF_Tmdy_Modi, deleted, or printed through the
 * label template.
 */
#include "masterdata/tf_tmdy.h"
#include "base/paths.h"
#include "masterdata/labels.h"
#include "masterdata/tf_tmdy_modi.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/designer/report_designer.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Both helpers look the dataset up by name on every call, so every method works on the same shared
// instance.
Dataset &qTm() { return dmSet(QStringLiteral("Q_Tm")); }
Dataset &qGoods8() { return dmSet(QStringLiteral("Q_Goods8")); }

struct Col {
    const char *field, *caption;
    int width;
};
// Each entry gives field, caption and width in pixels. The array order is the column order.
const Col kQueueCols[] = {
    {"g_sn", "商品编号", 110}, {"g_name", "商品名称", 220}, {"g_sptm", "商品条码", 130}, {"g_sj", "零售价", 80}, {"tm_sl", "数量", 70},
};
// g_jm gets a column here but is hidden in the constructor.
const Col kGoodsCols[] = {
    {"g_sn", "商品编号", 110}, {"g_name", "商品名称", 220}, {"g_sptm", "商品条码", 130}, {"g_sj", "零售价", 80}, {"g_jm", "g_jm", 60},
};
} // namespace

TF_Tmdy::TF_Tmdy(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Tmdy"));
    setWindowTitle(QStringLiteral("条码打印"));
    resize(780, 520);
    auto *lay = new QVBoxLayout(this);

    auto *entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("输入要添加商品的相关信息进行查找(F2)："), this));
    tgsn = new QLineEdit(this);
    tgsn->setObjectName(QStringLiteral("tgsn"));
    tgsn->setToolTip(QStringLiteral("回车键开始查询"));
    dropTypedChars(tgsn);
    entry->addWidget(tgsn, 1);
    btnSele = addButton(this, entry, "btnSele", QStringLiteral("..."));
    btnSele->setFixedWidth(32);
    entry->addWidget(new QLabel(QStringLiteral("打印数量(F3)："), this));
    tsl = new QLineEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setMaxLength(3);
    // Up to three digits are allowed, and so is empty text while typing. The editingFinished
    // handler turns empty text back into "1".
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), tsl));
    tsl->setFixedWidth(60);
    entry->addWidget(tsl);
    btnAdd = addButton(this, entry, "btnAdd", QStringLiteral("增加(F4)"));
    lay->addLayout(entry);

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("RzPanel_Goods"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QVBoxLayout(panel);
    goodsGrid = new DataGrid(panel);
    goodsGrid->setObjectName(QStringLiteral("goodsGrid"));
    goodsGrid->setDataset(&qGoods8());
    for (const Col &c : kGoodsCols) goodsGrid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
    goodsGrid->column(QStringLiteral("g_jm"))->visible = false;
    goodsGrid->column(QStringLiteral("g_sj"))->displayFormat = QStringLiteral("￥,0.00");
    auto &goodsFoot = *goodsGrid->column(QStringLiteral("g_sn"));
    goodsFoot.footer = GridColumn::Summary::Count;
    goodsFoot.footerPrefix = QStringLiteral("商品合计:");
    // Called once, after every column property of this grid is set; grid follows the same order
    // below.
    goodsGrid->columnsChanged();
    goodsGrid->setMultiSelect(true);
    pl->addWidget(goodsGrid, 1);
    auto *pbar = new QHBoxLayout;
    pbar->addWidget(new QLabel(QStringLiteral("可以按住[CTRL]或[Shift]键,\r用鼠标点击列表中的商品实现多选"), panel));
    pbar->addStretch();
    btnOK = addButton(panel, pbar, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(panel, pbar, "btnCancel", QStringLiteral("退出(Esc)"));
    pl->addLayout(pbar);
    // The panel starts hidden and becomes visible only through showPanel.
    panel->hide();
    lay->addWidget(panel, 2);

    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qTm());
    for (const Col &c : kQueueCols) grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
    grid->column(QStringLiteral("g_sj"))->displayFormat = QStringLiteral("￥,0.00");
    auto &codes = *grid->column(QStringLiteral("g_sn"));
    codes.footer = GridColumn::Summary::Count;
    codes.footerPrefix = QStringLiteral("商品合计：");
    grid->column(QStringLiteral("tm_sl"))->footer = GridColumn::Summary::Sum;
    grid->column(QStringLiteral("tm_sl"))->displayFormat = QStringLiteral("0");
    grid->columnsChanged();
    lay->addWidget(grid, 3);

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btn_Modi = addButton(this, bar, "btn_Modi", QStringLiteral("修改"));
    btn_Dele = addButton(this, bar, "btn_Dele", QStringLiteral("删除"));
    btn_Prin = addButton(this, bar, "btn_Prin", QStringLiteral("打印"));
    btn_Set = addButton(this, bar, "btn_Set", QStringLiteral("条码设置"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);

    // Both signals go to tgsnKeyUp, so each edit and each Enter refilters and shows the panel.
    connect(tgsn, &QLineEdit::textEdited, this, &TF_Tmdy::tgsnKeyUp);
    connect(tgsn, &QLineEdit::returnPressed, this, &TF_Tmdy::tgsnKeyUp);
    // Typing a count means the product has been picked, so the panel is put away.
    connect(tsl, &QLineEdit::textEdited, this, &TF_Tmdy::hidePanel);
    connect(tsl, &QLineEdit::editingFinished, this, [this] {
        if (tsl->text().trimmed().isEmpty()) tsl->setText(QStringLiteral("1"));
    });
    connect(btnSele, &QPushButton::clicked, this, &TF_Tmdy::btnSeleClick);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Tmdy::btnAddClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Tmdy::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Tmdy::btnCancelClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Tmdy::btn_ModiClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Tmdy::btn_DeleClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Tmdy::btn_PrinClick);
    connect(btn_Set, &QPushButton::clicked, this, &TF_Tmdy::btn_SetClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click copies the product's code into tgsn, hides the panel and moves to the count.
    // It queues nothing; 增加 does that.
    connect(goodsGrid, &DataGrid::rowDoubleClicked, this, [this](int row) {
        tgsn->setText(qGoods8().result().text(row, QStringLiteral("g_sn")));
        hidePanel();
        tsl->setFocus();
    });
    // FocusIn on these two widgets reaches eventFilter, which hides the panel.
    tsl->installEventFilter(this);
    grid->view()->installEventFilter(this);
}

void TF_Tmdy::FormShow()
{
    tgsn->clear();
    // Each showing starts with an empty code and a count of 1. The datasets are opened here and
    // closed in FormClose.
    tsl->setText(QStringLiteral("1"));
    openLabelQueue(qTm());
    openLabelGoods(qGoods8());
}

void TF_Tmdy::FormClose()
{
    qTm().close();
    qGoods8().close();
}

bool TF_Tmdy::eventFilter(QObject *o, QEvent *e)
{
    // Going to the count or the queue puts the panel away.
    if (e->type() == QEvent::FocusIn && (o == tsl || o == grid->view())) hidePanel();
    // Every event still goes on to HvForm's filter; the panel is hidden as a side effect only.
    return HvForm::eventFilter(o, e);
}

// Setting key to 0 consumes the key. For example, F3 resets the count to 1 and selects it so
// typing replaces it.
void TF_Tmdy::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (panel->isVisible()) {
        // Only the panel's own keys (F5, Esc) act while it is shown.
        if (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4) key = 0;
        return;
    }
    if (key == Qt::Key_F3) {
        tsl->setText(QStringLiteral("1"));
        tsl->setFocus();
        tsl->selectAll();
        key = 0;
    } else if (key == Qt::Key_F2) {
        tgsn->clear();
        tgsn->setFocus();
        key = 0;
    }
}

void TF_Tmdy::showPanel()
{
    // The filter uses the trimmed text of tgsn, matched against kLabelGoodsKeyFields, each time
    // the panel is shown.
    goodsGrid->setFilter(RowFilter::containsAny(kLabelGoodsKeyFields, tgsn->text().trimmed()));
    panel->show();
}

void TF_Tmdy::hidePanel() { panel->hide(); }

void TF_Tmdy::tgsnKeyUp() { showPanel(); }

void TF_Tmdy::btnSeleClick()
{
    showPanel();
    tgsn->setFocus();
}

// Both adding paths take their count from here, through the same labelCount conversion that
// TF_Tmdy_Modi uses.
int TF_Tmdy::count() { return labelCount(tsl->text()); }

// The queue is reloaded and the code cleared, so the next product can be entered at once.
void TF_Tmdy::afterQueueChange()
{
    qTm().refresh();
    tgsn->clear();
    tgsn->setFocus();
}

void TF_Tmdy::btnAddClick()
{
    // The panel is hidden first, so it is also gone when the add is declined or refused.
    hidePanel();
    try {
        Msg::BoxPrompter ask;
        // BoxPrompter lets addLabelsByCode ask questions through message boxes. A Declined answer
        // leaves the code in tgsn and the queue untouched.
        if (addLabelsByCode(tgsn->text(), count(), ask) == LabelAdd::Declined) return;
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    afterQueueChange();
}

void TF_Tmdy::btnOKClick()
{
    // Nothing happens unless the panel is showing with at least one filtered row.
    if (!panel->isVisible() || goodsGrid->rowCount() == 0) return;
    QList<int> rows = goodsGrid->selectedRows();
    // With no selection, the current row is used, but only if the filter still shows it. For
    // example, if the current row is filtered out, viewRowOf gives -1 and codes stays empty.
    if (rows.isEmpty() && goodsGrid->viewRowOf(qGoods8().currentRow()) >= 0) rows << qGoods8().currentRow();
    QStringList codes;
    for (int r : rows) codes << qGoods8().result().text(r, QStringLiteral("g_sn"));
    try {
        addLabels(codes, count());
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    // The panel is hidden only after a successful add; after a refusal it stays open for another
    // pick.
    hidePanel();
    afterQueueChange();
}

void TF_Tmdy::btnCancelClick() { hidePanel(); }

void TF_Tmdy::btn_ModiClick()
{
    if (grid->rowCount() == 0 || qTm().currentRow() < 0) return;
    // The current row's code and tm_sl go to the dialog. The queue is reloaded only when the
    // dialog is accepted.
    TF_Tmdy_Modi dlg(qTm().text(QStringLiteral("g_sn")), int(qTm().num(QStringLiteral("tm_sl"))), this);
    if (dlg.showModal() == QDialog::Accepted) qTm().refresh();
}

void TF_Tmdy::btn_DeleClick()
{
    if (grid->rowCount() == 0 || qTm().currentRow() < 0) return;
    // The delete happens only after the yes/no answer, and is keyed by the current row's g_sn.
    if (!Msg::yesNo(kLabelAskDelete)) return;
    deleteLabels(qTm().text(QStringLiteral("g_sn")));
    afterQueueChange();
}

void TF_Tmdy::btn_PrinClick()
{
    if (grid->rowCount() == 0) return;
    Report rep;
    try {
        // If the template fails to load, its message is shown and no preview opens.
        loadLabelTemplate(rep);
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return;
    }
    // The queue rows are bound under the name frxDBDataset1, which the loaded template must use to
    // reach them.
    rep.setDataset(QStringLiteral("frxDBDataset1"), labelRows());
    rep.preview(this);
}

void TF_Tmdy::btn_SetClick()
{
    // The designer edits the template file under the program's report directory and is handed the
    // built-in layout as well.
    designReport(exeDir() + QStringLiteral("report/") + kLabelTemplate, this, builtInLabelTemplate());
}
