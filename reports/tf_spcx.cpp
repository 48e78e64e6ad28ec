/*
 * Finds stock movements by a text matched against document number, batch number, expiry, product
 * code and product name, highest id first. The constructor builds one page over Q_Spbzq with a key
 * box, and the search button reaches query() through the page's search hook. activate() only
 * clears the box. query() builds its statement from a fixed select, the conditions keyCondition
 * appends for the five fields, and an ordering on id.
 */
#include "reports/tf_spcx.h"
#include "ui/data_grid.h"

#include <QLineEdit>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// The hidden columns stay in the rows (a stored layout may show them); the
// amounts too, hidden for every operator.
const QueryColumn kTraceCols[] = {
    {"gl_kdrq", "开单日期", 130, F::Text, S::Count, "记录数："},
    {"gl_djh", "单据号", 110},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 160},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"t_scrq", "生产日期", 90},
    {"t_ph", "生产批号", 100},
    {"t_yxq", "有效期", 90},
    {"t_mjph", "灭菌批号", 100},
    {"gl_sl", "数量", 80, F::Quantity, S::Sum},
    {"ck_name", "仓库", 90},
    {"ghs_name", "单位名称", 140},
    {"id", "id", 40, F::Text, S::None, nullptr, R::Always, true},
    {"gl_flag", "gl_flag", 40, F::Text, S::None, nullptr, R::Always, true},
    {"color_name", "注册证号", 110, F::Text, S::None, nullptr, R::Always, false, true},
    {"gl_dj", "单价", 80, F::Amount, S::None, nullptr, R::Always, false, true},
    {"gl_je", "金额", 90, F::Amount, S::Sum, nullptr, R::Always, false, true},
    {"gl_tax", "税率", 60, F::Rate, S::None, nullptr, R::Always, false, true},
    {"gl_taxdj", "含税单价", 80, F::Amount, S::None, nullptr, R::Always, false, true},
    {"gl_taxje", "税额", 80, F::Amount, S::Sum, nullptr, R::Always, false, true},
    {"gl_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::Always, false, true},
    {"gc_name", "商品类别", 90, F::Text, S::None, nullptr, R::Always, false, true},
    {"gl_djh2", "原始单号", 100, F::Text, S::None, nullptr, R::Always, false, true},
    {"u_name", "经办人", 70, F::Text, S::None, nullptr, R::Always, false, true},
    {"gl_checker", "审核人", 70, F::Text, S::None, nullptr, R::Always, false, true},
    {"gl_chkrq", "审核日期", 90, F::Text, S::None, nullptr, R::Always, false, true},
};
} // namespace

TF_Spcx::TF_Spcx(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Spcx"));
    setWindowTitle(QStringLiteral("商品批号查询"));
    resize(1100, 600);
    Page &p = addPage("cxTab1", QStringLiteral("商品批号查询"), "cxGrid1", Q_Spbzq, kTraceCols);
    cxGrid1 = p.grid;
    tkey = addKeyBox(p, "tkey", QStringLiteral("商品名称编号/单据号/生产批号/有效期："));
    p.filters->addStretch();
    p.search = [this] { query(); };
    btnSearch = addPageButton(p, "btnSearch", QStringLiteral("查询(F2)"), [this] { searchShown(); });
    btn_Export = addPageButton(p, "btn_Export", QStringLiteral("导出"), [this] { exportGrid(cxGrid1, false); });
    btn_Exit = addPageButton(p, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });
}

// Each activation clears the key box.
void TF_Spcx::activate() { tkey->clear(); }

void TF_Spcx::query()
{
    // An empty box leaves the grid as it is.
    if (tkey->text().trimmed().isEmpty()) return;
    // The constant condition gives keyCondition a where clause to append its conditions to.
    QString sql = QStringLiteral("select * from jxc_goodslist where 1=1");
    Params params;
    // The box's text goes untrimmed to keyCondition, while the emptiness test above uses the
    // trimmed text.
    keyCondition(tkey->text(),
                 {QStringLiteral("gl_djh"), QStringLiteral("t_ph"), QStringLiteral("t_yxq"), QStringLiteral("g_sn"),
                  QStringLiteral("g_name")},
                 sql, params);
    // The ordering is appended after the key conditions, so rows come highest id first.
    Q_Spbzq.open(sql + QStringLiteral(" order by id desc"), params);
}
