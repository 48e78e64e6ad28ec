/*
 * Supplier list on PartnerListForm. The constructor adds the kColumns grid columns plus hidden
 * ones, puts 复制客户 after the import button and adds 查看图片 to the menu. FormActivate shows or hides
 * the licence columns from sysParams.supplierLicences each time it runs. The add, change, copy and
 * import handlers run their dialogs modally, then reload the list, passing the saved code where
 * there is one. deleteRow forwards to deleteSupplier.
 */
#include "masterdata/tf_ghsgl.h"
#include "books/login_state.h"
#include "masterdata/suppliers.h"
#include "masterdata/tf_ghsgl_add.h"
#include "masterdata/tf_ghsgl_copy.h"
#include "masterdata/tf_ghsgl_import.h"
#include "masterdata/tf_ghsgl_search.h"
#include "ui/data_grid.h"
#include "ui/form_registry.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

TF_Ghsgl *F_Ghsgl = nullptr;

namespace {
// One grid column: the data field, a UTF-8 caption, the width given to addColumn, and whether
// FormActivate ties its visibility to the licence setting.
struct Col {
    const char *field, *caption;
    int width;
    bool licence; // shown only with cs_cs025
};
// The order of this table is the grid's column order; FormActivate walks it again for the licence
// flags.
const Col kColumns[] = {
    {"ghs_sn", "编号", 70, false},          {"ghs_name", "供货商名称", 160, false},
    {"ghs_lxr", "联系人", 70, false},       {"ghs_tele", "联系电话", 100, false},
    {"gt_name", "供货商类型", 80, false},   {"z_name", "所属地区", 80, false},
    {"ghs_lwje", "我方应付金额", 100, false}, {"ghs_address", "联系地址", 160, false},
    {"ghs_default", "默认供货商", 60, false}, {"ghs_forbid", "禁用", 40, false},
    {"ghs_jm", "简码", 70, false},          {"ghs_note", "备注", 120, false},
    {"ck_name", "所属仓库", 90, false},     {"ghs_fr", "法人", 70, false},
    {"ghs_zczj", "注册资金", 70, false},    {"ghs_http", "企业网址", 100, false},
    {"ghs_khh", "开户行", 100, false},      {"ghs_yhzh", "银行账号", 120, false},
    {"ghs_yyzzh", "统一社会信用代码", 130, false}, {"ghs_xkzh", "许可证号", 100, true},
    {"ghs_zczh", "注册证号", 100, true},    {"ghs_gsp", "GSP证号", 100, true},
    {"ghs_gmp", "GMP证号", 100, true},      {"ghs_wtsh", "委托书号", 100, false},
    {"ghs_zlbzxy", "质量保证协议号", 110, false}, {"ghs_zlrzqk", "质量认证情况", 100, true},
    {"ghs_frno", "法人身份证", 120, true},  {"ghs_ypjyxkz", "药品经营许可证", 110, true},
    {"ghs_spjyxkz", "食品经营许可证", 110, true}, {"ghs_ylqxxkz", "医疗器械许可证", 110, false},
    {"ghs_elbapz", "二类备案凭证", 100, false}, {"ghs_wtr", "委托人姓名", 80, false},
    {"ghs_wtrno", "委托人身份证号", 120, false}, {"ghs_shr", "审核人", 70, true},
    {"ghs_jyfw", "经营范围", 160, false},
};
} // namespace

TF_Ghsgl::TF_Ghsgl(QWidget *parent) : PartnerListForm(PartnerKind::Supplier, parent)
{
    setObjectName(QStringLiteral("F_Ghsgl"));
    setWindowTitle(QStringLiteral("供货商信息"));
    for (const Col &c : kColumns) {
        GridColumn &col = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        const QString f = col.field;
        // Two format sections separated by ';': the first for positive amounts, the second, with a
        // leading minus, for negative ones.
        if (f == QLatin1String("ghs_lwje")) col.displayFormat = QStringLiteral("￥,0.00;-￥,0.00");
        if (f == QLatin1String("ghs_default") || f == QLatin1String("ghs_forbid")) col.check = true;
        // The code column's footer counts rows under the literal caption 记录数; the name column's
        // footer also counts, with no footer format.
        if (f == QLatin1String("ghs_sn")) {
            col.footer = GridColumn::Summary::Count;
            col.footerFormat = QStringLiteral("'记录数'");
        }
        if (f == QLatin1String("ghs_name")) col.footer = GridColumn::Summary::Count;
    }
    // Hidden columns keep id, the dates and the other fields in the rows without showing them;
    // each uses its field name as its caption.
    for (const char *hidden : {"id", "ghs_yyrq", "ghs_zlrq", "ghs_xkrq", "ghs_gsprq", "ghs_gmprq", "ghs_wtrq", "ghs_qyxz", "ghs_jy"})
        grid->addColumn(QLatin1String(hidden), QLatin1String(hidden)).visible = false;
    grid->columnsChanged();

    // Copying customers sits beside 导入 (the toolbar is the list's first row).
    auto *bar = static_cast<QBoxLayout *>(static_cast<QBoxLayout *>(layout())->itemAt(0)->layout());
    // The casts assume the form's layout is a box layout whose first item holds btn_Import; the
    // copy button is inserted at btn_Import's index plus one.
    btn_Copy = new QPushButton(QStringLiteral("复制客户"), this);
    btn_Copy->setObjectName(QStringLiteral("btn_Copy"));
    bar->insertWidget(bar->indexOf(btn_Import) + 1, btn_Copy);
    connect(btn_Copy, &QPushButton::clicked, this, &TF_Ghsgl::btn_CopyClick);

    actPic = new QAction(QStringLiteral("查看图片(&P)"), this);
    actPic->setObjectName(QStringLiteral("actPic"));
    // insertAction puts 查看图片 just before actJm in the menu.
    menu->insertAction(actJm, actPic);
    connect(actPic, &QAction::triggered, this, &TF_Ghsgl::btnRPicClick);
}

void TF_Ghsgl::FormActivate()
{
    PartnerListForm::FormActivate();
    // The setting is read on every activation, so a change to it shows the next time the list is
    // activated.
    const bool licences = sysParams.supplierLicences;
    for (const Col &c : kColumns)
        if (c.licence) grid->setColumnVisible(QLatin1String(c.field), licences);
}

void TF_Ghsgl::btn_AddClick()
{
    TF_Ghsgl_Add dlg({}, this);
    dlg.showModal();
    // If the dialog was closed unsaved, there is no reload and no photo form.
    if (dlg.savedCode.isEmpty()) return;
    reload(dlg.savedCode);
    // The photo capture form opens only after a saved add with 保存后设置图片 ticked.
    if (dlg.photosWanted) openForm(QStringLiteral("TF_Cgjh_Pic"), this, supplierPhotoKey(dlg.savedCode));
}

void TF_Ghsgl::btn_ModiClick()
{
    Dataset &q = dataset();
    // With no rows or no current row, no dialog opens.
    if (grid->rowCount() == 0 || q.currentRow() < 0) return;
    TF_Ghsgl_Add dlg(q.text(QStringLiteral("ghs_sn")), this);
    dlg.showModal();
    // The reload runs whether or not anything was saved, with no code passed.
    reload();
}

void TF_Ghsgl::btn_SearchClick()
{
    TF_Ghsgl_Search dlg(this);
    // Only an accepted search applies its criteria; a cancel leaves the current filter as it is.
    if (dlg.showModal() == QDialog::Accepted) filterData(dlg.criteria());
}

void TF_Ghsgl::btn_ImportClick()
{
    TF_Ghsgl_Import dlg(this);
    dlg.showModal();
    reload();
}

void TF_Ghsgl::btn_CopyClick()
{
    TF_Ghsgl_Copy dlg(this);
    dlg.showModal();
    // The reload runs even when nothing was copied, in which case savedCode is empty.
    reload(dlg.savedCode);
}

void TF_Ghsgl::btnRPicClick()
{
    Dataset &q = dataset();
    if (grid->rowCount() == 0 || q.currentRow() < 0) return;
    // The viewer gets the photo key built from the current row's code.
    openForm(QStringLiteral("TF_Cgjh_PicView"), this, supplierPhotoKey(q.text(QStringLiteral("ghs_sn"))));
}

void TF_Ghsgl::deleteRow(const QString &code) { deleteSupplier(code); }
