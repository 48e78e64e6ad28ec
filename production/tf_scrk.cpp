#include "production/tf_scrk.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "production/tf_scrk_add.h"
#include "production/tf_scrk_sele.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QPushButton>

TF_Scrk *F_Scrk = nullptr;
TF_Scrk *F_Sctk = nullptr;

namespace {
const QString kImport = QStringLiteral("TF_Scrk_Import");
}

TF_Scrk::TF_Scrk(const DocKind &kind, QWidget *parent)
    : DeptDocForm(kind, deptdocs::isReturn(kind) ? 10 : 7, parent)
{
    const bool ret = deptdocs::isReturn(kind);
    setObjectName(ret ? QStringLiteral("F_Sctk") : QStringLiteral("F_Scrk"));
    if (ret) {
        setTabCaptions(QStringLiteral("生产退库单"), QStringLiteral("待审核退库单"), QStringLiteral("次品返工查询"));
        setWindowTitle(QStringLiteral("生产退库"));
        queryTab->setDocumentsTitle(QStringLiteral("次品返工单据表"));
    } else {
        setTabCaptions(QStringLiteral("生产入库单"), QStringLiteral("待审核入库单"), QStringLiteral("生产入库查询"));
        setWindowTitle(QStringLiteral("生产入库"));
        queryTab->setDocumentsTitle(QStringLiteral("生产入库单据表"));
        entry->scanRule = [this](const QString &code, bool noDup) {
            return deptdocs::scanProduction(docNo(), docDate(), code, noDup);
        };
        entry->scanned = [this](qint64 lineId) {
            openGridViewData(docNo());
            qBmlysp.locateId(lineId);
        };
        btnInOut = entry->addButton("btnInOut", QStringLiteral("单据导入"));
        connect(btnInOut, &QPushButton::clicked, this, &TF_Scrk::importLines);
    }
}

TF_Scrk::~TF_Scrk() = default;

DocGoodsPicker *TF_Scrk::makePicker() { return new TF_Scrk_Add(kind(), this); }

void TF_Scrk::activated()
{
    if (btnInOut) btnInOut->setEnabled(formRegistered(kImport) && entry->entryAllowed());
}

void TF_Scrk::importLines()
{
    if (!formRegistered(kImport)) return;
    const QVariant no = openForm(kImport, this, QStringList{docNo(), docDate(), comCk->currentKey()});
    if (no.isValid() && !no.toString().isEmpty()) setDocNo(no.toString());
    // Total and buttons follow what the import wrote.
    openGridViewData(docNo());
}

void TF_Scrk::btnModiClick()
{
    if (qBmlysp.isEmpty() || qBmlysp.currentRow() < 0) return;
    LineTarget t;
    t.mode = LineEditMode::DocModi;
    t.rowId = qBmlysp.integer(QStringLiteral("id"));
    t.gSn = qBmlysp.text(QStringLiteral("g_sn"));
    t.docNo = docNo();
    t.date = docDate();
    t.ckSn = comCk->currentKey();
    TF_Scrk_Sele dlg(kind(), t, this);
    dlg.showModal();
    openGridViewData(docNo());
    qBmlysp.locateId(t.rowId);
}

bool TF_Scrk::addPendingLines(const PendingDoc &d)
{
    // The number of the chosen header, lines or none.
    PickTarget t;
    t.docNo = d.no;
    t.date = d.date;
    t.ckSn = d.ckSn;
    t.saved = true;
    return !picker().pick(t).isEmpty();
}

bool TF_Scrk::modifyPendingLine(const PendingDoc &d, qint64 lineId)
{
    LineTarget t;
    t.mode = LineEditMode::PendingModi;
    t.rowId = lineId;
    t.gSn = queryScalar(QStringLiteral("select g_sn from jxc_scrksp where id=?"), {lineId});
    t.docNo = d.no;
    t.date = d.date;
    t.ckSn = d.ckSn;
    TF_Scrk_Sele dlg(kind(), t, this);
    return dlg.showModal() == QDialog::Accepted;
}
