#include "care/tf_fwcx.h"
#include "care/query_columns.h"
#include "care/tf_fwcx_modi.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Fwcx *F_Fwcx = nullptr;

namespace {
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

    RzPanel_Kh2 = new QFrame(this);
    RzPanel_Kh2->setObjectName(QStringLiteral("RzPanel_Kh2"));
    RzPanel_Kh2->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QVBoxLayout(RzPanel_Kh2);
    gridKh = new DataGrid(RzPanel_Kh2);
    gridKh->setObjectName(QStringLiteral("gridKh"));
    gridKh->setDataset(&m_khxx);
    gridKh->addColumn(QStringLiteral("kh_sn"), QStringLiteral("编号"), 70);
    gridKh->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160);
    gridKh->addColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70);
    gridKh->addColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 90);
    gridKh->addColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160);
    gridKh->columnsChanged();
    panel->addWidget(gridKh);
    auto *pb = new QHBoxLayout;
    pb->addStretch();
    // F2 and Esc keep their meaning for the window while the panel is shown.
    btnOK2 = addButton(RzPanel_Kh2, pb, "btnOK2", QStringLiteral("确定"));
    btnExit2 = addButton(RzPanel_Kh2, pb, "btnExit2", QStringLiteral("退出"));
    panel->addLayout(pb);
    RzPanel_Kh2->setMinimumHeight(200);
    RzPanel_Kh2->hide();
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, RzPanel_Kh2);

    addCareColumns(gridMx, kDetail);
    addCareColumns(gridHz, kSummary);
    comAzg->setToolTip(QStringLiteral("服务人员"));

    connect(tkh, &QLineEdit::textEdited, this, [this] {
        RzPanel_Kh2->show();
        chkKhAll->setChecked(false);
        const QString t = tkh->text().trimmed();
        gridKh->setFilter(t == QLatin1String("全部客户")
                              ? RowFilter()
                              : RowFilter::containsAny({QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                                                        QStringLiteral("kh_tele"), QStringLiteral("kh_address")},
                                                       t));
    });
    connect(btnSearchGhs, &QPushButton::clicked, this, [this] {
        RzPanel_Kh2->show();
        chkKhAll->setChecked(false);
    });
    connect(btnOK2, &QPushButton::clicked, this, &TF_Fwcx::btnOK2Click);
    connect(gridKh, &DataGrid::rowDoubleClicked, this, [this](int) { btnOK2Click(); });
    connect(btnExit2, &QPushButton::clicked, RzPanel_Kh2, &QWidget::hide);
    connect(chkKhAll, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) return;
        tkh->clear();
        RzPanel_Kh2->hide();
        btnSearch2Click();
    });
    connect(comMX, &QComboBox::currentIndexChanged, this, [this](int) { btnSearch2Click(); });
}

TF_Fwcx::~TF_Fwcx() { delete gridKh; }

void TF_Fwcx::FormActivate()
{
    resetFilters();
    {
        const QSignalBlocker block(comMX);
        comMX->setCurrentIndex(0);
    }
    tkh->clear();
    RzPanel_Kh2->hide();
    showView(false);
    m_khxx.setTable(QStringLiteral("jxc_khxx"));
    m_khxx.open(QStringLiteral("select k.*,t.kt_name as ktname from jxc_khxx k left join jxc_khtype t on t.kt_sn=k.kt_sn "
                               "where coalesce(k.kh_forbid,0)=0 order by k.id"));
    gridKh->setFilter(RowFilter());
    btnSearch2Click();
}

void TF_Fwcx::btnOK2Click()
{
    if (gridKh->rowCount() == 0 || m_khxx.currentRow() < 0) return;
    m_khSn = m_khxx.text(QStringLiteral("kh_sn"));
    tkh->setText(m_khxx.text(QStringLiteral("kh_name")));
    RzPanel_Kh2->hide();
    btnSearch2Click();
}

bool TF_Fwcx::summaryView() const { return comMX->currentIndex() == 1; }

// An empty customer box means every customer, whatever was chosen before.
QString TF_Fwcx::placeKey() const { return tkh->text().trimmed().isEmpty() ? kAllPlaces : m_khSn; }

void TF_Fwcx::search(bool summary, const CareQuery &q)
{
    if (summary)
        searchServiceSummary(Q_Yhhz, q);
    else
        searchServiceDetail(Q_Yhdj, q);
}

void TF_Fwcx::editCurrent()
{
    TF_Fwcx_Modi dlg(Q_Yhdj, this);
    dlg.showModal();
}
