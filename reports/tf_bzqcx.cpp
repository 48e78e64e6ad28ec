/*
 * Lists batches in stock that expire within a typed number of days, optionally narrowed to one
 * warehouse and a product name or code. The constructor builds one page over Q_Spbzq with a
 * warehouse list, a key box and a digits-only days box, and the search button reaches query()
 * through the page's search hook. activate() restores the defaults each time the form is shown.
 * query() turns the filters into a statement from batchExpirySelect and opens it, and the print
 * button hands the grid and the current filters to printList.
 */
#include "reports/tf_bzqcx.h"
#include "base/clock.h"
#include "base/text_safe.h"
#include "books/batch_expiry.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// Footers: g_sn shows the caption 记录数：, g_name counts the rows and t_sl sums the stock quantity.
const QueryColumn kExpiryCols[] = {
    {"id", "id", 40, F::Text, S::None, nullptr, R::Always, true},
    {"g_sn", "商品编号", 90, F::Text, S::Caption, "记录数："},
    {"g_name", "商品名称", 160, F::Text, S::Count},
    {"dw_name", "单位", 50},
    {"gg_name", "商品规格", 90},
    {"t_ph", "产品批号", 100},
    {"t_scrq", "生产日期", 90},
    {"t_yxq", "有效期至", 90},
    {"t_mjph", "灭菌批号", 100},
    {"g_sccs", "生产厂商", 130},
    {"t_jhrq", "进货日期", 90, F::Text, S::None, nullptr, R::Always, true},
    {"t_sl", "库存数量", 80, F::Quantity, S::Sum},
    {"ck_name", "所在仓库", 90},
    {"ck_sn", "ck_sn", 60, F::Text, S::None, nullptr, R::Always, true},
};
} // namespace

TF_Bzqcx::TF_Bzqcx(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Bzqcx"));
    setWindowTitle(QStringLiteral("商品过期查询"));
    resize(1000, 600);
    Page &p = addPage("cxTab1", QStringLiteral("商品过期查询"), "cxGrid1", Q_Spbzq, kExpiryCols);
    cxGrid1 = p.grid;
    comCk = addWarehouseList(p, "comCk", AllWarehouses::UnlessBound, QStringLiteral("仓库："));
    tkey = addKeyBox(p, "tkey", QStringLiteral("商品名称/编号："));
    disconnect(tkey, &QLineEdit::returnPressed, this, nullptr); // Enter does nothing there
    p.filters->addWidget(new QLabel(QStringLiteral("查询还有"), p.widget));
    tts = lineEdit(p.widget, "tts");
    // Only digits can be typed, so the one way toInt can fail in query() is a number too large for
    // an int.
    tts->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), tts));
    tts->setMaximumWidth(60);
    p.filters->addWidget(tts);
    p.filters->addWidget(new QLabel(QStringLiteral("天后过期的商品"), p.widget));
    p.filters->addStretch();
    p.search = [this] { query(); };
    btnSearch = addPageButton(p, "btnSearch", QStringLiteral("查询(F2)"), [this] { searchShown(); });
    btn_Prin = addPageButton(p, "btn_Prin", QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = addPageButton(p, "btn_Export", QStringLiteral("导出"), [this] { exportGrid(cxGrid1, false); });
    btn_Exit = addPageButton(p, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });
}

void TF_Bzqcx::activate()
{
    // The list is refilled on every activation, so warehouses added since the form was created
    // appear in it.
    fillWarehouses(*comCk, AllWarehouses::UnlessBound);
    comCk->setCurrentIndex(0);
    tts->setText(QStringLiteral("60"));
    tkey->clear();
}

void TF_Bzqcx::query()
{
    const QString typed = tts->text().trimmed();
    bool ok = true;
    // An empty box counts as one day; a digit string past the int range, such as 99999999999,
    // leaves ok false.
    const int days = typed.isEmpty() ? 1 : typed.toInt(&ok);
    // A horizon that batchExpiryHorizon cannot turn into a valid date is refused with the same
    // message as an unreadable number, and nothing is opened.
    if (!ok || !batchExpiryHorizon(days, sysToday()).isValid()) {
        Msg::info(QStringLiteral("天数太大，请输入较小的天数！"));
        return;
    }
    // The key text is trimmed and passed through sqlSafe before it reaches the statement builder,
    // and the warehouse goes by its key.
    const BatchExpirySelect s = batchExpirySelect(comCk->currentKey(), sqlSafe(tkey->text().trimmed()), days, sysToday());
    Q_Spbzq.open(s.sql, s.params);
}

void TF_Bzqcx::btn_PrinClick()
{
    ListPrint p;
    p.templateFile = QStringLiteral("bzqcx.fr3");
    p.datasets = {{QStringLiteral("frxDBDataset1"), cxGrid1}};
    // The title is built from the box's text as typed, not from the number of days that query()
    // used.
    p.title = QStringLiteral("查询还有") + tts->text().trimmed() + QStringLiteral("天过期的商品");
    p.ckName = comCk->currentText();
    printList(p);
}
