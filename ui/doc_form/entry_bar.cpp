/*
 * Builds the entry tab's command bar of a document form: the button row, the barcode panel and the
 * extra commands in the lines grid's popup. Each button and menu entry calls a std::function the
 * form assigns after construction, and an unset function makes the command do nothing. The
 * exceptions are delete, which the bar runs itself, and export, which falls back to a grid export.
 * The entry right in the spec decides what is enabled, both in applyRights and each time the popup
 * opens. A scan and an import can both switch the form to another document number before the lines
 * are reloaded.
 */
#include "ui/doc_form/entry_bar.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/line_import.h"
#include "ui/form.h"
#include "ui/form_registry.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

DocEntryBar::DocEntryBar(DocForm *form, QWidget *entryTab, DataGrid *grid, Dataset &lines, const EntryBarSpec &spec)
    : QObject(form), m_form(form), m_grid(grid), m_lines(lines), m_spec(spec)
{
    // The form's "老商品添加" unless the form hands its own.
    addOld = [form] { form->btnAddOldClick(); };
    // After a scan: the lines read again, the scanned line current.
    scanned = [form, &lines](qint64 lineId) { form->reloadEntryAt(lines, lineId); };
    // The row starts with the kit's buttons in a fixed order and ends with a stretch, so that
    // addButton below can slot a form's own buttons in before it.
    RzGroupBox_Btns = new QWidget(entryTab);
    RzGroupBox_Btns->setObjectName(QStringLiteral("RzGroupBox_Btns"));
    m_row = new QHBoxLayout(RzGroupBox_Btns);
    m_row->setContentsMargins(0, 0, 0, 0);
    btnAddOld = ::addButton(RzGroupBox_Btns, m_row, "btnAddOld", QString::fromUtf8(spec.addOldCaption));
    connect(btnAddOld, &QPushButton::clicked, this, [this] {
        if (addOld) addOld();
    });
    if (spec.addNewCaption) {
        btnAddNew = ::addButton(RzGroupBox_Btns, m_row, "btnAddNew", QString::fromUtf8(spec.addNewCaption));
        connect(btnAddNew, &QPushButton::clicked, this, [this] {
            if (addNew) addNew();
        });
    }
    if (spec.importCaption || spec.exportCaption) {
        btnImport = ::addButton(RzGroupBox_Btns, m_row, "btnImport", QStringLiteral("导入、导出"));
        auto *menu = new QMenu(btnImport);
        if (spec.importCaption) {
            auto *fromExcel = menu->addAction(QString::fromUtf8(spec.importCaption));
            // A null importForm becomes an empty name, and the action is enabled only when
            // formRegistered accepts that name.
            const QString importForm = QString::fromLatin1(spec.importForm ? spec.importForm : "");
            fromExcel->setEnabled(formRegistered(importForm));
            connect(fromExcel, &QAction::triggered, this, [this, importForm] {
                // The import takes the document's number, date and handler
                // and gives back the number its lines went under.
                const QVariant used = openForm(importForm, m_form, importTarget(*m_form));
                // The number is replaced only when the import returns a valid, non-empty number
                // that differs from the current one; afterImport runs in every case, even when
                // nothing was imported.
                if (used.isValid() && !used.toString().isEmpty() && used.toString() != m_form->docNo())
                    m_form->setDocNo(used.toString());
                if (afterImport) afterImport();
            });
        }
        if (spec.exportCaption)
            connect(menu->addAction(QString::fromUtf8(spec.exportCaption)), &QAction::triggered, this, [this] {
                // Without a form hook the grid itself is exported, passing true to exportGridAs.
                if (exportLines)
                    exportLines();
                else
                    exportGridAs(m_grid, true);
            });
        btnImport->setMenu(menu);
    }
    btnModi = ::addButton(RzGroupBox_Btns, m_row, "btnModi", QStringLiteral("修改"));
    connect(btnModi, &QPushButton::clicked, this, [this] {
        if (modify) modify();
    });
    btnDel = ::addButton(RzGroupBox_Btns, m_row, "btnDel", QStringLiteral("删除"));
    connect(btnDel, &QPushButton::clicked, this, &DocEntryBar::deleteCurrentLine);
    btnPrin = ::addButton(RzGroupBox_Btns, m_row, "btnPrin", QStringLiteral("打印"));
    auto *prinMenu = new QMenu(btnPrin);
    connect(prinMenu->addAction(QStringLiteral("打印单据(&W)")), &QAction::triggered, this, [this] {
        if (print) print(false);
    });
    connect(prinMenu->addAction(QStringLiteral("预览单据(&X)")), &QAction::triggered, this, [this] {
        if (print) print(true);
    });
    btnPrin->setMenu(prinMenu);
    // This stretch has to stay last, because addButton inserts at count() - 1.
    m_row->addStretch();

    RzPanel_Tm = new QFrame(entryTab);
    RzPanel_Tm->setObjectName(QStringLiteral("RzPanel_Tm"));
    auto *tm = new QHBoxLayout(RzPanel_Tm);
    auto *lTm = new QLabel(QStringLiteral("商品条码："), RzPanel_Tm);
    lTm->setObjectName(QStringLiteral("lTm"));
    tm->addWidget(lTm);
    tSptm = lineEdit(RzPanel_Tm, "tSptm");
    tm->addWidget(tSptm);
    auto *tmMenuButton = new QToolButton(RzPanel_Tm);
    tmMenuButton->setObjectName(QStringLiteral("btnTmMenu"));
    tmMenuButton->setPopupMode(QToolButton::InstantPopup);
    tmMenuButton->setText(QStringLiteral("选项"));
    tmMenuButton->setToolTip(QStringLiteral("条码输入面板的选项"));
    auto *tmMenu = new QMenu(tmMenuButton);
    tmMenu->setObjectName(QStringLiteral("PopupMenu_Tm"));
    btnPanelAdd = tmMenu->addAction(QStringLiteral("同一条码不能重复添加商品(&Y)"));
    btnPanelAdd->setCheckable(true);
    btnPanelAdd->setObjectName(QStringLiteral("btnPanelAdd"));
    btnPanelModi = tmMenu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    btnPanelModi->setCheckable(true);
    btnPanelModi->setObjectName(QStringLiteral("btnPanelModi"));
    // Hiding the panel only hides it; the grid popup's toggle shows it again.
    connect(tmMenu->addAction(QStringLiteral("隐藏条码输入面板(&X)")), &QAction::triggered, RzPanel_Tm, &QWidget::hide);
    tmMenuButton->setMenu(tmMenu);
    tm->addWidget(tmMenuButton);
    connect(tSptm, &QLineEdit::returnPressed, this, &DocEntryBar::scan);

    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) {
        if (modify) modify();
    });
    auto *popup = grid->popupMenu();
    btnRAdd = popup->addAction(QStringLiteral("新增商品(&V)"));
    btnRAdd->setObjectName(QStringLiteral("btnRAdd"));
    connect(btnRAdd, &QAction::triggered, this, [this] {
        if (addOld) addOld();
    });
    btnRModi = popup->addAction(QStringLiteral("修改商品(&W)"));
    btnRModi->setObjectName(QStringLiteral("btnRModi"));
    // Goes through the visible button's click, so the popup and the button share the single modify
    // hook.
    connect(btnRModi, &QAction::triggered, btnModi, &QPushButton::click);
    btnRDel = popup->addAction(QStringLiteral("删除商品(&X)"));
    btnRDel->setObjectName(QStringLiteral("btnRDel"));
    connect(btnRDel, &QAction::triggered, this, &DocEntryBar::deleteCurrentLine);
    prinSub = popup->addMenu(QStringLiteral("打印"));
    prinSub->setObjectName(QStringLiteral("btnPrinSub"));
    connect(prinSub->addAction(QStringLiteral("打印单据(&Y)")), &QAction::triggered, this, [this] {
        if (print) print(false);
    });
    connect(prinSub->addAction(QStringLiteral("预览单据(&Z)")), &QAction::triggered, this, [this] {
        if (print) print(true);
    });
    // A form without barcode entry offers no panel: neither shown nor in the popup.
    btnRTm = new QAction(QStringLiteral("显示条码输入面板(&Z)"), this);
    btnRTm->setObjectName(QStringLiteral("btnRTm"));
    btnRTm->setVisible(m_spec.barcodePanel);
    if (m_spec.barcodePanel) popup->addAction(btnRTm);
    else RzPanel_Tm->hide();
    // The barcode panel adds lines: it is the entry right's, as the buttons are.
    connect(btnRTm, &QAction::triggered, this, [this] {
        // The panel toggles only when both the right and barcodePanel allow it, which also guards
        // the case where the action was never added to the popup.
        if (entryAllowed() && m_spec.barcodePanel) RzPanel_Tm->setVisible(!RzPanel_Tm->isVisible());
    });
    connect(grid, &DataGrid::popupAboutToShow, this, [this] {
        // Enablement is recomputed each time the popup opens, because the rights and the lines can
        // change between openings; Add and the panel toggle follow the entry right, while Modify,
        // Delete and Print follow whether any line exists.
        const bool entry = entryAllowed(), any = !m_lines.isEmpty();
        btnRAdd->setEnabled(entry);
        btnRTm->setEnabled(entry);
        btnRTm->setText(RzPanel_Tm->isVisible() ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)"));
        btnRModi->setEnabled(any);
        btnRDel->setEnabled(any);
        prinSub->setEnabled(any && !isTrue(csBcqdy));
    });
}

QPushButton *DocEntryBar::addButton(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, RzGroupBox_Btns);
    b->setObjectName(QString::fromLatin1(name));
    // Inserting at count() - 1 puts the new button before the trailing stretch, which is after
    // every button created earlier.
    m_row->insertWidget(m_row->count() - 1, b);
    return b;
}

bool DocEntryBar::entryAllowed() const
{
    // A right of zero or below needs no check, so any operator may enter lines.
    return m_spec.entryRight <= 0 || hasRight(QString::fromLatin1(m_spec.entryModule), m_spec.entryRight);
}

void DocEntryBar::applyRights()
{
    const bool entry = entryAllowed();
    // The entire button group is disabled without the right, and the barcode panel is only shown
    // when the right and the spec both allow it.
    RzGroupBox_Btns->setEnabled(entry);
    btnRTm->setEnabled(entry);
    btnRTm->setVisible(m_spec.barcodePanel);
    RzPanel_Tm->setVisible(entry && m_spec.barcodePanel);
    // Focus goes to the barcode box so scanning can start at once after activation.
    if (entry && m_spec.barcodePanel) tSptm->setFocus();
}

void DocEntryBar::showLineButtons(bool lines)
{
    btnModi->setVisible(lines);
    btnDel->setVisible(lines);
    // Print also stays hidden whenever csBcqdy is set, even when lines exist.
    btnPrin->setVisible(lines && !isTrue(csBcqdy));
}

bool DocEntryBar::deleteCurrentLine()
{
    // Returns false without asking when there is no current line.
    if (m_lines.isEmpty() || m_lines.currentRow() < 0) return false;
    if (!Msg::yesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return false;
    // The line is deleted by its id in the kind's lines under the current document number.
    const bool deleted = deleteWindowLine(m_form->kind(), m_form->docNo(), m_lines.integer(QStringLiteral("id")));
    // afterDelete (the form's reload) runs before the message, whether or not the deletion found
    // the line; the method still returns true because the question was answered yes.
    if (afterDelete) afterDelete();
    if (!deleted) Msg::info(kLineGone);
    return true;
}

void DocEntryBar::scan()
{
    // With cutAtFullWidthComma, the text "ABC，12" becomes "ABC", and that cut code is written back
    // into the box before any other check.
    QString code = tSptm->text().trimmed();
    if (m_spec.cutAtFullWidthComma) {
        if (const int at = code.indexOf(QChar(0xFF0C)); at >= 0) {
            code = code.left(at);
            tSptm->setText(code);
        }
    }
    // Nothing happens on empty text, without the entry right, or on a form without the panel.
    if (code.isEmpty() || !entryAllowed() || !m_spec.barcodePanel) return;
    // A form's scanRule replaces the kit's scan entirely; otherwise a copy of scanHooks is taken
    // so that only this call's noDuplicates reflects the menu option.
    const docs::ScanResult r = [&] {
        if (scanRule) return scanRule(code, btnPanelAdd->isChecked());
        docs::ScanHooks hooks = scanHooks;
        hooks.noDuplicates = btnPanelAdd->isChecked();
        return docs::scanBarcode(m_form->kind(), m_form->docNo(), m_form->docDate(), code, hooks);
    }();
    // A message is shown even for a successful scan if it carries one, and the box is cleared only
    // when the result asks for it.
    if (!r.message.isEmpty()) Msg::info(r.message);
    if (r.clearBox) tSptm->clear();
    // A line id of zero means no line was added, so the document number, reload and editor are all
    // left alone.
    if (r.lineId == 0) return;
    // The scan can place the line under a different number, and the form follows it before
    // reloading.
    if (r.docNo != m_form->docNo()) m_form->setDocNo(r.docNo);
    if (scanned) scanned(r.lineId);
    // With the "open the editor after adding" option checked, the new line, made current by
    // scanned, opens in the form's editor.
    if (btnPanelModi->isChecked() && modify) modify();
}
