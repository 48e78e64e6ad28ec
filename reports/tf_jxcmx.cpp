/*
 * Lists the stock-ledger rows of a period with the document behind each row, the stock before, the
 * movement in or out, and the stock after. LedgerQueryForm supplies the page, its filters and the
 * rows dataset, and this form adds two checks, document preview and cancelling a document's audit.
 * btnSearch1Click() chooses between the opening-entry statement and the movement statement by the
 * first check. The zero check is read, and shown, only in the opening-entry view. setProduct()
 * narrows the search to one product code before the form is shown, and activate() keeps that
 * product's caption unless resetFilters() reports false.
 */
#include "reports/tf_jxcmx.h"
#include "base/refusal.h"
#include "books/ledger_reports.h"
#include "books/login_state.h"
#include "engine/un_check.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/query_form/stored_preview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

// Defined here and declared extern in the header.
TF_Jxcmx *F_Jxcmx = nullptr;

namespace {

const char *const kInfo = "商品信息";
// Incoming price and amount need PurchasePrice and outgoing ones SalesPrice; only the movement
// quantities and amounts carry sum footers, while the before and after stock columns have none.
const QueryColumn kCols[] = {
    {"id", "id", 40, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, true},
    {"gl_flag", "gl_flag", 40, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, true},
    {"gl_djh", "单据号", 110, ColFormat::Text, ColFooter::Count, "记录数：", ColRight::Always, false, false, kInfo},
    {"gl_kdrq", "开单日期", 130, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, kInfo},
    {"g_sn", "商品编号", 90, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, kInfo},
    {"gc_name", "商品类别", 80, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, kInfo},
    {"g_name", "商品名称", 140, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, kInfo},
    {"dw_name", "单位", 50, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, kInfo},
    {"gg_name", "规格型号", 90, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, kInfo},
    {"color_name", "注册证号", 90, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, true, kInfo},
    {"g_sccs", "生产厂商", 90, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, true, kInfo},
    {"ghs_name", "相关单位", 110, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, kInfo},
    {"ck_name", "仓库", 80, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, kInfo},
    {"dnote", "单据类型", 90, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, kInfo},
    {"gl_sqsl", "数量", 70, ColFormat::Quantity, ColFooter::None, nullptr, ColRight::Always, false, false, "上期"},
    {"gl_sqje", "成本", 80, ColFormat::Amount, ColFooter::None, nullptr, ColRight::PurchasePrice, false, false, "上期"},
    {"rkdj", "单价", 70, ColFormat::Amount, ColFooter::None, nullptr, ColRight::PurchasePrice, false, false, "入库"},
    {"rksl", "数量", 70, ColFormat::Quantity, ColFooter::Sum, nullptr, ColRight::Always, false, false, "入库"},
    {"rkje", "金额", 80, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::PurchasePrice, false, false, "入库"},
    {"ckdj", "单价", 70, ColFormat::Amount, ColFooter::None, nullptr, ColRight::SalesPrice, false, false, "出库"},
    {"cksl", "数量", 70, ColFormat::Quantity, ColFooter::Sum, nullptr, ColRight::Always, false, false, "出库"},
    {"ckje", "金额", 80, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::SalesPrice, false, false, "出库"},
    {"gl_kc", "数量", 70, ColFormat::Quantity, ColFooter::None, nullptr, ColRight::Always, false, false, "结存"},
    {"gl_pjjj", "单价", 70, ColFormat::Amount, ColFooter::None, nullptr, ColRight::PurchasePrice, false, false, "结存"},
    {"gl_kczje", "成本额", 80, ColFormat::Amount, ColFooter::None, nullptr, ColRight::PurchasePrice, false, false, "结存"},
    {"gl_checker", "审核人", 70, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, "其他信息"},
    {"gl_chkrq", "审核日期", 90, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, "其他信息"},
    {"a_name", "操作员", 70, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, "其他信息"},
    {"gl_note", "备注", 120, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, "其他信息"},
};

} // namespace

TF_Jxcmx::TF_Jxcmx(QWidget *parent)
    : LedgerQueryForm(QStringLiteral("进销存明细"), QStringLiteral("Q_Jxcmx"), "cxGrid1", kCols, std::size(kCols), parent)
{
    setObjectName(QStringLiteral("F_Jxcmx"));
    Page &p = page(0);
    chkQcjz = addCheck("chkQcjz", QStringLiteral("查看期初建账信息"));
    chkZero = addCheck("chkZero", QStringLiteral("数量为0不显示"));
    p.filters->addStretch();
    // Either check reruns the search, and the zero check is made visible only while the
    // opening-entry check is ticked, the one case in which btnSearch1Click reads it.
    for (QCheckBox *c : {chkQcjz, chkZero})
        connect(c, &QCheckBox::clicked, this, [this] {
            chkZero->setVisible(chkQcjz->isChecked());
            search(0);
        });

    btnSearch1 = addPageButton(p, "btnSearch1", QStringLiteral("查询(F2)"), [this] { search(0); });
    btnChakan2 = addPageButton(p, "btnChakan2", QStringLiteral("查看单据"), [this] { btnChakan2Click(); });
    btn_UnChk = addPageButton(p, "btn_UnChk", QStringLiteral("取消审核"), [this] { btn_UnChkClick(); });
    btn_Prin = addPageButton(p, "btn_Prin", QStringLiteral("打印"), [this] {
        printPage(QStringLiteral("jxctjmxb.fr3"), QStringLiteral("jxctjmxb"));
    });
    btn_Export = addPageButton(p, "btn_Export", QStringLiteral("导出"), [this, &p] { exportGrid(p.grid, false); });
    btn_Exit = addPageButton(p, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });
    // A double click previews as the button does, and only while it may.
    connect(p.grid, &DataGrid::rowDoubleClicked, this, [this] {
        if (btnChakan2->isEnabled()) btnChakan2Click();
    });
    p.search = [this] { btnSearch1Click(); };
}

void TF_Jxcmx::setProduct(const QString &gSn, const QString &gName)
{
    // The caption becomes 商品库存明细表( followed by the product name and a closing bracket.
    setProductKey(gSn);
    setWindowTitle(QStringLiteral("商品库存明细表(") + gName + QLatin1Char(')'));
}

void TF_Jxcmx::activate()
{
    // Each activation starts in the movement view with the zero check hidden.
    chkZero->hide();
    chkQcjz->setChecked(false);
    // When resetFilters() returns false the caption goes back to the plain title; otherwise a
    // caption set by setProduct() stays.
    if (!resetFilters()) setWindowTitle(QStringLiteral("进销存明细"));
    // Previewing and printing both need both price rights, and the double click follows the
    // preview button's enabled state.
    btnChakan2->setEnabled(showJj && showSj);
    btn_Prin->setEnabled(showJj && showSj);
}

void TF_Jxcmx::btnSearch1Click()
{
    const LedgerFilter f = ledgerFilter();
    // chkZero is passed only to the opening-entry statement; stockMovesSql takes the filter alone.
    const BoundSql b = chkQcjz->isChecked() ? openingEntriesSql(f, chkZero->isChecked()) : stockMovesSql(f);
    Q_Jxcmx.open(b.sql, b.params);
}

void TF_Jxcmx::btnChakan2Click()
{
    // Nothing is previewed without rows and a current row.
    if (Q_Jxcmx.isEmpty() || Q_Jxcmx.currentRow() < 0) return;
    previewStoredDocument(Q_Jxcmx.text(QStringLiteral("gl_djh")), this);
}

void TF_Jxcmx::btn_UnChkClick()
{
    if (Q_Jxcmx.isEmpty() || Q_Jxcmx.currentRow() < 0) return;
    Msg::BoxPrompter ask;
    try {
        // unCheckDoc gets the current row's document number, and an empty optional leaves the list
        // as it is.
        const std::optional<UnCheckResult> r = unCheckDoc(Q_Jxcmx.text(QStringLiteral("gl_djh")), ask);
        // Only a Cancelled result refreshes the rows, so the list shows that document's rows as
        // they now stand; other results leave the grid untouched.
        if (r && *r == UnCheckResult::Cancelled) Q_Jxcmx.refresh();
    } catch (const Refusal &e) {
        // A Refusal thrown while cancelling is shown to the user instead of escaping the click
        // handler.
        Msg::refused(e);
    }
}
