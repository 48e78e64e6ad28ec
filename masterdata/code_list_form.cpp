/*
 * Runs add, modify and delete for a small code table shown through a DataGrid over a Dataset, and
 * leaves the stored work and the texts to subclasses. 添加 and 修改 set mode and open the edit panel;
 * setBtnStatus(true) closes it and clears mode. btnSaveClick passes id -1 for an add and the
 * remembered row id for a change, then calls reopen and moves to the saved row. The field names
 * come from the stem: a stem s reads s_name and s_default. The panel is hidden until the first Add
 * or Modi.
 */
#include "masterdata/code_list_form.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CodeListForm::CodeListForm(Dataset &q, const QString &stem, const QString &nameLabel, int nameLength, QWidget *parent)
    : HvForm(parent), m_q(q), m_stem(stem)
{
    resize(460, 420);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&q);
    lay->addWidget(grid, 1);
    RzPanel_Operate = new QFrame(this);
    RzPanel_Operate->setObjectName(QStringLiteral("RzPanel_Operate"));
    RzPanel_Operate->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QHBoxLayout(RzPanel_Operate);
    panel->addWidget(new QLabel(nameLabel, RzPanel_Operate));
    tname = new QLineEdit(RzPanel_Operate);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(nameLength);
    panel->addWidget(tname);
    chkDefault = new QCheckBox(QStringLiteral("默认选择"), RzPanel_Operate);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    panel->addWidget(chkDefault);
    btnSave = addButton(RzPanel_Operate, panel, "btnSave", QStringLiteral("确定"));
    btnCancel = addButton(RzPanel_Operate, panel, "btnCancel", QStringLiteral("退出"));
    lay->addWidget(RzPanel_Operate);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("添加"));
    btnModi = addButton(this, bar, "btnModi", QStringLiteral("修改"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAdd, &QPushButton::clicked, this, &CodeListForm::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &CodeListForm::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &CodeListForm::btnDeleClick);
    connect(btnSave, &QPushButton::clicked, this, &CodeListForm::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &CodeListForm::btnCancelClick);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    RzPanel_Operate->hide();
}

void CodeListForm::setBtnStatus(bool on)
{
    btnAdd->setEnabled(on);
    btnModi->setEnabled(on);
    // The panel shows exactly while 添加 and 修改 are disabled; 删除 and 退出 stay enabled either way.
    RzPanel_Operate->setVisible(!on);
    if (on) mode.clear();
}

void CodeListForm::btnAddClick()
{
    mode = QStringLiteral("Add");
    tname->clear();
    chkDefault->setChecked(false);
    setBtnStatus(false);
    tname->setFocus();
}

void CodeListForm::btnModiClick()
{
    // The key box may hide every row: the dataset's row is then none shown.
    if (grid->rowCount() == 0 || m_q.currentRow() < 0) return;
    mode = QStringLiteral("Modi");
    // The id is kept now, because clicks in the grid can move the current row while the panel is
    // open.
    m_editId = m_q.idAt(m_q.currentRow());
    tname->setText(m_q.text(m_stem + QStringLiteral("_name")));
    chkDefault->setChecked(m_q.flag(m_stem + QStringLiteral("_default")));
    setBtnStatus(false);
    tname->setFocus();
}

void CodeListForm::btnSaveClick()
{
    // An empty mode means the panel was not opened by Add or Modi, and nothing is saved.
    if (mode.isEmpty()) return;
    if (tname->text().trimmed().isEmpty()) {
        Msg::info(nameRequired());
        return;
    }
    // The row the panel was opened on, also when another row was clicked since.
    const qlonglong id = mode == QLatin1String("Modi") ? m_editId : -1;
    try {
        // The name goes as typed; only the empty check trims it.
        save(id, tname->text(), chkDefault->isChecked());
    } catch (const Refusal &r) {
        Msg::refused(r); // deleted meanwhile: the list shows what is stored
        // A refused save still closes the panel and reads the table again.
        reopen();
        setBtnStatus(true);
        return;
    }
    reopen();
    // A change relocates its own row; an add assumes the new row is last after reopen.
    if (id >= 0) m_q.locateId(id);
    else m_q.last();
    setBtnStatus(true);
}

void CodeListForm::btnCancelClick() { setBtnStatus(true); }

void CodeListForm::btnDeleClick()
{
    // The same guard as 修改: nothing shown or no current row does nothing.
    if (grid->rowCount() == 0 || m_q.currentRow() < 0) return;
    // The check runs on the current row's name before any question.
    const QString refusal = deleteRefusal(m_q.text(m_stem + QStringLiteral("_name")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // The id is read before the question box.
    const qlonglong id = m_q.idAt(m_q.currentRow());
    if (!Msg::yesNo(deleteQuestion(), Msg::kNotice)) return;
    try {
        remove(id);
    } catch (const Refusal &r) {
        Msg::refused(r);
    }
    // The list is reopened whether the delete went through or was refused.
    reopen();
}
