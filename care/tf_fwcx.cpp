/*
 * Queries after-sale service records on top of CareQueryForm, adding a customer row with a pick
 * list, an all-customers check box and a detail or summary choice, and supplying the hooks. Typing
 * in tkh or pressing the button shows the customer list; choosing a customer keeps its sn in
 * m_khSn, shows its name and searches. Ticking the check box clears the box, hides the list and
 * searches. placeKey turns the box into the query's customer key, summaryView reads comMX, search
 * sends the query to the detail or summary search, and editCurrent opens TF_Fwcx_Modi on Q_Yhdj.
 */
#include "care/tf_fwcx.h"
#include "books/doc_kinds.h"
#include "care/query_columns.h"
#include "care/tf_fwcx_modi.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Fwcx *F_Fwcx = nullptr;

namespace {
// id, g_yjlx and kh_sn are loaded but hidden.
const CareColumn kDetail[] = {
    {"id", "id", 40, false},        {"fw_rq", "服务日期", 80, true, false, true},
    {"kh_name", "客户名称", 120},   {"g_sn", "商品编号", 80},
    {"g_name", "商品名称", 130},    {"dw_name", "单位", 40},
    {"gg_name", "规格型号", 80},    {"fw_sl", "数量", 60, true, true},
    {"fw_nr", "服务内容", 120},     {"fw_cljg", "处理结果", 120},
    {"t_ph", "生产批号", 80},       {"t_scrq", "生产日期", 80},
    {"color_name", "注册证号", 90}, {"t_mjph", "灭菌批号", 80},
    {"t_yxq", "有效期", 80},        {"g_yjlx", "g_yjlx", 40, false},
    {"az_name", "服务人员", 70},    {"a_name", "操作员", 70},
    {"kh_sn", "kh_sn", 40, false},
};
// kh_sn is loaded but hidden.
const CareColumn kSummary[] = {
    {"kh_name", "客户名称", 120, true, false, true}, {"g_sn", "商品编号", 80},    {"g_name", "商品名称", 150},
    {"yhsl", "服务数量", 80, true, true},            {"dw_name", "单位", 40},     {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 100},                 {"g_yjlx", "器械类型", 80},  {"az_name", "服务人员", 80},
    {"kh_sn", "kh_sn", 40, false},
};
} // namespace

TF_Fwcx::TF_Fwcx(QWidget *parent) : CareQueryForm(parent)
{
    setObjectName(QStringLiteral("F_Fwcx"));
    setWindowTitle(QStringLiteral("售后服务记录查询"));
    placeRow->addWidget(new QLabel(QStringLiteral("客户名称："), this));
    tkh = new QLineEdit(this);
    tkh->setObjectName(QStringLiteral("tkh"));
    placeRow->addWidget(tkh);
    btnSearchGhs = addButton(this, placeRow, "btnSearchGhs", QStringLiteral("..."));
    chkKhAll = new QCheckBox(QStringLiteral("查询全部客户"), this);
    chkKhAll->setObjectName(QStringLiteral("chkKhAll"));
    placeRow->addWidget(chkKhAll);
    comMX = new QComboBox(this);
    comMX->setObjectName(QStringLiteral("comMX"));
    comMX->addItems({QStringLiteral("明细表"), QStringLiteral("汇总表")});
    placeRow->addWidget(comMX);
    placeRow->addStretch();

    // The form's own keys keep their meaning while the list shows.
    RzPanel_Kh2 = new PartnerList(this, PartnerKind::Customer, m_khxx,
                                  {"RzPanel_Kh2", "gridKh", "btnOK2", QStringLiteral("确定"), "btnExit2", QStringLiteral("退出")});
    RzPanel_Kh2->setMinimumHeight(200);
    gridKh = RzPanel_Kh2->grid;
    btnOK2 = RzPanel_Kh2->btnOK;
    btnExit2 = RzPanel_Kh2->btnClose;
    // Goes at position 2 of the vertical layout CareQueryForm built; FormActivate hides it until
    // asked for.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, RzPanel_Kh2);

    addCareColumns(gridMx, kDetail);
    addCareColumns(gridHz, kSummary);
    comAzg->setToolTip(QStringLiteral("服务人员"));

    // textEdited fires for typing only, so the setText of a choice does not reopen the list;
    // typing "全部客户" shows the list unfiltered.
    connect(tkh, &QLineEdit::textEdited, this, [this] {
        RzPanel_Kh2->show();
        chkKhAll->setChecked(false);
        const QString t = tkh->text().trimmed();
        RzPanel_Kh2->filter(t == QStringLiteral("全部客户") ? QString() : t);
    });
    connect(btnSearchGhs, &QPushButton::clicked, this, [this] {
        RzPanel_Kh2->show();
        chkKhAll->setChecked(false);
    });
    // The sn is stored before searching so that placeKey already returns it.
    connect(RzPanel_Kh2, &PartnerList::chosen, this, [this](const QString &sn, const QString &name) {
        m_khSn = sn;
        tkh->setText(name);
        btnSearch2Click();
    });
    connect(chkKhAll, &QCheckBox::clicked, this, [this](bool on) {
        // Unticking does nothing; only ticking clears the customer and searches.
        if (!on) return;
        tkh->clear();
        RzPanel_Kh2->hide();
        btnSearch2Click();
    });
    // A view change searches again; FormActivate blocks this while it resets the choice.
    connect(comMX, &QComboBox::currentIndexChanged, this, [this](int) { btnSearch2Click(); });
}

// The customer list goes before the rows it shows.
TF_Fwcx::~TF_Fwcx() { delete RzPanel_Kh2; }

void TF_Fwcx::FormActivate()
{
    // Everything is reset with no search in between: comMX with signals blocked, and clear does
    // not fire textEdited; the single search runs last, after loadAll fills the customer list.
    resetFilters();
    {
        const QSignalBlocker block(comMX);
        comMX->setCurrentIndex(0);
    }
    tkh->clear();
    RzPanel_Kh2->hide();
    showView(false);
    RzPanel_Kh2->loadAll();
    btnSearch2Click();
}

// Index 1 is the summary view.
bool TF_Fwcx::summaryView() const { return comMX->currentIndex() == 1; }

// An empty customer box means every customer, whatever was chosen before; a
// name typed without choosing a customer (none chosen yet) finds nothing.
QString TF_Fwcx::placeKey() const { return tkh->text().trimmed().isEmpty() ? kAllPlaces : m_khSn; }

void TF_Fwcx::search(bool summary, const CareQuery &q)
{
    // Summary results go into Q_Yhhz, detail results into Q_Yhdj.
    if (summary)
        searchServiceSummary(Q_Yhhz, q);
    else
        searchServiceDetail(Q_Yhdj, q);
}

void TF_Fwcx::editCurrent()
{
    // The dialog works on Q_Yhdj, the detail dataset, at its current row.
    TF_Fwcx_Modi dlg(Q_Yhdj, this);
    dlg.showModal();
}
