/*
 * A two-tab dialog over note texts: the first tab lists stored phrases from qDjbz, the second the
 * note history from qDjbzLs, both opened on activation and closed on close. Add, modify and delete
 * act on the phrase list only, through TF_Djbz_Add or the phrases helpers, and then reload qDjbz.
 * OK copies the current row's text of whichever tab is shown into m_chosen, which choose returns
 * after the modal run. TF_Djbz_Add saves one phrase, a new one when its id is negative, and stays
 * open when the save is refused.
 */
#include "purchase/tf_djbz.h"
#include "purchase/note_phrases.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TF_Djbz::TF_Djbz(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Djbz"));
    setWindowTitle(QStringLiteral("单据备注信息设置"));
    resize(460, 420);
    auto *lay = new QVBoxLayout(this);
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // Builds one tab: a grid on the dataset showing the text field, plus a hidden id column; the
    // new grid is written back through the reference so the members are set.
    const auto page = [this](const char *name, const QString &caption, DataGrid *&grid, const char *gridName,
                             Dataset &q, const char *field) {
        auto *w = new QWidget(cxPage);
        w->setObjectName(QLatin1String(name));
        auto *l = new QVBoxLayout(w);
        grid = new DataGrid(w);
        grid->setObjectName(QLatin1String(gridName));
        grid->setDataset(&q);
        grid->addColumn(QLatin1String(field), QStringLiteral("内容"), 380);
        grid->addColumn(QStringLiteral("id"), QStringLiteral("id")).visible = false;
        grid->columnsChanged();
        l->addWidget(grid);
        cxPage->addTab(w, caption);
        return w;
    };
    cxTab1 = page("cxTab1", QStringLiteral("单据常用备注信息"), cxGridView, "cxGridView", qDjbz, "dj_name");
    cxTab2 = page("cxTab2", QStringLiteral("单据备注录入历史"), cxGrid1View, "cxGrid1View", qDjbzLs, "j_note");
    lay->addWidget(cxPage, 1);
    auto *bar = new QHBoxLayout;
    bar->setObjectName(QStringLiteral("RzPanel_Btns"));
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("新增"));
    btnModi = addButton(this, bar, "btnModi", QStringLiteral("修改"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("取消"));
    lay->addLayout(bar);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Djbz::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Djbz::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Djbz::btnDeleClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Djbz::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only the phrase grid takes a double click as OK; the history grid has no such shortcut.
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this](int) { btnOKClick(); });
}

void TF_Djbz::FormActivate()
{
    // Each opening starts on the phrase tab and reloads both lists, so notes entered since the
    // last opening show up.
    cxPage->setCurrentWidget(cxTab1);
    qDjbz.open(phrases::phrasesSql());
    qDjbzLs.open(phrases::historySql());
}

void TF_Djbz::FormClose()
{
    qDjbz.close();
    qDjbzLs.close();
}

void TF_Djbz::btnAddClick()
{
    TF_Djbz_Add dlg(-1, QString(), this);
    if (dlg.showModal() == QDialog::Accepted) qDjbz.refresh();
}

void TF_Djbz::btnModiClick()
{
    // Modify and delete use the phrase list whatever tab is shown; with no current phrase they do
    // nothing.
    if (qDjbz.isEmpty() || qDjbz.currentRow() < 0) return;
    const qint64 id = qDjbz.value(QStringLiteral("id")).toLongLong();
    TF_Djbz_Add dlg(id, qDjbz.text(QStringLiteral("dj_name")), this);
    if (dlg.showModal() == QDialog::Accepted) {
        qDjbz.refresh();
        // The refresh may move the cursor, so the edited phrase is located again by its id.
        qDjbz.locateId(id);
    }
}

void TF_Djbz::btnDeleClick()
{
    if (qDjbz.isEmpty() || qDjbz.currentRow() < 0) return;
    if (!Msg::yesNo(phrases::kDeleteQuestion)) return;
    phrases::deletePhrase(qDjbz.value(QStringLiteral("id")).toLongLong());
    qDjbz.refresh();
}

void TF_Djbz::btnOKClick()
{
    // An empty page gives nothing back: the opener's note stays.
    Dataset &q = cxPage->currentWidget() == cxTab2 ? qDjbzLs : qDjbz;
    // The column read follows the tab shown: j_note on the history tab, dj_name on the phrase tab.
    if (!q.isEmpty() && q.currentRow() >= 0)
        m_chosen = q.text(cxPage->currentWidget() == cxTab2 ? QStringLiteral("j_note") : QStringLiteral("dj_name"));
    // The dialog accepts even when nothing was taken, leaving m_chosen empty.
    accept();
}

std::optional<QString> TF_Djbz::choose(QWidget *parent)
{
    TF_Djbz dlg(parent);
    // The modal result is ignored; only m_chosen decides, and only OK sets it.
    dlg.showModal();
    return dlg.chosen();
}

// ---------------------------------------------------------------- one phrase

TF_Djbz_Add::TF_Djbz_Add(qint64 id, const QString &text, QWidget *parent) : HvForm(parent), m_id(id)
{
    setObjectName(QStringLiteral("F_Djbz_Add"));
    // A negative id means a new phrase; it picks the title here and add rather than modify on
    // save.
    setWindowTitle(id < 0 ? QStringLiteral("增加常用备注信息") : QStringLiteral("修改常用备注信息"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(64);
    tname->setText(text);
    tname->setMinimumWidth(320);
    dropTypedChars(tname);
    form->addRow(QStringLiteral("内容："), tname);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Djbz_Add::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Djbz_Add::btnOKClick()
{
    try {
        if (m_id < 0)
            phrases::addPhrase(tname->text());
        else
            phrases::modifyPhrase(m_id, tname->text());
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    accept();
}
