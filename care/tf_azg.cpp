/*
 * Lists the workers of the shared Q_Azg dataset in a grid with a search box, and offers add,
 * modify, delete and print through buttons, a popup menu and double click. A search passes the box
 * text to searchWorkers. Add and modify both open TF_Azg_Sele modally, which reads the current row
 * of the same Q_Azg. Delete runs three steps in order: workerDeleteRefusal, the user's
 * confirmation, then deleteWorker. Activation searches again and closing closes Q_Azg.
 */
#include "care/tf_azg.h"
#include "care/tf_azg_sele.h"
#include "care/workers.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Looked up by name on every call; TF_Azg_Sele reaches the same dataset through the same name and
// uses its current row.
Dataset &qAzg() { return dmSet(QStringLiteral("Q_Azg")); }

struct Col {
    const char *field, *caption;
    int width;
    bool visible;
};
// id and az_jm are loaded but hidden.
const Col kColumns[] = {
    {"id", "id", 40, false},           {"az_sn", "维护员编号", 90, true}, {"az_name", "维护员姓名", 110, true},
    {"az_jm", "az_jm", 60, false},     {"az_duty", "职务", 90, true},     {"az_tele", "联系电话", 110, true},
    {"az_address", "联系地址", 220, true},
};
} // namespace

TF_Azg::TF_Azg(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Azg"));
    setWindowTitle(QStringLiteral("维护员信息"));
    resize(760, 460);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("编号、姓名、简码、电话或地址："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    top->addWidget(tkey);
    btnSearch2 = addButton(this, top, "btnSearch2", QStringLiteral("查询(F2)"));
    top->addStretch();
    lay->addLayout(top);

    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qAzg());
    for (const Col &c : kColumns) {
        auto &col = grid->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.caption), c.width);
        col.visible = c.visible;
        // The worker number column's footer counts rows behind the prefix "记录数：".
        if (QLatin1String(c.field) == QLatin1String("az_sn")) {
            col.footer = GridColumn::Summary::Count;
            col.footerPrefix = QStringLiteral("记录数：");
        }
    }
    grid->columnsChanged();
    lay->addWidget(grid);
    // The menu actions go to the same handlers as the buttons below.
    QMenu *menu = grid->popupMenu();
    actAdd = menu->addAction(QStringLiteral("增加(&X)"));
    actModi = menu->addAction(QStringLiteral("修改(&Y)"));
    actDele = menu->addAction(QStringLiteral("删除(&Z)"));

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("增加"));
    btn_Modi = addButton(this, bar, "btn_Modi", QStringLiteral("修改"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnPrin = addButton(this, bar, "btnPrin", QStringLiteral("打印"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);

    connect(btnSearch2, &QPushButton::clicked, this, &TF_Azg::btnSearch2Click);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Azg::btnAddClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Azg::btn_ModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Azg::btnDeleClick);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Azg::btnPrinClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(actAdd, &QAction::triggered, this, &TF_Azg::btnAddClick);
    connect(actModi, &QAction::triggered, this, &TF_Azg::btn_ModiClick);
    connect(actDele, &QAction::triggered, this, &TF_Azg::btnDeleClick);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ModiClick(); });
}

// Each activation searches with whatever text tkey still holds.
void TF_Azg::FormActivate() { btnSearch2Click(); }

void TF_Azg::FormClose() { qAzg().close(); }

void TF_Azg::btnSearch2Click() { searchWorkers(qAzg(), tkey->text()); }

void TF_Azg::btnAddClick()
{
    // Add does not need a current row, unlike modify and delete.
    TF_Azg_Sele dlg(TF_Azg_Sele::Mode::Add, this);
    dlg.showModal();
}

void TF_Azg::btn_ModiClick()
{
    // The dialog takes the worker from Q_Azg's current row, so without one nothing opens.
    if (qAzg().isEmpty() || qAzg().currentRow() < 0) return;
    TF_Azg_Sele dlg(TF_Azg_Sele::Mode::Modi, this);
    dlg.showModal();
}

void TF_Azg::btnDeleClick()
{
    Dataset &q = qAzg();
    if (q.isEmpty() || q.currentRow() < 0) return;
    // A non-empty text from workerDeleteRefusal, built from the worker's number and name, is shown
    // and stops the delete before the question.
    const QString refusal = workerDeleteRefusal(q.text(QStringLiteral("az_sn")), q.text(QStringLiteral("az_name")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(kAzgDeleteQuestion)) return;
    // deleteWorker can still return a message after the user agreed; it is shown.
    const QString late = deleteWorker(q);
    if (!late.isEmpty()) Msg::info(late);
}

void TF_Azg::btnPrinClick()
{
    // Printing needs at least one row.
    if (qAzg().isEmpty()) return;
    printWorkers(qAzg());
}
