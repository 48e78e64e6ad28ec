/*
 * Previews a stored document by number: a till bill first, otherwise by its document kind's
 * template and print variables, through a Report built here that the preview uses.
 */
#include "ui/query_form/stored_preview.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "printing/pos_print.h"
#include "printing/print_lines.h"
#include "printing/report.h"
#include "printing/report_template.h"
#include "ui/doc_form/tf_prinsele.h"
#include "ui/msg_box.h"

bool previewStoredDocument(const QString &djh, QWidget *parent)
{
    const QString no = djh.trimmed();
    if (no.isEmpty()) return false;
    Report rep;
    try {
        // The till-bill check runs before the kind lookup, so a number in jxc_posxsd previews as a
        // POS bill even when its prefix also names a document kind.
        if (!openSelect(QStringLiteral("select 1 from jxc_posxsd where gl_djh=?"), {no}).isEmpty()) {
            printPosXsd(rep, no);
            return true;
        }
        const DocKind *kind = docKindOf(no);
        if (!kind || !kind->printVars) return false;
        const QString prefix = QString::fromLatin1(kind->prefix);
        // The style dialog runs before the template file is looked up; closing it without a choice
        // does not stop the preview.
        if ((prefix == QLatin1String("XS") && sysParams.chooseSaleStyle) || (prefix == QLatin1String("CJ") && sysParams.chooseReceiptStyle)) {
            TF_PrinSele style(prefix == QLatin1String("XS") ? QStringLiteral("spxs") : QStringLiteral("cgjh"), parent);
            style.showModal();
        }
        const QString file = docTemplateFile(*kind);
        if (file.isEmpty()) return false;
        prepareDocPrint(rep, file, no, QString::fromLatin1(kind->printVars));
        rep.preview(parent);
        // Q_GoodsPrin is closed after the preview here and in the handler below, so it is left
        // closed whether or not the print succeeds.
        dataModule()->Q_GoodsPrin.close();
        return true;
    } catch (const ReportError &e) {
        dataModule()->Q_GoodsPrin.close();
        Msg::info(e.message());
        return false;
    }
}
