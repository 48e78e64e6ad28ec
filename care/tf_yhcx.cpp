/*
 * Builds the maintenance record query window on CareQueryForm. It adds a warehouse box and a
 * choice between the detail and summary views, and each grid gets its own column table. Changing
 * the warehouse, the worker or the view reruns the search, except while m_loading is set during
 * FormActivate. Detail rows go to Q_Yhdj, which the correction dialog edits and FormClose closes.
 * Summary rows go to Q_Yhhz.
 */
#include "care/tf_yhcx.h"
#include "care/care_records.h"
#include "care/query_columns.h"
#include "care/tf_yhjl_modi.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

TF_Yhcx *F_Yhcx = nullptr;

namespace {
// Each entry gives the field, caption and width, then flags. Entries marked false in the fourth
// place, such as id, ck_sn and g_yjlx, are used in the detail grid without being shown.
const CareColumn kDetail[] = {
    {"id", "id", 40, false},          {"yh_rq", "养护日期", 80, true, false, true},
    {"g_sn", "商品编号", 80},         {"g_name", "商品名称", 130},
    {"dw_name", "单位", 40},          {"gg_name", "规格型号", 80},
    {"color_name", "注册证号", 90},   {"yh_sl", "养护数量", 70, true, true},
    {"yh_wgzl", "外观质量", 90},      {"yh_wd", "温度", 50},
    {"yh_sd", "湿度", 50},            {"yh_csjg", "测试结果", 120},
    {"ck_sn", "ck_sn", 40, false},    {"t_ph", "生产批号", 80},
    {"t_scrq", "生产日期", 80},       {"t_mjph", "灭菌批号", 80},
    {"t_yxq", "有效期", 80},          {"g_yjlx", "g_yjlx", 40, false},
    {"ck_name", "仓库", 80},          {"az_name", "养护员", 70},
    {"a_name", "操作员", 70},
};
// In the summary, g_yjlx is shown under the caption 器械类型 and yhsl holds the quantity.
const CareColumn kSummary[] = {
    {"g_sn", "商品编号", 80, true, false, true}, {"g_name", "商品名称", 150}, {"ck_sn", "ck_sn", 40, false},
    {"yhsl", "养护数量", 80, true, true},       {"dw_name", "单位", 40},      {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 100},             {"g_yjlx", "器械类型", 80},   {"ck_name", "所在仓库", 90},
    {"az_name", "养护员", 80},
};
} // namespace

TF_Yhcx::TF_Yhcx(QWidget *parent) : CareQueryForm(parent)
{
    setObjectName(QStringLiteral("F_Yhcx"));
    setWindowTitle(QStringLiteral("医疗器械养护记录查询"));
    placeRow->addWidget(new QLabel(QStringLiteral("仓库："), this));
    comCk = new KeyedCombo(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    placeRow->addWidget(comCk);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rHzb->setObjectName(QStringLiteral("rHzb"));
    rMxb->setChecked(true);
    placeRow->addWidget(rMxb);
    placeRow->addWidget(rHzb);
    placeRow->addStretch();
    addCareColumns(gridMx, kDetail);
    addCareColumns(gridHz, kSummary);
    // The guard keeps the boxes from searching while FormActivate is refilling them, since
    // clearing and filling a combo changes its current index.
    auto searchUnlessLoading = [this] {
        if (!m_loading) btnSearch2Click();
    };
    connect(comCk, &QComboBox::currentIndexChanged, this, searchUnlessLoading);
    connect(comAzg, &QComboBox::currentIndexChanged, this, searchUnlessLoading);
    // Switching views toggles both radio buttons, one off and one on. Only the one turning on
    // searches, so a switch runs one search and not two.
    connect(rMxb, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_loading) btnSearch2Click();
    });
    connect(rHzb, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_loading) btnSearch2Click();
    });
}

void TF_Yhcx::FormActivate()
{
    // Set before anything is reset, so none of the changes below starts its own search. The single
    // search comes at the end.
    m_loading = true;
    resetFilters();
    rMxb->setChecked(true);
    showView(false);
    comCk->clear();
    const ResultSet rs = careWarehouses();
    // A bound user is one with csCgyh equal to "1" who is not in the admin role. For that user
    // "所有仓库" goes last, so the fallback to index 0 picks a real warehouse. Every other user gets
    // "所有仓库" first and falls back to all warehouses.
    const bool bound = csCgyh == QLatin1String("1") && roleSn != kAdminRole;
    if (!bound) comCk->addKeyed(QStringLiteral("所有仓库"), kAllPlaces);
    for (int r = 0; r < rs.rowCount(); ++r) comCk->addKeyed(rs.text(r, 0), rs.text(r, 1));
    if (bound) comCk->addKeyed(QStringLiteral("所有仓库"), kAllPlaces);
    // The default warehouse is chosen by its name. If it is not found, the first item is used, and
    // an empty list selects nothing.
    if (!comCk->selectText(defaultCkName()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    btnSearch2Click();
    m_loading = false;
}

// Only the detail dataset is closed here.
void TF_Yhcx::FormClose() { Q_Yhdj.close(); }

bool TF_Yhcx::summaryView() const { return rHzb->isChecked(); }

// An empty key, as when nothing is selected, is read as all warehouses.
QString TF_Yhcx::placeKey() const { return comCk->currentKey().isEmpty() ? kAllPlaces : comCk->currentKey(); }

void TF_Yhcx::search(bool summary, const CareQuery &q)
{
    if (summary)
        searchMaintenanceSummary(Q_Yhhz, q);
    else
        searchMaintenanceDetail(Q_Yhdj, q);
}

void TF_Yhcx::editCurrent()
{
    // The dialog edits the current row of the detail dataset, so it must be opened only from the
    // detail view.
    TF_Yhjl_Modi dlg(Q_Yhdj, this);
    dlg.showModal();
}
