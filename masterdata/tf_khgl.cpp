/*
 * Builds the customer list on the shared partner list form and sends its add, modify, search,
 * import and delete actions to the customer dialogs and helpers. The constructor lays out the grid
 * from a column table. Each button handler opens a modal dialog, waits for it to close, and then
 * reloads or filters the list so the grid shows what the dialog wrote.
 */
#include "masterdata/tf_khgl.h"
#include "base/text_safe.h"
#include "masterdata/tf_khgl_add.h"
#include "masterdata/tf_khgl_import.h"
#include "masterdata/tf_khgl_modi.h"
#include "masterdata/tf_khgl_search.h"
#include "ui/data_grid.h"

TF_Khgl *F_Khgl = nullptr;

namespace {
// One visible grid column: the dataset field, its UTF-8 caption and its width.
struct Col {
    const char *field, *caption;
    int width;
};
const Col kColumns[] = {
    {"kh_sn", "编号", 70},         {"kh_name", "客户名称", 160}, {"kh_lxr", "联系人", 70},
    {"kh_tele", "联系电话", 100},  {"ktname", "客户类型", 70},   {"z_name", "所属地区", 80},
    {"kh_zczh", "注册证号", 100},  {"kh_xkzh", "经营许可证号", 100}, {"kh_lwje", "我方应收金额", 100},
    {"kh_address", "联系地址", 160}, {"kh_default", "默认客户", 60}, {"kh_forbid", "禁用", 40},
    {"kh_jm", "简码", 70},         {"kh_note", "备注", 120},     {"kh_uname", "业务员", 100},
    {"ck_name", "所属仓库", 90},
};
} // namespace

TF_Khgl::TF_Khgl(QWidget *parent) : PartnerListForm(PartnerKind::Customer, parent)
{
    setObjectName(QStringLiteral("F_Khgl"));
    setWindowTitle(QStringLiteral("客户信息"));
    // Some fields get extras: kh_lwje gets a currency format with its own negative section, the
    // two flag fields show as check boxes, and both kh_sn and kh_name get a count footer, with a
    // quoted literal as kh_sn's footer format.
    for (const Col &c : kColumns) {
        GridColumn &col = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        const QString f = col.field;
        if (f == QLatin1String("kh_lwje")) col.displayFormat = QStringLiteral("￥,0.00;-￥,0.00");
        if (f == QLatin1String("kh_default") || f == QLatin1String("kh_forbid")) col.check = true;
        if (f == QLatin1String("kh_sn")) {
            col.footer = GridColumn::Summary::Count;
            col.footerFormat = QStringLiteral("'记录数'");
        }
        if (f == QLatin1String("kh_name")) col.footer = GridColumn::Summary::Count;
    }
    // These fields are added as columns but hidden, with the field name as caption.
    for (const char *hidden : {"id", "kh_usn", "kt_sn", "kt_name"})
        grid->addColumn(QLatin1String(hidden), QLatin1String(hidden)).visible = false;
    // Called once, after every column and its settings are in place.
    grid->columnsChanged();
}

void TF_Khgl::btn_AddClick()
{
    TF_Khgl_Add dlg(this);
    dlg.showModal();
    // An empty savedCode means the dialog closed without saving, so the list reloads only after a
    // real add and is positioned by the new code.
    if (!dlg.savedCode.isEmpty()) reload(dlg.savedCode);
}

void TF_Khgl::btn_ModiClick()
{
    Dataset &q = dataset();
    // With an empty grid or no current row there is no code to hand the dialog.
    if (grid->rowCount() == 0 || q.currentRow() < 0) return;
    TF_Khgl_Modi dlg(q.text(QStringLiteral("kh_sn")), this);
    dlg.showModal();
    reload(); // also after a customer found deleted meanwhile
}

void TF_Khgl::btn_SearchClick()
{
    TF_Khgl_Search dlg(this);
    // Only an accepted search applies its criteria; a cancelled one leaves the current filter as
    // it is.
    if (dlg.showModal() == QDialog::Accepted) filterData(dlg.criteria());
}

void TF_Khgl::btn_ImportClick()
{
    TF_Khgl_Import dlg(this);
    dlg.showModal();
    reload();
}

void TF_Khgl::deleteRow(const QString &code) { deletePartner(PartnerKind::Customer, code); }
