/*
 * Copy-customer dialog. FormActivate loads customers from jxc_khxx, with their type names, into a
 * dataset of its own and applies the search text. The search then filters on short code, name,
 * contact and phone each time it changes. 确定 or a double click copies the current customer through
 * copyCustomerToSupplier and accepts with the new code. With no current row the dialog just
 * rejects. FormClose closes the dataset.
 */
#include "masterdata/tf_ghsgl_copy.h"
#include "books/combos.h"
#include "masterdata/suppliers.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The copy's own view of the customers (the lists' Q_Khxx keeps its statement).
Dataset &qCustomers() { return dmSet(QStringLiteral("Q_KhxxCopy")); }
} // namespace

TF_Ghsgl_Copy::TF_Ghsgl_Copy(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Ghsgl_Copy"));
    setWindowTitle(QStringLiteral("复制客户资料到供货商信息"));
    resize(760, 460);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入客户信息查找："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    top->addWidget(tkey, 1);
    lay->addLayout(top);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qCustomers());
    grid->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160);
    grid->addColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70);
    grid->addColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100);
    grid->addColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160);
    grid->addColumn(QStringLiteral("ktname"), QStringLiteral("客户类型"), 80);
    grid->addColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 80);
    for (const char *hidden : {"id", "kh_sn", "kh_jm", "kh_note", "kh_lwje", "kh_default", "kh_pl", "kh_forbid"})
        grid->addColumn(QLatin1String(hidden), QLatin1String(hidden)).visible = false;
    grid->columnsChanged();
    lay->addWidget(grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, buttons, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Ghsgl_Copy::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(tkey, &QLineEdit::textChanged, this, &TF_Ghsgl_Copy::tkeyChange);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnOKClick(); });
}

void TF_Ghsgl_Copy::FormActivate()
{
    QString sql = QStringLiteral("select a.*,b.kt_name as ktname from jxc_khxx a left join jxc_khtype b on a.kt_sn=b.kt_sn ");
    Params p;
    // The where part is either the warehouse clause with its parameter or kh_forbid=0, never both.
    if (warehouseRestricted()) {
        sql += QStringLiteral("where ") + warehouseClause(QStringLiteral("a.ck_sn"));
        p << warehouseClauseParam();
    } else {
        sql += QStringLiteral("where a.kh_forbid=0");
    }
    qCustomers().setTable(QStringLiteral("jxc_khxx"));
    // Rows come in id order; tkeyChange then applies the current search text to the freshly opened
    // rows.
    qCustomers().open(sql + QStringLiteral(" order by a.id"), p);
    tkeyChange();
}

void TF_Ghsgl_Copy::FormClose() { qCustomers().close(); }

void TF_Ghsgl_Copy::tkeyChange()
{
    // The typed text is trimmed, and a row matches when any of the four fields contains it.
    grid->setFilter(RowFilter::containsAny({QStringLiteral("kh_jm"), QStringLiteral("kh_name"), QStringLiteral("kh_lxr"),
                                            QStringLiteral("kh_tele")},
                                           tkey->text().trimmed()));
}

void TF_Ghsgl_Copy::btnOKClick()
{
    Dataset &q = qCustomers();
    // With nothing to copy, the dialog closes as cancelled and savedCode stays empty.
    if (grid->rowCount() == 0 || q.currentRow() < 0) {
        reject();
        return;
    }
    try {
        // The customer is passed by its row id from the dataset.
        savedCode = copyCustomerToSupplier(q.idAt(q.currentRow()));
    } catch (const Refusal &r) {
        Msg::refused(r);
        // When the refusal is kRowGone, the customers are reloaded to match the stored data. The
        // dialog stays open after any refusal.
        if (r.text() == kRowGone) FormActivate(); // the customers as stored now
        return;
    }
    accept();
}
