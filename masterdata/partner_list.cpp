/*
 * Builds the list window for customers or for suppliers, chosen by the PartnerKind given at
 * construction, over one named shared dataset shown in a DataGrid. Rows are narrowed in the grid
 * either by the key box (any of six key fields contains the text) or by the six search criteria
 * (all non-empty ones must match). The disable, delete and short code actions each call a write
 * function from partners.cpp, show any Refusal it throws, and then call reload() whatever
 * happened. Adding, modifying, searching, importing, the deletion itself and the report template
 * are left to the concrete customer or supplier form.
 */
#include "masterdata/partner_list.h"
#include "base/workbook/workbook.h"
#include "base/text_safe.h"
#include "books/login_state.h"
#include "masterdata/tf_ghsgl_jm.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

PartnerListForm::PartnerListForm(PartnerKind kind, QWidget *parent) : HvForm(parent), m_kind(kind)
{
    // Picks the customer or supplier wording for the labels below; the widgets themselves are the
    // same for both kinds.
    const bool customer = kind == PartnerKind::Customer;
    resize(960, 560);
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Writes each new button into its member pointer through the reference, so every btn_ member
    // is set before the connect calls further down use it.
    auto button = [this, bar](QPushButton *&b, const char *name, const QString &text) { b = addButton(this, bar, name, text); };
    button(btn_Add, "btn_Add", QStringLiteral("增加"));
    button(btn_Modi, "btn_Modi", QStringLiteral("修改"));
    button(btn_Dele, "btn_Dele", QStringLiteral("删除"));
    button(btn_Search, "btn_Search", QStringLiteral("查找"));
    button(btn_Prin, "btn_Prin", QStringLiteral("打印"));
    button(btn_Export, "btn_Export", QStringLiteral("导出"));
    button(btn_Import, "btn_Import", QStringLiteral("导入"));
    button(btn_Exit, "btn_Exit", QStringLiteral("退出"));
    bar->addStretch();
    lay->addLayout(bar);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(customer ? QStringLiteral("请输入客户的相关信息进行查询：")
                                          : QStringLiteral("请输入供货商的相关信息进行查询："),
                                 this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    keyRow->addWidget(tkey, 1);
    btnSearch2 = addButton(this, keyRow, "btnSearch2", QStringLiteral("查询(F2)"));
    auto *note = new QLabel(customer ? QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)")
                                     : QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)"),
                            this);
    note->setStyleSheet(QStringLiteral("color: red"));
    keyRow->addWidget(note);
    lay->addLayout(keyRow);

    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("cxGridView"));
    // The grid reads the dataset owned by dmSet, not a copy, so reopening it in FormActivate or
    // reload() changes what the grid shows.
    grid->setDataset(&dataset());
    lay->addWidget(grid, 1);

    menu = grid->popupMenu();
    // Stores each menu action in its member pointer the same way as the buttons, names it, and
    // ties its trigger to the given slot lambda.
    auto action = [this](QAction *&a, const char *name, const QString &text, auto slot) {
        a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    action(actAdd, "actAdd", QStringLiteral("增加(&S)"), [this] { btn_AddClick(); });
    action(actModi, "actModi", QStringLiteral("修改(&T)"), [this] { btn_ModiClick(); });
    action(actDele, "actDele", QStringLiteral("删除(&U)"), [this] { btn_DeleClick(); });
    action(actForbid, "actForbid", QStringLiteral("禁用(&V)"), [this] { btnRForbidClick(); });
    // Made checkable so that a click flips the check mark before btnRForbidClick reads it with
    // isChecked().
    actForbid->setCheckable(true);
    menu->addSeparator();
    action(actJm, "actJm", QStringLiteral("修改简码(&W)"), [this] { btnRJmClick(); });
    menu->addSeparator();
    action(actSearch, "actSearch", QStringLiteral("查找(&X)"), [this] { btn_SearchClick(); });
    action(actAll, "actAll", QStringLiteral("全部(&Y)"), [this] { btn_AllClick(); });
    action(actPrin, "actPrin", QStringLiteral("打印(&Z)"), [this] { btn_PrinClick(); });
    const QString forbid = partnerSide(kind).col("forbid");
    // Before the menu opens, the check mark is set from the current row's forbid flag, so a click
    // writes the opposite of the stored value; with no current row the mark keeps whatever it last
    // showed.
    connect(grid, &DataGrid::popupAboutToShow, this, [this, forbid] {
        if (dataset().currentRow() >= 0) actForbid->setChecked(dataset().flag(forbid));
    });

    connect(btn_Add, &QPushButton::clicked, this, [this] { btn_AddClick(); });
    connect(btn_Modi, &QPushButton::clicked, this, [this] { btn_ModiClick(); });
    connect(btn_Dele, &QPushButton::clicked, this, &PartnerListForm::btn_DeleClick);
    connect(btn_Search, &QPushButton::clicked, this, [this] { btn_SearchClick(); });
    connect(btn_Prin, &QPushButton::clicked, this, &PartnerListForm::btn_PrinClick);
    connect(btn_Export, &QPushButton::clicked, this, &PartnerListForm::btn_ExportClick);
    connect(btn_Import, &QPushButton::clicked, this, [this] { btn_ImportClick(); });
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSearch2, &QPushButton::clicked, this, &PartnerListForm::searchKeys);
    // A double click on a row does the same as the modify button.
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ModiClick(); });
}

// Looks up the dmSet dataset by name for this kind: Q_Khxx for customers, Q_Ghsxx for suppliers.
Dataset &PartnerListForm::dataset() const
{
    return dmSet(m_kind == PartnerKind::Customer ? QStringLiteral("Q_Khxx") : QStringLiteral("Q_Ghsxx"));
}

// Reopens the list on every activation and shows the ck_name column only when csShtc is true. It
// then applies the key box again, so text left in the box keeps filtering the fresh rows.
void PartnerListForm::FormActivate()
{
    openPartnerList(dataset(), m_kind);
    grid->setColumnVisible(QStringLiteral("ck_name"), isTrue(csShtc));
    searchKeys();
}

// Closes the shared dataset when the window closes; it is opened again on the next FormActivate.
void PartnerListForm::FormClose() { dataset().close(); }

// The id of the current row is read before the dataset is reopened, because reopening does not
// keep the position. A given code wins, for example to land on a newly saved partner; without one,
// the cursor goes back to the remembered id. If neither applies, the cursor stays wherever the
// reopened dataset put it.
void PartnerListForm::reload(const QString &code)
{
    Dataset &q = dataset();
    const qlonglong id = q.currentRow() >= 0 ? q.idAt(q.currentRow()) : -1;
    openPartnerList(q, m_kind);
    if (!code.isEmpty()) q.locate(partnerSide(m_kind).col("sn"), code);
    else if (id >= 0) q.locateId(id);
}

void PartnerListForm::searchKeys()
{
    // Matches rows where any of the six key fields contains the trimmed box text, after sqlSafe
    // has cleaned it.
    grid->setFilter(RowFilter::containsAny(partnerKeyFields(m_kind), sqlSafe(tkey->text().trimmed())));
}

void PartnerListForm::btn_AllClick()
{
    // Clearing the box first is what makes searchKeys drop the key filter.
    tkey->clear();
    searchKeys();
}

void PartnerListForm::filterData(const QStringList &c)
{
    // Checks whether the search dialog filled in at least one criterion.
    bool any = false;
    for (const QString &s : c) any = any || !s.isEmpty();
    // With all six criteria empty, the key box is cleared and the full list is shown, as with the
    // 全部 action.
    if (!any) {
        btn_AllClick();
        return;
    }
    const PartnerSide &s = partnerSide(m_kind);
    const bool customer = m_kind == PartnerKind::Customer;
    // The level criterion matches the level's current name (ktname), which
    // every customer carries, also those whose stored kt_name is empty.
    const QStringList fields{s.col("name"), s.col("lxr"), s.col("tele"), s.col("address"),
                             customer ? QStringLiteral("ktname") : QStringLiteral("gt_name"), QStringLiteral("z_name")};
    RowFilter f;
    // Joined with And, so a row must contain every non-empty criterion; for example, a name part
    // together with a region keeps only partners in that region whose name contains that text.
    f.join = RowFilter::And;
    // Criteria are paired with fields by position. An empty criterion adds no condition, and
    // anything past the sixth criterion is ignored.
    for (int i = 0; i < fields.size() && i < c.size(); ++i)
        if (!c[i].isEmpty()) f.conds.append({fields[i], FilterCond::Contains, c[i]});
    grid->setFilter(f);
}

void PartnerListForm::btnRForbidClick()
{
    Dataset &q = dataset();
    // With no visible row or no current row there is nothing to toggle.
    if (grid->rowCount() == 0 || q.currentRow() < 0) return;
    // The id is taken before the write, because reload() reopens the dataset.
    const qlonglong id = q.idAt(q.currentRow());
    try {
        // The checked state has already been flipped by the click, so this stores the new value.
        setPartnerForbidden(m_kind, id, actForbid->isChecked());
    } catch (const Refusal &r) {
        Msg::refused(r);
    }
    // Reloads even after a refusal, so the grid and the next check mark show what is actually
    // stored.
    reload();
}

void PartnerListForm::btn_DeleClick()
{
    Dataset &q = dataset();
    if (grid->rowCount() == 0 || q.currentRow() < 0) return;
    const PartnerSide &s = partnerSide(m_kind);
    const QString code = q.text(s.col("sn"));
    // The guard is asked here first, so a partner that is in use or built in is refused before the
    // confirmation question appears.
    const QString refusal = partnerDeleteRefusal(m_kind, code);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(s.deleteQuestion)) return;
    try {
        deleteRow(code); // asks the guard again: business may have come meanwhile
    } catch (const Refusal &r) {
        Msg::refused(r);
    }
    reload();
}

void PartnerListForm::btnRJmClick()
{
    // With no partner there is no short code to edit.
    Dataset &q = dataset();
    if (grid->rowCount() == 0 || q.currentRow() < 0) return;
    const PartnerSide &s = partnerSide(m_kind);
    const qlonglong id = q.idAt(q.currentRow());
    // The dialog opens with the current name and short code; nothing is written unless it is
    // accepted.
    TF_Ghsgl_Jm dlg(q.text(s.col("name")), q.text(s.col("jm")), this);
    if (dlg.showModal() != QDialog::Accepted) return;
    try {
        // The typed code is stored through storedShortCode in partners.cpp, which trims it,
        // upper-cases it and cleans it.
        setPartnerShortCode(m_kind, id, dlg.shortCode());
    } catch (const Refusal &r) {
        Msg::refused(r);
    }
    reload();
}

void PartnerListForm::btn_PrinClick()
{
    // Printing is skipped when the filter leaves no rows.
    if (grid->rowCount() == 0) return;
    Dataset &q = dataset();
    // Exactly the rows the grid shows, in its order.
    ResultSet rows;
    rows.columns = q.result().columns;
    rows.declTypes = q.result().declTypes;
    // rowAt maps each visible grid position to its dataset row, so the report follows the grid's
    // filter and order; a filter that leaves 2 of 10 rows prints 2 rows.
    for (int v = 0; v < grid->rowCount(); ++v) rows.rows.append(q.result().rows[grid->rowAt(v)]);
    Report rep;
    try {
        // The concrete form names the template file; if it cannot be loaded, a message is shown
        // and nothing is printed.
        rep.load(reportFile());
    } catch (const ReportError &e) {
        Msg::info(e.message()); // the template is missing or unreadable
        return;
    }
    // The template reads the rows through the dataset name frxDBDataset1; setCompanyVars then
    // fills its company variables.
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows);
    setCompanyVars(rep);
    rep.preview(this);
}

void PartnerListForm::btn_ExportClick()
{
    if (grid->rowCount() == 0) return;
    // An empty path means the save dialog was cancelled.
    QString path = Modal::askSaveFile(QStringLiteral("导出"), {}, QStringLiteral("Excel (*.xlsx);;Excel 97-2003 (*.xls)"));
    if (path.isEmpty()) return;
    // A name with no suffix gets .xlsx, so "list" becomes "list.xlsx"; a typed .xls suffix is kept
    // as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
    try {
        grid->exportTo(path);
    } catch (const Workbook::Error &e) {
        Msg::info(e.message());
    }
}
